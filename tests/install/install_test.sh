#!/bin/sh
# install_test.sh CMAKE BUILD PROGRAM-DIR INSTALL.md
#                 --patterns P... --data DIR... --programs NAME... --tools NAME...
# Installs BUILD into a scratch prefix with INSTALL.md's commands, checks
# what is there and runs the installed programs; the scratch directory is
# removed however the test ends.
set -u
cmake=$1 build=$2 progdir=$3 guide=$4
shift 4
patterns="" data_dirs="" programs="" tools="" list=""
for arg in "$@"; do
    case $arg in
        --patterns | --data | --programs | --tools) list=$arg; continue ;;
    esac
    case $list in
        --patterns) patterns="$patterns $arg" ;;
        --data) data_dirs="$data_dirs $arg" ;;
        --programs) programs="$programs $arg" ;;
        --tools) tools="$tools $arg" ;;
    esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qk-install-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM HUP
fail=0
failed() { echo "FAIL: $*"; fail=1; }

# Every program run below keeps its shared block and work directory in the
# scratch directory: no session directory of the user's is touched.
unset XDG_RUNTIME_DIR QK_DRIVES QKPATH QK_KEYS ZNSTN ESPATH QK_SITE_DIR
TMPDIR=$scratch/tmp
export TMPDIR
mkdir "$TMPDIR"

# INSTALL.md's commands that run without administrator rights, as they
# stand there, with HOME the scratch directory and `build` this build.
guide_line() {
    grep -qxF "    $1" "$guide" || { failed "INSTALL.md no longer holds the line: $1"; return 1; }
    (cd "$scratch/src" && HOME=$scratch sh -c "$1")
}
install_line=$(cat <<'LINE'
cmake --install build --prefix "$HOME/medacct-try"
LINE
)
mkdir_line=$(cat <<'LINE'
mkdir -p "$HOME/medacct-try-data"
LINE
)
sample_line=$(cat <<'LINE'
"$HOME/medacct-try/bin/kinrec-sample" "$HOME/medacct-try-data"
LINE
)
kinrec_line=$(cat <<'LINE'
QK_DRIVES="C=/;P=$HOME/medacct-try/lib/medacct;S=$HOME/medacct-try-data" QKPATH='P:\' "$HOME/medacct-try/bin/qk-launch" -o SAMPLE -l 5 -- "$HOME/medacct-try/lib/medacct/kinrec" 'S:\'
LINE
)
station_line=$(cat <<'LINE'
"$HOME/medacct-try/bin/qk-station" -n TRY "$HOME/medacct-try-data"
LINE
)
mkdir "$scratch/src"
ln -s "$build" "$scratch/src/build"
PATH=$(dirname "$cmake"):$PATH
prefix=$scratch/medacct-try
if ! guide_line "$install_line" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
programs_at=$prefix/$progdir

# Every program target of the build and every tool.
for name in $programs; do
    [ -f "$programs_at/$name" ] && [ -x "$programs_at/$name" ] || failed "program $name is not in $programs_at"
done
for name in $tools qk-station; do
    [ -f "$prefix/bin/$name" ] && [ -x "$prefix/bin/$name" ] || failed "tool $name is not in $prefix/bin"
done
case " $programs " in *" kinrec "*) ;; *) failed "no KINREC among the programs: $programs" ;; esac

# Every data file of every data folder; a name built in two folders is
# installed from the first.
seen=" " count=0
for dir in $data_dirs; do
    for pattern in $patterns; do
        for file in "$dir"/$pattern; do
            [ -f "$file" ] || continue
            name=${file##*/}
            count=$((count + 1))
            if [ ! -f "$programs_at/$name" ]; then
                failed "data file $name (from $dir) is not in $programs_at"
            else
                case $seen in
                    *" $name "*) ;;
                    *) cmp -s "$file" "$programs_at/$name" || failed "$programs_at/$name is not $file" ;;
                esac
            fi
            seen="$seen$name "
        done
    done
done
for name in KINREC.QKW KINREC.QKH KINREC.MAN; do
    case $seen in *" $name "*) ;; *) failed "the build's data folders hold no $name" ;; esac
done

# KINREC from the installed tree, through the installed launcher, on a
# sample directory: the family members on its page, its menu bar, and a
# clean quit (Alt-X, Enter) before the keys run out.
mkdir "$scratch/screens"
guide_line "$mkdir_line" && guide_line "$sample_line" >/dev/null || failed "the sample directory"
printf '<Dump start><Alt-X><Enter>' >"$scratch/kinrec.keys"
QK_KEYS="$scratch/kinrec.keys" QK_SCREEN="$scratch/screens" QK_NOW="2026-03-01 09:00:00" guide_line "$kinrec_line"
code=$?
[ "$code" = 0 ] || failed "the installed KINREC ended with $code"
[ ! -e "$scratch/screens/final.txt" ] || failed "the installed KINREC waited for keys after Alt-X, Enter"
if [ -f "$scratch/screens/start.txt" ]; then
    for text in "Family Members" "First Name            Birth Date" "Margaret" " Next  Prev  Search"; do
        grep -qF "$text" "$scratch/screens/start.txt" || failed "the installed KINREC's screen lacks \"$text\""
    done
else
    failed "the installed KINREC wrote no screen"
fi
[ ! -e "$scratch/src/QKIOERR.OR" ] || failed "the installed KINREC wrote an error report"

# The start command refuses a data directory that is missing, or none, ...
station=$prefix/bin/qk-station
"$station" "$scratch/no-such-site" >"$scratch/out" 2>"$scratch/err"
code=$?
[ "$code" = 2 ] || failed "qk-station on a missing data directory ended with $code, not 2"
grep -qF "qk-station: the data directory $scratch/no-such-site does not exist" "$scratch/err" ||
    failed "qk-station's message on a missing data directory: $(cat "$scratch/err")"
[ ! -e "$scratch/no-such-site" ] || failed "qk-station made the missing data directory"
"$station" >"$scratch/out" 2>"$scratch/err"
code=$?
[ "$code" = 2 ] && grep -qF "qk-station: no data directory" "$scratch/err" ||
    failed "qk-station without a data directory: $code, $(cat "$scratch/err")"

# ... and one that every user may write.
mkdir "$scratch/open-site"
chmod 0777 "$scratch/open-site"
"$station" "$scratch/open-site" >"$scratch/out" 2>"$scratch/err"
code=$?
[ "$code" = 2 ] && grep -qF "qk-station: $scratch/open-site may be written by every user" "$scratch/err" ||
    failed "qk-station on a directory every user may write: $code, $(cat "$scratch/err")"

# Where the menu program is built, the guide's station starts headless on
# the sample directory and quits from its menu (Esc, Y, Enter).
if [ -x "$prefix/bin/startzn" ]; then
    printf '<Dump menu><Esc>Y<Enter>' >"$scratch/zn.keys"
    QK_KEYS="$scratch/zn.keys" QK_SCREEN="$scratch/screens" QK_NOW="2026-03-01 09:00:00" \
        guide_line "$station_line" >"$scratch/out" 2>"$scratch/err"
    code=$?
    [ "$code" = 0 ] || failed "the installed station ended with $code: $(cat "$scratch/err")"
    [ -f "$scratch/medacct-try-data/OFFICE.MEN" ] || failed "the installed station gave the site no menu"
    grep -qF "Family Members" "$scratch/screens/menu.txt" 2>/dev/null ||
        failed "the installed station's menu: $(cat "$scratch/screens/menu.txt" 2>/dev/null)"
    grep -qF "no master password is set yet" "$scratch/err" ||
        failed "qk-station did not say that no master password is set"
fi

exit $fail
