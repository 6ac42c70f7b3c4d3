#!/usr/bin/env bash
# Read me opens readme.htm as a document, never as a program: a program saved under that name
# beside the exe is not started (it would leave its marker file), and the request is reported as
# failed when the prefix has nothing that shows .htm documents.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere
cp "$E2E_WINDOWS_DIR/fixture_marker.exe" "$E2E_DIR/readme.htm"

# The fixture does leave its marker when it runs.
e2e_env wine "$E2E_DIR/readme.htm" >>"$E2E_DIR/program.log" 2>&1 || true
[ -f "$E2E_DIR/ran.marker" ] || e2e_fail "the fixture left no marker when run directly"
rm "$E2E_DIR/ran.marker"

e2e_start Quillmere.exe
qmd wait Quillmere >/dev/null
qmd command Quillmere "$cmd_readme"
qmd msgbox Quillmere --equals "ファイルが見つかりません，または開くことができません。"$'\r'"$(e2e_winpath readme.htm)" >/dev/null
qmd press Quillmere ok
qmd command Quillmere "$cmd_close"
e2e_wait_exit
e2e_expect_eq "$E2E_EXIT" 0 "exit code"
# The server ends only after every process the request may have started.
wineserver -w
[ ! -e "$E2E_DIR/ran.marker" ] || e2e_fail "Read me started the program named readme.htm"
