# Helpers of the end-to-end scripts, sourced after setting src (the folder
# with expected/) and fail=0, in the folder that holds screens/.
#   check NAME                  screens/NAME.{txt,attr} equal expected/NAME.*;
#                               with UPDATE=1 they become the expected ones
#   expect_code WANTED GOT WHAT a program's exit code
check() {
    for ext in txt attr; do
        if [ "${UPDATE:-0}" = 1 ]; then
            cp "screens/$1.$ext" "$src/expected/$1.$ext"
        elif ! cmp -s "screens/$1.$ext" "$src/expected/$1.$ext"; then
            echo "FAIL: $1.$ext differs from expected:"; diff "$src/expected/$1.$ext" "screens/$1.$ext" | head -20
            fail=1
        fi
    done
}
expect_code() {
    if [ "$2" != "$1" ]; then echo "FAIL: $3 ended with $2, not $1"; fail=1; fi
}
