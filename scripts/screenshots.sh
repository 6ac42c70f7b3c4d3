#!/usr/bin/env bash
# Remakes the README's screenshots (docs/screenshots/): the main window, the data edit window and
# the About dialog, in a Wine virtual desktop as on a Japanese Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh windows
bash tests/e2e/prepare.sh build/driver desktop >/dev/null
source scripts/wine-env.sh
qm_wine_prefix desktop
out=docs/screenshots
mkdir -p "$out"

in_locale() { env -u LC_ALL LC_CTYPE=ja_JP.UTF-8 TZ=Asia/Tokyo "$@"; }
qmd() { in_locale wine build/driver/qmdriver.exe --timeout 20 "$@"; }
shoot() { import -window root -crop "$2" +repage "$out/$1.png"; }

qm_xvfb_start 1280x800x24
trap 'qm_wine_stop; qm_xvfb_stop' EXIT
xdotool mousemove 1279 799
in_locale wine cmd /c exit
(cd build/windows/dist && exec env -u LC_ALL LC_CTYPE=ja_JP.UTF-8 TZ=Asia/Tokyo wine Quillmere.exe) &
qmd wait Quillmere >/dev/null
qmd move Quillmere 180 100 >/dev/null
shoot main 400x370+440+210

qmd command Quillmere 40002
qmd wait "$(printf 'Quillmere\xe3\x80\x80都市データ')" >/dev/null
shoot edit 790x405+440+205

qmd close "$(printf 'Quillmere\xe3\x80\x80都市データ')"
qmd command Quillmere 40005
qmd wait "バージョン情報" >/dev/null
shoot about 400x370+440+210
qmd button "バージョン情報" OK
qmd close Quillmere
