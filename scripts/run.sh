#!/usr/bin/env bash
# Builds Quillmere for Windows, puts it with its files in build/windows/dist and runs it under Wine
# as on a Japanese Windows (LC_CTYPE=ja_JP.UTF-8), inside a Wine virtual desktop.
#
#   scripts/run.sh                    on your X display; without one (DISPLAY unset) in a private
#                                     Xvfb, with a screenshot, until Ctrl-C
#   scripts/run.sh --screenshot-only  in a private Xvfb: start, screenshot, end
set -euo pipefail
cd "$(dirname "$0")/.."

screenshot_only=
case "${1:-}" in
"") ;;
--screenshot-only) screenshot_only=1 ;;
*) echo "usage: $0 [--screenshot-only]" >&2; exit 2 ;;
esac

./scripts/setup.sh
./scripts/build.sh windows

win=build/windows
# The build makes the distribution folder (and its zip): the exe, citydata.csv and readme.htm.
dist=$win/dist
echo "run: distribution folder $PWD/$dist"

# The test driver tells when the window shows (built into build/driver).
bash tests/e2e/prepare.sh build/driver desktop
source scripts/wine-env.sh
qm_wine_prefix desktop

program_pid=
cleanup() {
    trap - EXIT INT TERM
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    qm_wine_stop
    qm_xvfb_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A Japanese Windows: the code page follows LC_CTYPE.
in_locale() { env -u LC_ALL LC_CTYPE=ja_JP.UTF-8 "$@"; }

start_program() {
    # A process under another code page than the last rewrites the prefix's font settings; let a
    # short one do it before the program reads them.
    in_locale wine cmd /c exit
    (cd "$dist" && exec env -u LC_ALL LC_CTYPE=ja_JP.UTF-8 wine Quillmere.exe) &
    program_pid=$!
}

if [ -n "${DISPLAY:-}" ] && [ -z "$screenshot_only" ]; then
    start_program
    wait "$program_pid" || true
    program_pid=
    exit 0
fi

qm_xvfb_start 1280x800x24
start_program

# Bounded, so that a run without a terminal (CI) never hangs.
shown=
for ((i = 0; i < 30; i++)); do
    if in_locale wine build/driver/qmdriver.exe --timeout 2 wait Quillmere >/dev/null 2>&1; then
        shown=1
        break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
done

shot="$PWD/$win/screenshot.png"
import -window root "$shot"
if [ -z "$shown" ]; then
    echo "run: the main window did not show; screenshot of the screen: $shot" >&2
    exit 1
fi
echo "run: Quillmere is running on $DISPLAY; screenshot: $shot"

if [ -n "$screenshot_only" ]; then exit 0; fi
if [ ! -t 0 ]; then
    echo "run: no terminal to stop it from, so it ends here (use a terminal, or DISPLAY, to keep it running)"
    exit 0
fi
echo "run: press Ctrl-C to end it"
wait "$program_pid" || true
program_pid=
