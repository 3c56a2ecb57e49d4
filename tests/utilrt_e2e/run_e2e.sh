#!/bin/sh
# run_e2e.sh QKFILE WALK SOURCE_DIR WORK_DIR
# Builds MANUAL.MAN with the tool and shows it headless in WORK_DIR with the
# utility viewer, checking the screens for what the utility viewer does
# differently from the main library's.
set -u
qkfile=$1 walk=$2 src=$3 work=$4
rm -rf "$work" && mkdir -p "$work/screens" || exit 1
cd "$work" || exit 1
fail=0
. "$src/../e2e_lib.sh"

"$qkfile" build "$src/MANUAL.src" MANUAL.MAN || { echo "FAIL: qkfile build"; exit 1; }
export QK_SCREEN="$work/screens" QK_NOW="2026-12-31 09:30:00" QK_ROWS=25 QK_TONES="$work/tones"

run() {  # run SCRIPT: the viewer on MANUAL.MAN with the keys
    printf '%s' "$1" > keys
    QK_KEYS=keys "$walk" MANUAL.MAN
}
has() {  # has NAME TEXT WHAT: screens/NAME.txt holds TEXT
    if ! grep -qF -- "$2" "screens/$1.txt"; then
        echo "FAIL: $3: \"$2\" not on the screen:"; cat "screens/$1.txt"; fail=1
    fi
}
lacks() {  # lacks NAME TEXT WHAT
    if grep -qF -- "$2" "screens/$1.txt"; then echo "FAIL: $3: \"$2\" on the screen:"; cat "screens/$1.txt"; fail=1; fi
}

# The cross-reference picker of page 2: a topic of 60 characters is offered
# as its first 40.
run '<PgDn><F7><Dump xref><Esc><Esc>'; expect_code 0 $? "the picker walk"
has xref "A - Adding operators to the file of the prac" "the topic's first 40 characters"
lacks xref "practice" "the characters past 40"
has xref "B - Levels" "the second topic"

# The index view's search text keeps 40 characters: a 41st typed one is
# dropped.
forty=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN
run "<F9>${forty}Z<Dump search><Esc><Esc>"; expect_code 0 $? "the index walk"
has search "Search For\"${forty}\"" "the search text of 40"
lacks search "${forty}Z" "the 41st character"

# F1: this runtime's "Manual Commands" window (the arrows with a comma).
run '<F1><Dump help>x<Esc>'; expect_code 0 $? "the help walk"
has help "Manual Commands" "the help window's title"
has help " ↑,↓ ..................... Scroll Up and Down." "this runtime's first line"

# Printing: CON is refused with the double-quoted message.
run '<Ctrl-P>a<Enter><Del><Del><Del>CON<Enter><Dump con><Esc><Esc><Esc>'; expect_code 0 $? "the print walk"
has con 'Invalid File Name!! -- (NB: The "CON" device is not permitted)' "the CON message"

exit $fail
