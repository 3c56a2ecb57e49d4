# Helpers of the end-to-end scripts, sourced after setting src (the folder
# with expected/) and fail=0, in the folder that holds screens/.
#   check NAME                  screens/NAME.{txt,attr} equal expected/NAME.*;
#                               with UPDATE=1 they become the expected ones
#   expect_code WANTED GOT WHAT a program's exit code
#   text_at NAME ROW COLUMN TEXT  screens/NAME.txt holds TEXT there (from 1)
#   attr_at NAME ROW COLUMN COUNT ATTR
#                               COUNT cells from there have the attribute
#                               ATTR (two hex digits) in screens/NAME.attr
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
text_at() {
    rest=$(LC_ALL=C.UTF-8 sed -n "$2{s/^.\{$(($3 - 1))\}//;p;}" "screens/$1.txt")
    case "$rest" in
        "$4"*) ;;
        *) echo "FAIL: $1 row $2 column $3 shows '$rest', not '$4'"; fail=1 ;;
    esac
}
attr_at() {
    got=$(sed -n "$2p" "screens/$1.attr" | cut -c "$((2 * $3 - 1))-$((2 * ($3 + $4 - 1)))")
    want=$(printf "%$4s" "" | sed "s/ /$5/g")
    if [ "$got" != "$want" ]; then echo "FAIL: $1 row $2 column $3: attributes $got, not $want"; fail=1; fi
}
