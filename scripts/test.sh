#!/usr/bin/env bash
# Runs every test: unit tests (sanitizers) and the end-to-end tests of the real exe under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh windows native bench
cd build/native
ctest --output-on-failure -j "$(nproc)" "$@"
