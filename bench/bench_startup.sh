#!/usr/bin/env bash
# The program's start beside bare Qt programs (see bench_startup.cpp), on an Xvfb display of its
# own with a window manager, with private settings folders, as the end-to-end test starts it.
# Usage: bench/bench_startup.sh BUILD_DIR [OPTION...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [--window-runs=9] [--command-runs=21]" >&2; exit 2; }
build=$(realpath "$1")
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../tests/xsession.sh"
start_xsession
# A window started before the window manager runs maps without it, and the manager then takes
# it over: the runs start once the manager is there.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "the window manager did not start"
"$build/bench/bench_startup" "$build/murmelot" "$@"
