# shellcheck shell=bash
# Shared steps of the end-to-end tests; source it from a tests/e2e/test_*.sh script:
#
#   source "$(dirname "$0")/harness.sh"
#   e2e_begin "$@"                        # $1: the Windows build folder (holds Quillmere.exe)
#   e2e_copy_quillmere fixtures/x.csv     # Quillmere.exe and fixture files into the test's folder
#   e2e_start Quillmere.exe               # under Wine, LC_CTYPE=ja_JP.UTF-8 (or --locale C.UTF-8)
#   qmd wait Quillmere                    # driver commands (tests/e2e/driver/qmdriver.cpp)
#
# Every test runs in its own folder and its own Xvfb, is bounded in time, leaves a screenshot and the
# program's output in the build's output folder when it fails, and leaves no Wine process behind.
# Wine tests share one prefix, so CTest runs them one at a time.

set -Eeuo pipefail

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$e2e_here/../../scripts/wine-env.sh"
source "$e2e_here/quillmere.sh"

E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-120}
E2E_BIN=${QUILLMERE_E2E_BIN:-$qm_root/build/e2e}
E2E_OUT=${QUILLMERE_E2E_OUT:-$E2E_BIN/output}
E2E_NAME=$(basename "$0" .sh)
E2E_PID=
E2E_EXIT=
E2E_DIR=
E2E_TZ=IST-5:30
# Only the code page follows the locale of a test (LC_CTYPE); the other categories stay C.UTF-8.
E2E_ENV=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE=ja_JP.UTF-8 TZ="$E2E_TZ")

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail() {
    e2e_log "FAILED: $*"
    exit 1
}

e2e_expect_eq() {
    local actual=$1 expected=$2 what=$3
    [ "$actual" = "$expected" ] || e2e_fail "$what: got '$actual', expected '$expected'"
}

e2e_begin() {
    # The whole test is bounded: timeout signals the test's process group, the TERM trap cleans up.
    if [ -z "${E2E_BOUNDED:-}" ]; then
        E2E_BOUNDED=1 exec timeout -k 15 "$E2E_TIME_LIMIT" bash "$0" "$@"
    fi
    E2E_WINDOWS_DIR=${1:?usage: $0 WINDOWS_BUILD_DIR}
    [ -f "$E2E_BIN/qmdriver.exe" ] || e2e_fail "no $E2E_BIN/qmdriver.exe: run tests/e2e/prepare.sh $E2E_BIN"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-e2e.XXXXXX")
    trap e2e_end EXIT
    trap 'e2e_log "time limit of ${E2E_TIME_LIMIT}s reached"; exit 124' TERM
    trap 'exit 130' INT
    trap e2e_on_error ERR
    qm_wine_prefix test
    qm_wine_stop
    qm_xvfb_start 1280x1024x24 $((E2E_TIME_LIMIT + 30))
    # Park the pointer in a corner no window reaches, so no real pointer event lands in the program.
    xdotool mousemove 1279 1023
}

# Names the test script's own line that failed, however deep in the harness the failing command was.
e2e_on_error() {
    local line=${BASH_LINENO[${#BASH_LINENO[@]} - 2]}
    e2e_log "failed at $E2E_NAME.sh:$line: $(sed -n "${line}s/^ *//p" "$0")"
}

e2e_end() {
    local status=$?
    trap - EXIT TERM INT ERR
    set +e
    if [ "$status" -ne 0 ]; then
        mkdir -p "$E2E_OUT"
        if [ -n "${DISPLAY:-}" ] && import -window root "$E2E_OUT/$E2E_NAME.png" 2>/dev/null; then
            e2e_log "screenshot: $E2E_OUT/$E2E_NAME.png"
        fi
        if [ -s "$E2E_DIR/program.log" ]; then
            cp "$E2E_DIR/program.log" "$E2E_OUT/$E2E_NAME.log"
            e2e_log "program output: $E2E_OUT/$E2E_NAME.log"
        fi
    fi
    e2e_stop_program
    # The other tests run at 96 dpi, whatever became of this one.
    if [ -n "${E2E_DPI_SET:-}" ]; then e2e_set_dpi 96 >/dev/null 2>&1; fi
    # And under the prefix's own colours, without high contrast.
    if [ -n "${QM_COLOURS_SAVED:-}" ]; then qm_high_contrast off >/dev/null 2>&1; fi
    qm_xvfb_stop
    [ -n "$E2E_DIR" ] && rm -rf "$E2E_DIR"
    if [ "$status" -eq 0 ]; then e2e_log "$E2E_NAME passed"; else e2e_log "$E2E_NAME failed ($status)"; fi
    exit "$status"
}

# e2e_set_dpi DPI: the screen's dpi (LogPixels of the prefix) for the programs started next; sets $dpi
# for dev and place. The end of the test sets 96 again.
e2e_set_dpi() {
    E2E_DPI_SET=1
    dpi=$1
    qm_wine_regedit "[HKEY_CURRENT_USER\\Control Panel\\Desktop]
\"LogPixels\"=dword:$(printf '%08x' "$1")
"
    wineserver -w
}

# dev L: the first device pixel of the 96-dpi position L at $dpi, ceil(L * dpi / 96).
dev() { echo $(((($1) * dpi + 95) / 96)); }
# place X Y W H: where a control of that 96-dpi place lies at $dpi, as the driver's list shows it.
place() { echo "$(dev "$1"),$(dev "$2"),$(($(dev "$1 + $3") - $(dev "$1")))x$(($(dev "$2 + $4") - $(dev "$2")))"; }

# e2e_bytes FILE: the file's bytes in hex, for comparing.
e2e_bytes() {
    od -An -tx1 "$1"
}

# e2e_expect_bytes FILE BYTES WHAT: waits up to 5 s for FILE to hold BYTES (as e2e_bytes shows them).
e2e_expect_bytes() {
    local i
    for ((i = 0; i < 50; i++)); do
        [ "$(e2e_bytes "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    e2e_expect_eq "$(e2e_bytes "$1")" "$2" "$3"
}

# Copies files into the test's folder (the program's folder).
e2e_copy() {
    cp "$@" "$E2E_DIR/"
}

e2e_copy_quillmere() {
    local exe="$E2E_WINDOWS_DIR/Quillmere.exe"
    [ -f "$exe" ] || e2e_fail "no $exe: build the windows preset first (scripts/build.sh windows)"
    e2e_copy "$exe" "$@"
}

# The Windows path of a file in the test's folder, as the program sees it (Wine maps / to Z:).
e2e_winpath() {
    local path="$E2E_DIR/${1:-}"
    path=${path%/}
    echo "Z:${path//\//\\}"
}

# e2e_start [--locale LOCALE] EXE [ARGS...]: starts a program of the test's folder in the background,
# under LC_CTYPE=LOCALE (default ja_JP.UTF-8).
e2e_start() {
    local locale=ja_JP.UTF-8
    if [ "${1:-}" = --locale ]; then
        locale=$2
        shift 2
    fi
    local exe=$1
    shift
    e2e_stop_program
    E2E_ENV=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE="$locale" TZ="$E2E_TZ")
    echo "--- $exe under LC_CTYPE=$locale" >>"$E2E_DIR/program.log"
    # The first process under another code page rewrites the prefix's font settings while explorer,
    # started beside it, may already read them; a short process first lets the program find them done.
    e2e_env wine cmd /c exit >>"$E2E_DIR/program.log" 2>&1
    (cd "$E2E_DIR" && exec env "${E2E_ENV[@]}" wine "$E2E_DIR/$exe" "$@") >>"$E2E_DIR/program.log" 2>&1 &
    E2E_PID=$!
    E2E_EXIT=
}

# e2e_wait_exit [SECONDS]: waits for the program to end by itself and sets E2E_EXIT to its exit code.
e2e_wait_exit() {
    local limit=${1:-15} i
    for ((i = 0; i < limit * 10; i++)); do
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_PID" 2>/dev/null && e2e_fail "the program still runs ${limit}s later"
    E2E_EXIT=0
    wait "$E2E_PID" || E2E_EXIT=$?
    E2E_PID=
}

# Ends the program and every other process of the prefix; the next start begins afresh.
e2e_stop_program() {
    if [ -n "$E2E_PID" ]; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
        E2E_PID=
    fi
    qm_wine_stop
}

# Runs a command in the program's environment.
e2e_env() {
    env "${E2E_ENV[@]}" "$@"
}

# The driver, in the program's locale: another code page would rewrite the prefix's font settings
# under the program. Both locales are UTF-8, so the arguments reach it intact. A --timeout given to
# a command overrides the default here.
qmd() {
    e2e_env wine "$E2E_BIN/qmdriver.exe" --timeout "${E2E_DRIVER_TIMEOUT:-15}" "$@"
}
