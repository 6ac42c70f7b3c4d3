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
