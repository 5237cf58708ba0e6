#!/usr/bin/env bash
# The screen reader's wait in the text-file window, at 1 MiB and 64 MiB of text (or the sizes
# in MiB given): the program with its accessibility bridge on, timed from an AT-SPI client in
# the setting of the accessibility test (see tests/a11y/bench_reader.py).
# Usage: bench/bench_reader.sh BUILD_DIR [SIZE_MIB...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [SIZE_MIB...]" >&2; exit 2; }
build=$1
shift
here=$(realpath "$(dirname "$0")")
exec "$here/../tests/a11y/run-a11y.sh" "$build" -- "$here/../tests/a11y/bench_reader.py" "$@"
