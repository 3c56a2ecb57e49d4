#!/bin/sh
# Starts KINREC on the sample data directory, as the menu program would:
# through qk-launch, with a shared block for a sample operator. The first
# run makes the directory with a few family members; every further run, in
# this terminal or another one at the same time, works on the same files.
#
#   run-sample.sh BUILD-DIR [DATA-DIR]
#
# Settings from the environment: KINREC_OPERATOR (default SAMPLE),
# KINREC_LEVEL (0 to 9, default 5: every menu item is open), KINREC_PROGRAM
# (default the built program; its settings file lies beside it).
set -eu

build=$(cd "${1:?usage: run-sample.sh BUILD-DIR [DATA-DIR]}" && pwd)
data=${2:-sample-data}
mkdir -p "$data"
data=$(cd "$data" && pwd)

"$build/apps/entry/data/kinrec-sample" "$data" >/dev/null

# The programs see DOS drives: K: holds the built screen, help, menu and
# manual files (found along QKPATH), S: the sample data, handed to KINREC
# as its data directory.
QK_DRIVES="C=/;K=$build/apps/entry/data;S=$data"
QKPATH='K:\'
export QK_DRIVES QKPATH

exec "$build/tools/launcher/qk-launch" --operator "${KINREC_OPERATOR:-SAMPLE}" \
    --level "${KINREC_LEVEL:-5}" -- "${KINREC_PROGRAM:-$build/apps/entry/kinrec}" 'S:\'
