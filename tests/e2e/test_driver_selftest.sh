#!/usr/bin/env bash
# The driver against a window whose contents are known (selftest/selftest.cpp), under a Japanese and
# a Western code page: texts, status panels, mouse messages, buttons, an edit, a message box, close.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

title=ドライバー試験
question=$'ファイルが見つかりません，または開くことができません。\rZ:\\tmp\\readme.htm'

# driver command | status panel 0 afterwards
mouse_cases=(
    "click left 30 40|L up 30,40"
    "click right -5 300|R up -5,300"
    "down middle 7 8|M down 7,8 +M"
    "move 400 -3 --held middle|move 400,-3 +M"
    "up middle 7 8|M up 7,8"
)

e2e_copy "$E2E_BIN/selftest.exe"
for locale in ja_JP.UTF-8 C.UTF-8; do
    case $locale in
    ja_*) acp=932 ;;
    *) acp=1252 ;;
    esac
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" selftest.exe

    # The clock label ticks all the time: waiting must still end.
    qmd wait "$title" >/dev/null
    qmd text "$title" id=101 --equals "東京　ソ表（GMT＋09:00）" >/dev/null
    qmd text "$title" id=102 --equals "ACP=$acp" >/dev/null
    e2e_expect_eq "$(qmd status "$title")" $'\n12\n試験 版' "status panels"
    qmd list "$title" | grep -q '^  0x[0-9A-F]* class=Static id=101 rect=10,10,300x20 visible text="東京　ソ表（GMT＋09:00）"$' ||
        e2e_fail "list does not show the name label with its client-relative place"

    for row in "${mouse_cases[@]}"; do
        read -r -a step <<<"${row%%|*}"
        qmd "${step[0]}" "$title" "${step[@]:1}"
        qmd status "$title" --panel 0 --equals "${row#*|}" >/dev/null
    done

    qmd button "$title" "押す(&P)"
    qmd button "$title" id=104
    qmd text "$title" id=105 --equals "2 回" >/dev/null
    qmd settext "$title" class=Edit "大阪 abc"
    qmd text "$title" class=Static:4 --equals "＝大阪 abc" >/dev/null

    qmd command "$title" 40001
    e2e_expect_eq "$(qmd msgbox "$title")" "$question" "message box text"
    qmd press "$title" cancel
    qmd text "$title" id=108 --equals "答え キャンセル" >/dev/null
    qmd command "$title" 40001
    qmd press "$title" OK
    qmd text "$title" id=108 --equals "答え OK" >/dev/null

    # A wrong expectation and a missing window fail, in time.
    if qmd --timeout 1 text "$title" id=108 --equals "答え" >/dev/null 2>&1; then e2e_fail "a wrong text passed"; fi
    if qmd --timeout 1 wait "無い窓" >/dev/null 2>&1; then e2e_fail "a missing window was found"; fi

    qmd close "$title"
    e2e_wait_exit
    # The window's exit code counts the button clicks that arrived.
    e2e_expect_eq "$E2E_EXIT" 2 "exit code"
done
