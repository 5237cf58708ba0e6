#!/bin/sh
# The folders lean one way only: the cipher includes nothing of the file rules or of the C
# interface, and the file rules nothing of the C interface; the C interface uses both.
# Usage: include_directions.sh SOURCE_DIR
cd "$1" || exit 2
status=0
check() { # folder forbidden-prefix...
    folder=$1
    shift
    for prefix in "$@"; do
        if grep -rn "#include \"$prefix/" "$folder"; then
            echo "FAIL: $folder includes from $prefix/" >&2
            status=1
        fi
    done
}
check cipher textfile capi
check textfile capi
exit $status
