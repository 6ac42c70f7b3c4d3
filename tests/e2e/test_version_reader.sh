#!/usr/bin/env bash
# The version reader with the real version service under Wine, under a Japanese and a Western code
# page: our own exe's strings from table 041103A4, nothing from an exe without a version resource,
# and nothing from one whose strings are filed only under 040904B0.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

e2e_copy_quillmere
e2e_copy "$E2E_WINDOWS_DIR/versionprobe.exe" "$E2E_WINDOWS_DIR/fixture_noversion.exe" \
    "$E2E_WINDOWS_DIR/fixture_englishonly.exe"

probe() {
    e2e_env wine "$E2E_DIR/versionprobe.exe" "$(e2e_winpath "$1")" 2>>"$E2E_DIR/program.log" | tr -d '\r'
}

ours=$(cat <<'TEXT'
Comments=世界の時刻を地図で確かめる小さな時計です。
都市は citydata.csv で自由に追加できます。
CompanyName=Quillmere developers
FileVersion=2.6.2.113
FileDescription=Quillmere 世界時計
InternalName=Quillmere
LegalTrademarks=記載の会社名・製品名は各社の商標です。
LegalCopyright=Copyright (C) 2026 Quillmere developers
OriginalFilename=Quillmere.exe
PrivateBuild=
ProductName=Quillmere
ProductVersion=2.6.2.113
SpecialBuild=
FormattedVersion=2.06.02.0113
TEXT
)
nothing=$(printf '%s=\n' Comments CompanyName FileVersion FileDescription InternalName LegalTrademarks \
    LegalCopyright OriginalFilename PrivateBuild ProductName ProductVersion SpecialBuild FormattedVersion)

for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    E2E_ENV=(-u LC_ALL -u LANGUAGE LANG=C.UTF-8 LC_CTYPE="$locale" TZ="$E2E_TZ")
    e2e_env wine cmd /c exit >>"$E2E_DIR/program.log" 2>&1
    e2e_expect_eq "$(probe Quillmere.exe)" "$ours" "our own version strings"
    e2e_expect_eq "$(probe fixture_noversion.exe)" "$nothing" "an exe without a version resource"
    e2e_expect_eq "$(probe fixture_englishonly.exe)" "$nothing" "an exe with US English strings only"
    e2e_expect_eq "$(probe missing.exe)" "$nothing" "a missing file"
    qm_wine_stop
done
