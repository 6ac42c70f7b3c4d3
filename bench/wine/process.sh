#!/usr/bin/env bash
# process.sh [--runs N] [--settle S] [--idle S] [--floor EXE] [--fair EXE] [DIST_DIR]: the whole-process
# benchmark. Runs the floor program (floor.cpp: one window, a 200 ms timer that does nothing), the fair
# floor (floor_fair.cpp: Quillmere's main window written straight in Win32) and Quillmere.exe
# of DIST_DIR (default build/windows/dist) under Wine in a private Xvfb, and measures for each:
#
#   start to visible  launch of `wine prog.exe` to the MapNotify of its main window (mapwatch.c),
#                     N runs each (default 5), the two programs taking turns; median and minimum
#   idle CPU          ns on CPU of every thread of the program and of the wineserver
#                     (/proc/PID/task/*/schedstat) over S seconds (default 60) after a settle of
#                     S seconds (default 10) from the start, as ms per 60 s
#   VmRSS             of the program's process when the settle ends
#
# and prints a markdown table against the goals: each Quillmere/fair floor ratio <= 1.2 (Quillmere/floor
# beside it), Quillmere.exe
# <= 400 KiB. Exits 0 when every goal is met, 1 when one is missed, 2 when it cannot measure.
#
# process.sh --calls S [--settle S] [--floor EXE] [DIST_DIR] measures nothing against goals: it runs
# the wineserver with its request trace on and lists the requests per second each program's threads
# make over S idle seconds, to show where the idle time goes.
#
# The floor is DIST_DIR/../quillmere_floor.exe (the windows build's quillmere_floor target; built
# here when it is missing or older than floor.cpp) unless --floor names another, and the fair floor
# DIST_DIR/../quillmere_floor_fair.exe likewise (--fair). The programs start
# from copies in a folder of their own, with the same environment, against a wineserver that already
# runs persistently with the prefix's services and desktop process up, and after one unmeasured
# start each. The Wine prefix is QUILLMERE_WINEPREFIX (default build/bench-wine/wineprefix); every
# Wine process of it and the Xvfb end with the script. The table also goes to build/bench-wine/result.md.
set -Eeuo pipefail
bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench_root=$(cd "$bench_here/../.." && pwd)

usage() {
    echo "usage: $0 [--runs N] [--settle SECONDS] [--idle SECONDS] [--calls SECONDS] [--floor EXE] [--fair EXE] [DIST_DIR]" >&2
    exit 2
}
runs=5 settle=10 idle=60 calls=0 floor_exe= fair_exe=
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=${2:-}; shift 2 || usage ;;
    --settle) settle=${2:-}; shift 2 || usage ;;
    --idle) idle=${2:-}; shift 2 || usage ;;
    --calls) calls=${2:-}; shift 2 || usage ;;
    --floor) floor_exe=${2:-}; shift 2 || usage ;;
    --fair) fair_exe=${2:-}; shift 2 || usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -le 1 ] || usage
for n in "$runs" "$settle" "$idle"; do [[ $n =~ ^[1-9][0-9]*$ ]] || usage; done
[[ $calls =~ ^[0-9]+$ ]] || usage
dist_dir=$(realpath -m "${1:-$bench_root/build/windows/dist}")
floor_exe=$(realpath -m "${floor_exe:-$dist_dir/../quillmere_floor.exe}")
fair_exe=$(realpath -m "${fair_exe:-$dist_dir/../quillmere_floor_fair.exe}")

# The whole run is bounded: timeout signals the process group, the TERM trap cleans up.
if [ "$calls" -gt 0 ]; then
    limit=$((3 * (settle + calls + 40) + 120))
else
    limit=$((runs * 3 * 40 + 3 * 40 + idle + 3 * (settle + idle + 30) + 120))
fi
if [ -z "${BENCH_BOUNDED:-}" ]; then
    BENCH_BOUNDED=1 exec timeout -k 15 "$limit" bash "$0" --runs "$runs" --settle "$settle" --idle "$idle" \
        --calls "$calls" --floor "$floor_exe" --fair "$fair_exe" "$dist_dir"
fi

bench_log() { echo "process: $*" >&2; }
bench_fail() {
    bench_log "$*"
    exit 2
}

work=${QUILLMERE_BENCH_DIR:-$bench_root/build/bench-wine}
export QUILLMERE_WINEPREFIX=${QUILLMERE_WINEPREFIX:-$work/wineprefix}
mkdir -p "$work"
# One run at a time per prefix: a second one would share the wineserver being measured.
exec 8>"$work/process.lock"
flock -n 8 || bench_fail "another run holds $work/process.lock"

# shellcheck source=../../scripts/wine-env.sh
source "$bench_root/scripts/wine-env.sh"

{ command -v wine && command -v Xvfb && command -v xdotool; } >/dev/null ||
    bench_fail "needs wine, Xvfb and xdotool (scripts/setup.sh)"
[ -f "$dist_dir/Quillmere.exe" ] || bench_fail "no $dist_dir/Quillmere.exe: build the windows preset first"
if [ ! -f "$floor_exe" ] || [ "$bench_here/floor.cpp" -nt "$floor_exe" ]; then
    build_dir=$(dirname "$floor_exe")
    [ -f "$build_dir/CMakeCache.txt" ] ||
        bench_fail "no $floor_exe: build the quillmere_floor target of a windows build (or pass --floor)"
    bench_log "building the floor in $build_dir"
    cmake --build "$build_dir" --target quillmere_floor >/dev/null
fi
[ -f "$floor_exe" ] || bench_fail "no $floor_exe"
if [ ! -f "$fair_exe" ] || [ "$bench_here/floor_fair.cpp" -nt "$fair_exe" ]; then
    build_dir=$(dirname "$fair_exe")
    [ -f "$build_dir/CMakeCache.txt" ] ||
        bench_fail "no $fair_exe: build the quillmere_floor_fair target of a windows build (or pass --fair)"
    bench_log "building the fair floor in $build_dir"
    cmake --build "$build_dir" --target quillmere_floor_fair >/dev/null
fi
[ -f "$fair_exe" ] || bench_fail "no $fair_exe"

watch=$work/mapwatch
if [ ! -x "$watch" ] || [ "$bench_here/mapwatch.c" -nt "$watch" ]; then
    gcc -std=c11 -O2 -Wall -Wextra -o "$watch.tmp" "$bench_here/mapwatch.c" -lX11 ||
        bench_fail "cannot build mapwatch.c (needs gcc and libx11-dev)"
    mv -f "$watch.tmp" "$watch"
fi

# Each program runs from a copy in a folder of its own; Quillmere takes its city list and read-me along.
run_dir=$work/run
rm -rf "$run_dir"
mkdir -p "$run_dir/floor" "$run_dir/fair" "$run_dir/quillmere"
cp "$floor_exe" "$run_dir/floor/"
cp "$fair_exe" "$run_dir/fair/"
cp "$dist_dir"/* "$run_dir/quillmere/"
declare -A exe=([floor]=$(basename "$floor_exe") [fair]=$(basename "$fair_exe") [quillmere]=Quillmere.exe)
declare -A title=([floor]="Quillmere floor" [fair]="Quillmere fair floor" [quillmere]=Quillmere)
declare -A size=([floor]=$(stat -c %s "$floor_exe") [fair]=$(stat -c %s "$fair_exe")
    [quillmere]=$(stat -c %s "$dist_dir/Quillmere.exe"))
log=$work/programs.log
: >"$log"
# Both programs see what the end-to-end tests give Quillmere: a Japanese code page.
bench_env=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE=ja_JP.UTF-8 TZ=IST-5:30)

prog_pid="" watch_pid=""
cleanup() {
    local status=$?
    trap - EXIT TERM INT
    set +e
    [ -z "$watch_pid" ] || kill "$watch_pid" 2>/dev/null
    stop_program
    qm_wine_stop
    qm_xvfb_stop
    exec 7>&-
    rm -f "$work/keeper.fifo"
    exit "$status"
}
trap cleanup EXIT
trap 'bench_log "stopped: time limit of ${limit}s reached or terminated"; exit 2' TERM
trap 'exit 130' INT

# The process of this prefix whose command line matches PATTERN (pgrep -f), e.g. the wineserver.
prefix_pid() {
    local pid
    for pid in $(pgrep -f "$1"); do
        if grep -qxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

# ns on CPU of every thread of PID so far (first field of schedstat; a thread that ends takes its
# count along, so the programs' threads are meant to live for the whole run).
cpu_ns() {
    local total=0 ns f
    for f in /proc/"$1"/task/*/schedstat; do
        { read -r ns _ <"$f"; } 2>/dev/null || continue
        total=$((total + ns))
    done
    echo "$total"
}

# start NAME: starts the program under the map watcher; sets prog_pid, start_at (launch, epoch
# seconds) and start_ms (launch to the main window's MapNotify).
start() {
    local name=$1 out=$work/mapwatch.out i
    : >"$out"
    "$watch" "${exe[$name]}" 30 "${title[$name]}" >"$out" &
    watch_pid=$!
    for ((i = 0; i < 500; i++)); do
        grep -qx ready "$out" && break
        kill -0 "$watch_pid" 2>/dev/null || break
        sleep 0.01
    done
    grep -qx ready "$out" || bench_fail "the map watcher did not start"
    echo "--- $name" >>"$log"
    start_at=$EPOCHREALTIME
    (cd "$run_dir/$name" && exec env "${bench_env[@]}" wine "./${exe[$name]}") >>"$log" 2>&1 7>&- 8>&- &
    prog_pid=$!
    local status=0
    wait "$watch_pid" || status=$?
    watch_pid=
    [ "$status" -eq 0 ] || bench_fail "no window '${title[$name]}' of ${exe[$name]} mapped within 30 s (see $log)"
    local mapped_at pid
    read -r _ mapped_at pid _ < <(grep "^mapped " "$out")
    # Wine stamps its windows with the pid of the process that made them: the one started here.
    [ "$pid" = "$prog_pid" ] || bench_fail "the window of ${exe[$name]} belongs to pid $pid, not $prog_pid"
    start_ms=$(awk -v a="$start_at" -v b="$mapped_at" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
}

stop_program() {
    [ -n "$prog_pid" ] || return 0
    kill "$prog_pid" 2>/dev/null || true
    local i
    for ((i = 0; i < 50; i++)); do
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$prog_pid" 2>/dev/null || true
    wait "$prog_pid" 2>/dev/null || true
    prog_pid=
    # The server tears the windows down after the process is gone; the next start finds it idle.
    sleep 1
}

# sleep_until EPOCH_SECONDS
sleep_until() {
    sleep "$(awk -v t="$1" -v now="$EPOCHREALTIME" 'BEGIN { d = t - now; print (d > 0 ? d : 0) }')"
}

median() {
    printf '%s\n' "$@" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
minimum() { printf '%s\n' "$@" | sort -g | head -1; }

qm_wine_prefix test
qm_wine_stop
qm_xvfb_start 1280x1024x24 $((limit + 30))
xvfb_pid=$(pgrep -P "$qm_xvfb_pid" -x Xvfb) || bench_fail "no Xvfb process"
# Xvfb puts the pointer at the centre of the screen, where Quillmere centres its window, and the mouse
# tracking under it is no idle work: it rests in a corner no window reaches.
xdotool mousemove 1279 1023

# A persistent server keeps the prefix's services between the programs' runs; a short process brings
# them up and settles the prefix's font settings for this code page. (None of them holds the lock.)
trace=$work/server.trace
if [ "$calls" -gt 0 ]; then
    # -d1 traces every request of every client to the server's standard error (buffered: it is read
    # once the server has ended).
    wineserver -p -d1 -f 2>"$trace" 7>&- 8>&- &
    for ((i = 0; i < 50; i++)); do
        prefix_pid '^/usr/lib/wine/wineserver' >/dev/null && break
        sleep 0.1
    done
    sleep 0.5
else
    wineserver -p 8>&-
fi
env "${bench_env[@]}" wine cmd /c exit >>"$log" 2>&1 8>&-
# Wine closes the desktop, ending its explorer.exe, about a second after the last program using it
# ends, and every start would then pay for a new one. A cmd waiting on a pipe that never
# speaks keeps it up, as Windows' desktop is always up.
keeper_fifo=$work/keeper.fifo
rm -f "$keeper_fifo"
mkfifo "$keeper_fifo"
exec 7<>"$keeper_fifo"
env "${bench_env[@]}" wine cmd /c pause <"$keeper_fifo" >>"$log" 2>&1 7>&- 8>&- &
server_pid=$(prefix_pid '^/usr/lib/wine/wineserver') || server_pid=$(prefix_pid wineserver) ||
    bench_fail "no wineserver of $WINEPREFIX"
sleep 2
explorer_pid=$(prefix_pid 'explorer.exe /desktop') || bench_fail "no desktop process (explorer.exe) of $WINEPREFIX"

if [ "$calls" -gt 0 ]; then
    declare -A pids
    for name in floor fair quillmere; do
        start "$name"
        pids[$name]=$prog_pid
        sleep "$((settle + calls + 1))"
        stop_program
    done
    qm_wine_stop
    declare -A requests ticks
    for name in floor fair quillmere; do
        # The program's threads are the ones the server saw start with its unix pid.
        tids=$(grep -aoE "^[0-9a-f]{4}: init_(first_)?thread\( unix_pid=${pids[$name]}," "$trace" | cut -c1-4 | paste -sd'|')
        [ -n "$tids" ] || bench_fail "no thread of $name in the server's trace"
        # The window is cut by the tick counts (ms) the program's own WM_TIMER messages carry: from
        # SETTLE s after the first one, for CALLS s.
        # Thread ids are reused: nothing before the program's first thread counts.
        requests[$name]=$(awk -v tids="^($tids): " -v begin="init_first_thread\\( unix_pid=${pids[$name]}," \
            -v settle="$settle" -v span="$calls" '
            function hex(s,   i, n) { n = 0; for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return n }
            !live { if ($0 ~ begin) live = 1; next }
            $0 !~ tids { next }
            / get_message\(\) = 0 \{ .*msg=00000113,/ {
                match($0, /time=[0-9a-f]+/); t = hex(substr($0, RSTART + 5, RLENGTH - 5))
                if (first == "") first = t
                if (t >= first + (settle + span) * 1000) exit
                if (t >= first + settle * 1000) ticks++
            }
            first != "" && t >= first + settle * 1000 && $2 ~ /^[a-z_]+\($/ { n[substr($2, 1, length($2) - 1)]++ }
            END { for (r in n) printf "%s %.1f\n", r, n[r] / span; printf "WM_TIMER %d\n", ticks }' "$trace")
        ticks[$name]=$(awk '$1 == "WM_TIMER" { print $2 }' <<<"${requests[$name]}")
        requests[$name]=$(grep -v '^WM_TIMER ' <<<"${requests[$name]}")
    done
    {
        echo "Server requests per second of each program's threads over $calls idle s, ${settle} s after its start" \
            "(WM_TIMER: floor ${ticks[floor]}, fair floor ${ticks[fair]}, Quillmere ${ticks[quillmere]} in that time)"
        echo
        echo "| request | floor /s | fair floor /s | Quillmere /s |"
        echo "|---|---:|---:|---:|"
        join -a1 -a2 -e 0 -o 0,1.2,2.2 <(sort <<<"${requests[floor]}") <(sort <<<"${requests[fair]}") |
            join -a1 -a2 -e 0 -o 0,1.2,1.3,2.2 - <(sort <<<"${requests[quillmere]}") |
            sort -k4,4gr -k3,3gr | awk '{ printf "| %s | %s | %s | %s |\n", $1, $2, $3, $4; f += $2; g += $3; q += $4 }
                END { printf "| all | %.1f | %.1f | %.1f |\n", f, g, q }'
    } >"$work/calls.md"
    cat "$work/calls.md"
    exit 0
fi

# per60 NS0 NS1: ms on CPU per 60 s of wall time between t0 and t1
per60() { awk -v d="$(($2 - $1))" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", d / 1e6 * 60 / (b - a) }'; }

# What the prefix costs with no program at all: the server keeps the shared clock fresh, saves the
# registry, and the desktop process has its own timer.
s0=$(cpu_ns "$server_pid") x0=$(cpu_ns "$xvfb_pid") e0=$(cpu_ns "$explorer_pid") t0=$EPOCHREALTIME
sleep "$idle"
s1=$(cpu_ns "$server_pid") x1=$(cpu_ns "$xvfb_pid") e1=$(cpu_ns "$explorer_pid") t1=$EPOCHREALTIME
base_server=$(per60 "$s0" "$s1") base_xvfb=$(per60 "$x0" "$x1") base_explorer=$(per60 "$e0" "$e1")
bench_log "no program: wineserver $base_server ms per 60 s"

bench_log "wineserver pid $server_pid, Xvfb pid $xvfb_pid, $runs starts each"
for name in floor fair quillmere; do
    start "$name"
    bench_log "warm-up start of $name: $start_ms ms"
    stop_program
done
declare -A starts=([floor]="" [fair]="" [quillmere]="")
for ((run = 1; run <= runs; run++)); do
    for name in floor fair quillmere; do
        start "$name"
        starts[$name]+=" $start_ms"
        bench_log "start $run of $name: $start_ms ms"
        stop_program
    done
done

declare -A cpu_prog cpu_server cpu_xvfb cpu_explorer rss
for name in floor fair quillmere; do
    start "$name"
    sleep_until "$(awk -v a="$start_at" -v s="$settle" 'BEGIN { printf "%.6f", a + s }')"
    rss[$name]=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$prog_pid/status")
    p0=$(cpu_ns "$prog_pid") s0=$(cpu_ns "$server_pid") x0=$(cpu_ns "$xvfb_pid") e0=$(cpu_ns "$explorer_pid")
    t0=$EPOCHREALTIME
    sleep "$idle"
    p1=$(cpu_ns "$prog_pid") s1=$(cpu_ns "$server_pid") x1=$(cpu_ns "$xvfb_pid") e1=$(cpu_ns "$explorer_pid")
    t1=$EPOCHREALTIME
    kill -0 "$prog_pid" 2>/dev/null || bench_fail "$name ended during the idle run (see $log)"
    cpu_prog[$name]=$(per60 "$p0" "$p1")
    cpu_server[$name]=$(per60 "$s0" "$s1")
    cpu_xvfb[$name]=$(per60 "$x0" "$x1")
    cpu_explorer[$name]=$(per60 "$e0" "$e1")
    bench_log "idle $name: program ${cpu_prog[$name]} ms, wineserver ${cpu_server[$name]} ms per 60 s; VmRSS ${rss[$name]} kB"
    stop_program
done
kill -0 "$explorer_pid" 2>/dev/null ||
    bench_fail "the desktop process ended during the run: the starts are not comparable"

missed=0
# row METRIC FLOOR FAIR QUILLMERE: a table line with the ratios, the goal on Quillmere/fair floor
row() {
    local verdict
    verdict=$(awk -v f="$2" -v g="$3" -v q="$4" 'BEGIN { r = g > 0 ? q / g : 1e9; b = f > 0 ? q / f : 1e9
        printf "%.2f | <= 1.2 | %s | %.2f", r, r <= 1.2 ? "met" : "not met", b }')
    [[ $verdict == *"not met"* ]] && missed=1
    echo "| $1 | $2 | $3 | $4 | $verdict |"
}
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a + b }'; }
size_goal=409600
size_verdict=met
[ "${size[quillmere]}" -le "$size_goal" ] || { size_verdict="not met"; missed=1; }
{
    echo "Quillmere.exe $(sha256sum "$dist_dir/Quillmere.exe" | cut -c1-12) against the floor under $(wine --version)," \
        "$(date -u '+%Y-%m-%d %H:%M UTC'), nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "| metric | floor | fair floor | Quillmere | ratio Q/fair | goal | met | ratio Q/floor |"
    echo "|---|---:|---:|---:|---:|---|---|---:|"
    # The start lists split into their numbers.
    # shellcheck disable=SC2086
    row "start to visible, median of $runs (ms)" "$(median ${starts[floor]})" "$(median ${starts[fair]})" \
        "$(median ${starts[quillmere]})"
    # shellcheck disable=SC2086
    row "start to visible, min of $runs (ms)" "$(minimum ${starts[floor]})" "$(minimum ${starts[fair]})" \
        "$(minimum ${starts[quillmere]})"
    row "CPU of the program, ms per 60 s idle" "${cpu_prog[floor]}" "${cpu_prog[fair]}" "${cpu_prog[quillmere]}"
    row "CPU of the wineserver, ms per 60 s idle" "${cpu_server[floor]}" "${cpu_server[fair]}" \
        "${cpu_server[quillmere]}"
    row "CPU, program + wineserver, ms per 60 s" "$(sum "${cpu_prog[floor]}" "${cpu_server[floor]}")" \
        "$(sum "${cpu_prog[fair]}" "${cpu_server[fair]}")" "$(sum "${cpu_prog[quillmere]}" "${cpu_server[quillmere]}")"
    row "VmRSS ${settle} s after start (kB)" "${rss[floor]}" "${rss[fair]}" "${rss[quillmere]}"
    echo "| exe size (bytes) | ${size[floor]} | ${size[fair]} | ${size[quillmere]} | | Quillmere.exe <= 400 KiB" \
        "($size_goal) | $size_verdict | |"
    echo
    echo "Not in the goals (ms on CPU per 60 s idle; no program / floor / fair floor / Quillmere): wineserver" \
        "$base_server / ${cpu_server[floor]} / ${cpu_server[fair]} / ${cpu_server[quillmere]}, Xvfb $base_xvfb /" \
        "${cpu_xvfb[floor]} / ${cpu_xvfb[fair]} / ${cpu_xvfb[quillmere]}, explorer.exe $base_explorer /" \
        "${cpu_explorer[floor]} / ${cpu_explorer[fair]} / ${cpu_explorer[quillmere]}." \
        "Starts (ms): floor${starts[floor]}; fair floor${starts[fair]}; Quillmere${starts[quillmere]}."
} >"$work/result.md"
cat "$work/result.md"
exit "$missed"
