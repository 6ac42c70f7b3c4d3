#!/usr/bin/env bash
# The main window at 120, 144 and 192 dpi (LogPixels of the prefix) and after a move to a monitor of
# another scale: its layout at the exact factor; the map drawn by nearest neighbour, each device pixel
# showing the map pixel it stands for, and each shipped city's marker over its map pixel; moves and
# presses on a device pixel read and set that same map pixel; a press on a marker's drawn square
# reaches the marker.
E2E_TIME_LIMIT=170
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

cities=$qm_root/resources/citydata.csv
e2e_copy_quillmere "$cities"
convert "$qm_root/resources/worldmap.bmp" "$E2E_DIR/worldmap.ppm"

control_at() { awk -v place="rect=$1" '$0 ~ " " place " " { print $1; exit }' <<<"$listing"; }

# Checks the window as laid out at $dpi, its map on the screen, and the map's moves and presses.
check_window() {
    e2e_log "at $dpi dpi"
    listing=$(qmd list Quillmere)
    head -n1 <<<"$listing" | grep -q " client=$(dev 385)x$(dev 313) " ||
        e2e_fail "client area at $dpi dpi: $(head -n1 <<<"$listing")"
    # Inner places sum their parents' device positions, as the windows do.
    local row
    for row in "QuillmerePanel|$(place 8 0 368 190)" "QuillmerePanel|$(place 8 192 369 89)" \
        "msctls_statusbar32|$(place 0 287 385 26)" \
        "Static|$(($(dev 8) + $(dev 16))),$(($(dev 192) + $(dev 40))),$(($(dev 137) - $(dev 16)))x$(($(dev 57) - $(dev 40)))"; do
        grep -q " class=${row%%|*} id=[0-9]* rect=${row#*|} visible" <<<"$listing" ||
            e2e_fail "no ${row%%|*} at ${row#*|} at $dpi dpi"
    done
    local map origin
    map=hwnd=$(control_at "$(place 8 0 368 190)")
    origin=$(head -n1 <<<"$listing" | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
    read -r ox oy <<<"$origin"
    local name1=hwnd=$(control_at "$(($(dev 8) + $(dev 16))),$(($(dev 192) + $(dev 40))),[0-9x]*")
    local name2=hwnd=$(control_at "$(($(dev 8) + $(dev 16))),$(($(dev 192) + $(dev 64))),[0-9x]*")
    local diff1=hwnd=$(control_at "$(($(dev 8) + $(dev 272))),$(($(dev 192) + $(dev 40))),[0-9x]*")
    # The clock's new seconds on the screen as a full repaint shows them.
    qmd painted Quillmere "hwnd=$(control_at "$(($(dev 8) + $(dev 136))),$(($(dev 192) + $(dev 16))),[0-9x]*")" >/dev/null

    import -window root "$E2E_DIR/screen.png"
    convert "$E2E_DIR/screen.png" "$E2E_DIR/screen.ppm"
    python3 "$e2e_here/mapcheck.py" "$E2E_DIR/screen.ppm" "$E2E_DIR/worldmap.ppm" "$cities" "$dpi" \
        $((ox + $(dev 8))) "$oy" || e2e_fail "the map at $dpi dpi"

    # Moves on the last device pixel of map pixel (140, 47) and on the first of (141, 48).
    qmd move Quillmere "$map" $(($(dev 145) - 1)) $(($(dev 52) - 1))
    qmd status Quillmere --panel 0 --equals "西経 27 度　[ X:142 , Y:49 ]" >/dev/null
    qmd move Quillmere "$map" "$(dev 145)" "$(dev 52)"
    qmd status Quillmere --panel 0 --equals "西経 26 度　[ X:143 , Y:50 ]" >/dev/null
    # Presses on the first device pixel of column 167 and the last of column 347.
    qmd click Quillmere "$map" left "$(dev 171)" "$(dev 40)"
    qmd text Quillmere "$name1" --equals "経度 0 度" >/dev/null
    qmd text Quillmere "$diff1" --equals "(GMT±00:00)" >/dev/null
    qmd click Quillmere "$map" right $(($(dev 352) - 1)) "$(dev 40)"
    qmd text Quillmere "$name2" --equals "日付変更線" >/dev/null
    # Markers by the corners of their squares: London's top left, New York's bottom right.
    qmd click Quillmere "$map" right "$(dev 169)" "$(dev 61)"
    qmd text Quillmere "$name2" --equals "ロンドン" >/dev/null
    qmd click Quillmere "$map" left $(($(dev 100) - 1)) $(($(dev 79) - 1))
    qmd text Quillmere "$name1" --equals "ニューヨーク" >/dev/null
    # Back to the first two cities for the next look at the map.
    qmd command Quillmere 40001
    qmd text Quillmere "$name1" --equals "ロンドン" >/dev/null
}

for dpi in 120 144 192; do
    e2e_stop_program
    e2e_set_dpi "$dpi"
    e2e_start Quillmere.exe
    qmd wait Quillmere >/dev/null
    check_window
    if [ "$dpi" = 120 ]; then
        # Moved to a monitor at 144 dpi: everything again at that factor.
        qmd dpi Quillmere 120 144
        dpi=144
        check_window
    fi
    qmd close Quillmere
    e2e_wait_exit
done
