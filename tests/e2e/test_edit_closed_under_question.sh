#!/usr/bin/env bash
# An edit window closed by another program while its 削除 question is open (the box owned by the
# main window, the press a posted BN_CLICKED as automation sends it): the window hides at once but
# lives until the question is answered, a new edit window opens meanwhile, OK then deletes nothing,
# the old window goes, and the program runs on with one edit window and its map unchanged.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere
for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qm_main_controls
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    qmd activate Quillmere

    qmd button "$edit" "削除"
    qmd msgbox "データ削除" --equals "カイロを削除します。よろしいですか？" >/dev/null
    qmd close "$edit"
    e2e_expect_eq "$(qmd count "$edit")" 1 "edit windows (the closed one kept, hidden)"
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    e2e_expect_eq "$(qmd count "$edit")" 2 "edit windows with the question open"
    qmd press "データ削除" ok
    qmd count "$edit" --equals 1 >/dev/null

    # The program runs on: the map as before, and the new window's grid still holds both cities.
    qmd status Quillmere --panel 1 --equals 2 >/dev/null
    qmd text Quillmere "${name[1]}" --equals "カイロ" >/dev/null
    qmd button "$edit" "データ適応"
    qmd status Quillmere --panel 1 --equals 2 >/dev/null
    qmd text Quillmere "${name[2]}" --equals "ソウル" >/dev/null
    e2e_expect_bytes "$E2E_DIR/citydata.csv" "$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77')" "the city file"

    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
