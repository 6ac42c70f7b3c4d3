#!/usr/bin/env bash
# WM_DPICHANGED as any program can send it: dpi 0, 1 and 65535 leave the main window as it was and the
# program answering the pointer; a round trip to 960 dpi and back gives back what it took (VmRSS within
# 10 % of before); a suggested place off every screen leaves the window where it is, at the new size.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere "$qm_root/resources/citydata.csv"
frame() { qmd list Quillmere | head -n1 | sed -n 's/.* frame=\([-0-9x+]*\) .*/\1/p'; }
rss() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$E2E_PID/status"; }
# The program still answers a move and a press on the map as at 96 dpi.
answers() {
    local at=$1
    qmd move Quillmere "$map" 144 51
    qmd status Quillmere --panel 0 --equals "西経 27 度　[ X:142 , Y:49 ]" >/dev/null ||
        e2e_fail "no answer to a move after $at"
    qmd click Quillmere "$map" left 171 40
    qmd text Quillmere "${name[1]}" --equals "経度 0 度" >/dev/null || e2e_fail "no answer to a press after $at"
    qmd command Quillmere "$cmd_dataload"
    qmd text Quillmere "${name[1]}" --equals "ロンドン" >/dev/null
}

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qm_main_controls
    before=$(frame)
    answers "the start"

    for to in 0 1 65535 96; do
        qmd dpi Quillmere 96 "$to"
        e2e_expect_eq "$(frame)" "$before" "the window after WM_DPICHANGED to $to dpi"
        answers "WM_DPICHANGED to $to dpi"
    done

    # A real trip: everything at ten times, then back, and the scaled map and fonts given back.
    rss_before=$(rss)
    qmd dpi Quillmere 96 960
    # The window may be no larger than the screen; its controls are at ten times.
    qmd list Quillmere | grep -q " class=QuillmerePanel id=[0-9]* rect=80,0,3680x1900 " ||
        e2e_fail "the map panel at 960 dpi: $(qmd list Quillmere | grep -m1 QuillmerePanel)"
    qmd dpi Quillmere 960 96
    e2e_expect_eq "$(frame)" "$before" "the window back at 96 dpi"
    answers "the trip to 960 dpi"
    rss_after=$(rss)
    e2e_log "VmRSS before the trip to 960 dpi $rss_before kB, after $rss_after kB"
    [ $((rss_after * 10)) -le $((rss_before * 11)) ] ||
        e2e_fail "VmRSS grew from $rss_before to $rss_after kB over the trip to 960 dpi"

    # Offered a place off every screen: it stays where it is, at the new size.
    qmd dpi Quillmere 96 120 -30000 -30000
    now=$(frame)
    e2e_expect_eq "${now#*+}" "${before#*+}" "the window's place after an offer off the screens"
    [ "${now%%+*}" != "${before%%+*}" ] || e2e_fail "the window kept its 96-dpi size at 120 dpi"
    qmd dpi Quillmere 120 96
    e2e_expect_eq "$(frame)" "$before" "the window back at 96 dpi"

    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
