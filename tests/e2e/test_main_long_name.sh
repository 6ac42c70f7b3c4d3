#!/usr/bin/env bash
# A city name of a million characters shows on its clock line: the label's band is painted in the
# line's colour with the name's beginning on it, and its window text is the name's beginning. Once
# from the city file at start-up, once through Data load of a rewritten file; a single-byte name
# under the Japanese code page, a double-byte one under a Western one.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere
# Line 1's name label and time label, in the main window's client area.
name_rect=24,232,121x17
time_rect=144,232,137x17

# city_file CHARACTER COUNT: the city file, its first name COUNT times CHARACTER.
city_file() {
    { printf "%$2s" '' | sed "s/ /$1/g" | iconv -f UTF-8 -t CP932; printf ',2,200,80\r\nB,9,296,77\r\n'; } \
        >"$E2E_DIR/citydata.csv"
}

# The colours of a control's area on the screen, most frequent first: "count colour" lines.
colours_of() {
    local rect=$1 origin x y
    origin=$(head -n1 <<<"$listing" | grep -o 'origin=[0-9-]*,[0-9-]*' | cut -d= -f2)
    x=$((${origin%,*} + ${rect%%,*}))
    y=$((${origin#*,} + $(cut -d, -f2 <<<"$rect")))
    import -window root -crop "${rect##*,}+$x+$y" "$E2E_DIR/area.png"
    convert "$E2E_DIR/area.png" -format %c histogram:info:- | sed 's/^ *\([0-9]*\):.* \(#[0-9A-F]*\) .*/\1 \2/' |
        sort -rn
}

# check_line CHARACTER: the name label shows a name of that character.
check_line() {
    local handle text kept band
    listing=$(qmd list Quillmere | cut -c1-200)
    handle=$(awk -v place="rect=$name_rect" '$0 ~ " " place " " { print $1; exit }' <<<"$listing")
    [ -n "$handle" ] || e2e_fail "no name label at $name_rect: $(echo "$listing" | grep -c Static) labels"
    text=$(qmd text Quillmere "hwnd=$handle")
    kept=${#text}
    [ "$kept" -ge 1000 ] || e2e_fail "the name label's text is ${kept} characters long"
    grep -Eqx "($1)+" <<<"$text" || e2e_fail "the name label's text is not all $1"
    band=$(colours_of "$time_rect" | head -n1 | cut -d' ' -f2)
    local colours
    colours=$(colours_of "$name_rect")
    [ "$(head -n1 <<<"$colours" | cut -d' ' -f2)" = "$band" ] ||
        e2e_fail "the name label is not painted in the line's colour $band: $(echo $colours)"
    # The rest is the name's glyphs.
    local glyphs
    glyphs=$(awk -v band="$band" '$2 != band { n += $1 } END { print n + 0 }' <<<"$colours")
    [ "$glyphs" -ge 100 ] || e2e_fail "only $glyphs pixels of the name are drawn"
    e2e_log "name label: $kept characters kept, $glyphs pixels of glyphs on $band"
}

# character | count | locale
cases=("A|1048576|ja_JP.UTF-8" "東|1048576|C.UTF-8")
for row in "${cases[@]}"; do
    IFS='|' read -r character count locale <<<"$row"
    e2e_log "a name of $count × $character under LC_CTYPE=$locale"
    city_file "$character" "$count"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    check_line "$character"

    city_file Z "$count"
    qmd command Quillmere "$cmd_dataload"
    qmd text Quillmere "hwnd=$(awk -v place="rect=$name_rect" '$0 ~ " " place " " { print $1; exit }' <<<"$listing")" \
        --contains ZZZZ >/dev/null
    check_line Z

    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
