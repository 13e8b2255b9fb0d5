#!/usr/bin/env bash
# Sets up, builds and runs every test: the host tests (CTest), the interface
# tests (Vitest) and the end-to-end journeys on the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

build_dir=$(cd "${PAPYRA_BUILD_DIR:-build}" && pwd)
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" || status=1
# The host tests once more with AddressSanitizer and UBSan: memory and
# lifetime faults that an optimised build only shows as a crash somewhere else.
# PAPYRA_SKIP_SANITIZE=1 leaves this pass out of a local run; CI never does.
if [ "${PAPYRA_SKIP_SANITIZE:-0}" != 1 ]; then
  sanitize_dir="$build_dir-sanitize"
  cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAPYRA_SANITIZE=ON >/dev/null
  cmake --build "$sanitize_dir" --target papyra_host_tests
  ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)" || status=1
fi
(cd ui && PAPYRA_HEADLESS_HOST="$build_dir/tests/headless_host/papyra-headless-host" npm test --silent) || status=1
PAPYRA_PROGRAM="$build_dir/papyra-automation" tests/e2e/run.sh || status=1
exit $status
