#!/usr/bin/env bash
# The cipher for programs, beside its floors, in one run: the Python package's encode_message on
# 1,000 short chat messages (about 80 characters) beside ctypes' own cost of one call
# (murmelot_free(None)) plus the C library's time for a message; its encode_file_stream of a
# 64 MiB file beside `murmelot encode --file`; and the npm package's encodeFile of that file
# and its encodeMessage on those messages, beside the same. Prints each time, its ratio to its
# floor and the goal.
# Goals: Python messages within 2x, Python stream within 1.5x, npm file within 2x, npm messages
# within 3x the C loop.
#
# Usage: bench/bench_programs.sh BUILD_DIR [SIZE_MIB]
#   BUILD_DIR  a build folder with the benchmarks and the web page (-DMURMELOT_BUILD_BENCHMARKS=ON
#              -DMURMELOT_BUILD_WEB_PAGE=ON; a Release build measures what users get)
#   SIZE_MIB   the file's size, 64 by default
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1/bench/bench_message_loop" ] || [ ! -f "$1/npm/murmelot-2.0.0.tgz" ]; then
    echo "usage: $0 BUILD_DIR [SIZE_MIB] (BUILD_DIR built with the benchmarks and the web page)" >&2
    exit 2
fi
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
size_mib=${2:-64}
readonly runs=5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Chat messages of about 80 characters, words of prose with capitals and punctuation, always
# the same.
python3 - "$scratch/messages.txt" <<'PY'
import random
import sys
words = ("meet me at noon by the quay, Quentin said: the letter came on a grey morning "
         "and nobody reads the small print \"twice\" before Friday's train leaves!").split()
rand = random.Random(1000)
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for _ in range(1000):
        message = ""
        while len(message) < 80:
            message += rand.choice(words) + " "
        out.write(message[:80].strip() + "\n")
PY
line='The letter came on a grey morning. "Nobody reads the small print," said Quentin, folding it twice.'
{ yes "$line"$'\r' || true; } | head -c $((size_mib << 20)) >"$scratch/file.txt"

# The best of the runs, in seconds, of a command.
best_seconds() {
    local best="" start end
    for _ in $(seq $runs); do
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        best=$(awk -v start="$start" -v end="$end" -v best="$best" \
            'BEGIN { took = end - start; print (best == "" || took < best) ? took : best }')
    done
    printf '%.3f\n' "$best"
}

c_ns=$("$build/bench/bench_message_loop" "$scratch/messages.txt" 20)
cli_s=$(best_seconds "$build/murmelot" encode --file "$scratch/file.txt" -o "$scratch/out.txt")
mapfile -t python < <(PYTHONPATH="$source_dir/python" MURMELOT_LIBRARY="$build/capi/libmurmelot-cipher.so.1" \
    PYTHONDONTWRITEBYTECODE=1 python3 "$source_dir/bench/bench_python.py" "$scratch/messages.txt" \
    "$scratch/file.txt" "$scratch/out.txt" $runs)
mkdir "$scratch/npm"
echo '{"private": true}' >"$scratch/npm/package.json"
(cd "$scratch/npm" && npm install --offline --no-audit --no-fund --loglevel=error "$build/npm/murmelot-2.0.0.tgz" >/dev/null)
mapfile -t npm < <(node "$source_dir/bench/bench_npm.mjs" "$scratch/npm/node_modules/murmelot/index.js" \
    "$scratch/messages.txt" "$scratch/file.txt" "$scratch/out.txt" $runs)

# what time unit floor floor-what goal
row() {
    printf '%-34s %10s %-3s %10s %-3s  %-32s %5.2fx (goal %sx)\n' "$1" "$2" "$3" "$4" "$3" "$5" \
        "$(awk -v a="$2" -v b="$4" 'BEGIN { print a / b }')" "$6"
}
echo "C library, 1 message:        $c_ns ns"
echo "ctypes call (murmelot_free): ${python[1]} ns"
echo "ctypes call of murmelot_encode_message_utf8_into, its arguments ready: ${python[2]} ns"
echo "murmelot encode --file ($size_mib MiB): $cli_s s"
echo
row "Python encode_message" "${python[0]}" ns "$((python[1] + c_ns))" "ctypes call + C library" 2
row "Python encode_file_stream $size_mib MiB" "${python[3]}" s "$cli_s" "murmelot encode --file" 1.5
row "npm encodeFile $size_mib MiB" "${npm[1]}" s "$cli_s" "murmelot encode --file" 2
row "npm encodeMessage" "${npm[0]}" ns "$c_ns" "C library" 3
