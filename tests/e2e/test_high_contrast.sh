#!/usr/bin/env bash
# Under a high-contrast scheme (Windows' setting on, a black scheme's system colours in the prefix's
# registry): every text of the main window, the data edit window and the About box against its
# background at least 4.5 : 1, measured on the screen; a clock line keeps its colour as a mark before
# its name. Both code pages, 96 and 144 dpi; a screenshot of each window (*-hc.png in the output).
E2E_TIME_LIMIT=175
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere "$qm_root/resources/citydata.csv"
grid_title=$(printf 'Quillmere\xe3\x80\x80都市データ')

# The places of the window's texts on the screen: each visible child with a text, the status bar's
# panels inside their bevels, and with --grid the grid's cells that hold a text.
text_places() {
    local listing ox oy
    listing=$(qmd list "$1")
    read -r ox oy < <(head -n1 <<<"$listing" | sed -n 's/.* origin=\([-0-9]*\),\([-0-9]*\) .*/\1 \2/p')
    awk -v ox="$ox" -v oy="$oy" -v dpi="$dpi" '
        NR > 1 && / visible / {
            split($0, a, "rect="); split(a[2], r, /[, x]/)
            cls = $2; sub(/class=/, "", cls)
            if (cls == "msctls_statusbar32") {
                # Panels of 170 and 30 pixels and the rest, 96-dpi places; two pixels in from each edge.
                split("0 170 200 " int(r[3] * 96 / dpi), edge, " ")
                for (p = 1; p <= 3; p++) {
                    x0 = int((edge[p] * dpi + 95) / 96) + 3; x1 = int((edge[p + 1] * dpi + 95) / 96) - 3
                    print ox + r[1] + x0, oy + r[2] + 3, x1 - x0, r[4] - 6, "status panel " p - 1
                }
            } else if (/ text="[^"]+"/ && cls != "QuillmereGrid" && cls != "QuillmerePanel") {
                t = $0; sub(/.* text="/, "", t); sub(/".*/, "", t)
                print ox + r[1], oy + r[2], r[3], r[4], cls " " t
            }
        }' <<<"$listing"
    if [ "${2:-}" = --grid ]; then
        local grid gx gy gw gh
        grid=hwnd=$(awk '/ class=QuillmereGrid / { print $1; exit }' <<<"$listing")
        read -r gx gy gw gh < <(awk '/ class=QuillmereGrid / { split($0, a, "rect="); split(a[2], r, /[, x]/); print r[1], r[2], r[3], r[4]; exit }' <<<"$listing")
        # The cells in view, each a pixel in from its lines.
        qmd acc "$1" "$grid" tree | sed -n 's/^    id=[0-9]* role=[a-z]* name="\([^"]\+\)".* at=\([0-9]*\),\([0-9]*\),\([0-9]*\)x\([0-9]*\).*/\2 \3 \4 \5 cell \1/p' |
            while read -r x y w h what; do
                if [ "$y" -ge "$gy" ] && [ $((y + h)) -le $((gy + gh)) ] && [ $((x + w)) -le $((gx + gw)) ]; then
                    echo $((ox + x + 1)) $((oy + y + 1)) $((w - 2)) $((h - 2)) "$what"
                fi
            done
    fi
}

# shoot NAME TITLE [--grid]: the window on the screen, its texts' contrast checked.
shoot() {
    import -window root "$E2E_DIR/screen.png"
    convert "$E2E_DIR/screen.png" "$E2E_DIR/screen.ppm"
    local frame
    frame=$(qmd list "$2" | head -n1 | sed -n 's/.* frame=\([-0-9x+]*\) .*/\1/p')
    mkdir -p "$E2E_OUT"
    convert "$E2E_DIR/screen.png" -crop "$frame" +repage "$E2E_OUT/$1.png"
    local places
    places=$(text_places "$2" "${3:-}")
    e2e_log "$1: $(wc -l <<<"$places") texts"
    python3 "$e2e_here/contrast.py" "$E2E_DIR/screen.ppm" <<<"$places" >"$E2E_DIR/contrast.txt" ||
        { cat "$E2E_DIR/contrast.txt" >&2; e2e_fail "a text of $1 under 4.5 : 1 at $dpi dpi under $locale"; }
}

qm_high_contrast on
for dpi in 96 144; do
    e2e_stop_program
    e2e_set_dpi "$dpi"
    for locale in ja_JP.UTF-8 C.UTF-8; do
        e2e_log "at $dpi dpi under LC_CTYPE=$locale"
        e2e_start --locale "$locale" Quillmere.exe
        qmd wait Quillmere >/dev/null
        map=hwnd=$(qmd list Quillmere | awk -v p="rect=$(place 8 0 368 190) " '$0 ~ p { print $1; exit }')
        qmd move Quillmere "$map" "$(dev 140)" "$(dev 47)"
        qmd status Quillmere --panel 0 --contains "[ X:" >/dev/null
        suffix=-hc; [ "$dpi" = 96 ] || suffix=-150-hc
        [ "$locale" = ja_JP.UTF-8 ] || suffix=$suffix-western
        shoot "main$suffix" Quillmere
        qmd command Quillmere 40002
        qmd wait "$grid_title" >/dev/null
        shoot "edit$suffix" "$grid_title" --grid
        qmd close "$grid_title"
        qmd command Quillmere 40005
        qmd wait バージョン情報 >/dev/null
        shoot "about$suffix" バージョン情報
        qmd button バージョン情報 OK
        qmd gone バージョン情報
        qmd close Quillmere
        e2e_wait_exit
    done
done
