#!/bin/sh
# run_e2e.sh QKFILE WALK SOURCE_DIR WORK_DIR
# Builds DEMO.MEN with the tool, walks it headless in WORK_DIR with key
# scripts and compares the screen dumps with SOURCE_DIR/expected (UPDATE=1
# makes the dumps the expected ones); then walks it once in a real terminal
# under tmux, when tmux is installed.
set -u
qkfile=$1 walk=$2 src=$3 work=$4
rm -rf "$work" && mkdir -p "$work/screens" || exit 1
cd "$work" || exit 1
fail=0
. "$src/../e2e_lib.sh"
run() {  # run NAME SCRIPT ARGS...: the walk headless; its menus' last screen kept as NAME
    name=$1 script=$2; shift 2
    printf '%s' "$script" > "keys.$name"
    rm -f screens/last.txt screens/last.attr
    QK_KEYS="keys.$name" "$walk" "$@"; code=$?
    last=last; [ -f screens/last.txt ] || last=exit
    cp "screens/$last.txt" "screens/$name.txt"; cp "screens/$last.attr" "screens/$name.attr"
    return $code
}

"$qkfile" build "$src/DEMO.src" DEMO.MEN || { echo "FAIL: qkfile build"; exit 1; }
"$qkfile" dump DEMO.MEN > DEMO.dump && "$qkfile" build DEMO.dump AGAIN.MEN && cmp -s DEMO.MEN AGAIN.MEN ||
    { echo "FAIL: dump and build again do not give the same file"; fail=1; }

export QK_SCREEN="$work/screens" QK_NOW="2026-12-31 09:30:00" QK_ROWS=25 QK_TONES="$work/tones"

# Pull-down, sub-menu, back, along the bar, a key code typed Alt then plain.
run walk '<Dump top><Enter><Dump records><Down><Down><Enter><Dump lists><Esc><Right><Dump reports><Alt-R>a<Dump keycode><Esc><Esc>' DEMO.MEN
expect_code 0 $? "the walk"
for s in top records lists reports keycode walk; do check $s; done
# The cells that matter, readable: the bar with Records chosen and the hot
# letters of the others, the pull-down's selected item and hot letters, the
# shadow below and right of it, the message line of the footer.
text_at records 6 3 "Records"; attr_at records 6 3 1 14; attr_at records 6 4 6 1F
text_at records 6 15 "Reports"; attr_at records 6 15 1 74; attr_at records 6 16 6 70
text_at records 6 27 "Quit"; attr_at records 6 27 1 74
text_at records 9 4 "Browse"; attr_at records 9 4 1 7E; attr_at records 9 5 5 70
text_at records 10 4 "Add"; attr_at records 10 4 1 1E; attr_at records 10 5 2 1F
text_at records 12 4 "Lists"; text_at records 12 26 "►"
attr_at records 14 3 26 08; for row in 9 10 11 12 13; do attr_at records $row 28 1 08; done
text_at records 23 4 'C:\PRACTICE\WALK'
text_at records 24 51 "F1 - Help  Esc - Back"; attr_at records 24 51 21 1E

# Item help read from the file when asked for.
run help '<Enter><F1><Dump helpbox>x<Esc><Esc>' DEMO.MEN; expect_code 0 $? "the help walk"
check helpbox

# At level 9 the Purge item is in reach and runs; at level 0 it is passed over.
run purge '<Enter><Down><Down><Enter><Esc><Esc>' -level 9 DEMO.MEN; expect_code 0 $? "the purge walk"
check purge
run nopurge '<Enter><Down><Down><Enter><Dump lists0><Esc><Esc><Esc>' -level 0 DEMO.MEN
expect_code 0 $? "the level 0 walk"
check lists0

# The bar's Quit item by its hot letter ends the walk; Alt-X ends it with 4.
run quit '<Right><Right>q' DEMO.MEN; expect_code 0 $? "the quit walk"
check quit
run altx '<Alt-X>' DEMO.MEN; expect_code 4 $? "Alt-X"

# No menu file along the search list: code 1.
run missing '' NOSUCH.MEN; expect_code 1 $? "the missing file"

# A real terminal.
if command -v tmux >/dev/null 2>&1; then
    session="qk_menus_$$"
    tm() { TMUX_TMPDIR="$work" tmux -L "$session" "$@"; }  # its socket in the work folder
    wait_for() {  # wait_for TEXT: until the pane shows it (about 5 s)
        i=0
        while [ $i -lt 100 ]; do
            tm capture-pane -p -t "$session" > pane 2>/dev/null
            grep -q "$1" pane && return 0
            sleep 0.05; i=$((i + 1))
        done
        echo "FAIL: the terminal never showed \"$1\":"; cat pane; fail=1; return 1
    }
    printf '#!/bin/sh\ncd "%s"\nenv -u QK_KEYS -u QK_SCREEN -u QK_NOW -u QK_ROWS "%s" -level 9 DEMO.MEN\necho $? > rc\nsleep 30\n' \
        "$work" "$walk" > term.sh
    rm -f rc
    tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 "sh $work/term.sh"
    if wait_for "Demo Practice"; then
        tm send-keys -t "$session" Enter
        wait_for "Browse" && tm send-keys -t "$session" Down Down Enter
        wait_for "Ran Purge (P 3)" && tm send-keys -t "$session" Escape Right M-l d
        wait_for "Ran Doctors (P 20)" && tm send-keys -t "$session" Escape Escape
        i=0; while [ ! -s rc ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
        [ "$(cat rc 2>/dev/null)" = 0 ] || { echo "FAIL: the terminal walk ended with $(cat rc 2>/dev/null)"; fail=1; }
    fi
    tm kill-session -t "$session" 2>/dev/null
fi

exit $fail
