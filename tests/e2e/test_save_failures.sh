#!/usr/bin/env bash
# Saving the city table when the city file cannot be replaced: held open by another program without
# sharing or without delete sharing, marked read-only, or in a folder that refuses new files. Each time
# the error box names the file, the file keeps its bytes and the folder is left as it was; once the
# obstacle is gone the same window saves the table. Then a save takes away the temporary files that
# earlier, killed saves left, and nothing else. Last, a file held without sharing while the program
# starts is not saved over without a second question.
#
# Only under ja_JP.UTF-8: the message and the path take the same road under any code page, and
# test_menu_commands saves under both.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

[ -f "$E2E_BIN/lockfile.exe" ] || e2e_fail "no $E2E_BIN/lockfile.exe: run tests/e2e/prepare.sh $E2E_BIN"

file="$E2E_DIR/citydata.csv"
original=$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77')
saved=$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77' 'リマ,-5,94,132')
refusal="ファイル $(e2e_winpath citydata.csv) を作成できません."

write_original() {
    printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$file"
}

# The lock helper lives in a subfolder so that its pipe and output stay out of the program's folder.
helper="$E2E_DIR/helper"
mkdir "$helper"
lock_pid=
lock_fd=

# hold_locked [rw]: without an argument nothing else may open the file; with rw others may read and
# write it but not delete or rename it.
hold_locked() {
    mkfifo "$helper/stdin"
    e2e_env wine "$E2E_BIN/lockfile.exe" "$(e2e_winpath citydata.csv)" 60 "$@" <"$helper/stdin" >"$helper/out" 2>&1 &
    lock_pid=$!
    # Opening the writing end lets the helper start; closing it later tells the helper to let go.
    exec {lock_fd}>"$helper/stdin"
    local i
    for ((i = 0; i < 150; i++)); do
        grep -q '^locked' "$helper/out" 2>/dev/null && return 0
        kill -0 "$lock_pid" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "the lock helper does not hold the file: $(cat "$helper/out" 2>/dev/null)"
}

release_locked() {
    exec {lock_fd}>&-
    local status=0
    wait "$lock_pid" || status=$?
    lock_pid=
    rm -f "$helper/stdin"
    e2e_expect_eq "$status" 0 "the lock helper's exit code"
    grep -q '^released' "$helper/out" || e2e_fail "the lock helper did not release the file"
}

hold_undeletable() {
    hold_locked rw
}

release_undeletable() {
    release_locked
}

hold_readonly() {
    chmod 444 "$file"
}

release_readonly() {
    chmod 644 "$file"
}

# As root the kernel lets a read-only folder take new files; then there is nothing to refuse.
hold_folder() {
    chmod 555 "$E2E_DIR"
    if (: >"$E2E_DIR/.probe") 2>/dev/null; then
        rm -f "$E2E_DIR/.probe"
        chmod 755 "$E2E_DIR"
        e2e_log "skipped the read-only folder: user $(id -un) may still create files in a mode 555 folder"
        return 1
    fi
}

release_folder() {
    chmod 755 "$E2E_DIR"
}

write_original
e2e_copy_quillmere
e2e_start Quillmere.exe
qmd wait Quillmere >/dev/null

qm_edit_with_lima

declare -A obstacles=([locked]="the file held open without sharing"
    [undeletable]="the file held open without delete sharing" [readonly]="the file read-only"
    [folder]="the folder read-only")
for obstacle in locked undeletable readonly folder; do
    write_original
    "hold_$obstacle" || continue
    e2e_log "saving with ${obstacles[$obstacle]}"
    listing=$(ls -A "$E2E_DIR")
    qm_save_table
    qmd msgbox Quillmere --equals "$refusal" >/dev/null
    qmd press Quillmere ok
    e2e_expect_eq "$(e2e_bytes "$file")" "$original" "the city file after the refused save ($obstacle)"
    e2e_expect_eq "$(ls -A "$E2E_DIR")" "$listing" "the folder after the refused save ($obstacle)"

    "release_$obstacle"
    qm_save_table
    e2e_expect_bytes "$file" "$saved" "the city file saved after release_$obstacle"
    e2e_expect_eq "$(ls -A "$E2E_DIR")" "$listing" "the folder after the save ($obstacle)"
    qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "an error box after the save ($obstacle)"
done

# Temporary files of killed saves: of this file's pattern and older than the save, they go; a fresh
# one (another save under way) and files of other names stay.
write_original
stale=(.citydata.csv.0123456789abcdef.tmp .citydata.csv.fedcba9876543210.tmp)
for name in "${stale[@]}" .citydata.csv.1111111111111111.tmp .citydata.csv.0123456789ABCDEF.tmp \
    .real.csv.0123456789abcdef.tmp rf1A2B.tmp; do
    : >"$E2E_DIR/$name"
    touch -d '1 hour ago' "$E2E_DIR/$name"
done
touch -d 'now + 1 hour' "$E2E_DIR/.citydata.csv.1111111111111111.tmp"
expected=$(ls -A "$E2E_DIR" | grep -vxF -e "${stale[0]}" -e "${stale[1]}")
e2e_log "saving beside the temporary files of earlier saves"
qm_save_table
e2e_expect_bytes "$file" "$saved" "the city file saved beside old temporary files"
e2e_expect_eq "$(ls -A "$E2E_DIR")" "$expected" "the folder after the save beside old temporary files"

# A file that could not be read at start-up is not saved over unasked: held without sharing while the
# program starts, it fails to load (the built-in cities show). Once it is free, データ保存 asks a second
# question captioned データ保存 that names the file; Cancel leaves it byte for byte, OK replaces it.
write_original
e2e_stop_program
hold_locked
(cd "$E2E_DIR" && exec env "${E2E_ENV[@]}" wine "$E2E_DIR/Quillmere.exe") >>"$E2E_DIR/program.log" 2>&1 &
E2E_PID=$!
qmd msgbox "アプリケーション エラー" --contains "ファイル $(e2e_winpath citydata.csv) は開けません" >/dev/null
qmd press "アプリケーション エラー" ok
qmd wait Quillmere >/dev/null
release_locked
unread="ファイル $(e2e_winpath citydata.csv) は読み込めなかったため、表示中のデータはこのファイルの内容ではありません。このファイルを表示中のデータで置き換えます。よろしいですか？"
qmd command Quillmere "$cmd_dataedit"
qmd wait "$edit" >/dev/null
listing=$(ls -A "$E2E_DIR")
for answer in cancel ok; do
    qm_save_table
    qmd msgbox "データ保存" --equals "$unread" >/dev/null
    qmd press "データ保存" "$answer"
    [ "$answer" = ok ] && break
    qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "a box after Cancel on the unread file"
    e2e_expect_eq "$(e2e_bytes "$file")" "$original" "the unread city file after Cancel"
    e2e_expect_eq "$(ls -A "$E2E_DIR")" "$listing" "the folder after Cancel on the unread file"
done
# The five empty rows of a table that read nothing: what the program holds.
e2e_expect_bytes "$file" "$(qm_csv_bytes ',,,' ',,,' ',,,' ',,,' ',,,')" "the unread city file after OK"
# Once saved, the file holds what the program shows: the next save asks only its own question.
qm_save_table
qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "a second question after the file was saved"
