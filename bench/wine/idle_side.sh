#!/usr/bin/env bash
# idle_side.sh [--rounds N] [--idle S] EXE...: the programs' idle CPU measured at the same time. Each
# round starts every EXE at once, each from its own folder in a Wine prefix and an Xvfb of its own
# (the prefixes rotate over the rounds, so none keeps the same one), waits 10 s, and prints the ms on
# CPU per 60 s of the program and of its wineserver over S seconds (default 120; 3 rounds). Programs
# that run side by side share the machine's load as it comes, which makes a small difference between
# them visible where process.sh's turns, minutes apart, see the load change. Measures only.
set -Eeuo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
rounds=3 idle=120
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=${2:-}; shift 2 ;;
    --idle) idle=${2:-}; shift 2 ;;
    --slot) break ;;
    -*) echo "usage: $0 [--rounds N] [--idle S] EXE..." >&2; exit 2 ;;
    *) break ;;
    esac
done
work=${QUILLMERE_BENCH_DIR:-$root/build/bench-wine}
env_ja=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE=ja_JP.UTF-8 TZ=IST-5:30)

# --slot PREFIX EXE OUT: one program in its own prefix and display; its figures into OUT.
if [ "${1:-}" = --slot ]; then
    export QUILLMERE_WINEPREFIX=$2
    # shellcheck source=../../scripts/wine-env.sh
    source "$root/scripts/wine-env.sh"
    trap 'qm_wine_stop; qm_xvfb_stop' EXIT
    qm_wine_prefix test >/dev/null
    qm_wine_stop
    qm_xvfb_start 1280x1024x24 $((idle + 90))
    # The pointer in a corner no window reaches.
    xdotool mousemove 1279 1023
    wineserver -p
    env "${env_ja[@]}" wine cmd /c exit >/dev/null 2>&1
    server=
    for p in $(pgrep -f '^/usr/lib/wine/wineserver'); do
        grep -qxzF "WINEPREFIX=$WINEPREFIX" "/proc/$p/environ" 2>/dev/null && { server=$p; break; }
    done
    [ -n "$server" ] || { echo "no wineserver of $WINEPREFIX" >&2; exit 2; }
    (cd "$(dirname "$3")" && exec env "${env_ja[@]}" wine "./$(basename "$3")") >/dev/null 2>&1 &
    pid=$!
    cpu() {
        local total=0 ns f
        for f in /proc/"$1"/task/*/schedstat; do
            { read -r ns _ <"$f"; } 2>/dev/null || continue
            total=$((total + ns))
        done
        echo "$total"
    }
    sleep 10
    p0=$(cpu "$pid") s0=$(cpu "$server") t0=$EPOCHREALTIME
    sleep "$idle"
    p1=$(cpu "$pid") s1=$(cpu "$server") t1=$EPOCHREALTIME
    kill -0 "$pid" || { echo "$3 ended during the idle run" >&2; exit 2; }
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f %.1f\n", p / 1e6 * 60 / (b - a), s / 1e6 * 60 / (b - a) }' >"$4"
    kill "$pid"
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 [--rounds N] [--idle S] EXE..." >&2; exit 2; }
exes=("$@")
n=${#exes[@]}
mkdir -p "$work"
header="| round (UTC, load) |" rule="|---|"
for exe in "${exes[@]}"; do
    header+=" $(basename "$(dirname "$(realpath "$exe")")")/$(basename "$exe") |" rule+="---:|"
done
echo "$header"
echo "$rule"
for ((r = 0; r < rounds; r++)); do
    line="| $r ($(date -u +%H:%M), $(cut -d' ' -f1 /proc/loadavg)) |"
    rm -f "$work"/side-*.out
    for ((i = 0; i < n; i++)); do
        timeout -k 10 $((idle + 150)) bash "$0" --idle "$idle" --slot "$work/side-$(((i + r) % n))" \
            "$(realpath "${exes[i]}")" "$work/side-$i.out" &
    done
    wait
    for ((i = 0; i < n; i++)); do
        read -r prog server <"$work/side-$i.out"
        line+=" $prog ($server) |"
    done
    echo "$line"
done
echo
echo "ms on CPU per 60 s idle of each program (of its wineserver), ${idle} s after a 10 s settle"
