#!/usr/bin/env bash
# Builds the browser page, with the cipher's C++ core compiled to WebAssembly, in two forms:
# OUTDIR/murmelot.html, one self-contained file that works offline from a file or from any static
# web host, and OUTDIR/app/, the same page as an installable web app (index.html, its manifest,
# service worker and icons) for the root of a static web host; from the same core the npm
# package, OUTDIR/npm/murmelot-2.0.0.tgz; and OUTDIR/extension/, the browser extension for
# Chromium and for Firefox, unpacked and as the archives their stores take.
# It installs nothing (tools/deps.sh web does).
# Usage: tools/build-web.sh OUTDIR [COREDIR]
#   COREDIR  where to keep the WebAssembly module as murmelot-core.js and murmelot-core.wasm,
#            for the tests that run it under Node.js
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 OUTDIR [COREDIR]" >&2
    exit 2
fi
source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
out=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's emscripten runs parts of itself on Node.js and finds Debian's acorn through
# NODE_PATH, which a Node.js from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The cipher's core, the file rules' core and their C interface, nothing of Qt. The module is
# built without its WebAssembly inlined: the page hands the bytes over itself, where the inlined
# form would first try to fetch them, which the page's Content-Security-Policy forbids. Under
# Node.js the module leaves the process's handlers of uncaught errors alone, as a library must.
exported=_malloc,_free,_murmelot_encode_message_utf16_into,_murmelot_decode_message_utf16_into
exported+=,_murmelot_file_state_new,_murmelot_file_state_free,_murmelot_file_scan
exported+=,_murmelot_encode_file_chunk,_murmelot_decode_file_chunk,_murmelot_file_state_finish
exported+=,_murmelot_file_state_encoding,_murmelot_encode_text_utf16_into,_murmelot_decode_text_utf16_into
(cd "$source_dir" && em++ -std=c++20 -O3 -I. cipher/core/*.cpp textfile/core/*.cpp capi/*.cpp \
    -o "$work/murmelot-core.js" \
    -sMODULARIZE=1 -sEXPORT_NAME=createMurmelotCore -sENVIRONMENT=web,worker,node \
    -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0 \
    -sEXPORTED_FUNCTIONS="$exported")

node "$source_dir/tools/assemble-web.js" "$work/murmelot-core.js" "$work/murmelot-core.wasm" "$out"
node "$source_dir/tools/assemble-npm.js" "$work/murmelot-core.js" "$work/murmelot-core.wasm" "$out/npm"
node "$source_dir/tools/assemble-extension.js" "$work/murmelot-core.js" "$work/murmelot-core.wasm" "$out"
if [ $# -eq 2 ]; then
    mkdir -p "$2"
    cp "$work/murmelot-core.js" "$work/murmelot-core.wasm" "$2/"
fi
echo "$out/murmelot.html: $(stat -c %s "$out/murmelot.html") bytes"
echo "$out/app/: $(cat "$out"/app/* | wc -c) bytes in $(ls "$out/app" | wc -l) files"
echo "$out/npm/murmelot-2.0.0.tgz: $(stat -c %s "$out/npm/murmelot-2.0.0.tgz") bytes"
for archive in "$out"/extension/*.zip "$out"/extension/*.xpi; do
    echo "$archive: $(stat -c %s "$archive") bytes"
done
