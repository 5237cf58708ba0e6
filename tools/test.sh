#!/usr/bin/env bash
# Builds The Murmelot and runs every test: the unit and UI tests with g++, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer with clang, the install and package
# checks, the end-to-end test on an X display, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== g++ build and tests"
cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=g++ -DMURMELOT_WARNINGS_AS_ERRORS=ON -DMURMELOT_BUILD_BENCHMARKS=ON
cmake --build build/gcc -j "$jobs"
ctest --test-dir build/gcc --output-on-failure -j "$jobs"

echo "== install and package checks"
tests/package/check-package.sh build/gcc

echo "== end-to-end test on an X display (screenshots in build/e2e-screenshots)"
tests/e2e/run-e2e.sh build/gcc

echo "== clang sanitizer build and tests"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DMURMELOT_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== fuzzing the codecs"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DMURMELOT_BUILD_TESTS=OFF -DMURMELOT_BUILD_FUZZER=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build/fuzz -j "$jobs" --target codec_fuzzer
build/fuzz/tests/fuzz/codec_fuzzer -runs=300000 -max_len=4096 -seed=1 \
    -artifact_prefix=build/fuzz/ -print_final_stats=1

echo "== all tests passed"
