#!/bin/sh
# Starts the suite on the sample data directory through the outer loop and
# the menu program ZN, with the site menu OFFICE.MEN. The first run makes
# the directory a whole sample practice (doctors, family members, services
# with notes, payments) and gives the master operator CHIEF the sample
# master password CHANGEME (change it: Alt-U, then 2), and ZN an operator
# file with three sample operators. Every further run,
# in this terminal or another one at the same time, works on the same
# files.
#
#   run-sample.sh BUILD-DIR [DATA-DIR]
#
# Settings from the environment: ZNSTN (the station name, default: none),
# ZN_PROGRAM (default the built program; its settings file ZN.CFG and its
# operator file ZN.PWD lie beside it), QK_LPT1 and QK_LPT2 (default: the
# files LPT1.PRN and LPT2.PRN in the data directory).
set -eu

build=$(cd "${1:?usage: run-sample.sh BUILD-DIR [DATA-DIR]}" && pwd)
data=${2:-sample-data}
mkdir -p "$data"
data=$(cd "$data" && pwd)
zn=${ZN_PROGRAM:-$build/apps/menu/zn}
zn_dir=$(cd "$(dirname "$zn")" && pwd)

# The first run makes the sample practice; a directory that holds any of
# its data files is left as it is.
if [ ! -e "$data/KINREC1.DAT" ] && [ ! -e "$data/PATIEN1.DAT" ] && [ ! -e "$data/PATIEN2.DAT" ] &&
    [ ! -e "$data/DR1.DAT" ]; then
    made=
    for tool in "$build/tools/practice_sample/qk-sample-practice" "$build/tools/sample_practice/sample-practice"; do
        if [ -x "$tool" ]; then
            QK_KEYS=/dev/null "$tool" "$data" >/dev/null
            made=yes
            break
        fi
    done
    if [ -z "$made" ]; then
        echo "run-sample.sh: $build holds no sample-practice tool" >&2
        exit 1
    fi
fi
# The site menu and its manual, brought up to date on every start: each is
# written under a scratch name of this run's own and renamed over the old
# one, so that a station already running never reads a file cut short.
for file in OFFICE.MEN OFFICE.MAN; do
    cp "$build/apps/menu/data/$file" "$data/.$file.$$"
    mv -f "$data/.$file.$$" "$data/$file"
done

# The built programs and the files they read (screens, menus, manuals)
# gathered by links into one directory of the build tree, as an installed
# program directory holds them; the programs and their files are found
# there along QKPATH.
suite="$build/suite"
mkdir -p "$suite"
for program in apps/entry/kinrec apps/attributes/QKATTR apps/operators/QK_PASW \
    apps/recovery/patfix/patfix apps/recovery/docfix/docfix apps/recovery/kinfix/kinfix \
    apps/reports/overpaid/OVERPAID apps/reports/overdue/OVERDUE apps/reports/statment/STATMENT \
    apps/reports/tarnopel/TARNOPEL apps/reports/duelist/DUELIST apps/reports/deducts/DEDUCTS; do
    if [ -x "$build/$program" ]; then ln -sf "$build/$program" "$suite/"; fi
done
find "$build/apps" -path "$build/apps/reports/testrpt" -prune -o -path '*/CMakeFiles' -prune -o -type f \
    \( -name '*.QKW' -o -name '*.QKH' -o -name '*.QSW' -o -name '*.QSH' -o -name '*.QMU' -o -name '*.MAN' \
    -o -name '*.MEN' \) -print | while read -r file; do ln -sf "$file" "$suite/"; done

# The programs see DOS drives: Z: holds ZN (and its settings file ZN.CFG),
# P: the suite's programs and files, S: the sample data with the site menu.
QK_DRIVES="C=/;Z=$zn_dir;P=$suite;S=$data"
QKPATH='P:\'
export QK_DRIVES QKPATH

if [ ! -e "$zn_dir/ZN.CFG" ]; then
    printf 'CHANGEME\nCHANGEME\n' | "$build/apps/menu/zn-password" --stdin "$zn"
fi
# The first run also gives ZN its sample operators (RECEPT, BOOKS, MANAGER;
# README.md names their passwords); an operator file there is kept.
if [ ! -e "$zn_dir/ZN.PWD" ] && [ ! -e "$zn_dir/ZN.PK1" ]; then
    "$build/tools/sample_operators/qk-sample-operators" "$zn_dir" >/dev/null ||
        echo "run-sample.sh: no sample operators beside $zn; CHIEF can log on" >&2
fi

# The printers of the sample run are files in the data directory, unless
# the environment maps them elsewhere.
QK_LPT1=${QK_LPT1:-$data/LPT1.PRN}
QK_LPT2=${QK_LPT2:-$data/LPT2.PRN}
export QK_LPT1 QK_LPT2

# The station runs in the data directory: a DOS shell or command item
# starts there.
cd "$data"
exec "$build/tools/launcher/startzn" -- "$zn" 'S:\OFFICE'
