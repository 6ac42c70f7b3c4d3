#!/usr/bin/env bash
# Under Wine a save is one rename: the wineserver, which renames and removes files for the program,
# runs under strace -f, and while the edit window saves it renames the temporary file over
# citydata.csv once and removes nothing. (Wine's ReplaceFileW took three steps: the old file renamed
# to rf*.tmp, the new one renamed in, rf*.tmp removed; a kill between them left no citydata.csv.)
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
command -v strace >/dev/null || e2e_fail "no strace: run scripts/setup.sh"

log="$E2E_DIR/trace/server.log"
mkdir "$E2E_DIR/trace"
printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere
# The program itself stays untraced: the driver reads its memory, which a traced process refuses.
strace -f -qq -o "$log" -e trace=rename,renameat,renameat2,unlink,unlinkat wineserver -f -p5 &
tracer=$!
# The program must find this server rather than start its own: wait for its socket, in
# /tmp/.wine-UID/ or, as Debian builds Wine, in a /tmp/wine-XXXXXX/ of its own.
server=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
for ((i = 0; i < 100; i++)); do
    compgen -G "/tmp/.wine-$(id -u)/$server/socket" >/dev/null && break
    compgen -G "/tmp/wine-*/$server/socket" >/dev/null && break
    sleep 0.1
done
[ "$i" -lt 100 ] || e2e_fail "the traced wineserver did not start ($server)"
(cd "$E2E_DIR" && exec env "${E2E_ENV[@]}" wine "$E2E_DIR/Quillmere.exe") >>"$E2E_DIR/program.log" 2>&1 &
E2E_PID=$!
qmd wait Quillmere >/dev/null
qm_edit_with_lima
: >"$E2E_DIR/trace/mark" # in a subfolder: the program's folder sees nothing of it
before=$(grep -c . "$log")
qm_save_table
e2e_expect_bytes "$E2E_DIR/citydata.csv" "$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77' 'リマ,-5,94,132')" \
    "the city file after the save"
# What the server did to the program's folder during the save.
calls=$(tail -n +$((before + 1)) "$log" | grep -F "$(basename "$E2E_DIR")/" | grep -v -e /trace/ -e program.log |
    sed -E 's/^[0-9]+ +//; s/"[^"]*\/([^"/]*)"/\1/g; s/\.[0-9a-f]{16}\.tmp/.<hex>.tmp/g' || true)
e2e_log "the server's calls during the save: $(echo "$calls" | tr '\n' ';')"
e2e_expect_eq "$calls" "rename(.citydata.csv.<hex>.tmp, citydata.csv) = 0" "the save's renames and removals"
e2e_stop_program
wait "$tracer" 2>/dev/null || true
