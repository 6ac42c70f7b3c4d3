#!/usr/bin/env bash
# Builds the 32-bit Windows program and the native test build. Arguments: which presets (default both).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(windows native)
for p in "${presets[@]}"; do
    log="build/$p.log"
    mkdir -p build
    if ! { [ -f "build/$p/CMakeCache.txt" ] || cmake --preset "$p"; } >"$log" 2>&1 ||
       ! cmake --build --preset "$p" -j "$(nproc)" >>"$log" 2>&1; then
        cat "$log"
        echo "build: preset $p failed (log: $log)" >&2
        exit 1
    fi
done
