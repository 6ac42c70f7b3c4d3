#!/usr/bin/env bash
# The program killed (SIGKILL) at each step of a save of a 300,000-city table: when the temporary file
# appears, once it is written and closed, and as it is renamed over the file; and, for a file with a
# second name, while it is rewritten in place. Each step is found by watching the folder (inotify),
# never by waiting. After each kill and a restart citydata.csv holds, byte for byte, the old table or
# the new one (a rewrite cut short is completed from its journal, and the program says so once); one
# more save leaves the same table and no other file; the second name holds the same bytes.
#
# Only under ja_JP.UTF-8: the save takes the same road under any code page.
source "$(dirname "$0")/harness.sh"
E2E_TIME_LIMIT=420
e2e_begin "$@"

file="$E2E_DIR/citydata.csv"
watch="$e2e_here/killwatch.py"
rows=300000

# The old table: カイロ, then rows - 1 cities of ASCII names. The new one is the old less カイロ,
# deleted in the edit window, so it is shorter: a half-done rewrite would show.
make_tables() {
    {
        printf 'カイロ,2,200,80\r\n' | iconv -f UTF-8 -t CP932
        awk -v n="$rows" 'BEGIN { for (i = 1; i < n; i++) printf "City%d,%d,%d,%d\r\n", i, i % 25 - 12, 2 + i % 360, 2 + i % 181 }'
    } >"$E2E_DIR/old.table"
    tail -n +2 "$E2E_DIR/old.table" >"$E2E_DIR/new.table"
}

# The table the file holds: old, new, or a description of anything else.
which_table() {
    if cmp -s "$file" "$E2E_DIR/old.table"; then
        echo old
    elif cmp -s "$file" "$E2E_DIR/new.table"; then
        echo new
    elif [ -e "$file" ]; then
        echo "neither ($(stat -c %s "$file") bytes)"
    else
        echo missing
    fi
}

# Files beside the city file other than the tables themselves.
leftovers() {
    ls -A "$E2E_DIR" | grep -vxF -e citydata.csv -e other.csv -e old.table -e new.table -e Quillmere.exe \
        -e program.log -e watch || true
}

# start_and_count COUNT: the program started over the file, waited for until it shows COUNT cities.
start_and_count() {
    e2e_start Quillmere.exe
    qmd wait Quillmere >/dev/null
    qmd status Quillmere --panel 1 --equals "$1" >/dev/null
}

open_editor() {
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
}

make_tables
e2e_copy_quillmere
# The watcher's output lives in a subfolder, out of the watched folder's own events.
mkdir "$E2E_DIR/watch"
out="$E2E_DIR/watch/kill.out"
# step: plain or linked (other.csv a second name of the file), the event killwatch.py waits for, the
# file it names (a regular expression)
steps=("plain:create:\.citydata\.csv\.[0-9a-f]{16}\.tmp" "plain:close_write:\.citydata\.csv\.[0-9a-f]{16}\.tmp"
    "plain:moved_to:citydata\.csv" "linked:moved_to:\.citydata\.csv\.[0-9a-f]{16}\.journal"
    "linked:modify:citydata\.csv")
completed="ファイル $(e2e_winpath citydata.csv) への前回の保存は途中で終わっていました。保存されたデータでファイルを完成させました。"
for step in "${steps[@]}"; do
    IFS=: read -r kind event pattern <<<"$step"
    e2e_log "killing the save of a $kind file at $event of $pattern"
    rm -f "$E2E_DIR/other.csv"
    cp "$E2E_DIR/old.table" "$file"
    [ "$kind" = linked ] && ln "$file" "$E2E_DIR/other.csv"
    start_and_count "$rows"
    open_editor
    qmd button "$edit" "削除"
    qmd msgbox "データ削除" --equals "カイロを削除します。よろしいですか？" >/dev/null
    qmd press "データ削除" ok
    qmd button "$edit" "データ適応"
    qmd status Quillmere --panel 1 --equals $((rows - 1)) >/dev/null

    python3 "$watch" "$E2E_DIR" "$event" "$pattern" "$E2E_PID" 60 >"$out" &
    watcher=$!
    until grep -q armed "$out" 2>/dev/null; do
        kill -0 "$watcher" || e2e_fail "the watcher ended before it was armed"
        sleep 0.05
    done
    qmd button "$edit" "データ保存"
    qmd msgbox "データ保存" --equals "データをファイルに保存します。よろしいですか？" >/dev/null
    qmd press "データ保存" ok
    wait "$watcher" || e2e_fail "the save did not reach $event of $pattern"
    e2e_log "killed at: $(tail -n 1 "$out")"
    rm -f "$out"
    wait "$E2E_PID" 2>/dev/null || true
    E2E_PID=
    e2e_stop_program

    journal=$(leftovers | grep -E '\.journal$' || true)
    e2e_log "after the kill at $event: the $(which_table) table; left beside it: $(leftovers | tr '\n' ' ')"

    # Started again it completes a rewrite cut short, says so once, and loads the table whole; a
    # save keeps it and takes the leftovers away.
    e2e_start Quillmere.exe
    if [ -n "$journal" ]; then
        qmd msgbox Quillmere --equals "$completed" >/dev/null
        qmd press Quillmere ok
    fi
    qmd wait Quillmere >/dev/null
    table=$(which_table)
    case $table in
    old) count=$rows ;;
    new) count=$((rows - 1)) ;;
    *) e2e_fail "citydata.csv after the kill at $event and a restart: $table" ;;
    esac
    if [ -n "$journal" ]; then e2e_expect_eq "$table" new "the table completed from the journal"; fi
    qmd status Quillmere --panel 1 --equals "$count" >/dev/null
    qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "a box after the restart ($event)"
    open_editor
    stamp=$(stat -c "%i %y" "$file")
    qm_save_table
    qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "an error box after the save ($event)"
    # The save is done once the file is new or rewritten and nothing is left beside it.
    for ((i = 0; i < 50; i++)); do
        [ "$(stat -c "%i %y" "$file")" != "$stamp" ] && [ -z "$(leftovers)" ] && break
        sleep 0.1
    done
    e2e_expect_eq "$(leftovers)" "" "files left beside citydata.csv after the next save ($event)"
    e2e_expect_eq "$(which_table)" "$table" "the table after the next save ($event)"
    if [ "$kind" = linked ]; then
        cmp -s "$file" "$E2E_DIR/other.csv" || e2e_fail "other.csv differs from citydata.csv ($event)"
        e2e_expect_eq "$(stat -c %h "$file")" 2 "citydata.csv's link count ($event)"
    fi
    e2e_stop_program
done
