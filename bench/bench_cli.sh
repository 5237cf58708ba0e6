#!/usr/bin/env bash
# The command line on a large text file, beside the floor of any byte-by-byte filter: encodes a
# 512 MiB text file with `murmelot encode --file IN -o OUT` and upper-cases it with
# `tr 'a-z' 'A-Z' < IN > OUT`, each writing a file, and reports their times, the ratio and the
# peak memory of each (GNU time). Goals: within 3 times tr's time, under 128 MiB of memory.
# The files are made in a scratch folder and deleted at the end.
#
# Usage: bench/bench_cli.sh BUILD_DIR [SIZE_MIB]
#   BUILD_DIR  a build folder holding the program (a Release build measures what users get)
#   SIZE_MIB   the size of the text file, 512 by default
# The scratch folder is made in $TMPDIR, or /tmp; it needs room for three such files.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1/murmelot" ]; then
    echo "usage: $0 BUILD_DIR [SIZE_MIB] (BUILD_DIR must hold the program murmelot)" >&2
    exit 2
fi
program=$(realpath "$1/murmelot")
size_mib=${2:-512}
readonly runs=3 time_goal=3 memory_goal_mib=128

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prose in CR LF lines of about 100 characters, with capitals, quotes and punctuation.
line='The letter came on a grey morning. "Nobody reads the small print," said Quentin, folding it twice.'
# yes ends by SIGPIPE once head has enough.
{ yes "$line"$'\r' || true; } | head -c $((size_mib << 20)) >"$scratch/in.txt"
echo "text file: $size_mib MiB of ASCII prose in CR LF lines; best of $runs runs each"

# Runs a command under GNU time; sets seconds and rss_mib (peak resident memory).
measure() { # command...
    /usr/bin/time -f '%e %M' -o "$scratch/time" "$@"
    read -r seconds rss_kib <"$scratch/time"
    rss_mib=$(awk -v k="$rss_kib" 'BEGIN { printf "%.1f", k / 1024 }')
}
best() { # current candidate
    awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'
}

tr_seconds= tr_rss= murmelot_seconds= murmelot_rss=
for ((run = 1; run <= runs; run++)); do
    measure sh -c 'tr "a-z" "A-Z" <"$1" >"$2"' tr "$scratch/in.txt" "$scratch/tr.txt"
    tr_seconds=$(best "$tr_seconds" "$seconds") tr_rss=$rss_mib
    rm -f "$scratch/tr.txt"
    measure "$program" encode --file "$scratch/in.txt" -o "$scratch/encoded.txt"
    murmelot_seconds=$(best "$murmelot_seconds" "$seconds")
    murmelot_rss=$(awk -v a="$murmelot_rss" -v b="$rss_mib" 'BEGIN { print (a == "" || b > a) ? b : a }')
    [ -s "$scratch/encoded.txt" ] || { echo "FAIL: the program wrote nothing" >&2; exit 1; }
    rm -f "$scratch/encoded.txt"
done

ratio=$(awk -v m="$murmelot_seconds" -v t="$tr_seconds" 'BEGIN { printf "%.2f", m / t }')
rate() { # seconds
    awk -v s="$1" -v n="$size_mib" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }'
}
printf '%-34s %8s %10s %14s\n' "" seconds "MiB/s" "peak memory"
printf '%-34s %8s %10s %10s MiB\n' "tr 'a-z' 'A-Z'" "$tr_seconds" "$(rate "$tr_seconds")" "$tr_rss"
printf '%-34s %8s %10s %10s MiB\n' "murmelot encode --file IN -o OUT" "$murmelot_seconds" \
    "$(rate "$murmelot_seconds")" "$murmelot_rss"
echo "ratio to tr: $ratio (goal: at most $time_goal)"
verdict() { # met
    [ "$1" = 1 ] && echo met || echo MISSED
}
echo "time goal: $(verdict "$(awk -v r="$ratio" -v g="$time_goal" 'BEGIN { print (r <= g) }')")," \
    "memory goal: $(verdict "$(awk -v m="$murmelot_rss" -v g="$memory_goal_mib" 'BEGIN { print (m < g) }')")"
