#!/usr/bin/env bash
# Builds the toolkit the Windows program links statically: Qt 6.4.2 (Core, Gui, Widgets, the
# windows platform plugin, the GIF and ICO image plugins, the Windows styles), from Debian's own
# source package with Debian's mingw-w64 cross compiler, Debian's Qt serving as the host tools.
# (The editing engine is built with the program, as on Linux: tools/qscintilla.) It is installed
# into a folder of the cache named by its source version and a digest of its build options, so
# only the first build pays for it; the folder appears only once its install is complete.
# Prints the install prefix on its last line.
# Usage: tools/windows/build-toolkit.sh   (as root the first time: it may fetch the sources)
set -euo pipefail
shopt -s inherit_errexit
source_dir=$(realpath "$(dirname "$0")/../..")
cache=${MURMELOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/murmelot}/windows
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
host_arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
jobs=${MURMELOT_JOBS:-$(nproc)}

# Debian's Qt is the host side (moc, rcc, uic); the Windows Qt must be the same release.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)

# Only what the program uses. Wintab's headers are not in Debian's source, so no tablet
# support; OpenGL and Direct2D are not needed to draw widgets. The image formats in the assets
# are GIF, ICO and PNG (PNG is built into Gui); Windows draws text itself, without FreeType.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_sql_sqlite=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_ltcg=OFF
)
digest() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }
qt_prefix=$cache/qt-$qt_version-$(digest "$compiler_version" "${qt_options[@]}" "$(cat "$toolchain")")

debian_source() { "$source_dir/tools/debian-source.sh" "$@"; }

# Qt 6.4's windows plugin asks for the DirectWrite font database wherever DirectWrite 3 is
# available, but the Gui library has that database only together with Direct2D, which the
# program does not need: the plugin's one file that asks is compiled again with the guard it
# lacks, and takes the old one's place in the installed plugin. Marked done in the prefix, so
# that a cache from before this step gets it too.
fix_directwrite_guard() { # prefix
    local prefix=$1 qt_source marker=$1/plugins/platforms/.murmelot-directwrite-guard
    [ -f "$marker" ] && return
    qt_source=$(debian_source qt6-base "$qt_version")
    local plugin=$qt_source/src/plugins/platforms/windows work
    work=$(mktemp -d "$cache/fix.XXXXXX")
    sed 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
        "$plugin/qwindowsintegration.cpp" >"$work/qwindowsintegration.cpp"
    [ "$(grep -c 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$work/qwindowsintegration.cpp")" -eq 2 ]
    local version=${qt_version%%+*}
    x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -c -DQT_STATIC -DQT_NO_DEBUG -DQT_GUI_LIB -DQT_CORE_LIB \
        -DUNICODE -D_UNICODE -DWIN32 -D_WIN64 -DWIN64 -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 \
        -DMINGW_HAS_SECURE_API=1 -D_ENABLE_EXTENDED_ALIGNED_STORAGE -I"$plugin" \
        -I"$prefix/include" -I"$prefix/include/QtCore" -I"$prefix/include/QtGui" \
        -I"$prefix/include/QtCore/$version" -I"$prefix/include/QtCore/$version/QtCore" \
        -I"$prefix/include/QtGui/$version" -I"$prefix/include/QtGui/$version/QtGui" \
        -I"$prefix/mkspecs/win32-g++" "$work/qwindowsintegration.cpp" -o "$work/qwindowsintegration.cpp.obj" >&2
    # The member of the same name is replaced.
    x86_64-w64-mingw32-gcc-ar-posix rs "$prefix/plugins/platforms/libqwindows.a" "$work/qwindowsintegration.cpp.obj" >&2
    rm -rf "$work"
    touch "$marker"
}

if [ ! -d "$qt_prefix" ]; then
    qt_source=$(debian_source qt6-base "$qt_version")
    build=$cache/build-qt
    rm -rf "$build" "$qt_prefix.partial"
    echo "== building the static Qt for Windows into $qt_prefix (first time only)" >&2
    cmake -S "$qt_source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix.partial" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$host_arch/cmake" \
        "${qt_options[@]}" >&2
    cmake --build "$build" -j "$jobs" >&2
    cmake --install "$build" >&2
    rm -rf "$build"
    fix_directwrite_guard "$qt_prefix.partial"
    mv "$qt_prefix.partial" "$qt_prefix"
fi
fix_directwrite_guard "$qt_prefix"

echo "$qt_prefix"
