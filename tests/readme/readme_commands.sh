#!/bin/sh
# Runs every command README.md shows (its lines indented by four blanks),
# as written, from a directory laid out as a fresh clone after `make run`:
# the repository's apps/ and the build tree as build/. A command that waits
# for the operator gets the keys that end it (QK_KEYS), or its input on
# standard input where it reads a terminal; a synopsis ("[options]") is only
# a synopsis. A command this script does not know fails the test, so a new
# example in the README is run as soon as it is written.
#
#   readme_commands.sh SOURCE-DIR BUILD-DIR
set -eu

src=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qk-readme-XXXXXX")
# The master-password command writes ZN.CFG beside the built ZN, as `make
# run` does, and `make run` the sample operators (ZN.PWD, ZN.PK1): what was
# there is put back at the end.
cfg="$bin/apps/menu/ZN.CFG"
kept=""
for file in ZN.CFG ZN.PWD ZN.PK1; do
    if [ -e "$bin/apps/menu/$file" ]; then
        cp -p "$bin/apps/menu/$file" "$work.$file"
        kept="$kept $file"
    fi
done
cleanup() {
    for file in ZN.CFG ZN.PWD ZN.PK1; do
        case " $kept " in
        *" $file "*) mv -f "$work.$file" "$bin/apps/menu/$file" ;;
        *) rm -f "$bin/apps/menu/$file" ;;
        esac
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cd "$work"
ln -s "$src/apps" apps
ln -s "$bin" build
mkdir scratch

fail() {
    echo "README command failed: $1" >&2
    exit 1
}

# Runs the line through sh, with the keys given (none: as written).
run_line() {
    line=$1
    keys=$2
    if [ -n "$keys" ]; then
        printf '%s' "$keys" > scratch/keys
        QK_KEYS="$work/scratch/keys" QK_SCREEN="$work/scratch" sh -c "$line" > scratch/out 2>&1 || fail "$line"
    else
        sh -c "$line" > scratch/out 2>&1 || fail "$line"
    fi
}

count=0
grep '^    [^ ]' "$src/README.md" | sed 's/^    //' > commands
while IFS= read -r line; do
    case "$line" in
    "make test")
        # The command that runs this test.
        ;;
    "make run")
        # The Makefile's run target builds, then starts the suite through
        # this script; the build is the one under test, so the script runs.
        grep -q '^	sh apps/menu/data/run-sample.sh $(BUILD) sample-data$' "$src/Makefile" ||
            fail "make run no longer starts apps/menu/data/run-sample.sh"
        run_line 'sh apps/menu/data/run-sample.sh build sample-data' '<Dump menu><Esc><Enter>'
        grep -q 'Main Menu' scratch/menu.txt || fail "make run: no menu"
        [ -e sample-data/PATIEN1.DAT ] || fail "make run: no sample practice"
        [ -e build/apps/menu/ZN.PWD ] || fail "make run: no sample operators"
        ;;
    "sh apps/entry/data/run-sample.sh build sample-data")
        run_line "$line" '<Dump kinrec><Alt-X><Enter>'
        grep -q 'Daniel' scratch/kinrec.txt || fail "$line: no family members"
        ;;
    *"[options]"*)
        # A synopsis.
        ;;
    *"zn-password"*)
        # Asked twice without echo on the terminal; --stdin takes the two
        # lines from standard input instead.
        with_stdin=$(printf '%s' "$line" | sed 's/zn-password /zn-password --stdin /')
        printf 'CHANGEME\nCHANGEME\n' | sh -c "$with_stdin" > scratch/out 2>&1 || fail "$line: $(cat scratch/out)"
        [ -e "$cfg" ] || fail "$line: no settings file"
        ;;
    *"QK_KEYS="*)
        # Runs headless by itself.
        run_line "$line" ''
        ;;
    *"qk-launch"*)
        run_line "$line" '<Dump launched><Alt-X><Enter>'
        grep -q 'Daniel' scratch/launched.txt || fail "$line: no family members"
        ;;
    "printf "*)
        run_line "$line" ''
        ;;
    *)
        fail "no way to run this README line here: $line"
        ;;
    esac
    count=$((count + 1))
done < commands

# The headless example's screen.
grep -q 'Daniel' out/first.txt || fail "the headless example wrote no first screen"
# The key stream's example: ZN back after KINREC, the stream used up at
# the quit question's answer.
grep -q 'Main Menu' out/back.txt || fail "the key stream's example wrote no menu after KINREC"
echo "README: $count commands run"
