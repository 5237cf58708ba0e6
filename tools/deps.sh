#!/usr/bin/env bash
# Installs the Debian packages and C library locales a group of tasks needs, skipping the ones
# already there.
# Usage: tools/deps.sh build|test|e2e|a11y|assets|web|windows
set -euo pipefail

# Qt's Linguist tools build the catalogues; Qt's own catalogues translate its standard dialogs.
build=(build-essential cmake ninja-build qt6-base-dev libqscintilla2-qt6-dev qt6-qpa-plugins fonts-liberation fonts-dejavu-core
       qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
# The browser page: emscripten compiles the cipher to WebAssembly (its compiler runs on Node.js
# and wants Debian's acorn), the command line it is compared with needs the build group, and
# the page is tested in Debian's chromium driven from Node.js; zip packs the browser extension.
# A Node.js from elsewhere that brings its own npm is kept.
web_tools=(emscripten node-acorn nodejs chromium fonts-dejavu-core zip)
# The page's tests run in the other two engines too: Firefox ESR (driven over WebDriver BiDi)
# and WebKitGTK through its WebDriver server, which draws on an X display of its own (tests/xsession.sh).
web_engines=(firefox-esr webkit2gtk-driver xvfb openbox)
web=("${build[@]}" "${web_tools[@]}" "${web_engines[@]}")
# The end-to-end test: an X server, a window manager, input events, clipboard and screenshots,
# and the locales it starts the program in; qt6ct gives the program a dark palette, as a desktop
# set to a dark colour scheme does.
e2e=(xvfb openbox x11-utils x11-xserver-utils xdotool xclip imagemagick locales qt6ct)
# The accessibility test and the reader benchmark: a display, a private session bus, the AT-SPI
# bus and registry, and Python's AT-SPI bindings for the reader's side.
a11y=(xvfb openbox xdotool dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
# The package checks: validators, lintian, the manual page's formatter and pkg-config, and the
# browser page's tools, as the package holds the page; Python runs the C interface's tests and
# the README's use of it, and tests and builds the Python package (pytest, and pip, setuptools and
# wheel for its offline install); the command-line benchmark measures with GNU time.
test=("${build[@]}" "${e2e[@]}" "${a11y[@]}" "${web_tools[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
      desktop-file-utils appstream dpkg-dev file lintian man-db pkgconf time python3
      python3-pytest python3-pip python3-setuptools python3-wheel)
# The C library's locales the tests run the program and the cipher in.
test_locales=(de_DE.UTF-8 fr_FR.UTF-8 tr_TR.UTF-8)
assets=(imagemagick fonts-urw-base35 fonts-dejavu-core)
# The Windows copy and its test: Debian's mingw-w64 cross compiler (posix threads), Debian's Qt
# as the host tools for the static Windows Qt built from Debian's own qt6-base and qscintilla2
# sources (dpkg-dev unpacks them), NSIS for the installer, zip for the portable copy, and Wine
# on an X display driven as in the end-to-end test. wine64 alone runs the 64-bit program and
# a 64-bit installer.
windows=("${build[@]}" g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev dpkg-dev
         nsis zip unzip wine wine64 xvfb openbox x11-utils xdotool xclip imagemagick perl python3)

wanted_locales=()
case "${1:-}" in
    build) wanted=("${build[@]}") ;;
    test)  wanted=("${test[@]}"); wanted_locales=("${test_locales[@]}") ;;
    e2e)   wanted=("${e2e[@]}"); wanted_locales=("${test_locales[@]}") ;;
    a11y)  wanted=("${a11y[@]}") ;;
    assets) wanted=("${assets[@]}") ;;
    web)   wanted=("${web[@]}") ;;
    windows) wanted=("${windows[@]}") ;;
    *) echo "usage: $0 build|test|e2e|a11y|assets|web|windows" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ "${1:-}" = web ] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
# locale -a names de_DE.UTF-8 as de_DE.utf8.
missing_locales=()
for name in "${wanted_locales[@]}"; do
    locale -a 2>/dev/null | grep -qx "${name%%.*}.utf8" || missing_locales+=("$name")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]:-none}; missing locales: ${missing_locales[*]:-none};" \
        "run as root or install them first." >&2
    exit 1
fi
if [ ${#missing[@]} -ne 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # Another install running beside this one holds dpkg's lock: wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=1800 update -qq
    apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "${missing[@]}"
fi
for name in "${missing_locales[@]}"; do
    localedef -i "${name%%.*}" -c -f UTF-8 -A /usr/share/locale/locale.alias "$name"
done
