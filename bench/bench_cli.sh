#!/usr/bin/env bash
# The command line on large input, beside the floor of any byte-by-byte filter: for each kind of
# text, `murmelot encode` and `murmelot decode` (a text file with --file IN -o OUT, or a message
# from standard input to standard output) beside `tr 'a-z' 'A-Z' < IN > OUT`, each writing a file.
# Reports the best time of each, its ratio to tr's and its peak memory (GNU time).
# Goals: within 3 times tr's time, under 128 MiB of memory, on every row.
# The files are made in a scratch folder and deleted at the end.
#
# Usage: bench/bench_cli.sh BUILD_DIR [SIZE_MIB]
#   BUILD_DIR  a build folder holding the program (a Release build measures what users get)
#   SIZE_MIB   the size of each input, 512 by default
# The scratch folder is made in $TMPDIR, or /tmp; it needs room for three inputs and two outputs.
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

# Writes SIZE_MIB MiB of a line repeated to a file; yes ends by SIGPIPE once head has enough.
repeat() { # line file
    { yes "$1" || true; } | head -c $((size_mib << 20)) >"$2"
}
# Prose of about 100 characters a line, with capitals, quotes and punctuation.
line='The letter came on a grey morning. "Nobody reads the small print," said Quentin, folding it twice.'
# About 15% of its letters accented.
accented='Thé lèttér camé on a gréy mörning. "Nöbody réads thé small prínt," said Quéntin, földing it twice.'
repeat "$line" "$scratch/ascii-lf.txt"
repeat "$line"$'\r' "$scratch/ascii-crlf.txt"
repeat "$accented"$'\r' "$scratch/utf8.txt"
# The same accented prose in Windows-1252: not UTF-8, so read as Windows-1252 and written back so.
iconv -f UTF-8 -t WINDOWS-1252 <"$scratch/utf8.txt" >"$scratch/cp1252.txt"

# Runs a command under GNU time; sets seconds and rss_mib (peak resident memory).
measure() { # command...
    /usr/bin/time -f '%e %M' -o "$scratch/time" "$@"
    read -r seconds rss_kib <"$scratch/time"
    rss_mib=$(awk -v k="$rss_kib" 'BEGIN { printf "%.1f", k / 1024 }')
}
lower() { # a b: the smaller, a empty counting as none
    awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'
}
higher() {
    awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b > a) ? b : a }'
}

# tr's time on each input, the best of the runs.
declare -A tr_seconds
for input in ascii-lf ascii-crlf utf8 cp1252; do
    best=
    for ((run = 1; run <= runs; run++)); do
        measure sh -c 'tr "a-z" "A-Z" <"$1" >"$2"' tr "$scratch/$input.txt" "$scratch/out.txt"
        best=$(lower "$best" "$seconds")
    done
    tr_seconds[$input]=$best
done
rm -f "$scratch/out.txt"

echo "inputs: $size_mib MiB each; best time of $runs runs; tr 'a-z' 'A-Z' on the same input"
printf '%-30s %-7s %8s %8s %7s %11s\n' row command seconds "tr s" ratio "peak MiB"
all_met=1
row() { # name input form
    local name=$1 input=$2 form=$3 command
    for command in encode decode; do
        local best= rss=
        for ((run = 1; run <= runs; run++)); do
            if [ "$form" = file ]; then
                measure "$program" "$command" --file "$scratch/$input.txt" -o "$scratch/out.txt"
            else
                measure sh -c '"$1" "$2" <"$3" >"$4"' murmelot "$program" "$command" "$scratch/$input.txt" \
                    "$scratch/out.txt"
            fi
            [ -s "$scratch/out.txt" ] || { echo "FAIL: the program wrote nothing ($name, $command)" >&2; exit 1; }
            rm -f "$scratch/out.txt"
            best=$(lower "$best" "$seconds") rss=$(higher "$rss" "$rss_mib")
        done
        local ratio
        ratio=$(awk -v m="$best" -v t="${tr_seconds[$input]}" 'BEGIN { printf "%.2f", m / t }')
        local met
        met=$(awk -v r="$ratio" -v m="$rss" -v g="$time_goal" -v h="$memory_goal_mib" 'BEGIN { print (r <= g && m < h) }')
        [ "$met" = 1 ] || all_met=0
        printf '%-30s %-7s %8s %8s %7s %11s %s\n' "$name" "$command" "$best" "${tr_seconds[$input]}" "$ratio" "$rss" \
            "$([ "$met" = 1 ] && echo met || echo MISSED)"
    done
}
row "ASCII, LF lines" ascii-lf file
row "ASCII, CR LF lines" ascii-crlf file
row "UTF-8, 15% accented" utf8 file
row "Windows-1252, accented" cp1252 file
row "message form (stdin, ASCII)" ascii-lf message
echo "goals: at most $time_goal times tr's time and under $memory_goal_mib MiB on every row:" \
    "$([ "$all_met" = 1 ] && echo met || echo MISSED)"
