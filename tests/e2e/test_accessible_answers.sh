#!/usr/bin/env bash
# What an accessibility client is told: on the map, accNavigate up, down, left and right go where the
# arrow keys go (by place, not by list order); in the edit window, the grid raises a reorder event when
# rows are added or deleted, and a row object held across the deletion of its row fails every call.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere
# Centre, east (a little low), west, north (a pixel right of the centre), south: child ids 1 to 5.
# And 東京の西, just west of the Tokyo marker (307, 79), which the map's children never include.
cities=('中央,9,100,100' '東,1,130,102' '西,-3,60,100' '北,3.5,101,70' '南,-9.5,100,140' '東京の西,9,290,79')
declare -A child=([中央]=1 [東]=2 [西]=3 [北]=4 [南]=5 [東京の西]=6)
grid=class=QuillmereGrid

# The marker that has the keyboard focus, as oleacc sees it.
focused_marker() {
    qmd acc Quillmere "$map" tree | sed -n 's/^  id=[0-9]* role=pushbutton name="\([^"]*\)".*state=[^ ]*focused,.*/\1/p'
}
named() { sed -n 's/.* name="\([^"]*\)".*/\1/p'; }

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    printf '%s\r\n' "${cities[@]}" | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qm_main_controls

    # From each marker the keys reach, accNavigate names the marker the key then focuses.
    e2e_expect_eq "$(focused_marker)" 中央 "the focused marker at the start"
    at=中央
    for key in right left up down left right down up; do
        expected=$(qmd acc Quillmere "$map" navigate "${child[$at]}" "$key" | named)
        qmd type Quillmere "$key"
        at=$(focused_marker)
        e2e_expect_eq "$at" "$expected" "accNavigate $key against the $key key"
    done
    e2e_expect_eq "$(qmd acc Quillmere "$map" navigate "${child[東]}" right | named)" 東京の西 "accNavigate right from 東"
    e2e_expect_eq "$(qmd acc Quillmere "$map" navigate "${child[東京の西]}" right)" none \
        "accNavigate right from 東京の西, past the Tokyo marker"
    e2e_expect_eq "$(qmd acc Quillmere "$map" navigate "${child[中央]}" previous)" none "accNavigate previous from 中央"
    # The map's children, as a client counts and lists them: the cities and no Tokyo.
    e2e_expect_eq "$(qmd acc Quillmere "$map" tree | sed -n 's/^  id=\([0-9]*\) role=pushbutton name="\([^"]*\)".*/\1 \2/p')" \
        "$(printf '%s\n' '1 中央' '2 東' '3 西' '4 北' '5 南' '6 東京の西')" "the map's children"
    e2e_expect_eq "$(qmd acc Quillmere "$map" navigate "${child[中央]}" next | named)" 東 "accNavigate next from 中央"

    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    # The last row (東京の西) held while the first (中央) is deleted: every call of it then fails.
    qmd settext "$edit" class=Edit:1 x
    answers=$(qmd acc "$edit" "$grid" held 7 then button "$edit" 削除 then press データ削除 ok \
        then text "$edit" class=Edit:1 --equals "")
    e2e_expect_eq "$(head -n1 <<<"$answers")" "name 6 東京の西 9 290 79" "the held row's name"
    calls=$(grep '^[A-Za-z_]* 0x[0-9A-F]*$' <<<"$answers")
    [ "$(wc -l <<<"$calls")" -eq 21 ] || e2e_fail "not every call answered: $answers"
    if grep -v ' 0x80004005$' <<<"$calls"; then e2e_fail "a call of the gone row did not fail"; fi
    # A row added, then deleted: a reorder event of the grid each time.
    qmd --events button "$edit" 新規 | grep -q '^reorder hwnd=0x[0-9A-F]* object=client child=0 ' ||
        e2e_fail "no reorder event for the row 新規 added"
    qmd button "$edit" 削除
    qmd msgbox "データ削除" --equals "を削除します。よろしいですか？" >/dev/null
    qmd --events press "データ削除" ok | grep -q '^reorder hwnd=0x[0-9A-F]* object=client child=0 ' ||
        e2e_fail "no reorder event for the deleted row"

    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
