#!/usr/bin/env bash
# The map, the edit window and the About box without a mouse: keys choose cities as presses do, and
# an accessibility client (oleacc, from the driver's process) reads and chooses the markers, the
# grid's cells and the edit boxes' names; the labels' windows come in reading order.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' 'ロンドン,0,169,58' 'デリー,5.5,246,90' |
    iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere

control_at() {
    qmd list Quillmere | awk -v place="rect=$1" '$0 ~ " " place " " { print $1; exit }'
}

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    map=hwnd=$(control_at "8,0,368x190")
    qmd acc Quillmere "$map" tree
    qmd key Quillmere tab right return
    qmd list Quillmere
    qmd key Quillmere left shift+return
    qmd list Quillmere
    import -window root /tmp/a11y/shot-$locale.png
    qmd acc Quillmere "$map" hit 202 82
    qmd acc Quillmere "$map" do 4
    qmd list Quillmere
    qmd close Quillmere
    e2e_wait_exit
done
