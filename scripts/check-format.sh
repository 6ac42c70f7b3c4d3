#!/usr/bin/env bash
# Checks that every C++ file of the tree follows .clang-format (clang-format 14), whole files:
# the tree was formatted in one commit, so any drift is new. `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <({ git ls-files '*.cpp' '*.h'; git ls-files --others --exclude-standard '*.cpp' '*.h'; } |
        while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: files differ from .clang-format (clang-format -i FILE mends them)"
    exit 1
fi
echo "format: ${#files[@]} C++ files follow .clang-format"
