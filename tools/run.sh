#!/usr/bin/env bash
# Builds The Murmelot (installing what the build needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURMELOT_BUILD_TESTS=OFF
cmake --build build/release
exec build/release/murmelot "$@"
