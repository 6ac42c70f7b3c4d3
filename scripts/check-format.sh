#!/usr/bin/env bash
# Checks that the C++ lines this work tree changes against main follow .clang-format. Only the
# changed lines: the rest of a file keeps its form, so edits stay small beside others' edits.
# "Changed" means against the merge base with main (or origin/main), committed or not, plus new
# files not yet added. On main's own tip, or outside a git checkout, there is nothing to check.
# QUILLMERE_FORMAT_BASE=<commit> compares with that commit instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --git-dir >/dev/null 2>&1; then
    echo "format: not a git checkout, nothing to check"
    exit 0
fi
base=${QUILLMERE_FORMAT_BASE:-}
[ -n "$base" ] || for ref in main origin/main; do
    if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then
        base=$(git merge-base HEAD "$ref") && break
    fi
done
if [ -z "$base" ]; then
    echo "format: no main branch to compare with, nothing to check"
    exit 0
fi

is_cpp() { [[ $1 =~ \.(cpp|h)$ ]]; }
failed=0
checked=0
check() { # file, then clang-format --lines options
    local file=$1
    shift
    checked=$((checked + 1))
    clang-format --dry-run -Werror "$@" "$file" || failed=1
}

while IFS= read -r file; do
    is_cpp "$file" || continue
    # The new side of each hunk: "@@ -a,b +c,d @@", d lines from c (d absent: one; 0: a deletion).
    mapfile -t lines < <(git diff -U0 --no-color "$base" -- "$file" |
        sed -n 's/^@@ -[0-9,]* +\([0-9]*\)\(,\([0-9]*\)\)\{0,1\} @@.*/\1 \3/p' |
        awk '{ n = ($2 == "") ? 1 : $2; if (n > 0) printf "--lines=%d:%d\n", $1, $1 + n - 1 }')
    [ ${#lines[@]} -gt 0 ] && check "$file" "${lines[@]}"
done < <(git diff --name-only --diff-filter=d "$base")

while IFS= read -r file; do
    is_cpp "$file" && check "$file"
done < <(git ls-files --others --exclude-standard)

if [ "$failed" != 0 ]; then
    echo "format: changed lines differ from .clang-format (clang-format -i --lines=... FILE mends them)"
    exit 1
fi
echo "format: $checked changed C++ file(s) against $(git rev-parse --short "$base") follow .clang-format"
