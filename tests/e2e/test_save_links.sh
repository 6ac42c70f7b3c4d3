#!/usr/bin/env bash
# Saving the city table when citydata.csv is a link: a symbolic link to a file in another folder or
# beside it, or one of two hard links to the same file. The save writes the file the name refers to,
# the link stays a link, and no file of either folder goes or comes. Then links that lead nowhere: to
# a missing file (it is made), into a missing folder and in a loop (both refused).
source "$(dirname "$0")/harness.sh"
e2e_begin "$@"

name="$E2E_DIR/citydata.csv"
shared="$E2E_DIR/shared"
original() { printf '%s\r\n' 'カイロ,2,200,80' 'ソウル,9,296,77' | iconv -f UTF-8 -t CP932; }
saved=$(qm_csv_bytes 'カイロ,2,200,80' 'ソウル,9,296,77' 'リマ,-5,94,132')

listing() {
    ls -A "$E2E_DIR" "$shared"
}

# arrange KIND: citydata.csv made a link of that kind to a file holding the two cities; prints the
# file's path.
arrange() {
    rm -rf "$name" "$E2E_DIR/real.csv" "$shared"
    mkdir "$shared"
    case $1 in
    symlink-elsewhere)
        original >"$shared/cities.csv"
        # Up and down again, the way a link to a sibling folder reads.
        ln -s "../$(basename "$E2E_DIR")/shared/cities.csv" "$name"
        echo "$shared/cities.csv"
        ;;
    symlink-beside)
        original >"$E2E_DIR/real.csv"
        ln -s real.csv "$name"
        echo "$E2E_DIR/real.csv"
        ;;
    hardlink)
        original >"$E2E_DIR/real.csv"
        ln "$E2E_DIR/real.csv" "$name"
        echo "$E2E_DIR/real.csv"
        ;;
    esac
}

original >"$name"
e2e_copy_quillmere
e2e_start Quillmere.exe
qmd wait Quillmere >/dev/null

qm_edit_with_lima

for kind in symlink-elsewhere symlink-beside hardlink; do
    e2e_log "saving through a $kind"
    file=$(arrange "$kind")
    inode=$(stat -c %i "$file")
    before=$(listing)
    qm_save_table
    e2e_expect_bytes "$file" "$saved" "the file behind the $kind"
    e2e_expect_eq "$(listing)" "$before" "the folders after saving through the $kind"
    qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "an error box after saving through the $kind"
    if [ "$kind" = hardlink ]; then
        e2e_expect_eq "$(stat -c '%i %h' "$name")" "$inode 2" "citydata.csv's file and link count"
        e2e_expect_eq "$(stat -c '%i %h' "$file")" "$inode 2" "real.csv's file and link count"
    else
        [ -L "$name" ] || e2e_fail "citydata.csv is no longer a symbolic link after the save"
        e2e_expect_eq "$(readlink -f "$name")" "$(readlink -f "$file")" "where the link points"
    fi
done

# A link to no file: the file it names is made when its folder exists, and the link stays. A link
# into a missing folder and a loop of links are refused with the create error, and nothing changes.
refusal="ファイル $(e2e_winpath citydata.csv) を作成できません."
for kind in dangling dangling-into-nothing loop; do
    e2e_log "saving through a $kind link"
    rm -rf "$name" "$E2E_DIR/real.csv" "$E2E_DIR/loop.csv"
    case $kind in
    dangling) ln -s real.csv "$name" ;;
    dangling-into-nothing) ln -s missing/real.csv "$name" ;;
    loop)
        ln -s loop.csv "$name"
        ln -s citydata.csv "$E2E_DIR/loop.csv"
        ;;
    esac
    before=$(listing)
    link=$(readlink "$name")
    qm_save_table
    if [ "$kind" = dangling ]; then
        e2e_expect_bytes "$E2E_DIR/real.csv" "$saved" "the file the dangling link names"
        qmd --class '#32770' --timeout 1 gone Quillmere || e2e_fail "an error box after saving through the $kind link"
    else
        qmd msgbox Quillmere --equals "$refusal" >/dev/null
        qmd press Quillmere ok
        e2e_expect_eq "$(listing)" "$before" "the folders after the refused save ($kind)"
    fi
    [ -L "$name" ] || e2e_fail "citydata.csv is no longer a symbolic link after the save ($kind)"
    e2e_expect_eq "$(readlink "$name")" "$link" "where citydata.csv points after the save ($kind)"
done
