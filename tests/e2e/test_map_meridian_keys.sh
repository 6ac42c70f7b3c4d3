#!/usr/bin/env bash
# The open map by keys: Ctrl+arrows move a meridian from the focused marker's column (Ctrl+Shift 15
# degrees, round the map's edges), Enter and Shift+Enter press the map there as the buttons do; the
# status bar's read-out follows the keys and Tab; typed characters, an input method's included, find
# a city.
# Whatever chooses a city or a meridian for a line, key or press, is announced on the line's name.
# At 96 and 144 dpi, under both code pages.
E2E_TIME_LIMIT=170
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' 'ロンドン,0,169,58' 'Lima,-5,92,120' 'Lisboa,0,160,60' |
    iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere
convert "$qm_root/resources/worldmap.bmp" "$E2E_DIR/worldmap.ppm"

readout() { qmd status Quillmere --panel 0 --equals "$1" >/dev/null || e2e_fail "read-out after $2"; }
# The name changes a client hears meanwhile, as "WINDOW NAME": the name label of the line chosen.
announced() {
    qmd --events "$@" | sed -n 's/^namechange \(hwnd=[^ ]*\) object=client child=0 name="\([^"]*\)".*/\1 \2/p'
}
line_is() {
    qmd text Quillmere "${name[$1]}" --equals "$2" >/dev/null
    qmd text Quillmere "${difference[$1]}" --equals "$3" >/dev/null
}

for dpi in 96 144; do
    e2e_stop_program
    e2e_set_dpi "$dpi"
    for locale in ja_JP.UTF-8 C.UTF-8; do
        e2e_log "at $dpi dpi under LC_CTYPE=$locale"
        e2e_start --locale "$locale" Quillmere.exe
        qmd wait Quillmere >/dev/null
        listing=$(qmd list Quillmere)
        name=([1]=hwnd=$(awk -v p="rect=$(place 24 232 121 17) " '$0 ~ p { print $1; exit }' <<<"$listing")
            [2]=hwnd=$(awk -v p="rect=$(place 24 256 121 17) " '$0 ~ p { print $1; exit }' <<<"$listing"))
        difference=([1]=hwnd=$(awk -v p="rect=$(place 280 232 89 17) " '$0 ~ p { print $1; exit }' <<<"$listing")
            [2]=hwnd=$(awk -v p="rect=$(place 280 256 89 17) " '$0 ~ p { print $1; exit }' <<<"$listing"))
        map=hwnd=$(awk -v p="rect=$(place 8 0 368 190) " '$0 ~ p { print $1; exit }' <<<"$listing")

        # Tab and Shift+Tab to the map show the focused marker's Left and Top, as a key's move does,
        # after the pointer's read-out.
        for tab in tab shift+tab; do
            qmd move Quillmere "$map" "$(dev 142)" "$(dev 34)"
            readout "西経 29 度　[ X:140 , Y:32 ]" "a pointer move"
            qmd type Quillmere "$tab"
            readout "東経 31 度　[ X:200 , Y:80 ]" "$tab"
        done
        # A marker that the keys focus shows its own Left and Top.
        qmd type Quillmere right
        readout "東経 127 度　[ X:296 , Y:77 ]" "right"
        qmd type Quillmere home
        readout "東経 31 度　[ X:200 , Y:80 ]" "home"
        # From カイロ's column 198: two degrees and fifteen east, on カイロ's row.
        qmd type Quillmere ctrl+right ctrl+right ctrl+shift+right
        readout "東経 48 度　[ X:217 , Y:80 ]" "ctrl+right ctrl+right ctrl+shift+right"
        e2e_expect_eq "$(announced type Quillmere return)" "${name[1]} 東経 48 度" "the name change of return"
        line_is 1 "東経 48 度" "(GMT＋03:12)"
        e2e_expect_eq "$(announced type Quillmere ctrl+shift+left ctrl+left shift+return)" "${name[2]} 東経 32 度" \
            "the name change of shift+return"
        line_is 2 "東経 32 度" "(GMT＋02:08)"
        readout "東経 32 度　[ X:201 , Y:80 ]" "ctrl+shift+left ctrl+left"
        # Escape puts it away: Enter presses the focused marker again.
        e2e_expect_eq "$(announced type Quillmere escape return)" "${name[1]} カイロ" "the name change of escape return"
        line_is 1 カイロ "(GMT＋02:00)"
        # On the screen: column 138, four times 15 degrees west of カイロ's, clear of every marker
        # and of the focused one's tip.
        qmd type Quillmere ctrl+shift+left ctrl+shift+left ctrl+shift+left ctrl+shift+left
        readout "西経 29 度　[ X:140 , Y:80 ]" "four ctrl+shift+left"
        read -r ox oy < <(qmd list Quillmere | head -n1 | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
        import -window root "$E2E_DIR/screen.png"
        convert "$E2E_DIR/screen.png" "$E2E_DIR/screen.ppm"
        python3 "$e2e_here/cursorcheck.py" "$E2E_DIR/screen.ppm" "$E2E_DIR/worldmap.ppm" "$dpi" \
            $((ox + $(dev 8))) "$oy" 138 || e2e_fail "the meridian cursor at $dpi dpi"
        mkdir -p "$E2E_OUT" && cp "$E2E_DIR/screen.png" "$E2E_OUT/meridian-$dpi.png"
        qmd type Quillmere escape
        # Round the west edge: 198 - 14 * 15 is column 348.
        keys=()
        for _ in $(seq 14); do keys+=(ctrl+shift+left); done
        qmd type Quillmere "${keys[@]}"
        readout "西経 179 度　[ X:350 , Y:80 ]" "fourteen ctrl+shift+left"
        qmd type Quillmere escape

        # Typing: an input method's character, then a text that grows.
        # Typing finds a city; only the key after it chooses.
        e2e_expect_eq "$(announced type Quillmere char:ソ)" "" "the name changes of typing ソ"
        e2e_expect_eq "$(announced type Quillmere shift+return)" "${name[2]} ソウル" "the name change of shift+return"
        line_is 2 ソウル "(GMT＋09:00)"
        readout "東経 127 度　[ X:296 , Y:77 ]" "typing ソ"
        sleep 1.2 # the next key starts a new text
        qmd type Quillmere l i s return
        line_is 1 Lisboa "(GMT±00:00)"
        readout "西経 9 度　[ X:160 , Y:60 ]" "typing lis"
        # Presses: line 2's own city again (announced though its name stays), then the open map at
        # column 138.
        e2e_expect_eq "$(announced click Quillmere "$map" right "$(dev 298)" "$(dev 79)")" "${name[2]} ソウル" \
            "the name change of a right press on ソウル"
        e2e_expect_eq "$(announced click Quillmere "$map" left "$(dev 142)" "$(dev 34)")" "${name[1]} 西経 29 度" \
            "the name change of a left press on the open map"
        line_is 1 "西経 29 度" "(GMT－01:56)"
        qmd close Quillmere
        e2e_wait_exit
    done
done
