#!/usr/bin/env bash
# The menu commands of the real program: an edit window adds a city, applies it to the map, refuses a
# difference 登録 cannot hold and an empty new row データ適応 cannot apply, and saves the table to the
# city file (its bytes checked); Data load of a deleted file reports it and keeps the map; Read me
# without readme.htm says so; About shows our version resource and Escape closes it; Close ends the
# program; the system fonts of title bars and message boxes have the glyphs of their Japanese texts.
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
e2e_copy_quillmere


for locale in ja_JP.UTF-8 C.UTF-8; do
    e2e_log "under LC_CTYPE=$locale"
    printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/citydata.csv"
    e2e_start --locale "$locale" Quillmere.exe
    qmd wait Quillmere >/dev/null
    qmd status Quillmere --panel 1 --equals 2 >/dev/null
    # Under either code page the system's own title bar, menu and message box fonts have the glyphs
    # of the program's Japanese titles and questions, so none shows as boxes.
    qmd uifonts "${edit}バージョン情報データ保存データをファイルに保存します。よろしいですか？"

    # Data edit: a new row, registered, applied to the map, saved.
    qmd command Quillmere "$cmd_dataedit"
    qmd wait "$edit" >/dev/null
    qm_add_city "リマ" -5 94 132
    qmd text "$edit" class=Edit:0 --equals 3 >/dev/null
    qmd status Quillmere --panel 1 --equals 3 >/dev/null

    # A new row: 登録 refuses its difference before asking, so データ適応 finds the row still empty.
    qmd button "$edit" "新規"
    qmd settext "$edit" class=Edit:2 "abc"
    qmd button "$edit" "登録"
    qmd msgbox Quillmere --equals "'abc' は正しい浮動小数点数ではありません." >/dev/null
    qmd press Quillmere ok
    qmd button "$edit" "データ適応"
    qmd msgbox Quillmere --equals "4 行目: '' は正しい浮動小数点数ではありません." >/dev/null
    qmd press Quillmere ok
    qmd status Quillmere --panel 1 --equals 3 >/dev/null

    qm_save_table
    e2e_expect_bytes "$E2E_DIR/citydata.csv" "$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77' 'リマ,-5,94,132')" \
        "the saved city file"
    [ -z "$(find "$E2E_DIR" -name '*.tmp')" ] || e2e_fail "the save left a temporary file"
    qmd close "$edit"
    qmd gone "$edit" >/dev/null

    # Data load of a deleted file: the report, and the map keeps the table's cities.
    rm "$E2E_DIR/citydata.csv"
    qmd command Quillmere "$cmd_dataload"
    qmd msgbox "アプリケーション エラー" --contains "は開けません" >/dev/null
    qmd press "アプリケーション エラー" ok
    qmd status Quillmere --panel 1 --equals 3 >/dev/null

    # Read me without readme.htm.
    qmd command Quillmere "$cmd_readme"
    qmd msgbox Quillmere --equals "ファイルが見つかりません，または開くことができません。"$'\r'"$(e2e_winpath readme.htm)" >/dev/null
    qmd press Quillmere ok

    # About: the texts of our own version resource.
    qmd command Quillmere "$cmd_version"
    qmd wait "バージョン情報" >/dev/null
    about=$(qmd list "バージョン情報")
    for text in 'text="Quillmere"' 'text="version 2.06.02.0113"' 'text="Copyright (C) 2026 Quillmere developers"' \
        'text="世界の時刻を地図で確かめる小さな時計です。'; do
        grep -qF "$text" <<<"$about" || e2e_fail "the About dialog lacks $text"
    done
    # Escape closes it as OK does.
    qmd type "バージョン情報" escape
    qmd gone "バージョン情報" >/dev/null

    qmd command Quillmere "$cmd_close"
    e2e_wait_exit
    e2e_expect_eq "$E2E_EXIT" 0 "exit code"
done
