# shellcheck shell=bash
# Wine prefixes and an X display for running Quillmere. Source it from bash; it defines functions
# and exports the Wine settings, and changes nothing until a function is called.
#
#   qm_wine_prefix test|desktop   export WINEPREFIX for that kind of prefix, creating it once
#   qm_wine_stop                  end every Wine process of $WINEPREFIX and wait until the server is gone
#   qm_xvfb_start [WxHxD [SEC]]   start a private Xvfb on a free display (for at most SEC seconds)
#                                 and export DISPLAY
#   qm_xvfb_stop                  stop that Xvfb again
#   qm_display_ensure [WxHxD]     start one only when DISPLAY is unset
#   qm_high_contrast on|off       Windows' high-contrast setting and a black scheme in $WINEPREFIX
#   qm_high_contrast_flags FLAGS  the setting's Flags alone ("127" on, "126" off), as the control
#                                 panel writes them; running programs learn of it by a setting change
#
# Both prefixes have unmanaged windows: Xvfb has no window manager, so Wine draws the title bars
# itself and does not wait about 2 s for one whenever a window hides. The desktop prefix (the run
# command's) also puts everything inside an 800 x 600 Wine virtual desktop, which looks like a
# Windows screen. QUILLMERE_WINEPREFIX moves the test prefix; the desktop prefix sits beside it with
# "-desktop" appended.

qm_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export WINEARCH=win32
export WINEDEBUG=-all
# Mono and Gecko would otherwise be offered for download at prefix creation.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Raise it whenever qm_wine_configure changes: existing prefixes are then configured again.
qm_prefix_version=7

qm_log() { echo "wine-env: $*" >&2; }

qm_prefix_is_32bit() {
    grep -q '^#arch=win32' "$WINEPREFIX/system.reg" 2>/dev/null &&
        [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
}

# Writes registry settings through a UTF-16 .reg file, which carries the Japanese font names intact
# whatever the locale.
qm_wine_regedit() {
    local reg="$WINEPREFIX/drive_c/quillmere-settings.reg"
    { printf '\xff\xfe'; printf 'Windows Registry Editor Version 5.00\n\n%s' "$1" | sed 's/$/\r/' |
        iconv -f UTF-8 -t UTF-16LE; } >"$reg"
    local rc=0
    wine regedit /S 'C:\quillmere-settings.reg' >/dev/null 2>&1 || rc=$?
    rm -f "$reg"
    return $rc
}

# The registry's hex form of a LOGFONTW: HEIGHT WEIGHT FACE (ASCII), everything else zero but the
# pitch and family (variable pitch, Swiss), as Wine writes its own.
qm_logfont_hex() {
    local height=$1 weight=$2 face=$3 out='' i v
    for v in "$height" 0 0 0 "$weight"; do
        for ((i = 0; i < 32; i += 8)); do out+=$(printf '%02x,' $(((v >> i) & 255))); done
    done
    out+='00,00,00,00,00,00,00,22'
    for ((i = 0; i < 32; i++)); do
        if ((i < ${#face})); then out+=$(printf ',%02x,00' "'${face:i:1}"); else out+=',00,00'; fi
    done
    echo "$out"
}

qm_wine_configure() {
    local kind=$1
    # The program's fonts, and MS UI Gothic, the face of Windows' own Japanese UI.
    local settings='[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"MS UI Gothic"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
'
    # Title bars, menus and message boxes in MS UI Gothic under every code page. Wine's default
    # is MS Shell Dlg, which a Western code page makes Tahoma: its link to a Japanese face serves
    # the regular weight only, so bold captions in Japanese came out as boxes. The heights are
    # Wine's own at 96 dpi; it scales them to the screen's dpi.
    local metric weight
    settings+=$'\n[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\n'
    for metric in CaptionFont:700 SmCaptionFont:400 MenuFont:400 MessageFont:400 StatusFont:400 IconFont:400; do
        weight=${metric#*:}
        settings+="\"${metric%%:*}\"=hex:$(qm_logfont_hex -11 "$weight" "MS UI Gothic")"$'\n'
    done
    # The run prefix opens .htm documents (the read-me) in the desktop's browser: Wine's own
    # htmlfile command hands them to winebrowser, which calls xdg-open. Without mshtml nothing
    # else registers the type; the test prefix keeps none, so a request for it fails there.
    if [ "$kind" = desktop ]; then
        settings+='
[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x800"

[HKEY_CLASSES_ROOT\.htm]
@="htmlfile"
"Content Type"="text/html"
'
    fi
    # Wine draws caption buttons with Marlett, which it finds only in the prefix's font folder.
    local fonts=(/usr/share/wine/fonts/*.ttf)
    if [ -e "${fonts[0]}" ]; then cp -f "${fonts[@]}" "$WINEPREFIX/drive_c/windows/Fonts/"; fi
    qm_wine_regedit "$settings"
}

qm_wine_create() {
    local kind=$1 stamp=$2
    if [ -d "$WINEPREFIX" ] && ! qm_prefix_is_32bit; then
        # Made by a 64-bit-only Wine (wine32 missing at the time) or left half made: it never heals.
        qm_log "removing unusable prefix $WINEPREFIX"
        rm -rf "$WINEPREFIX"
    fi
    if [ ! -d "$WINEPREFIX" ]; then
        qm_log "creating the $kind Wine prefix $WINEPREFIX (once)"
        mkdir -p "$(dirname "$WINEPREFIX")"
        if ! wineboot -i >/dev/null 2>&1 || ! wineserver -w || ! qm_prefix_is_32bit; then
            qm_log "wineboot failed: is wine32:i386 installed? (scripts/setup.sh installs it)"
            rm -rf "$WINEPREFIX"
            return 1
        fi
    fi
    rm -f "$WINEPREFIX"/.quillmere-*
    qm_wine_configure "$kind"
    # The server writes the registry to disk when it ends.
    wineserver -w
    if ! grep -q '"IPAPGothic"' "$WINEPREFIX/user.reg"; then
        qm_log "cannot write the registry of $WINEPREFIX"
        return 1
    fi
    touch "$stamp"
}

qm_wine_prefix() {
    local kind=${1:-test}
    local base=${QUILLMERE_WINEPREFIX:-$qm_root/build/wineprefix}
    case $kind in
    test) WINEPREFIX=$base ;;
    desktop) WINEPREFIX=$base-desktop ;;
    *) qm_log "unknown prefix kind $kind"; return 2 ;;
    esac
    export WINEPREFIX
    local stamp="$WINEPREFIX/.quillmere-$kind-$qm_prefix_version"
    [ -f "$stamp" ] && qm_prefix_is_32bit && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Serialised: tests and the run command may ask for the same prefix at once.
    (
        flock 9
        [ -f "$stamp" ] && qm_prefix_is_32bit && exit 0
        qm_wine_create "$kind" "$stamp"
    ) 9>"$WINEPREFIX.lock"
}

qm_wine_stop() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}

qm_xvfb_pid=

qm_xvfb_start() {
    local size=${1:-1280x1024x24} lifetime=${2:-} fdfile i
    fdfile=$(mktemp)
    # -displayfd: Xvfb picks a free display itself and writes its number when it accepts clients.
    local xvfb=(Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset)
    # With a lifetime, timeout bounds the server and keeps it in a process group of its own, so a
    # signal to the caller's group leaves it running for a last screenshot.
    [ -z "$lifetime" ] || xvfb=(timeout "$lifetime" "${xvfb[@]}")
    "${xvfb[@]}" 3>"$fdfile" >/dev/null 2>&1 &
    qm_xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$fdfile" ] && break
        kill -0 "$qm_xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        rm -f "$fdfile"
        qm_xvfb_stop
        qm_log "Xvfb did not start"
        return 1
    fi
    DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
    export DISPLAY
    rm -f "$fdfile"
}

qm_xvfb_stop() {
    [ -n "$qm_xvfb_pid" ] || return 0
    kill "$qm_xvfb_pid" 2>/dev/null || true
    wait "$qm_xvfb_pid" 2>/dev/null || true
    qm_xvfb_pid=
    unset DISPLAY
}

qm_display_ensure() {
    [ -n "${DISPLAY:-}" ] || qm_xvfb_start "$@"
}

# qm_high_contrast on|off: Windows' high-contrast setting with a black scheme's system colours in
# $WINEPREFIX, as the control panel leaves them in the registry, for the programs started next; off
# puts the prefix's own colours back (QM_COLOURS_SAVED is set while they are saved).
qm_high_contrast_flags() {
    qm_wine_regedit "[HKEY_CURRENT_USER\\Control Panel\\Accessibility\\HighContrast]
\"Flags\"=\"$1\"
"
}

qm_high_contrast() {
    if [ "$1" = on ]; then
        if [ -z "${QM_COLOURS_SAVED:-}" ]; then
            wine regedit /E 'C:\quillmere-colours.reg' 'HKEY_CURRENT_USER\Control Panel\Colors' >/dev/null 2>&1
            wine regedit /E 'C:\quillmere-theme.reg' \
                'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager' >/dev/null 2>&1
            QM_COLOURS_SAVED=1
        fi
        local colours=(Window "0 0 0" WindowText "255 255 255" ButtonFace "0 0 0" ButtonText "255 255 255"
            ButtonShadow "128 128 128" ButtonHilight "255 255 255" ButtonLight "255 255 255" ButtonDkShadow "128 128 128"
            WindowFrame "255 255 255" Hilight "26 235 255" HilightText "0 0 0" HotTrackingColor "255 255 0"
            GrayText "63 242 63" Menu "0 0 0" MenuBar "0 0 0" MenuText "255 255 255" InfoWindow "0 0 0"
            InfoText "255 255 255" Scrollbar "0 0 0" TitleText "255 255 255" ActiveTitle "128 0 128")
        # Windows draws the common controls in the scheme's colours then; Wine's own theme would not.
        qm_high_contrast_flags 127
        local reg='[HKEY_CURRENT_USER\Control Panel\Accessibility\HighContrast]
"High Contrast Scheme"="High Contrast Black"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\Control Panel\Colors]
' i
        for ((i = 0; i < ${#colours[@]}; i += 2)); do reg+="\"${colours[i]}\"=\"${colours[i + 1]}\""$'\n'; done
        qm_wine_regedit "$reg"
    else
        qm_wine_regedit '[-HKEY_CURRENT_USER\Control Panel\Accessibility\HighContrast]

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"=-
'
        wine regedit /S 'C:\quillmere-colours.reg' >/dev/null 2>&1
        wine regedit /S 'C:\quillmere-theme.reg' >/dev/null 2>&1
        QM_COLOURS_SAVED=
    fi
    wineserver -w
}
