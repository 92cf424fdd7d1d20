#!/usr/bin/env bash
# Runs every writing command of contoannuale-cli on a real, nearly full disk: a small tmpfs
# holding a complete program folder, filled with a ballast file to several levels of free
# space. Each command must end with status 0 (done) or 2 (stopped, with a message); after
# it every table still opens and holds its old or its new content, and the settings read
# back as before or as set.
#
#   run_full_disk.sh CONTOANNUALE_CLI CA_MAKE_DATASET
#   run_full_disk.sh BUILD_DIR      (with RUOLA2016/contoannuale-cli and tools/ca_make_dataset)
#
# Mounting needs root; where it is refused the run is skipped.
set -uo pipefail

if [ $# -eq 2 ]; then
    cli="$1"
    make_dataset="$2"
elif [ $# -eq 1 ]; then
    cli="$1/RUOLA2016/contoannuale-cli"
    make_dataset="$1/tools/ca_make_dataset"
else
    echo "Uso: run_full_disk.sh CONTOANNUALE_CLI CA_MAKE_DATASET | run_full_disk.sh CARTELLA_DI_BUILD" >&2
    exit 1
fi
for tool in "$cli" "$make_dataset"; do
    [ -x "$tool" ] || { echo "manca $tool" >&2; exit 1; }
done

DISK_KB=8192
LEVELS_KB=(3072 1024 256 64 16 4 0)

work="$(mktemp -d)"
disk="$work/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o "size=${DISK_KB}k" tmpfs "$disk" 2>/dev/null; then
    rm -rf "$work"
    echo "skipped: cannot mount tmpfs"
    exit 0
fi
cleanup() {
    umount "$disk" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

dir="$disk/ente"
failures=0
fail() {
    echo "ERRORE: $*"
    failures=$((failures + 1))
}

ca() {
    "$cli" --dir "$dir" "$@"
}

# Runs one writing command; its status must be 0, or 2 with a message.
run_writer() {
    local name="$1"
    shift
    local err="$work/err.txt"
    ca "$@" >"$work/out.txt" 2>"$err"
    local status=$?
    STATUS[$name]=$status
    if [ "$status" -eq 2 ]; then
        [ -s "$err" ] || fail "$name: stato 2 senza messaggio"
        MESSAGES[$name]="$(tail -n 1 "$err")"
    elif [ "$status" -ne 0 ]; then
        fail "$name: stato $status ($(head -c 300 "$err"))"
    fi
}

free_kb() {
    echo $(($(stat -f -c '%a * %S' "$disk") / 1024))
}

# Fills the disk so that about `$1` KB stay free.
fill_to() {
    rm -f "$disk/zavorra"
    local spare=$(($(free_kb) - $1))
    if [ "$spare" -gt 0 ]; then
        fallocate -l "${spare}k" "$disk/zavorra" 2>/dev/null || head -c "$((spare * 1024))" /dev/zero >"$disk/zavorra" 2>/dev/null
    fi
}

tables() {
    (cd "$dir" && ls -- *.vts)
}

# The tables and the entity name as they are now, into folder $1 (outside the small disk).
keep_state() {
    rm -rf "$1"
    mkdir -p "$1"
    cp "$dir"/*.vts "$1"/
    ca settings get ENTE >"$1/ENTE"
}

"$make_dataset" "$dir" || { echo "ERRORE: il dataset non si scrive"; exit 1; }
ca init >/dev/null || { echo "ERRORE: init"; exit 1; }
echo "cartella del programma: $(du -sk "$dir" | cut -f1) KB su un disco di $DISK_KB KB"

# The table to type into (as a user, with carries and copies) and the one to write as the
# program; the archive starts whole.
printf 'COD_CATAST;Codice;Denominazione\nH501;99999;ROMA\nF205;1234;MILANO\n' >"$work/istituzioni.csv"
ca backup >/dev/null 2>&1 || { echo "ERRORE: il primo salvataggio dell'archivio"; exit 1; }
keep_state "$work/archivio"

for i in "${!LEVELS_KB[@]}"; do
    level="${LEVELS_KB[$i]}"
    declare -A STATUS=() MESSAGES=()
    fill_to "$level"
    free_now="$(free_kb)"

    # settings set: Ente.ini reads back as it was or as set.
    old_name="$(ca settings get ENTE)"
    new_name="COMUNE DI PROVA $i"
    run_writer settings settings set ENTE "$new_name"
    now_name="$(ca settings get ENTE)" || fail "settings get non legge Ente.ini"
    [ "$now_name" = "$old_name" ] || [ "$now_name" = "$new_name" ] || fail "ENTE è '$now_name'"

    # cells set, typed: the table and its copies are old or new.
    cp "$dir/Tab12.vts" "$work/Tab12.old"
    printf '11;9;%d\n' "$((200 + i))" >"$work/valori.txt"
    run_writer cells cells Tab12 set "$work/valori.txt"
    if ! cmp -s "$dir/Tab12.vts" "$work/Tab12.old"; then
        ca cells Tab12 get 11 9 | grep -qx "$((200 + i))" || fail "Tab12 non è né la vecchia né la nuova"
    fi

    # cells set --allow-locked: a text in Table 1.
    cp "$dir/Tab1.vts" "$work/Tab1.old"
    printf '58;1;nota del livello %d\n' "$i" >"$work/nota.txt"
    run_writer allow-locked cells Tab1 set "$work/nota.txt" --allow-locked
    if ! cmp -s "$dir/Tab1.vts" "$work/Tab1.old"; then
        ca cells Tab1 get 58 1 | grep -qx "nota del livello $i" || fail "Tab1 non è né la vecchia né la nuova"
    fi

    run_writer export export --code H501

    run_writer backup backup
    [ "${STATUS[backup]}" -eq 0 ] && keep_state "$work/archivio"

    # The batch over this one folder: its report is whole (a heading and one row) or the
    # one of the level before.
    report="$disk/resoconto.csv"
    run_writer batch batch backup "$dir" --jobs 1 --report "$report"
    if [ -e "$report" ]; then
        [ "$(grep -c $'\r$' "$report")" -eq 2 ] || fail "il resoconto del lotto non è intero"
    fi
    [ "${STATUS[batch]}" -eq 0 ] && keep_state "$work/archivio"

    # restore: each table is as it was or as archived.
    keep_state "$work/prima"
    run_writer restore restore
    for t in $(cd "$work/prima" && ls -- *.vts); do
        cmp -s "$dir/$t" "$work/prima/$t" || cmp -s "$dir/$t" "$work/archivio/$t" ||
            fail "$t non è né quella di prima né quella dell'archivio"
    done
    now_name="$(ca settings get ENTE)" || fail "settings get non legge Ente.ini dopo il ripristino"
    [ "$now_name" = "$(cat "$work/prima/ENTE")" ] || [ "$now_name" = "$(cat "$work/archivio/ENTE")" ] ||
        fail "ENTE dopo il ripristino è '$now_name'"

    run_writer reference reference import "$work/istituzioni.csv"
    found="$(ca reference find H501)" || fail "reference find non legge ISTITUZ.DAT"
    [ "$found" = "H501;6144;ROMA CAPITALE" ] || [ "$found" = "H501;99999;ROMA" ] || fail "ISTITUZ.DAT dà '$found'"

    # Every table opens.
    for t in $(tables); do
        ca cells "${t%.vts}" dump >/dev/null 2>"$work/err.txt" || fail "$t non si apre: $(head -n 1 "$work/err.txt")"
    done

    line="liberi ${free_now} KB:"
    for name in settings cells allow-locked export backup batch restore reference; do
        line+=" $name=${STATUS[$name]}"
    done
    echo "$line"
    for name in "${!MESSAGES[@]}"; do
        echo "    $name: ${MESSAGES[$name]}"
    done
    unset STATUS MESSAGES
done

rm -f "$disk/zavorra"
if [ "$failures" -gt 0 ]; then
    echo "$failures errori"
    exit 1
fi
echo "ogni comando ha lasciato ogni file intero"
