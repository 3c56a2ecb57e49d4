#!/bin/sh
# Runs every GoogleTest program of a build twice more, besides ctest (which
# runs each test in a process of its own): once whole, every test in one
# process in the order written, and once whole in a shuffled order. Each
# run starts in an empty directory of its own, which must be empty again
# afterwards. Fails when any run fails; a shuffled run's seed is printed,
# so that --gtest_random_seed repeats it.
#   sh tests/run_programs.sh BUILD_DIR [JOBS]
set -u

# One program's two runs (the script calls itself): --runs OUT SEED PROGRAM.
# Each run's log and directory are OUT/NAME.log and OUT/NAME.dir; the last
# line of the log says how it went.
if [ "$1" = --runs ]; then
    out=$2
    seed=$3
    program=$4
    base=$(basename "$program")
    for run in whole shuffled; do
        name="$base.$run"
        set -- "$program"
        [ "$run" = shuffled ] && set -- "$program" --gtest_shuffle --gtest_random_seed="$seed"
        mkdir "$out/$name.dir"
        (cd "$out/$name.dir" && "$@") > "$out/$name.log" 2>&1
        rc=$?
        left=$(ls -A "$out/$name.dir")
        if [ "$rc" -ne 0 ]; then
            echo "FAILED ($rc): $*" >> "$out/$name.log"
        elif [ -n "$left" ]; then
            echo "FAILED: left in its directory: $left" >> "$out/$name.log"
        else
            echo "passed" >> "$out/$name.log"
            rmdir "$out/$name.dir"
        fi
    done
    exit 0
fi

build=$(cd "$1" && pwd)
jobs=${2:-4}
seed=${QK_SHUFFLE_SEED:-$(awk 'BEGIN { srand(); print int(rand() * 99999) + 1 }')}
out="$build/test-programs"
rm -rf "$out"
mkdir -p "$out"

# The programs, from the test commands that ctest knows (one per program).
ctest --test-dir "$build" -N -V 2>/dev/null |
    sed -n 's/^[0-9]*: Test command: \([^ ]*\) "--gtest_filter=.*/\1/p' | sort -u > "$out/programs"
if [ ! -s "$out/programs" ]; then
    echo "run_programs: no test programs in $build"
    exit 1
fi
xargs -P "$jobs" -n 1 sh "$0" --runs "$out" "$seed" < "$out/programs"

failed=0
for log in "$out"/*.log; do
    if [ "$(tail -n 1 "$log")" != passed ]; then
        failed=1
        echo "=== $(basename "$log" .log)"
        grep -E '^\[  FAILED  \]|Failure$|^FAILED' "$log" | head -40
    fi
done
count=$(wc -l < "$out/programs")
if [ "$failed" -ne 0 ]; then
    echo "run_programs: failures above (shuffle seed $seed; logs in $out)"
    exit 1
fi
echo "run_programs: $count programs passed whole and shuffled (seed $seed)"
