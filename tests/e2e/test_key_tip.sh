#!/usr/bin/env bash
# A container's key tip goes with the container's window: keytipprobe (tests/e2e/keytip) shows the
# tip of a focused windowless child by a key, then destroys the container's window while its form
# lives; the form's tooltip must then hold no tool of that window and show nothing.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy "$E2E_WINDOWS_DIR/keytipprobe.exe"
status=0
report=$(cd "$E2E_DIR" && e2e_env wine keytipprobe.exe 2>>"$E2E_DIR/program.log" | tr -d '\r') || status=$?
e2e_log "keytipprobe: $(tr '\n' ' ' <<<"$report")"
e2e_expect_eq "$report" "$(printf '%s\n' focus=panel before.tools=1 before.shown=1 panel.window=0 after.tools=0 \
    after.shown=0)" "the tooltip before and after the container's window went"
e2e_expect_eq "$status" 0 "keytipprobe's exit code"
