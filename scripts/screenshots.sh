#!/usr/bin/env bash
# Remakes the screenshots in docs/screenshots/, in a Wine virtual desktop: the main window, the data
# edit window and the About dialog as on a Japanese Windows at 100 % (the README's) and at 150 %
# (*-150.png, each window by itself), the edit window with a question open as on a Western Windows
# (edit-western.png), and under a black high-contrast scheme, set as the tests set it (*-hc.png; the
# main window at 150 % too).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh windows
bash tests/e2e/prepare.sh build/driver desktop >/dev/null
source scripts/wine-env.sh
qm_wine_prefix desktop
out=docs/screenshots
mkdir -p "$out"
edit=$(printf 'Quillmere\xe3\x80\x80都市データ')
locale=ja_JP.UTF-8

in_locale() { env -u LC_ALL LC_CTYPE=$locale TZ=Asia/Tokyo "$@"; }
qmd() { in_locale wine build/driver/qmdriver.exe --timeout 20 "$@"; }
shoot() { import -window root -crop "$2" +repage "$out/$1.png"; }
# shoot_window NAME TITLE: that window's frame alone.
shoot_window() { shoot "$1" "$(qmd list "$2" | head -n1 | sed -n 's/.* frame=\([-0-9x+]*\) .*/\1/p')"; }

# The screen's dpi and the virtual desktop's size, for the programs started next.
set_screen() {
    qm_wine_regedit "[HKEY_CURRENT_USER\\Control Panel\\Desktop]
\"LogPixels\"=dword:$(printf '%08x' "$1")

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
\"Default\"=\"$2\"
"
    wineserver -w
}

# session LOCALE DPI WxH: Quillmere in a fresh display and desktop of that size, at that dpi.
session() {
    qm_wine_stop
    qm_xvfb_stop
    locale=$1
    set_screen "$2" "$3"
    qm_xvfb_start "$3x24"
    # The pointer in a corner no window reaches.
    xdotool mousemove $((${3%x*} - 1)) $((${3#*x} - 1))
    in_locale wine cmd /c exit
    (cd build/windows/dist && exec env -u LC_ALL LC_CTYPE="$locale" TZ=Asia/Tokyo wine Quillmere.exe) &
    qmd wait Quillmere >/dev/null
}

# The run prefix stays at 96 dpi, its usual desktop and its own colours, whatever happens here.
trap 'qm_wine_stop; [ -z "${QM_COLOURS_SAVED:-}" ] || qm_high_contrast off; set_screen 96 1280x800; qm_wine_stop; qm_xvfb_stop' EXIT

session ja_JP.UTF-8 96 1280x800
qmd move Quillmere 180 100 >/dev/null
shoot main 400x370+440+210
qmd command Quillmere 40002
qmd wait "$edit" >/dev/null
shoot edit 790x405+440+205
qmd close "$edit"
qmd command Quillmere 40005
qmd wait "バージョン情報" >/dev/null
shoot about 400x370+440+210
qmd button "バージョン情報" OK
qmd close Quillmere

# Title bars and a message box in Japanese under a Western code page too.
session C.UTF-8 96 1280x800
qmd command Quillmere 40002
qmd wait "$edit" >/dev/null
qmd button "$edit" "削除"
qmd msgbox "データ削除" >/dev/null
shoot edit-western 790x405+440+205
qmd press "データ削除" cancel
qmd close "$edit"
qmd close Quillmere

session ja_JP.UTF-8 144 1920x1200
qmd move Quillmere 270 150 >/dev/null
shoot_window main-150 Quillmere
qmd command Quillmere 40002
qmd wait "$edit" >/dev/null
shoot_window edit-150 "$edit"
qmd close "$edit"
qmd command Quillmere 40005
qmd wait "バージョン情報" >/dev/null
shoot_window about-150 "バージョン情報"
qmd button "バージョン情報" OK
qmd close Quillmere

qm_wine_stop
qm_high_contrast on
session ja_JP.UTF-8 96 1280x800
# Over the map itself (its panel is the window's first), so that the status bar shows its read-out.
qmd move Quillmere class=QuillmerePanel 172 100 >/dev/null
qmd status Quillmere --panel 0 --contains "[ X:" >/dev/null
shoot main-hc 400x370+440+210
qmd command Quillmere 40002
qmd wait "$edit" >/dev/null
shoot edit-hc 790x405+440+205
qmd close "$edit"
qmd command Quillmere 40005
qmd wait "バージョン情報" >/dev/null
shoot about-hc 400x370+440+210
qmd button "バージョン情報" OK
qmd close Quillmere

session ja_JP.UTF-8 144 1920x1200
qmd move Quillmere class=QuillmerePanel 258 150 >/dev/null
qmd status Quillmere --panel 0 --contains "[ X:" >/dev/null
shoot_window main-150-hc Quillmere
qmd close Quillmere
