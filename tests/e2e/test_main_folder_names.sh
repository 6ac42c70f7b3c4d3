#!/usr/bin/env bash
# The program in folders whose names Shift-JIS spells with a backslash as second byte (表示ソ) or cannot
# spell at all (café한): it still finds its city file beside itself and reads it.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

for folder in "表示ソ" "café한"; do
    e2e_log "in a folder named $folder"
    mkdir -p "$E2E_DIR/$folder"
    cp "$E2E_WINDOWS_DIR/Quillmere.exe" "$E2E_DIR/$folder/"
    printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' '表参道,9,306,80' | iconv -f UTF-8 -t CP932 \
        >"$E2E_DIR/$folder/citydata.csv"
    e2e_start "$folder/Quillmere.exe"
    qmd wait Quillmere >/dev/null
    qmd status Quillmere --panel 1 --equals 3 >/dev/null
    qmd text Quillmere text=カイロ >/dev/null
    qmd text Quillmere text=ソウル >/dev/null
    qmd close Quillmere
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
