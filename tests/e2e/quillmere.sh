# shellcheck shell=bash
# What the end-to-end tests know of Quillmere: the main menu's command numbers (app/FormMain.h), the
# edit window's title, and the steps several tests take. Sourced by harness.sh.

cmd_dataload=40001
cmd_dataedit=40002
cmd_close=40003
cmd_readme=40004
cmd_version=40005
# "Quillmere", an ideographic space, "都市データ".
edit=$(printf 'Quillmere\xe3\x80\x80都市データ')

# qm_control_at PLACE [TITLE]: the handle of the child of TITLE (the main window unless given) at
# PLACE, as `qmdriver list` prints it ("x,y,wxh").
qm_control_at() {
    qmd list "${2:-Quillmere}" | awk -v place="rect=$1" '$0 ~ " " place " " { print $1; exit }'
}

# qm_main_controls: map, and name[1..2] and difference[1..2] of clock lines 1 and 2, as selectors.
qm_main_controls() {
    map=hwnd=$(qm_control_at "8,0,368x190")
    name=([1]=hwnd=$(qm_control_at "24,232,121x17") [2]=hwnd=$(qm_control_at "24,256,121x17"))
    difference=([1]=hwnd=$(qm_control_at "280,232,89x17") [2]=hwnd=$(qm_control_at "280,256,89x17"))
}

# qm_add_city NAME DIFFERENCE X Y: in the open edit window, a new row registered with OK (after its
# question) and applied to the map.
qm_add_city() {
    local row
    qmd button "$edit" "新規"
    row=$(qmd text "$edit" class=Edit:0)
    qmd settext "$edit" class=Edit:1 "$1"
    qmd settext "$edit" class=Edit:2 "$2"
    qmd settext "$edit" class=Edit:3 "$3"
    qmd settext "$edit" class=Edit:4 "$4"
    qmd button "$edit" "登録"
    qmd msgbox "データ登録" --equals "$row を登録/変更します。よろしいですか。" >/dev/null
    qmd press "データ登録" ok
    qmd button "$edit" "データ適応"
}

# qm_edit_with_lima: the edit window opened from the main window over a file of two cities, and
# リマ added as the third, so that a save shows in the file's bytes (qm_csv_bytes of the three).
qm_edit_with_lima() {
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    qm_add_city "リマ" -5 94 132
    qmd status Quillmere --panel 1 --equals 3 >/dev/null
}

# qm_save_table: in the open edit window, データ保存 and OK to its question.
qm_save_table() {
    qmd button "$edit" "データ保存"
    qmd msgbox "データ保存" --equals "データをファイルに保存します。よろしいですか？" >/dev/null
    qmd press "データ保存" ok
}

# qm_csv_bytes LINE...: the bytes of a city file of those lines (CR LF, code page 932), as
# e2e_bytes shows them.
qm_csv_bytes() {
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 | od -An -tx1
}
