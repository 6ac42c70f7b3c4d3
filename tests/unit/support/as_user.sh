#!/bin/sh
# Runs a test program as the user nobody when started by root, for the tests of what the system
# refuses an ordinary user (writing a read-only file), which skip when root runs them. The program
# runs from a copy in a folder nobody may read, as the build folder may be closed to other users.
[ "$(id -u)" = 0 ] || exec "$@"
dir=$(mktemp -d /tmp/quillmere-as-user.XXXXXX) || exit 1
trap 'rm -rf "$dir"' EXIT
program="$dir/$(basename "$1")"
cp "$1" "$program" && chmod 755 "$dir" "$program" || exit 1
shift
TMPDIR=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups "$program" "$@"
