#!/usr/bin/env bash
# Runs the end-to-end journeys on a virtual display with a private session bus.
set -euo pipefail
cd "$(dirname "$0")"
: "${PAPYRA_PROGRAM:?PAPYRA_PROGRAM must name the test build of the program}"
npx tsc --noEmit -p .
exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- npx vitest run "$@"
