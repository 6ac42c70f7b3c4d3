#!/usr/bin/env bash
# The city file at start-up: a missing one is reported in the task-modal error report and the map
# falls back to London and New York; one of 100,000 cities opens with a marker for each (no window
# per marker), the last one on top.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere
for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "no city file, under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    report=$(qmd msgbox "アプリケーション エラー")
    [[ $report == *"がモジュール Quillmere.exe の "*" で発生しました。"$'\n'"ファイル $(e2e_winpath citydata.csv) は開けません." ]] ||
        e2e_fail "unexpected error report: $report"
    qmd press "アプリケーション エラー" ok
    qmd wait Quillmere >/dev/null
    qmd text Quillmere "hwnd=$(qm_control_at "24,232,121x17")" --equals "ロンドン" >/dev/null
    qmd text Quillmere "hwnd=$(qm_control_at "24,256,121x17")" --equals "ニューヨーク" >/dev/null
    qmd status Quillmere --panel 1 --equals 2 >/dev/null
    qmd close Quillmere
    e2e_wait_exit
done

e2e_log "100,000 cities"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "都市%d,%d,%d,%d\r\n", i, i % 25 - 12, 2 + i % 360, 2 + i % 182 }' |
    iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_start Quillmere.exe
qmd --timeout 60 status Quillmere --panel 1 --equals 100000 >/dev/null
# The last city (99999: difference 12, at 281,83) lies over every earlier one at its place.
qmd click Quillmere "hwnd=$(qm_control_at "8,0,368x190")" right 283 85
qmd text Quillmere "hwnd=$(qm_control_at "24,256,121x17")" --equals "都市99999" >/dev/null
qmd text Quillmere "hwnd=$(qm_control_at "280,256,89x17")" --equals "(GMT＋12:00)" >/dev/null
qmd close Quillmere
e2e_wait_exit
