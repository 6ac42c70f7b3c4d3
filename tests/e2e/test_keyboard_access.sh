#!/usr/bin/env bash
# The map, the edit window and the About box without a mouse: keys choose cities as presses do, and
# an accessibility client (oleacc, from the driver's process) reads and chooses the markers, the
# grid's cells and the edit boxes' names; the labels' windows come in reading order.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' 'ロンドン,0,169,58' 'デリー,5.5,246,90' |
    iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere
grid_title=$(printf 'Quillmere\xe3\x80\x80都市データ')

# The focus events a client hears for these markers, one a line; the markers' children as the
# map's tree lists them.
declare -A child_of=([カイロ]=1 [ソウル]=2 [ロンドン]=3 [デリー]=4)
declare -A difference_of=([カイロ]="(GMT＋02:00)" [ソウル]="(GMT＋09:00)" [ロンドン]="(GMT±00:00)"
    [デリー]="(GMT＋05:30)")
marker_focus_events() {
    local name
    for name in "$@"; do
        echo "focus $map object=client child=${child_of[$name]} name=\"$name\" description=\"${difference_of[$name]}\""
    done
}
# The name change a client hears when a city is chosen on a line: its name label, by its new text.
line_announced() {
    echo "namechange $1 object=client child=0 name=\"$2\" description=\"\""
}

# The grid's events of keys, and those a client hears as its current cell moves to cells of these
# texts and descriptions (TEXT|DESCRIPTION), read through the event's object and child: the cell's
# number, which only the grid's object knows, left out.
grid_events() {
    qmd --events type "$grid_title" "$@" | sed 's/ child=[0-9]* / /'
}
grid_focus_events() {
    local cell
    for cell in "$@"; do
        echo "focus $grid object=client name=\"${cell%%|*}\" description=\"${cell#*|}\""
    done
}

# The marker that has the keyboard focus, as oleacc sees it.
focused_marker() {
    qmd acc Quillmere "$map" tree | sed -n 's/^  id=[0-9]* role=pushbutton name="\([^"]*\)".*state=[^ ]*focused,.*/\1/p'
}

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qm_main_controls

    # Every city marker through oleacc, at its square (the panel lies at 8,0 in the window); the
    # Tokyo marker, whose press does nothing and whose clock line reads it, is none of them.
    e2e_expect_eq "$(qmd acc Quillmere "$map" tree)" \
'id=0 role=client name="地図" description="" state=focusable,focused action="" at=8,0,368x190
  id=1 role=pushbutton name="カイロ" description="(GMT＋02:00)" state=focusable,focused,selectable,selected action="選択" at=208,80,5x5
  id=2 role=pushbutton name="ソウル" description="(GMT＋09:00)" state=focusable,selectable,selected action="選択" at=304,77,5x5
  id=3 role=pushbutton name="ロンドン" description="(GMT±00:00)" state=focusable,selectable action="選択" at=177,58,5x5
  id=4 role=pushbutton name="デリー" description="(GMT＋05:30)" state=focusable,selectable action="選択" at=254,90,5x5' \
        "the map's accessible tree"

    # A marker's value is its city's local time as the clock lines show it.
    [[ $(qmd acc Quillmere "$map" value 2) =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] ||
        e2e_fail "ソウル's value is no date and time"
    e2e_expect_eq "$(qmd acc Quillmere "$map" value 2 | cut -c1-10)" "$(qmd text Quillmere class=Static:2 | cut -c1-10)" \
        "ソウル's date against Tokyo's clock line (both at GMT+9)"

    # The hints: none shows at the start; the pointer resting on a marker shows its city's name.
    e2e_expect_eq "$(qmd tip Quillmere)" "" "the tooltip at the start"
    read -r ox oy < <(qmd list Quillmere | head -n1 | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
    xdotool mousemove $((ox + 210)) $((oy + 82))
    qmd tip Quillmere --equals カイロ >/dev/null
    xdotool mousemove 1279 1023

    # keys | line | name | difference | the markers focused on the way: the map is the one tab
    # stop; arrows go to the nearest marker that way, Enter and Space press it as the left button,
    # Shift+Enter, Shift+F10 and the context-menu key as the right one. Each move is announced for
    # the marker oleacc then calls focused, each choice on the name label of its line.
    steps=(
        "tab right return|1|デリー|(GMT＋05:30)|デリー"
        "left shift+return|2|カイロ|(GMT＋02:00)|カイロ"
        "end apps|2|デリー|(GMT＋05:30)|デリー"
        "home up space|1|ロンドン|(GMT±00:00)|カイロ ロンドン"
        "right shift+f10|2|カイロ|(GMT＋02:00)|カイロ"
    )
    for row in "${steps[@]}"; do
        IFS='|' read -r keys line expected_name expected_difference focused <<<"$row"
        read -r -a keys <<<"$keys"
        read -r -a focused <<<"$focused"
        heard=$(qmd --events type Quillmere "${keys[@]}")
        e2e_expect_eq "$heard" "$(marker_focus_events "${focused[@]}"
            line_announced "${name[$line]}" "$expected_name")" "the events of ${keys[*]}"
        qmd text Quillmere "${name[$line]}" --equals "$expected_name" >/dev/null
        qmd text Quillmere "${difference[$line]}" --equals "$expected_difference" >/dev/null
        e2e_expect_eq "$(focused_marker)" "${focused[-1]}" "the focused marker after ${keys[*]}"
        qmd tip Quillmere --equals "${focused[-1]}" >/dev/null
    done

    # A hit test at each marker's centre finds it; the open map and the Tokyo marker are the map.
    for at in "210 82|カイロ" "306 79|ソウル" "179 60|ロンドン" "256 92|デリー" "317 81|地図" "100 150|地図"; do
        IFS='|' read -r point expected <<<"$at"
        read -r -a point <<<"$point"
        e2e_expect_eq "$(qmd acc Quillmere "$map" hit "${point[@]}" | sed 's/.* name="\([^"]*\)".*/\1/')" \
            "$expected" "the hit test at ${point[*]}"
    done

    # The default action is a left press; a rebuild puts the focus back on line 1's marker.
    qmd acc Quillmere "$map" do 2
    qmd text Quillmere "${name[1]}" --equals ソウル >/dev/null
    qmd text Quillmere "${difference[1]}" --equals "(GMT＋09:00)" >/dev/null
    qmd command Quillmere 40001
    qmd text Quillmere "${name[1]}" --equals カイロ >/dev/null
    qmd type Quillmere end
    e2e_expect_eq "$(focused_marker)" デリー "the focused marker after End"
    heard=$(qmd --events command Quillmere 40001)
    e2e_expect_eq "$heard" "$(printf 'reorder %s object=client child=0 name="地図" description=""\n' "$map"
        marker_focus_events カイロ)" "the events of Data load"
    qmd text Quillmere "${name[2]}" --equals ソウル >/dev/null
    e2e_expect_eq "$(focused_marker)" カイロ "the focused marker after Data load"

    # The labels' windows in reading order: line by line, top to bottom, each left to right.
    places=$(qmd list Quillmere | awk '/class=Static/ { sub(/.*rect=/, ""); split($1, r, /[,x]/); print r[2], r[1] }')
    e2e_expect_eq "$places" "$(sort -n -k1,1 -k2,2 <<<"$places")" "the order of the labels"
    [ "$(wc -l <<<"$places")" -eq 12 ] || e2e_fail "twelve labels expected: $places"

    # The edit window: the edit boxes carry their columns' names; Enter in the grid fills them.
    qmd command Quillmere 40002
    qmd wait "$grid_title" >/dev/null
    names=
    for i in 0 1 2 3 4; do
        names+=$(qmd acc "$grid_title" class=Edit:$i tree | sed -n '1s/.* name="\([^"]*\)".*/\1/p')/
    done
    e2e_expect_eq "$names" "No/都市名/時差/Ｘ座標/Ｙ座標/" "the edit boxes' names"
    grid=hwnd=$(qmd list "$grid_title" | awk '/ class=QuillmereGrid / { print $1; exit }')
    e2e_expect_eq "$(grid_events down down return)" "$(grid_focus_events "ソウル|都市名、2 行目" "ロンドン|都市名、3 行目")" \
        "the grid's events of down down return"
    qmd text "$grid_title" class=Edit:1 --equals ロンドン >/dev/null
    qmd text "$grid_title" class=Edit:0 --equals 3 >/dev/null
    qmd text "$grid_title" class=Edit:2 --equals 0 >/dev/null
    # The grid as a table: its rows (the header first) of cells, the current cell focused.
    tree=$(qmd acc "$grid_title" class=QuillmereGrid tree)
    e2e_expect_eq "$(sed -n 's/^  id=0 role=row name="\([^"]*\)".*/\1/p' <<<"$tree")" \
        "$(printf '%s\n' 'No 都市名 時差 Ｘ座標 Ｙ座標' '1 カイロ 2 200 80' '2 ソウル 9 296 77' '3 ロンドン 0 169 58' \
            '4 デリー 5.5 246 90')" "the grid's rows"
    e2e_expect_eq "$(grep -c '^    id=[1-5] role=cell ' <<<"$tree")" 20 "the grid's cells"
    e2e_expect_eq "$(grep -c '^    id=[1-5] role=columnheader ' <<<"$tree")" 5 "the grid's column headers"
    # A cell tells its column's header and its row.
    e2e_expect_eq "$(sed -n 's/^    id=3 role=cell name="0" description="\([^"]*\)".*/\1/p' <<<"$tree")" "時差、3 行目" \
        "the description of ロンドン's difference"
    e2e_expect_eq "$(sed -n 's/^    id=2 role=cell name="\([^"]*\)".*state=[^ ]*focused.*/\1/p' <<<"$tree")" ロンドン \
        "the grid's focused cell"
    cell=$(grep -m1 'name="ソウル"' <<<"$tree" | sed 's/.* at=\([0-9]*\),\([0-9]*\),.*/\1 \2/')
    read -r cx cy <<<"$cell"
    e2e_expect_eq "$(qmd acc "$grid_title" class=QuillmereGrid hit $((cx + 3)) $((cy + 3)) |
        sed 's/.* role=\([a-z]*\) name="\([^"]*\)".*/\1 \2/')" "cell ソウル" "the hit test on a cell"
    e2e_expect_eq "$(grid_events left)" "$(grid_focus_events "3|No、3 行目")" "the grid's events of left"
    e2e_expect_eq "$(grid_events right right)" "$(grid_focus_events "ロンドン|都市名、3 行目" "0|時差、3 行目")" \
        "the grid's events of right right"
    # データ適応 rebuilds the map's markers from the grid, without the deleted row: a client hears
    # the map's reorder. The focus stays in the edit window, so no marker's focus is announced.
    qmd button "$grid_title" "削除"
    qmd msgbox "データ削除" --equals "ロンドンを削除します。よろしいですか？" >/dev/null
    qmd press "データ削除" ok
    heard=$(qmd --events button "$grid_title" "データ適応")
    e2e_expect_eq "$heard" "$(printf 'reorder %s object=client child=0 name="地図" description=""' "$map")" "the events of データ適応"
    qmd status Quillmere --panel 1 --equals 3 >/dev/null
    qmd close "$grid_title"

    # The About box reads product, version, copyright, comments: top to bottom.
    qmd command Quillmere 40005
    qmd wait バージョン情報 >/dev/null
    about=$(qmd list バージョン情報 | awk '/class=Static/ && / visible / { sub(/.* text="/, ""); sub(/"$/, ""); print $1 }')
    e2e_expect_eq "$(sed -n '1,3p' <<<"$about")" "$(printf '%s\n' Quillmere version Copyright)" "the About box's order"
    places=$(qmd list バージョン情報 | awk '/class=Static/ && / visible / { sub(/.*rect=/, ""); split($1, r, /[,x]/); print r[2], r[1] }')
    e2e_expect_eq "$places" "$(sort -n -k1,1 -k2,2 <<<"$places")" "the order of the About box's labels"
    [ "$(wc -l <<<"$places")" -eq 4 ] || e2e_fail "four texts expected in the About box: $places"
    qmd button バージョン情報 OK
    qmd gone バージョン情報

    qmd close Quillmere
    e2e_wait_exit
done
