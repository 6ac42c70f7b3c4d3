#!/usr/bin/env bash
# prepare.sh BIN_DIR [test|desktop]: cross-builds the test driver and the driver's own test window
# into BIN_DIR (again only when a source is newer) and creates the Wine prefix of that kind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/wine-env.sh"

bin=${1:?usage: $0 BIN_DIR [test|desktop]}
kind=${2:-test}
mkdir -p "$bin"

cxx=i686-w64-mingw32-g++
command -v "$cxx" >/dev/null || { echo "prepare: $cxx not found (scripts/setup.sh installs it)" >&2; exit 1; }

# build OUTPUT SOURCE FLAGS...
build() {
    local out="$bin/$1" src="$here/$2"
    shift 2
    [ -f "$out" ] && [ "$out" -nt "$src" ] && return 0
    "$cxx" -std=c++20 -O2 -Wall -Wextra -municode -static -s -o "$out.tmp" "$src" "$@"
    mv -f "$out.tmp" "$out"
}

build qmdriver.exe driver/qmdriver.cpp -loleacc -lole32 -loleaut32 -luuid -lgdi32
build selftest.exe selftest/selftest.cpp -mwindows -lcomctl32
build lockfile.exe lockfile/lockfile.cpp

qm_wine_prefix "$kind"
qm_wine_stop
