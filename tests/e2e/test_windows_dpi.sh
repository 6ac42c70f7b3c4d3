#!/usr/bin/env bash
# The data edit window and the About box at 96, 120, 144, 168 and 192 dpi (LogPixels of the prefix)
# and after a move to a monitor of another scale: the edit window beside the main window or moved
# wholly onto the screen, their layouts at the exact factor, the grid with the same whole rows in
# view (a page down from the first city reaches the tenth), and no label's text cut off at its bounds.
# Five starts of the program: slow when the machine is busy.
E2E_TIME_LIMIT=280
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"
e2e_copy_quillmere "$qm_root/resources/citydata.csv"
about="バージョン情報"

# inner GX GY X Y W H: a control at X Y inside a group box at GX GY, as the list shows it.
inner() {
    echo "$(($(dev "$1") + $(dev "$3"))),$(($(dev "$2") + $(dev "$4"))),$(($(dev "$3 + $5") - $(dev "$3")))x$(($(dev "$4 + $6") - $(dev "$4")))"
}

# expect_layout TITLE CLIENT_W CLIENT_H CLASS|RECT...: the window's client size and its controls.
expect_layout() {
    local title=$1 width=$2 height=$3 row
    shift 3
    listing=$(qmd list "$title")
    head -n1 <<<"$listing" | grep -q " client=$(dev "$width")x$(dev "$height") " ||
        e2e_fail "$title at $dpi dpi: $(head -n1 <<<"$listing")"
    for row in "$@"; do
        grep -q " class=${row%%|*} id=[0-9]* rect=${row#*|} visible" <<<"$listing" ||
            e2e_fail "$title at $dpi dpi: no ${row%%|*} at ${row#*|}"
    done
}

# expect_ink_inside RECT EDGE...: no ink of the label at RECT (as the list shows it) on those of its
# edges (left, right, bottom) that its text keeps clear of when it fits: a text cut off at the
# label's bounds leaves some there. Reads the screenshot and listing of the window.
expect_ink_inside() {
    local rect=$1 x y w h ox oy edge
    shift
    IFS=',x' read -r x y w h <<<"$rect"
    IFS=',' read -r ox oy <<<"$(head -n1 <<<"$listing" | sed -n 's/.* origin=\([-0-9]*,[-0-9]*\) .*/\1/p')"
    # The face colour where no control lies, by the window's top-left corner.
    local face box iw ih ix iy
    face=$(convert "$E2E_DIR/screen.png" -format "%[pixel:p{$((ox + 1)),$((oy + 1))}]" info:)
    # The bounding box of whatever differs from the face, in the label grown by a border of it.
    box=$(convert "$E2E_DIR/screen.png" -crop "${w}x${h}+$((ox + x))+$((oy + y))" +repage \
        -bordercolor "$face" -border 1 -format '%@' info:)
    IFS='x+' read -r iw ih ix iy <<<"$box"
    for edge in "$@"; do
        case $edge in
        left) [ "$ix" -ge 2 ] ;;
        right) [ $((ix + iw)) -le "$w" ] ;;
        bottom) [ $((iy + ih)) -le "$h" ] ;;
        esac || e2e_fail "text cut off at the $edge of the label at $rect ($dpi dpi): ink $box"
    done
}

# expect_beside: the edit window's frame beside the main window's (top to top, left edge to its
# right edge) where that lies wholly on the screen, else moved the least into it.
expect_beside() {
    local sw sh mw mh mx my ew eh ex ey left top
    read -r sw sh <<<"$(xdotool getdisplaygeometry)"
    IFS='x+' read -r mw mh mx my <<<"$(qmd list Quillmere | head -n1 | sed -n 's/.* frame=\([^ ]*\) .*/\1/p')"
    IFS='x+' read -r ew eh ex ey <<<"$(qmd list "$edit" | head -n1 | sed -n 's/.* frame=\([^ ]*\) .*/\1/p')"
    left=$((mx + mw)) top=$my
    if ((left + ew > sw)); then
        left=$((sw - ew))
        e2e_log "the edit window at $dpi dpi is moved $((mx + mw - left)) px to the left"
    fi
    ((top + eh <= sh)) || top=$((sh - eh))
    ((left >= 0)) || left=0
    ((top >= 0)) || top=0
    e2e_expect_eq "$ex,$ey" "$left,$top" "the edit window's place at $dpi dpi (${ew}x$eh)"
}

check_edit_window() {
    e2e_log "the edit window at $dpi dpi"
    expect_layout "$edit" 361 361 "QuillmereGrid|$(place 8 8 345 225)" "QuillmerePanel|$(place 8 240 345 97)" \
        "Edit|$(inner 8 240 8 24 25 20)" "Edit|$(inner 8 240 32 24 113 20)" "Edit|$(inner 8 240 144 24 65 20)" \
        "Edit|$(inner 8 240 208 24 65 20)" "Edit|$(inner 8 240 272 24 65 20)" \
        "Button|$(inner 8 240 8 56 57 25)" "Button|$(inner 8 240 64 56 57 25)" \
        "Button|$(inner 8 240 120 56 57 25)" "Button|$(inner 8 240 192 56 73 25)" \
        "Button|$(inner 8 240 264 56 73 25)" "Static|$(place 237 344 118 12)"
    import -window root "$E2E_DIR/screen.png"
    # Right-aligned, and as high as its font.
    expect_ink_inside "$(place 237 344 118 12)" left
    # Nine whole rows under the header at every scale: a page down from the first city is the tenth.
    qmd key "$edit" class=QuillmereGrid next
    qmd button "$edit" "削除"
    qmd msgbox "データ削除" --equals "レイキャビクを削除します。よろしいですか？" >/dev/null
    qmd press "データ削除" cancel
    qmd gone "データ削除"
}

check_about_box() {
    e2e_log "the About box at $dpi dpi"
    local product version copyright comments
    product=$(place 88 24 233 33) version=$(place 88 56 241 17)
    copyright=$(place 16 88 313 17) comments=$(place 16 112 313 49)
    expect_layout "$about" 344 209 "QuillmerePanel|$(place 24 24 49 49)" "QuillmerePanel|$(place 16 176 257 33)" \
        "Button|$(place 280 176 51 25)" "Static|$product" "Static|$version" "Static|$copyright" "Static|$comments"
    import -window root "$E2E_DIR/screen.png"
    expect_ink_inside "$product" right bottom
    expect_ink_inside "$version" right bottom
    expect_ink_inside "$copyright" left right bottom
    expect_ink_inside "$comments" right bottom
}

for dpi in 96 120 144 168 192; do
    e2e_stop_program
    e2e_set_dpi "$dpi"
    e2e_start Quillmere.exe
    qmd wait Quillmere >/dev/null
    if [ "$dpi" -ge 168 ]; then
        # By the menu's keys.
        qmd type Quillmere alt+f e
    else
        qmd command Quillmere "$cmd_dataedit"
    fi
    qmd wait "$edit" >/dev/null
    expect_beside
    check_edit_window
    if [ "$dpi" = 120 ]; then
        # Moved to a monitor at 144 dpi: laid out again at that factor, from the first city again.
        qmd key "$edit" class=QuillmereGrid prior
        qmd dpi "$edit" 120 144
        dpi=144
        check_edit_window
        dpi=120
    fi
    qmd close "$edit"
    qmd command Quillmere "$cmd_version"
    qmd wait "$about" >/dev/null
    check_about_box
    if [ "$dpi" = 120 ]; then
        qmd dpi "$about" 120 144
        dpi=144
        check_about_box
    fi
    qmd button "$about" OK
    qmd gone "$about"
    qmd close Quillmere
    e2e_wait_exit
done
