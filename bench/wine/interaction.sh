#!/usr/bin/env bash
# interaction.sh [--rows N] [--count N] [DIST_DIR]: Quillmere with a large city list under Wine.
# Writes a city file of N rows (default 1,000,000; cities.py: markers all over the map, an open area
# for moves, 50 probe markers on top), starts DIST_DIR/Quillmere.exe (default build/windows/dist)
# with it in a private Xvfb and measures
#
#   start to visible  launch of `wine Quillmere.exe` to the MapNotify of its main window (mapwatch.c)
#   VmRSS, VmHWM      of the program's process 3 s after the window shows
#   press             a posted left press and release on a probe marker to line 1's name showing it
#   press on the map  the same on the open map (no marker under it) to line 1's name changing
#   move              a posted move over the open map to the status bar showing its place
#   key               a posted arrow key on the map (Right, Down, Left, Up in turn) to its focus
#                     event (the focused marker moved)
#   repeats           1,000 queued Right keys and a move after them, to the status bar showing it
#   type              after Home and "p" (a Paris near the first city), a posted "r": type to find
#                     looks through nearly every city to Probe01, to the status bar showing its place
#   reload            then DIST_DIR's own city list in its place, read by a posted データ呼出, to the
#                     status bar's count changing; VmRSS 1 s after it
#   fresh start       the program started again with that list; VmRSS 3 s after its window shows
#
# press, move and key COUNT times each (default 50; latency.cpp, cross-built here), median, min and
# max.
# Prints a markdown table and writes it to build/bench-wine/interaction.md. Measures only: no goal
# decides the exit status (0 when it measured, 2 when it could not).
set -Eeuo pipefail
bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench_root=$(cd "$bench_here/../.." && pwd)

usage() {
    echo "usage: $0 [--rows N] [--count N] [DIST_DIR]" >&2
    exit 2
}
rows=1000000 count=50
while [ $# -gt 0 ]; do
    case $1 in
    --rows) rows=${2:-}; shift 2 || usage ;;
    --count) count=${2:-}; shift 2 || usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -le 1 ] || usage
for n in "$rows" "$count"; do [[ $n =~ ^[1-9][0-9]*$ ]] || usage; done
dist_dir=$(realpath -m "${1:-$bench_root/build/windows/dist}")
if [ -z "${BENCH_BOUNDED:-}" ]; then
    BENCH_BOUNDED=1 exec timeout -k 15 600 bash "$0" --rows "$rows" --count "$count" "$dist_dir"
fi

bench_log() { echo "interaction: $*" >&2; }
bench_fail() {
    bench_log "$*"
    exit 2
}

work=${QUILLMERE_BENCH_DIR:-$bench_root/build/bench-wine}
export QUILLMERE_WINEPREFIX=${QUILLMERE_WINEPREFIX:-$work/wineprefix}
mkdir -p "$work"
# The same lock as process.sh: one run at a time per prefix.
exec 8>"$work/process.lock"
flock -n 8 || bench_fail "another run holds $work/process.lock"
# shellcheck source=../../scripts/wine-env.sh
source "$bench_root/scripts/wine-env.sh"
[ -f "$dist_dir/Quillmere.exe" ] || bench_fail "no $dist_dir/Quillmere.exe: build the windows preset first"

watch=$work/mapwatch
if [ ! -x "$watch" ] || [ "$bench_here/mapwatch.c" -nt "$watch" ]; then
    gcc -std=c11 -O2 -Wall -Wextra -o "$watch.tmp" "$bench_here/mapwatch.c" -lX11 ||
        bench_fail "cannot build mapwatch.c (needs gcc and libx11-dev)"
    mv -f "$watch.tmp" "$watch"
fi
latency=$work/latency.exe
if [ ! -f "$latency" ] || [ "$bench_here/latency.cpp" -nt "$latency" ]; then
    i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -municode -static -s -o "$latency" "$bench_here/latency.cpp" \
        -lcomctl32 || bench_fail "cannot build latency.cpp (needs mingw-w64)"
fi

run_dir=$work/interaction
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp "$dist_dir"/* "$run_dir/"
python3 "$bench_here/cities.py" "$rows" "$run_dir/citydata.csv"
log=$work/interaction.log
: >"$log"
bench_env=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE=ja_JP.UTF-8 TZ=IST-5:30)

prog_pid=""
cleanup() {
    local status=$?
    trap - EXIT TERM INT
    set +e
    [ -z "$prog_pid" ] || kill "$prog_pid" 2>/dev/null
    qm_wine_stop
    qm_xvfb_stop
    exit "$status"
}
trap cleanup EXIT
trap 'exit 2' TERM
trap 'exit 130' INT

qm_wine_prefix test
qm_wine_stop
qm_xvfb_start 1280x1024x24 630
# The pointer rests in a corner no window reaches: only the posted messages move over the map.
xdotool mousemove 1279 1023
wineserver -p 8>&-
env "${bench_env[@]}" wine cmd /c exit >>"$log" 2>&1 8>&-

out=$work/mapwatch.out
# Starts the exe in run_dir and waits for its main window: sets prog_pid and start_ms.
start_program() {
    : >"$out"
    "$watch" Quillmere.exe 120 Quillmere >"$out" &
    local watch_pid=$! i mapped_at
    for ((i = 0; i < 500; i++)); do
        grep -qx ready "$out" && break
        sleep 0.01
    done
    grep -qx ready "$out" || bench_fail "the map watcher did not start"
    local start_at=$EPOCHREALTIME
    (cd "$run_dir" && exec env "${bench_env[@]}" wine ./Quillmere.exe) >>"$log" 2>&1 8>&- &
    prog_pid=$!
    wait "$watch_pid" || bench_fail "no Quillmere window within 120 s (see $log)"
    read -r _ mapped_at _ < <(grep "^mapped " "$out")
    start_ms=$(awk -v a="$start_at" -v b="$mapped_at" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
}
start_program
sleep 3
# The subshell execs env, env execs wine, and wine becomes the program's process: the same pid.
pid=$prog_pid
[ -r "/proc/$pid/status" ] || bench_fail "Quillmere ended (see $log)"
rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status")
hwm=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status")
result=$(env "${bench_env[@]}" wine "$latency" "$count" 2>>"$log" | tr -d '\r') ||
    bench_fail "latency.exe failed (see $log)"
read -r _ press_med press_min press_max < <(grep '^press ' <<<"$result")
read -r _ move_med move_min move_max < <(grep '^move ' <<<"$result")
read -r _ map_med map_min map_max < <(grep '^mappress ' <<<"$result")
keys=$(env "${bench_env[@]}" wine "$latency" keys "$count" 2>>"$log" | tr -d '\r') ||
    bench_fail "latency.exe keys failed (see $log)"
read -r _ key_med key_min key_max < <(grep '^key ' <<<"$keys")
read -r _ repeats_ms < <(grep '^repeats ' <<<"$keys")
read -r _ type_med type_min type_max < <(grep '^type ' <<<"$result")
# Then the shipped list instead, read by データ呼出: what the big set leaves held.
cp "$dist_dir/citydata.csv" "$run_dir/citydata.csv"
reloaded=$(env "${bench_env[@]}" wine "$latency" reload 2>>"$log" | tr -d '\r') ||
    bench_fail "latency.exe reload failed (see $log)"
read -r _ reload_ms reload_count <<<"$reloaded"
sleep 1
small_rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status")
# The floor for that figure: a fresh start with the shipped list, read as the big one was.
kill "$prog_pid"
wait "$prog_pid" 2>/dev/null || true
prog_pid=""
big_start_ms=$start_ms
start_program
sleep 3
[ -r "/proc/$prog_pid/status" ] || bench_fail "Quillmere ended (see $log)"
fresh_rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$prog_pid/status")
{
    echo "Quillmere.exe $(sha256sum "$dist_dir/Quillmere.exe" | cut -c1-12) with $rows city rows under" \
        "$(wine --version), $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "| metric | value |"
    echo "|---|---:|"
    echo "| start to visible (ms) | $big_start_ms |"
    echo "| VmRSS 3 s after visible (kB) | $rss |"
    echo "| VmHWM (kB) | $hwm |"
    echo "| press -> line 1 name, median of $count (ms) | $press_med (min $press_min, max $press_max) |"
    echo "| press on the open map -> line 1 name, median of $count (ms) | $map_med (min $map_min, max $map_max) |"
    echo "| move -> status bar, median of $count (ms) | $move_med (min $move_min, max $move_max) |"
    echo "| arrow key -> focus event, median of $count (ms) | $key_med (min $key_min, max $key_max) |"
    echo "| 1,000 queued arrow keys and a move -> status bar (ms) | $repeats_ms |"
    echo "| typed key through ~all cities -> status bar, median of $((count < 20 ? count : 20)) (ms; goal < 16) | $type_med (min $type_min, max $type_max) |"
    echo "| reload of the shipped list ($reload_count cities) -> status bar count (ms) | $reload_ms |"
    echo "| VmRSS 1 s after that reload (kB) | $small_rss |"
    echo "| VmRSS 3 s after a fresh start with the shipped list (kB) | $fresh_rss |"
    echo "| after the reload / fresh start (goal <= 2) | $(awk -v a="$small_rss" -v b="$fresh_rss" 'BEGIN { printf "%.2f", a / b }') |"
} >"$work/interaction.md"
cat "$work/interaction.md"
