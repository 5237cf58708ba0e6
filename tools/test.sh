#!/usr/bin/env bash
# Builds The Murmelot and runs its tests, in stages:
#   unit      the unit and UI tests, built with g++ and warnings as errors
#   package   the install and package checks
#   e2e       the end-to-end test on an X display
#   a11y      the program driven through AT-SPI, as a screen reader drives it
#   sanitize  the unit and UI tests again, built with clang, AddressSanitizer and
#             UndefinedBehaviorSanitizer
#   fuzz      a bounded fuzzing run over both codecs
#   web       the browser page: its WebAssembly cipher under Node.js, the page in chromium,
#             firefox and webkit, the web app in chromium, and the browser extension in
#             chromium and firefox; and the npm package under Node.js and in chromium
#   windows   the Windows program, its zip and its installer under Wine, against the Linux
#             program, and the unit tests of the cipher and the file rules built for Windows
# Usage: tools/test.sh [STAGE...]   runs the given stages, or all of them in this order
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(unit package e2e a11y sanitize fuzz web windows)
usage() {
    echo "usage: $0 [STAGE...] where STAGE is one of: ${all_stages[*]} (all when none is given)"
}
if [ $# -eq 0 ]; then
    stages=("${all_stages[@]}")
else
    stages=("$@")
fi
for stage in "${stages[@]}"; do
    case "$stage" in
        -h | --help) usage; exit 0 ;;
        unit | package | e2e | a11y | sanitize | fuzz | web | windows) ;;
        *) usage >&2; exit 2 ;;
    esac
done

tools/deps.sh test

jobs=$(nproc)
# The build folder is its owner's alone, as a checkout in root's home is: a test that acts as
# another user must not lean on reaching the tree, and every run proves it does not.
mkdir -p build
chmod 0700 build
export QT_QPA_PLATFORM=offscreen
# A compiler cache, where one is installed, shares objects between builds and checkouts.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The g++ build that the unit, package, end-to-end and browser page stages share.
gcc_build() {
    cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=g++ -DMURMELOT_WARNINGS_AS_ERRORS=ON -DMURMELOT_BUILD_BENCHMARKS=ON \
        -DMURMELOT_BUILD_WEB_PAGE=ON "${launcher[@]}"
    cmake --build build/gcc -j "$jobs"
}

unit() {
    echo "== g++ build and tests"
    gcc_build
    ctest --test-dir build/gcc --output-on-failure -j "$jobs"
}

# The browser tests' tools, exactly as the lock file pins them; no browser is downloaded.
web_test_tools() {
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

package() {
    echo "== install and package checks"
    # The browser extension's package is loaded in the browsers.
    tools/deps.sh web
    gcc_build
    web_test_tools
    tests/package/check-package.sh build/gcc
}

e2e() {
    echo "== end-to-end test on an X display (screenshots in build/e2e-screenshots)"
    gcc_build
    tests/e2e/run-e2e.sh build/gcc
}

a11y() {
    echo "== the program through AT-SPI, with the accessibility bridge on"
    gcc_build
    tests/a11y/run-a11y.sh build/gcc
}

sanitize() {
    echo "== clang sanitizer build and tests"
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DMURMELOT_WARNINGS_AS_ERRORS=ON "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
    cmake --build build/asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
        ctest --test-dir build/asan --output-on-failure -j "$jobs"
}

fuzz() {
    echo "== fuzzing the codecs"
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DMURMELOT_BUILD_TESTS=OFF -DMURMELOT_BUILD_FUZZER=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
    cmake --build build/fuzz -j "$jobs" --target codec_fuzzer
    build/fuzz/tests/fuzz/codec_fuzzer -runs=300000 -max_len=4096 -seed=1 \
        -artifact_prefix=build/fuzz/ -print_final_stats=1
}

web() {
    echo "== browser page under Node.js, and in chromium, firefox and webkit, and the extension (screenshots in build/web-screenshots)"
    tools/deps.sh web
    gcc_build
    web_test_tools
    MURMELOT_WEB_CORE="$PWD/build/gcc/web/murmelot-core.js" MURMELOT_WEB_PAGE="$PWD/build/gcc/murmelot.html" \
        MURMELOT_WEB_APP="$PWD/build/gcc/app" MURMELOT_WEB_EXTENSION="$PWD/build/gcc/extension" \
        MURMELOT_PROGRAM="$PWD/build/gcc/murmelot" MURMELOT_WEB_SCREENSHOTS="$PWD/build/web-screenshots" \
        tests/web/with-display.sh node --test tests/web/cipher_test.js tests/web/page_test.js \
            tests/web/app_test.js tests/web/extension_test.js
    echo "== the npm package under Node.js"
    (cd tests/npm && npm ci --no-audit --no-fund --loglevel=error)
    MURMELOT_NPM_PACKAGE="$PWD/build/gcc/npm/murmelot-2.0.0.tgz" MURMELOT_PROGRAM="$PWD/build/gcc/murmelot" \
        node --test tests/npm/package_test.mjs tests/npm/browser_test.mjs
}

windows() {
    echo "== the Windows program under Wine (screenshots in build/windows-screenshots)"
    tools/deps.sh windows
    gcc_build
    MURMELOT_JOBS=$jobs tools/build-windows.sh build/windows-out
    # The unit tests that need no more than Qt Core, built for Windows in the program's tree.
    cmake -S . -B build/windows -DMURMELOT_BUILD_TESTS=ON
    cmake --build build/windows -j "$jobs" --target core_tests cipher_tests filecore_tests textstream_tests \
        fileaccess_win_tests
    tests/windows/run-windows.sh build/gcc build/windows-out build/windows
}

for stage in "${stages[@]}"; do
    "$stage"
done
echo "== passed: ${stages[*]}"
