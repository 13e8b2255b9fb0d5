#!/usr/bin/env bash
# Configures and builds the program, its test build and the host tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${PAPYRA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${PAPYRA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build_dir" --target "$@"
else
  cmake --build "$build_dir"
fi
