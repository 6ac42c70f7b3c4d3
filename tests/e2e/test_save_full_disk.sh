#!/usr/bin/env bash
# Saving onto a full disk under Wine: the program runs from a small tmpfs, which is filled once the
# edit window is open. The save shows the write error, the city file keeps its bytes and no temporary
# file is left (Windows cannot remove a file that is still open, so the order of closing matters
# here, unlike on POSIX). Then, with room again, the same window saves. Needs root to mount the
# tmpfs; skipped with a message otherwise.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

disk="$E2E_DIR/disk"
mkdir "$disk"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null; then
    e2e_log "skipped: cannot mount a small tmpfs here (needs root)"
    exit 0
fi
# The harness removes the test's folder at the end; the mount goes first, whatever the outcome.
trap 'status=$?; umount -l "$disk" 2>/dev/null; (exit $status); e2e_end' EXIT

file="$disk/citydata.csv"
original=$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77')
saved=$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77' 'リマ,-5,94,132')
printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$file"
cp "$E2E_WINDOWS_DIR/Quillmere.exe" "$disk/"
e2e_start disk/Quillmere.exe
qmd wait Quillmere >/dev/null
qm_edit_with_lima

dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
listing=$(ls -A "$disk")
e2e_log "saving onto the full disk ($(df -k --output=avail "$disk" | tail -n 1 | tr -d ' ') KiB free)"
qm_save_table
qmd msgbox Quillmere --equals "ストリームへの書き込みエラー." >/dev/null
qmd press Quillmere ok
e2e_expect_eq "$(e2e_bytes "$file")" "$original" "the city file after the save onto the full disk"
e2e_expect_eq "$(ls -A "$disk")" "$listing" "the folder after the save onto the full disk"

rm "$disk/filler"
qm_save_table
e2e_expect_bytes "$file" "$saved" "the city file saved once there is room"
e2e_expect_eq "$(ls -A "$disk" | sort)" "$(printf '%s\n' Quillmere.exe citydata.csv | sort)" "the folder after the save"
