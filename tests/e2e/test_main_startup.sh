#!/usr/bin/env bash
# Start-up of the real program under a Japanese and a Western code page: the window's controls stand
# where its layout puts them, the clock lines show the first two cities of the city file with running
# clocks, painted as they change, and the status bar counts the markers.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

# Names whose second byte is a backslash in Shift-JIS (ソ, 表) must survive every conversion.
printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' '表参道,9,306,80' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere

# control class | its place in the window's client area (left,top,width x height)
layout=(
    "QuillmerePanel|8,0,368x190"
    "QuillmerePanel|8,192,369x89"
    "msctls_statusbar32|0,287,385x26"
)
# The twelve labels of the group box (at 8,192): three lines of four.
for top in 16 40 64; do
    for place in "8,9" "16,121" "136,137" "272,89"; do
        layout+=("Static|$((8 + ${place%%,*})),$((192 + top)),${place#*,}x17")
    done
done

# The handle of the control at a place of the layout.
control_at() {
    awk -v place="rect=$1" '$0 ~ " " place " " { print $1; exit }' <<<"$listing"
}

# Seconds since 1970 of a "yyyy/mm/dd hh:mm:ss" text, read as UTC, for comparing clock texts.
seconds_of() {
    date -u -d "$(tr / - <<<"$1")" +%s
}

# Fails unless two moments lie within a few seconds: texts are read one after another.
expect_near() {
    local actual=$1 expected=$2 what=$3
    local gap=$((actual - expected))
    [ "${gap#-}" -le 3 ] || e2e_fail "$what: $gap s away from what it should show"
}

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null

    listing=$(qmd list Quillmere)
    head -n1 <<<"$listing" | grep -q ' class=QuillmereForm client=385x313 title="Quillmere"$' ||
        e2e_fail "the main window's client area is not 385 x 313: $(head -n1 <<<"$listing")"
    for row in "${layout[@]}"; do
        grep -q " class=${row%%|*} id=[0-9]* rect=${row#*|} visible" <<<"$listing" ||
            e2e_fail "no visible ${row%%|*} at ${row#*|}"
    done

    # line | name | difference
    lines=(
        "208|東京|（GMT＋09:00）"
        "232|カイロ|(GMT＋02:00)"
        "256|ソウル|(GMT＋09:00)"
    )
    for line in "${lines[@]}"; do
        IFS='|' read -r y name difference <<<"$line"
        qmd text Quillmere "hwnd=$(control_at "24,$y,121x17")" --equals "$name" >/dev/null
        qmd text Quillmere "hwnd=$(control_at "280,$y,89x17")" --equals "$difference" >/dev/null
    done

    # The Tokyo line is the computer's own clock; the others run at their difference from it.
    now=$(seconds_of "$(TZ=$E2E_TZ date '+%Y/%m/%d %H:%M:%S')")
    clock0=$(qmd text Quillmere "hwnd=$(control_at "144,208,137x17")")
    clock1=$(qmd text Quillmere "hwnd=$(control_at "144,232,137x17")")
    clock2=$(qmd text Quillmere "hwnd=$(control_at "144,256,137x17")")
    for clock in "$clock0" "$clock1" "$clock2"; do
        [[ $clock =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || e2e_fail "not a clock text: '$clock'"
    done
    expect_near "$(seconds_of "$clock0")" "$now" "Tokyo's clock"
    expect_near "$(seconds_of "$clock1")" $((now - 7 * 3600)) "Cairo's clock"
    expect_near "$(seconds_of "$clock2")" "$now" "Seoul's clock"
    # A new second shows on the screen by itself, as a full repaint of the line shows it.
    qmd painted Quillmere "hwnd=$(control_at "144,232,137x17")" >/dev/null

    # Panel 0 waits for the pointer, panel 1 counts the markers, panel 2 carries the credit line.
    e2e_expect_eq "$(qmd status Quillmere --panel 0)" "" "status panel 0"
    e2e_expect_eq "$(qmd status Quillmere --panel 1)" 3 "status panel 1"
    e2e_expect_eq "$(qmd status Quillmere --panel 2)" "Quillmere 2.6" "status panel 2 (the credit line)"

    qmd close Quillmere
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
