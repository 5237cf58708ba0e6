#!/usr/bin/env bash
# The program as a screen reader meets it: started with Qt's accessibility bridge on, on its own
# Xvfb display under Openbox, with a private session bus that starts the AT-SPI bus and
# registry, and driven through AT-SPI by tests/a11y/a11y_test.py (see there for what it checks).
#
# Usage: tests/a11y/run-a11y.sh BUILD_DIR [PROGRAM] [-- SCRIPT ARGUMENTS...]
#   BUILD_DIR  a build folder with the tests built (it holds tests/e2e/e2e_encode)
#   PROGRAM    the program to drive; BUILD_DIR/murmelot by default
#   SCRIPT     another script of this folder to run in the same setting in place of the test,
#              with its arguments (bench/bench_reader.sh runs the reader benchmark so)
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND failed" >&2' ERR

if [ $# -lt 1 ] || [ ! -x "$1/tests/e2e/e2e_encode" ]; then
    echo "usage: $0 BUILD_DIR [PROGRAM] [-- SCRIPT ARGUMENTS...] (BUILD_DIR must hold tests/e2e/e2e_encode)" >&2
    exit 2
fi
source_dir=$(realpath "$(dirname "$0")")
build=$1
encoder=$(realpath "$build/tests/e2e/e2e_encode")
shift
program=$(realpath -m "$build/murmelot")
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    program=$(realpath "$1")
    shift
fi
[ -x "$program" ] || { echo "FAIL: $program is not a program" >&2; exit 1; }
script=("$source_dir/a11y_test.py")
if [ $# -gt 0 ] && [ "$1" = -- ]; then
    shift
    [ $# -eq 0 ] || script=("$@")
fi

"$source_dir/../../tools/deps.sh" a11y
unset DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

source "$source_dir/../xsession.sh"
start_xsession

# The system's Python, which has the AT-SPI bindings, whatever python3 comes first on the path.
export MURMELOT_PROGRAM=$program MURMELOT_ENCODER=$encoder MURMELOT_SCRATCH=$scratch MURMELOT_BUILD=$(realpath "$build")
dbus-run-session -- /usr/bin/python3 "${script[@]}"
