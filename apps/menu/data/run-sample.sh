#!/bin/sh
# Starts the suite on the sample data directory through the outer loop and
# the menu program ZN, with the site menu OFFICE.MEN. The first run makes
# the directory with a few family members and gives the master operator
# CHIEF the sample master password CHANGEME (change it: Alt-U, then 2).
# Every further run, in this terminal or another one at the same time,
# works on the same files.
#
#   run-sample.sh BUILD-DIR [DATA-DIR]
#
# Settings from the environment: ZNSTN (the station name, default: none).
set -eu

build=$(cd "${1:?usage: run-sample.sh BUILD-DIR [DATA-DIR]}" && pwd)
data=${2:-sample-data}
mkdir -p "$data"
data=$(cd "$data" && pwd)

"$build/apps/entry/data/kinrec-sample" "$data" >/dev/null
cp "$build/apps/menu/data/OFFICE.MEN" "$build/apps/menu/data/OFFICE.MAN" "$data/"

# The programs see DOS drives: Z: holds ZN (and its settings file ZN.CFG),
# P: KINREC, K: KINREC's screen, help, menu and manual files, S: the sample
# data with the site menu. Programs are found along QKPATH.
QK_DRIVES="C=/;Z=$build/apps/menu;P=$build/apps/entry;K=$build/apps/entry/data;S=$data"
QKPATH='P:\;K:\'
export QK_DRIVES QKPATH

if [ ! -e "$build/apps/menu/ZN.CFG" ]; then
    printf 'CHANGEME\nCHANGEME\n' | "$build/apps/menu/zn-password" --stdin "$build/apps/menu/zn"
fi

# The station runs in the data directory: a DOS shell or command item
# starts there.
cd "$data"
exec "$build/tools/launcher/startzn" -- "$build/apps/menu/zn" 'S:\OFFICE'
