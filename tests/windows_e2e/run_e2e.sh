#!/bin/sh
# run_e2e.sh QKFILE DEMO SOURCE_DIR WORK_DIR
# Builds DEMO.QKW with the tool, runs the demo headless in WORK_DIR and
# compares its screen dumps with SOURCE_DIR/expected. With UPDATE=1 the
# dumps become the expected ones.
set -u
qkfile=$1 demo=$2 src=$3 work=$4
rm -rf "$work" && mkdir -p "$work/screens" || exit 1
cd "$work" || exit 1
fail=0
. "$src/../e2e_lib.sh"

"$qkfile" build "$src/DEMO.src" DEMO.QKW || { echo "FAIL: qkfile build"; exit 1; }
printf 'screen\nlines 43\nwindow 1\n  size 5 2\nend\n' > TALL.src
"$qkfile" build TALL.src TALL.QKW || { echo "FAIL: qkfile build TALL"; exit 1; }

export QK_SCREEN="$work/screens" QK_NOW="2026-12-31 09:30:00" QK_ROWS=25
printf '<Dump shown>x<Dump raised>y' > keys1
QK_KEYS=keys1 "$demo" DEMO.QKW; expect_code 0 $? "the demo"
check shown; check raised
# The cells that matter, readable: the title in the border, the texts in
# their own attributes, the shadow of the window below the one on top, and
# the window on top covering it.
text_at shown 3 18 "Family Member"; attr_at shown 3 17 15 1F
text_at shown 5 6 "Surname:"; attr_at shown 5 6 8 1F
text_at shown 5 16 "SMITH"; attr_at shown 5 16 5 1E
text_at shown 10 6 "Esc - Abort"; attr_at shown 10 6 11 4E
attr_at shown 13 5 24 08; for row in 4 5 6; do attr_at shown $row 46 1 08; done
text_at shown 12 29 "│ é and ½ in code page 437"; attr_at shown 12 31 24 2E
text_at shown 14 43 "Help"

# The file not found along the search list ends the program, not with 0.
printf '<Dump never>x' > keys2
QK_KEYS=keys2 "$demo" -exit NOSUCH.QKW; expect_code 1 $? "the missing file"
cp screens/exit.txt screens/missing.txt; cp screens/exit.attr screens/missing.attr; check missing

# A file that needs more rows than the screen has is refused with code 10.
QK_KEYS=keys2 "$demo" TALL.QKW; expect_code 20 $? "the tall file"
cp screens/exit.txt screens/tall.txt; cp screens/exit.attr screens/tall.attr; check tall

exit $fail
