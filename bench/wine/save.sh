#!/usr/bin/env bash
# save.sh WINDOWS_BUILD_DIR [ROWS] [RUNS]: how long Quillmere.exe under Wine takes to save a city table
# of ROWS rows (default 1,000,000), RUNS times each (default 3), into a plain citydata.csv and into one
# with a second name. Timed by watching the folder (tests/e2e/killwatch.py --times): from the
# temporary file's creation to the last change of the save (the rename over the file; for the file
# with two names the removal of the last file beside it). Building the text before that is not in the
# figure. Prints one line per run and the median of each kind; with SAVE_EVENTS=1 also each run's
# events.
#
# Needs the end-to-end programs (tests/e2e/prepare.sh, run by ctest -R e2e_prepare).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TIME_LIMIT=900
source "$here/../../tests/e2e/harness.sh"
e2e_begin "$@"
rows=${2:-1000000}
runs=${3:-3}
watch="$here/../../tests/e2e/killwatch.py"
file="$E2E_DIR/citydata.csv"
awk -v n="$rows" 'BEGIN { for (i = 0; i < n; i++) printf "City%d,%d,%d,%d\r\n", i, i % 25 - 12, 2 + i % 360, 2 + i % 181 }' \
    >"$E2E_DIR/table"
e2e_copy_quillmere
mkdir "$E2E_DIR/watch"
E2E_DRIVER_TIMEOUT=120
for kind in plain linked; do
    times=()
    for ((run = 1; run <= runs; run++)); do
        rm -f "$E2E_DIR/other.csv"
        cp "$E2E_DIR/table" "$file"
        [ "$kind" = linked ] && ln "$file" "$E2E_DIR/other.csv"
        e2e_start Quillmere.exe
        qmd wait Quillmere >/dev/null
        qmd status Quillmere --panel 1 --equals "$rows" >/dev/null
        qmd command Quillmere "$cmd_dataedit"
        qmd wait "$edit" >/dev/null
        python3 "$watch" --times "$E2E_DIR" 300 >"$E2E_DIR/watch/events" &
        watcher=$!
        until grep -q armed "$E2E_DIR/watch/events"; do sleep 0.05; done
        stamp=$(stat -c "%i %y" "$file")
        qm_save_table
        until [ "$(stat -c "%i %y" "$file")" != "$stamp" ] &&
            [ -z "$(ls -A "$E2E_DIR" | grep -E '\.(tmp|journal)$')" ]; do
            sleep 0.1
        done
        sleep 0.5
        kill "$watcher"
        wait "$watcher" 2>/dev/null || true
        cmp -s "$file" "$E2E_DIR/table" || e2e_fail "the saved file differs from the table"
        [ -n "${SAVE_EVENTS:-}" ] && sed "s/^/save:   /" "$E2E_DIR/watch/events"
        seconds=$(awk '$3 == "program.log" || $3 == "watch" { next }
            $2 ~ /create/ && $3 ~ /\.tmp$/ && !start { start = $1 } start { end = $1 }
            END { printf "%.3f", end - start }' "$E2E_DIR/watch/events")
        echo "save: $kind run $run: $seconds s ($(grep -c . "$E2E_DIR/watch/events") events)"
        times+=("$seconds")
        e2e_stop_program
    done
    echo "save: $kind median of $runs: $(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }') s"
done
