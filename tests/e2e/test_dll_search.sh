#!/usr/bin/env bash
# No DLL the program loads comes from its own folder. A first run lists every DLL the process loads
# (WINEDEBUG=+loaddll) while the main window, the edit window, About and Read me are used; then a
# copy of each is planted beside the exe and forced native (WINEDLLOVERRIDES=name=n,b, which is what
# a DLL in the exe's folder gets on Windows), and the same run must take none of them from there and
# still work: the window shows, the clock ticks, About reads the version resource.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere

# Wine itself loads these before the program's first instruction (on Windows they are Known DLLs,
# never searched for); and Wine's own imm32 and uxtheme resolve their delay imports (ole32 with
# combase and rpcrt4, msimg32) with the search the process started with, whatever it set since.
wine_own='^(kernelbase|kernel32|msvcrt|ole32|combase|rpcrt4|msimg32)\.dll$'

# The first line of the clock that shows a date and time.
clock_text() {
    qmd list Quillmere | grep -o -m1 '[0-9]\{4\}/[0-9]\{2\}/[0-9]\{2\} [0-9:]\{8\}'
}

# use_program OVERRIDES: starts the program with the DLL trace and those overrides, uses every
# window, ends it, and prints the Windows path of every DLL the program's process loaded.
use_program() {
    : >"$E2E_DIR/program.log"
    WINEDEBUG=+pid,+loaddll WINEDLLOVERRIDES="mscoree,mshtml=;$1" e2e_start Quillmere.exe
    qmd wait Quillmere >/dev/null
    local first
    first=$(clock_text)
    for _ in $(seq 50); do
        [ "$(clock_text)" != "$first" ] && break
        sleep 0.1
    done
    [ "$(clock_text)" != "$first" ] || e2e_fail "the clock stands at $first"
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    qmd close "$edit"
    qmd command Quillmere "$cmd_version"
    qmd wait "バージョン情報" >/dev/null
    qmd list "バージョン情報" | grep -qF 'text="version 2.06.02.0113"' || e2e_fail "About shows no version"
    qmd button "バージョン情報" OK
    qmd command Quillmere "$cmd_readme"
    qmd msgbox Quillmere --contains "readme.htm" >/dev/null
    qmd press Quillmere ok
    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
    local pid
    pid=$(grep -m1 -o '^[0-9a-f]*:[0-9a-f]*:trace:loaddll:[a-z_]* Loaded L".*\\\\Quillmere.exe"' "$E2E_DIR/program.log" |
        cut -d: -f1)
    [ -n "$pid" ] || e2e_fail "no DLL trace of the program"
    sed -n "s/^$pid:[0-9a-f]*:trace:loaddll:[a-z_]* Loaded L\"\\(.*\\)\" at .*/\\1/p" "$E2E_DIR/program.log" |
        sed 's/\\\\/\\/g' | sort -u
}

loaded=$(use_program "")
grep -qi '^C:\\windows\\winsxs\\x86_microsoft.windows.common-controls_[^\\]*_6\.[^\\]*\\comctl32\.dll$' <<<"$loaded" ||
    e2e_fail "the common controls of version 6 were not loaded: $loaded"

# Plant a copy of every DLL, each forced native.
overrides=
count=0
while IFS= read -r path; do
    name=$(basename "${path//\\//}" | tr 'A-Z' 'a-z')
    case $name in *.dll) ;; *) continue ;; esac
    unix=$WINEPREFIX/drive_c/${path#[Cc]:\\}
    unix=${unix//\\//}
    [ -f "$unix" ] || unix=$(find "$(dirname "$unix")" -maxdepth 1 -iname "$name" | head -n1)
    [ -f "$unix" ] || e2e_fail "cannot find $path in the prefix"
    cp "$unix" "$E2E_DIR/$name"
    overrides+="${name%.dll}=n,b;"
    count=$((count + 1))
done < <(grep -v 'Quillmere.exe$' <<<"$loaded")
e2e_log "planted $count DLLs"
[ "$count" -ge 10 ] || e2e_fail "only $count DLLs listed: $loaded"

loaded=$(use_program "$overrides")
folder=$(e2e_winpath)
from_folder=$(grep -iF "$folder\\" <<<"$loaded" | grep -v 'Quillmere.exe$' | sed 's/.*\\//' | tr 'A-Z' 'a-z' |
    grep -Ev "$wine_own" || true)
[ -z "$from_folder" ] || e2e_fail "loaded from the program's folder: $(echo $from_folder)"
