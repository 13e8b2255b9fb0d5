#!/usr/bin/env bash
# Sets up, builds and starts Papyra.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh papyra
exec build/papyra
