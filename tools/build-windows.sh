#!/usr/bin/env bash
# Builds The Murmelot for 64-bit Windows on Debian 12, from Debian's packages alone:
#   OUTDIR/murmelot.exe                    the program, statically linked, needing no DLL
#   OUTDIR/murmelot-2.00-windows-x64.zip   the portable copy, with the license texts
#   OUTDIR/murmelot-2.00-setup.exe         the installer (NSIS), for the current user
# The static Qt it links is built once into the cache
# (${MURMELOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/murmelot}/windows); see
# tools/windows/build-toolkit.sh. The editing engine is built with the program (tools/qscintilla).
# Usage: tools/build-windows.sh OUTDIR   (as root, which installs what it needs)
set -euo pipefail
shopt -s inherit_errexit
if [ $# -ne 1 ]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
source_dir=$(realpath "$(dirname "$0")/..")
mkdir -p "$1"
out=$(realpath "$1")
jobs=${MURMELOT_JOBS:-$(nproc)}
version=2.00

"$source_dir/tools/deps.sh" windows
qt_prefix=$("$source_dir/tools/windows/build-toolkit.sh" | tail -n1)
[ -d "$qt_prefix" ]
qsci_source=$("$source_dir/tools/qscintilla/source.sh")
host_arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# The program, linked with -static so that no mingw runtime DLL has to lie beside it. Debian's
# LinguistTools (lrelease) serve as host tools; Windows libraries that Qt's and the editing
# engine's static archives need come last.
build=$source_dir/build/windows
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$source_dir
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DMURMELOT_WINDOWS_PREFIXES="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DMURMELOT_QSCINTILLA_SOURCE="$qsci_source" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$host_arch/cmake" \
    -DQt6LinguistTools_DIR="/usr/lib/$host_arch/cmake/Qt6LinguistTools" \
    -DMURMELOT_BUILD_TESTS=OFF -DMURMELOT_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_EXE_LINKER_FLAGS="-static -s" -DCMAKE_CXX_STANDARD_LIBRARIES="-limm32 -lwinmm -luxtheme -ldwmapi" \
    "${launcher[@]}"
cmake --build "$build" -j "$jobs" --target murmelot
install -m 755 "$build/murmelot.exe" "$out/murmelot.exe"

# The license texts that go with the program: its own, QScintilla's, Qt's and those of the
# third-party code Qt links in, and the mingw-w64 and GCC runtimes'.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
qt_source=$("$source_dir/tools/debian-source.sh" qt6-base "$(dpkg-query -W -f='${source:Version}' qt6-base-dev)")
licenses=$staging/licenses
mkdir -p "$licenses/Qt/3rdparty" "$licenses/QScintilla" "$licenses/mingw-w64"
cp "$qt_source"/LICENSES/{GPL-3.0-only,LGPL-3.0-only,Qt-GPL-exception-1.0}.txt "$licenses/Qt/"
for part in blake2 double-conversion easing harfbuzz-ng icc libpng md4c pcre2 rfc6234 tinycbor zlib; do
    for file in "$qt_source/src/3rdparty/$part"/{LICENSE,LICENCE,COPYING}*; do
        [ -f "$file" ] || continue
        mkdir -p "$licenses/Qt/3rdparty/$part"
        cp "$file" "$licenses/Qt/3rdparty/$part/"
    done
done
cp "$qsci_source/LICENSE" "$licenses/QScintilla/LICENSE"
cp /usr/share/doc/mingw-w64-common/copyright "$licenses/mingw-w64/mingw-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licenses/mingw-w64/gcc-runtime.txt"
# Windows' editors expect CR LF in the texts a person reads.
find "$licenses" -type f -exec sed -i 's/\r*$/\r/' {} +
sed 's/\r*$/\r/' "$source_dir/LICENSE" >"$staging/LICENSE.txt"
sed 's/\r*$/\r/' "$source_dir/dist/windows/README.txt" >"$staging/README.txt"

# The portable copy.
zip_name=murmelot-$version-windows-x64.zip
rm -f "$out/$zip_name"
cp "$out/murmelot.exe" "$staging/"
(cd "$staging" && zip -q -r -X "$out/$zip_name" murmelot.exe LICENSE.txt README.txt licenses)

# The installer.
makensis -V2 -DVERSION="$version" -DEXE="$out/murmelot.exe" -DLICENSE="$staging/LICENSE.txt" \
    -DREADME="$staging/README.txt" -DLICENSES="$licenses" -DICON="$source_dir/assets/murmelot.ico" \
    -DOUTFILE="$out/murmelot-$version-setup.exe" "$source_dir/dist/windows/murmelot.nsi"

ls -l "$out/murmelot.exe" "$out/$zip_name" "$out/murmelot-$version-setup.exe"
