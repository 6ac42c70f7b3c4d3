#!/usr/bin/env bash
# High contrast switched on and off while the program runs, as Windows announces it (a setting
# change to every window): the clock lines leave their own colours for the system's and take them
# back, without a restart. 96 dpi under the Japanese code page, 144 under the Western one.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere "$qm_root/resources/citydata.csv"

# The colour on the screen a little inside the right end of the Tokyo line's name label, right of
# its text, as rgb(R,G,B).
line_background() {
    local listing ox oy x y w h
    listing=$(qmd list Quillmere)
    read -r ox oy < <(head -n1 <<<"$listing" | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
    read -r x y w h < <(awk '/ text="東京"/ { split($0, a, "rect="); split(a[2], r, /[, x]/); print r[1], r[2], r[3], r[4]; exit }' <<<"$listing")
    [ -n "$h" ] || e2e_fail "no 東京 label in the main window"
    import -window root "$E2E_DIR/screen.png"
    convert "$E2E_DIR/screen.png" -format "%[pixel:p{$((ox + x + w - 3)),$((oy + y + h / 2))}]" info: |
        sed 's/^srgba\?(\([0-9]*,[0-9]*,[0-9]*\).*/rgb(\1)/'
}

# expect_background WHAT: waits up to 3 s for the label's colour to be WHAT ("pastel": the Tokyo
# line's own 255,215,235; "system": a grey, as every system scheme's window colour is).
expect_background() {
    local colour
    for _ in $(seq 30); do
        colour=$(line_background)
        case "$1:$colour" in
        "pastel:rgb(255,215,235)") return 0 ;;
        system:rgb\(255,215,235\)) ;;
        system:*)
            IFS='(,)' read -r _ r g b <<<"$colour"
            [ -n "$b" ] && [ "$r" = "$g" ] && [ "$g" = "$b" ] && return 0
            ;;
        esac
        sleep 0.1
    done
    e2e_fail "the Tokyo line shows $colour at $dpi dpi under $locale, not the $1 colour"
}

# A black high-contrast scheme's system colours, as Windows leaves them; the setting itself off.
qm_high_contrast on
qm_high_contrast_flags 126
wineserver -w

for run in "96 ja_JP.UTF-8" "144 C.UTF-8"; do
    read -r dpi locale <<<"$run"
    e2e_set_dpi "$dpi"
    e2e_log "at $dpi dpi under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    expect_background pastel
    qm_high_contrast_flags 127
    qmd setting Quillmere
    expect_background system
    qm_high_contrast_flags 126
    qmd setting Quillmere
    expect_background pastel
    qmd close Quillmere
    e2e_wait_exit
done
