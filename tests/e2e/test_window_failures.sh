#!/usr/bin/env bash
# A window class the system refuses, for the form and for a label in it: the failure reaches the
# program as an EWin32Error whose text names the control and the window class (windowfail.exe,
# tests/e2e/windowfail), as the error box shows it.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy "$E2E_WINDOWS_DIR/windowfailprobe.exe"
for case in "QuillmereForm FormProbe" "STATIC LabelProbe"; do
    read -r class control <<<"$case"
    status=0
    report=$(cd "$E2E_DIR" && e2e_env wine windowfailprobe.exe "$class" 2>>"$E2E_DIR/program.log" | tr -d '\r') ||
        status=$?
    e2e_log "windowfailprobe $class: $(tr '\n' ' ' <<<"$report")"
    e2e_expect_eq "$status" 0 "windowfailprobe's exit code for $class"
    e2e_expect_eq "$(sed -n 's/^kind=//p' <<<"$report")" EWin32Error "the kind of the failure for $class"
    # Then the system's error code and its words for it, which vary.
    expected="$control のウィンドウ ($class) を作成できません ("
    box=$(sed -n 's/^box=//p' <<<"$report")
    e2e_expect_eq "${box:0:${#expected}}" "$expected" "what the box names for $class"
done
