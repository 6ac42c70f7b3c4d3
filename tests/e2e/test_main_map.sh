#!/usr/bin/env bash
# The map of the real program under a Japanese and a Western code page: presses on the open map and
# on markers set the clock lines, moves show the pointed position, a press keeps the pointer while it
# leaves the map, the keys go on from the marker pressed last, and the clocks run on under the modal
# About dialog.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

# 表参道 lies over the fixed Tokyo marker (307,79): markers stack above it and take the press.
printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' '表参道,9,306,80' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere

# The map image sits at 4,4 in its panel; presses go to the panel at image + 4.
# button x y (panel) | line | name | difference
# A press on the open map sets the line's difference only: a later press on that line's marker, here
# with the other button, shows the city's own difference again.
presses=(
    "right 202 82|2|カイロ|(GMT＋02:00)"
    "left 307 81|1|表参道|(GMT＋09:00)"
    "left 171 54|1|経度 0 度|(GMT±00:00)"
    "right 351 64|2|日付変更線|(GMT＋12:00)"
    "left 352 64|1|西経 179 度|(GMT－11:56)"
    "right 307 81|2|表参道|(GMT＋09:00)"
)
# line -> top of its labels in the window's client area
line_top=([0]=208 [1]=232 [2]=256)

seconds_of() {
    date -u -d "$(tr / - <<<"$1")" +%s
}

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qm_main_controls

    for row in "${presses[@]}"; do
        IFS='|' read -r press line expected_name expected_difference <<<"$row"
        read -r -a press <<<"$press"
        qmd click Quillmere "$map" "${press[@]}"
        qmd text Quillmere "${name[$line]}" --equals "$expected_name" >/dev/null
        qmd text Quillmere "${difference[$line]}" --equals "$expected_difference" >/dev/null
    done
    # Line 1 stays on the meridian while line 2 takes the city its marker stands for.
    qmd text Quillmere "${name[1]}" --equals "西経 179 度" >/dev/null
    qmd text Quillmere "${difference[1]}" --equals "(GMT－11:56)" >/dev/null
    # Mouse presses show no keyboard focus: no key tip.
    e2e_expect_eq "$(qmd tip Quillmere)" "" "the tooltip after mouse presses"

    # The status bar shows the pointed pixel as the Left and Top of a marker centred on it.
    qmd move Quillmere "$map" 144 51
    qmd status Quillmere --panel 0 --equals "西経 27 度　[ X:142 , Y:49 ]" >/dev/null

    # A middle press changes no line; the move after it shows it has been handled.
    qmd click Quillmere "$map" middle 171 54
    qmd move Quillmere "$map" 4 4
    qmd status Quillmere --panel 0 --equals "西経 167 度　[ X:2 , Y:2 ]" >/dev/null
    qmd text Quillmere "${name[1]}" --equals "西経 179 度" >/dev/null

    # While pressed, the map keeps the pointer beyond its edge: no longitude there, only the place.
    qmd down Quillmere "$map" left 171 54
    qmd move Quillmere "$map" -20 30 --held left
    qmd status Quillmere --panel 0 --equals "　[ X:-22 , Y:28 ]" >/dev/null
    qmd up Quillmere "$map" left -20 30

    # Enter presses the marker pressed last (表参道, by the right button) as the left button would.
    qmd type Quillmere return
    qmd text Quillmere "${name[1]}" --equals "表参道" >/dev/null
    qmd text Quillmere "${difference[1]}" --equals "(GMT＋09:00)" >/dev/null
    qmd tip Quillmere --equals "表参道" >/dev/null

    # The clock ticks on inside the About dialog's modal loop.
    qmd command Quillmere 40005
    qmd wait バージョン情報 >/dev/null
    tokyo=hwnd=$(qm_control_at "144,${line_top[0]},137x17")
    later=$(date -u -d "@$(($(seconds_of "$(qmd text Quillmere "$tokyo")") + 2))" '+%Y/%m/%d %H:%M:%S')
    qmd text Quillmere "$tokyo" --equals "$later" >/dev/null
    qmd button バージョン情報 OK
    qmd gone バージョン情報

    # Data load takes the lines back to the file's first two cities.
    qmd command Quillmere 40001
    qmd text Quillmere "${name[1]}" --equals "カイロ" >/dev/null
    qmd text Quillmere "${name[2]}" --equals "ソウル" >/dev/null
    qmd text Quillmere "${difference[1]}" --equals "(GMT＋02:00)" >/dev/null

    qmd close Quillmere
    e2e_wait_exit
done
