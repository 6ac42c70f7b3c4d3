#!/usr/bin/env bash
# soak.sh [--minutes M] [--cycles N] [WINDOWS_BUILD_DIR]: runs the real Quillmere.exe under Wine in
# Xvfb for M minutes (default 10) while the clock ticks, opening and closing a data edit window and
# the About dialog N times each (default 100), spread evenly over the run. Before, every tenth cycle
# and after, it records the program's memory (VmRSS, VmHWM), the wineserver's memory (it holds the
# window objects) and the program's windows. It ends the program through its Close command.
#
# Not a CTest test. It uses a Wine prefix of its own (QUILLMERE_WINEPREFIX, default
# build/soak/wineprefix), so it may run beside the end-to-end tests. Samples go to
# $QUILLMERE_E2E_OUT/soak.csv (default build/soak/output), the summary to standard output and soak.txt.
set -euo pipefail
soak_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
soak_root=$(cd "$soak_here/../../.." && pwd)

while [ $# -gt 0 ]; do
    case $1 in
    --minutes) export SOAK_MINUTES=$2; shift 2 ;;
    --cycles) export SOAK_CYCLES=$2; shift 2 ;;
    -*) echo "usage: $0 [--minutes M] [--cycles N] [WINDOWS_BUILD_DIR]" >&2; exit 2 ;;
    *) break ;;
    esac
done
soak_minutes=${SOAK_MINUTES:-10}
soak_cycles=${SOAK_CYCLES:-100}
[[ $soak_minutes =~ ^[1-9][0-9]*$ && $soak_cycles =~ ^[1-9][0-9]*$ ]] ||
    { echo "soak: --minutes and --cycles take positive whole numbers" >&2; exit 2; }
soak_windows_dir=${1:-$soak_root/build/windows}

export QUILLMERE_E2E_BIN=${QUILLMERE_E2E_BIN:-$soak_root/build/soak}
export QUILLMERE_E2E_OUT=${QUILLMERE_E2E_OUT:-$QUILLMERE_E2E_BIN/output}
export QUILLMERE_WINEPREFIX=${QUILLMERE_WINEPREFIX:-$QUILLMERE_E2E_BIN/wineprefix}
# Room beyond the run itself for the start, the cycles that overrun their slot and the shutdown.
export E2E_TIME_LIMIT=$((soak_minutes * 60 + 300))

if [ -z "${E2E_BOUNDED:-}" ]; then
    bash "$soak_here/../prepare.sh" "$QUILLMERE_E2E_BIN" test
    counter="$QUILLMERE_E2E_BIN/topwindows.exe"
    if [ ! -f "$counter" ] || [ "$soak_here/topwindows.cpp" -nt "$counter" ]; then
        i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -municode -static -s -o "$counter.tmp" \
            "$soak_here/topwindows.cpp"
        mv -f "$counter.tmp" "$counter"
    fi
fi

source "$soak_here/../harness.sh"
e2e_begin "$soak_windows_dir"

about="バージョン情報"
mkdir -p "$E2E_OUT"
samples="$E2E_OUT/soak.csv"
summary="$E2E_OUT/soak.txt"

printf '%s\r\n' '東京,9,296,77' 'ロンドン,0,169,58' 'ニューヨーク,-5,94,70' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere
e2e_start Quillmere.exe
qmd wait Quillmere >/dev/null

program_pid() {
    local pids
    pids=$(pgrep -f "$E2E_DIR/Quillmere.exe") || e2e_fail "no Quillmere.exe process"
    [ "$(wc -w <<<"$pids")" -eq 1 ] || e2e_fail "more than one Quillmere.exe process: $pids"
    echo "$pids"
}

# The wineserver of this prefix: the one started with this WINEPREFIX.
wineserver_pid() {
    local pid
    for pid in $(pgrep wineserver); do
        if grep -qxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null; then
            echo "$pid"
            return 0
        fi
    done
}

status_kb() {
    local pid=$1 field=$2
    [ -n "$pid" ] || { echo "n/a"; return 0; }
    awk -v f="$field:" '$1 == f { print $2 }' "/proc/$pid/status"
}

start_time=$(date +%s)
qm_pid=$(program_pid)
server_pid=$(wineserver_pid)
echo "elapsed_s,cycle,rss_kb,hwm_kb,wineserver_rss_kb,windows,visible,messageonly,gdi,user" >"$samples"

# sample CYCLE: appends one line to the samples and leaves the counter's first line in $census.
sample() {
    census=$(e2e_env wine "$E2E_BIN/topwindows.exe" Quillmere | head -1)
    local windows visible messageonly gdi user
    read -r windows visible messageonly gdi user < <(sed -E \
        's/.*windows=([0-9]+) visible=([0-9]+) messageonly=([0-9]+) gdi=([0-9]+) user=([0-9]+).*/\1 \2 \3 \4 \5/' \
        <<<"$census")
    local fields=("$(($(date +%s) - start_time))" "$1" "$(status_kb "$qm_pid" VmRSS)" "$(status_kb "$qm_pid" VmHWM)"
        "$(status_kb "$server_pid" VmRSS)" "$windows" "$visible" "$messageonly" "$gdi" "$user")
    (IFS=,; echo "${fields[*]}") >>"$samples"
}

# The first clock line shows the program's local time.
local_clock() {
    qmd text Quillmere id=1011
}

sample 0
first_census=$(e2e_env wine "$E2E_BIN/topwindows.exe" Quillmere)
first_clock=$(local_clock)
e2e_log "soak: $soak_cycles cycles over $soak_minutes minutes; program pid $qm_pid, wineserver pid ${server_pid:-unknown}"

duration=$((soak_minutes * 60))
opened=0
for ((cycle = 1; cycle <= soak_cycles; cycle++)); do
    # Cycle k starts at (k - 1) / N of the run, so the last one ends before the run does.
    slot=$((start_time + (cycle - 1) * duration / soak_cycles))
    now=$(date +%s)
    [ "$now" -ge "$slot" ] || sleep $((slot - now))

    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    qmd close "$edit"
    qmd gone "$edit" >/dev/null
    opened=$((opened + 1))

    qmd command Quillmere "$cmd_version"
    qmd wait "$about" >/dev/null
    qmd button "$about" OK
    qmd gone "$about" >/dev/null
    opened=$((opened + 1))

    if ((cycle % 10 == 0)); then sample "$cycle"; fi
done

now=$(date +%s)
[ "$now" -ge $((start_time + duration)) ] || sleep $((start_time + duration - now))
sample end
last_census=$(e2e_env wine "$E2E_BIN/topwindows.exe" Quillmere)
last_clock=$(local_clock)
host_now=$(TZ=$E2E_TZ date '+%Y/%m/%d %H:%M:%S')
elapsed=$(($(date +%s) - start_time))

qmd status Quillmere --panel 1 --equals 3 >/dev/null
qmd command Quillmere "$cmd_close"
e2e_wait_exit
e2e_expect_eq "$E2E_EXIT" 0 "exit code"

first=$(sed -n 2p "$samples")
last=$(tail -1 "$samples")
{
    echo "soak of $(sha256sum "$E2E_DIR/Quillmere.exe" | cut -c1-12) under $(wine --version), $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "duration: ${elapsed} s; windows opened: $opened ($soak_cycles data edit windows, $soak_cycles About dialogs)"
    echo "first sample: $first"
    echo "last sample:  $last"
    echo "  (elapsed_s,cycle,rss_kb,hwm_kb,wineserver_rss_kb,windows,visible,messageonly,gdi,user)"
    echo "windows at the start:"
    sed 's/^/  /' <<<"$first_census"
    echo "windows at the end:"
    sed 's/^/  /' <<<"$last_census"
    echo "first clock line: '$first_clock' at the start, '$last_clock' at the end ($host_now on the host, TZ=$E2E_TZ)"
    echo "exit code after Close: $E2E_EXIT"
    echo "samples: $samples"
} | tee "$summary"
