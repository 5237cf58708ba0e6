#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, in the same run:
#   - `murmelot encode --file IN -o OUT` on a 64 MiB text file, best of three each; the goal is
#     the Windows program within 3 times the Linux program's time;
#   - the start of each program until its first window maps on an Xvfb display, median of three.
# Wine runs in a fresh prefix in a scratch folder, deleted at the end with the files.
#
# Usage: bench/bench_windows.sh LINUX_BUILD_DIR WINDOWS_OUTDIR [SIZE_MIB]
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ] || [ ! -x "$1/murmelot" ] || [ ! -f "$2/murmelot.exe" ]; then
    echo "usage: $0 LINUX_BUILD_DIR WINDOWS_OUTDIR [SIZE_MIB]" >&2
    exit 2
fi
linux=$(realpath "$1/murmelot")
exe=$(realpath "$2/murmelot.exe")
size_mib=${3:-64}
readonly runs=3 time_goal=3

source "$(dirname "$0")/../tests/xsession.sh"
export WINEPREFIX=$scratch/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; xsession_cleanup' EXIT
start_xsession
wineboot -i >/dev/null 2>&1
wineserver -w
# One Wine server for every run, as on a desktop where Wine is already up.
wineserver -p
wine "$exe" --version </dev/null >/dev/null 2>&1

line='Thé lèttér camé on a gréy mörning. "Nöbody réads thé small prínt," said Quéntin, földing it twice.'
{ yes "$line"$'\r' || true; } | head -c $((size_mib << 20)) >"$scratch/in.txt"

best() { # command...: the best wall time of $runs runs, in seconds
    local best_time= start end elapsed
    for _ in $(seq $runs); do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [ -z "$best_time" ] || awk -v e="$elapsed" -v b="$best_time" 'BEGIN { exit !(e < b) }'; then
            best_time=$elapsed
        fi
    done
    printf '%.3f' "$best_time"
}
linux_time=$(best "$linux" encode --file "$scratch/in.txt" -o "$scratch/out-linux.txt")
windows_time=$(best wine "$exe" encode --file "$scratch/in.txt" -o "$scratch/out-windows.txt")
cmp -s "$scratch/out-linux.txt" "$scratch/out-windows.txt" || { echo "the outputs differ" >&2; exit 1; }
ratio=$(awk -v w="$windows_time" -v l="$linux_time" 'BEGIN { print w / l }')
printf '%-40s %8s s\n' "Linux: encode --file ${size_mib} MiB" "$linux_time"
printf '%-40s %8s s  %.2fx Linux (goal %dx)\n' "Windows under Wine: encode --file" "$windows_time" "$ratio" $time_goal

# Until the first window of the program maps, measured with xdotool's wait for a visible window.
start_time() { # command...: milliseconds
    local start end pid
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --name '^The Murmelot\(Normal Encode/Decode\)$' >/dev/null 2>&1
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wineserver -p 2>/dev/null || true
    echo $(((end - start) / 1000000))
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
linux_start=$(for _ in $(seq $runs); do QT_QPA_PLATFORM=xcb start_time "$linux"; done | median)
windows_start=$(for _ in $(seq $runs); do start_time wine "$exe"; done | median)
printf '%-40s %8s ms\n' "Linux: start until the window maps" "$linux_start"
printf '%-40s %8s ms\n' "Windows under Wine: the same" "$windows_start"
awk -v r="$ratio" -v g=$time_goal 'BEGIN { exit !(r <= g) }' || { echo "the Windows program is over the goal" >&2; exit 1; }
