#!/usr/bin/env bash
# Installs a built Murmelot into a scratch prefix, builds its five .debs with CPack (the program,
# the cipher's C library, the cipher's development files, the Python package, and the browser
# extension), unpacks them into scratch roots and checks what they ship: the files and their
# paths, the packages' control fields and dependencies, the desktop entry, the AppStream
# metainfo, the icons and the manual page, each checked with its standard validator as well, the
# C library's SONAME and exported symbols, the extension's copies loaded in chromium and
# firefox-esr, and lintian over all packages. Programs of someone else's are built against the
# installed cipher and run: a Qt one through the CMake package, and the documented C use (through
# pkg-config), its Python uses (through the Python package, and through ctypes alone) and its use
# of the file functions, beside `murmelot encode --file`. The Python package is imported from its
# unpacked .deb over the unpacked library, and installed with pip, offline, from the source tree.
# Usage: tests/package/check-package.sh BUILD_DIR (built with the browser page)
# Needs desktop-file-utils, appstream, dpkg-dev, file, lintian, pkgconf, python3, python3-pip,
# python3-setuptools and python3-wheel (tools/deps.sh test), chromium and firefox-esr
# (tools/deps.sh web), and tests/web's npm packages.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 BUILD_DIR (a configured build folder)" >&2
    exit 2
fi
build=$(realpath "$1")

readonly product_name="The Murmelot"
readonly description="Message encoder/decoder"
readonly version="2.00"
readonly icon_sizes=(16 24 32 48 64 128 256)
# Libraries the program links directly (Qt; the editing engine is linked in); each must reach Depends.
readonly qt_packages=(libqt6core6 libqt6gui6 libqt6widgets6)
# Languages the program speaks besides English; the desktop files speak them too.
readonly languages=(de fr)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() { # what actual expected
    [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}
# The value of a key in a desktop entry (it has one group only).
desktop_value() { # file key
    sed -n "s/^$2=//p" "$1"
}
# The text of an element that sits on one line of the metainfo file.
metainfo_value() { # file element
    sed -n "s:^ *<$2>\(.*\)</$2>\$:\1:p" "$1"
}
# The Debian package that holds a shared library, whichever side of the /usr merge dpkg
# recorded it on.
package_of() { # library path
    local path variant owner
    for path in "$1" "$(realpath "$1")"; do
        for variant in "$path" "${path#/usr}" "/usr$path"; do
            owner=$(dpkg-query -S "$variant" 2>/dev/null) || continue
            owner=${owner%%$'\n'*}
            echo "${owner%%[:,]*}"
            return 0
        done
    done
}

echo "-- building and installing into a scratch prefix"
cmake --build "$build" --target murmelot murmelot_cipher murmelot_c murmelot_manual
cmake --install "$build" --prefix "$scratch/install" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

# The desktop files are named after the application ID, so it is read from what got installed.
mapfile -t entries < <(cd "$scratch/install/share/applications" && ls -- *.desktop)
if [ ${#entries[@]} -ne 1 ]; then
    echo "FAIL: expected one desktop entry, found: ${entries[*]:-none}" >&2
    exit 1
fi
app_id=${entries[0]%.desktop}
echo "   application ID: $app_id"

program_files=(
    bin/murmelot
    "$libdir"/murmelot/murmelot-windows.so
    share/applications/"$app_id".desktop
    share/metainfo/"$app_id".metainfo.xml
    share/man/man1/murmelot.1.gz
    share/doc/murmelot/LICENSE
    share/murmelot/murmelot.html
)
for size in "${icon_sizes[@]}"; do
    program_files+=(share/icons/hicolor/"${size}x$size"/apps/"$app_id".png)
done
# The C library, its SONAME's link beside it.
readonly lib_soname=libmurmelot-cipher.so.1
lib_files=(
    "$libdir"/$lib_soname.0.0
    "$libdir"/$lib_soname
    share/doc/libmurmelot-cipher1/LICENSE
)
dev_files=(
    include/murmelot.h
    include/murmelot/messagecodec.h
    include/murmelot/textcodec.h
    include/murmelot/core/messagecore.h
    include/murmelot/core/textcore.h
    "$libdir"/libmurmelot-cipher.so
    "$libdir"/libmurmelot-cipher-qt.a
    "$libdir"/cmake/Murmelot/MurmelotConfig.cmake
    "$libdir"/cmake/Murmelot/MurmelotConfigVersion.cmake
    "$libdir"/cmake/Murmelot/MurmelotTargets.cmake
    "$libdir"/cmake/Murmelot/MurmelotTargets-"$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')".cmake
    "$libdir"/pkgconfig/murmelot-cipher.pc
    share/doc/murmelot-dev/LICENSE
)
python_files=(
    lib/python3/dist-packages/murmelot/__init__.py
    lib/python3/dist-packages/murmelot/__main__.py
    lib/python3/dist-packages/murmelot/_library.py
    lib/python3/dist-packages/murmelot/py.typed
    share/doc/python3-murmelot/LICENSE
)
# The browser extension's package: Chromium's copy in the webext folder, with the link
# chromium loads it through, and Firefox's copy in full in firefox-esr's system folder.
readonly firefox_extensions=share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}
gecko_id=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["browser_specific_settings"]["gecko"]["id"])' \
    "$build/extension/firefox/manifest.json")
mapfile -t webext_files < <(
    (cd "$build/extension/chromium" && find . -type f -printf 'share/webext/murmelot/%P\n')
    (cd "$build/extension/firefox" && find . -type f -printf "$firefox_extensions/$gecko_id/%P\n")
    echo share/chromium/extensions/murmelot
    echo share/doc/webext-murmelot/LICENSE)
sorted() {
    printf '%s\n' "$@" | sort
}

# Files and symbolic links.
listed() { # folder
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
}
installed=$(listed "$scratch/install")
all_files=("${program_files[@]}" "${lib_files[@]}" "${dev_files[@]}" "${python_files[@]}" "${webext_files[@]}")
[ "$installed" = "$(sorted "${all_files[@]}")" ] ||
    fail "cmake --install installs other files than expected:
$(diff <(sorted "${all_files[@]}") <(echo "$installed") || true)"

echo "-- building the .debs"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" >/dev/null
deb="$scratch/cpack/murmelot_${version}_$(dpkg --print-architecture).deb"
lib_deb="$scratch/cpack/libmurmelot-cipher1_${version}_$(dpkg --print-architecture).deb"
dev_deb="$scratch/cpack/murmelot-dev_${version}_$(dpkg --print-architecture).deb"
python_deb="$scratch/cpack/python3-murmelot_${version}_all.deb"
webext_deb="$scratch/cpack/webext-murmelot_${version}_all.deb"
for package in "$deb" "$lib_deb" "$dev_deb" "$python_deb" "$webext_deb"; do
    if [ ! -f "$package" ]; then
        echo "FAIL: cpack made no $(basename "$package"); it made: $(cd "$scratch/cpack" && ls -- *.deb 2>/dev/null)" >&2
        exit 1
    fi
done
dpkg-deb --info "$deb"
dpkg-deb --info "$lib_deb"
dpkg-deb --info "$dev_deb"
dpkg-deb --info "$python_deb"
dpkg-deb --info "$webext_deb"

echo "-- checking the control fields"
while read -r package name section; do
    expect_equal "Package" "$(dpkg-deb --field "$package" Package)" "$name"
    expect_equal "Version of $name" "$(dpkg-deb --field "$package" Version)" "$version"
    expect_equal "Section of $name" "$(dpkg-deb --field "$package" Section)" "$section"
    expect_equal "Description synopsis of $name" "$(dpkg-deb --field "$package" Description | head -n 1)" "$description"
    [ "$(dpkg-deb --field "$package" Description | wc -l)" -gt 1 ] || fail "$name's Description has no long description"
    ! dpkg-deb --field "$package" Description | grep -q '.\{80\}' ||
        fail "$name's Description has lines of 80 characters or more"
    [[ "$(dpkg-deb --field "$package" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
        fail "$name's Maintainer is not 'Name <address>'"
done <<<"$deb murmelot utils
$lib_deb libmurmelot-cipher1 libs
$dev_deb murmelot-dev libdevel
$python_deb python3-murmelot python
$webext_deb webext-murmelot web"
# The development files need the C library of the same version, and Qt's, whose headers the
# Qt API's headers include.
[[ ",$(dpkg-deb --field "$dev_deb" Depends)," =~ ,\ ?libmurmelot-cipher1\ \(=\ $version\), ]] ||
    fail "murmelot-dev does not depend on libmurmelot-cipher1 (= $version)"
[[ ",$(dpkg-deb --field "$dev_deb" Depends)," =~ ,\ ?qt6-base-dev( \([^\)]*\))?, ]] ||
    fail "murmelot-dev does not depend on qt6-base-dev"
# The Python package is Python alone, over the C library of the same ABI.
expect_equal "Architecture of python3-murmelot" "$(dpkg-deb --field "$python_deb" Architecture)" all
[[ ",$(dpkg-deb --field "$python_deb" Depends)," =~ ,\ ?libmurmelot-cipher1\ \(\>=\ $version\), ]] ||
    fail "python3-murmelot does not depend on libmurmelot-cipher1 (>= $version)"
[[ ",$(dpkg-deb --field "$python_deb" Depends)," =~ ,\ ?python3(:any)?( \([^\)]*\))?, ]] ||
    fail "python3-murmelot does not depend on python3"
# The C library needs nothing of Qt.
lib_depends=$(dpkg-deb --field "$lib_deb" Depends)
echo "   libmurmelot-cipher1 Depends: $lib_depends"
! grep -qi qt <<<"$lib_depends" || fail "libmurmelot-cipher1 depends on Qt: $lib_depends"

depends=$(dpkg-deb --field "$deb" Depends)
echo "   Depends: $depends"
depends_on() { # package
    [[ ",$depends," =~ ,\ ?"$1"( \([^\)]*\))?, ]]
}
for package in "${qt_packages[@]}"; do
    depends_on "$package" || fail "Depends does not list $package"
done

expect_equal "Architecture of webext-murmelot" "$(dpkg-deb --field "$webext_deb" Architecture)" all
dpkg-deb --field "$webext_deb" Description | tr -s '\n ' ' ' | grep -q "it is not encryption" ||
    fail "webext-murmelot's Description does not say that it is not encryption"

echo "-- unpacking into a scratch root"
root="$scratch/root"
lib_root="$scratch/lib-root"
dev_root="$scratch/dev-root"
python_root="$scratch/python-root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$python_deb" "$python_root"
dpkg-deb -x "$lib_deb" "$lib_root"
dpkg-deb -x "$dev_deb" "$dev_root"
webext_root="$scratch/webext-root"
dpkg-deb -x "$webext_deb" "$webext_root"

# Every library the program and its windows' module link directly must come from a package
# named in Depends.
binary="$root/usr/bin/murmelot"
windows_module="$root/usr/$libdir/murmelot/murmelot-windows.so"
for object in "$binary" "$windows_module"; do
    ldd_output=$(ldd "$object")
    if grep -q 'not found' <<<"$ldd_output"; then
        fail "the packaged ${object#"$root"/} links libraries that are not found:
$(grep 'not found' <<<"$ldd_output")"
    fi
    for soname in $(readelf -d "$object" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        path=$(awk -v soname="$soname" '$1 == soname { print $3 }' <<<"$ldd_output")
        package=$([ -n "$path" ] && package_of "$path" || true)
        if [ -z "$package" ]; then
            fail "no installed package holds $soname"
        elif ! depends_on "$package"; then
            fail "${object#"$root"/} links $soname from $package, which Depends does not list"
        fi
    done
done
# A command needs none of the widgets' libraries, which only the module links.
if readelf -d "$binary" | grep -q 'Shared library: \[libQt6\(Gui\|Widgets\)'; then
    fail "usr/bin/murmelot links the widgets' libraries itself"
fi
# The packaged program finds its module: with a display that cannot be opened, it is the module's
# application that says so.
module_answer=$(DISPLAY=:31999 QT_QPA_PLATFORM=xcb "$binary" 2>&1 >/dev/null || true)
expect_equal "the packaged program's windows on a closed display" "$module_answer" \
    "murmelot: cannot show the windows: the display could not be opened"

echo "-- checking the package contents"
check_contents() { # package unpacked-root expected-files...
    local package=$1 unpacked=$2 packaged expected
    shift 2
    packaged=$(listed "$unpacked")
    expected=$(sorted "$@" | sed 's:^:usr/:')
    [ "$packaged" = "$expected" ] ||
        fail "$(basename "$package") holds other files than expected:
$(diff <(echo "$expected") <(echo "$packaged") || true)"
    # Owners and modes as dpkg will install them.
    while read -r mode owner _ _ _ path; do
        path=${path#./}
        expect_equal "owner of /$path" "$owner" root/root
        case "$mode" in
            d*) expect_equal "mode of /$path" "$mode" drwxr-xr-x ;;
            -*) if [ "$path" = usr/bin/murmelot ]; then
                    expect_equal "mode of /$path" "$mode" -rwxr-xr-x
                else
                    expect_equal "mode of /$path" "$mode" -rw-r--r--
                fi ;;
            l*) ;;
            *) fail "unexpected entry /$path ($mode)" ;;
        esac
    done < <(dpkg-deb --contents "$package")
}
check_contents "$deb" "$root" "${program_files[@]}"
check_contents "$lib_deb" "$lib_root" "${lib_files[@]}"
check_contents "$dev_deb" "$dev_root" "${dev_files[@]}"
check_contents "$python_deb" "$python_root" "${python_files[@]}"
check_contents "$webext_deb" "$webext_root" "${webext_files[@]}"

echo "-- checking the browser extension"
expect_equal "chromium's link" "$(readlink "$webext_root/usr/share/chromium/extensions/murmelot")" ../../webext/murmelot
diff -r "$build/extension/chromium" "$webext_root/usr/share/chromium/extensions/murmelot" >/dev/null ||
    fail "chromium's copy is not the extension built for it"
firefox_copy="$webext_root/usr/$firefox_extensions/$gecko_id"
[ -z "$(find "$firefox_copy" -type l)" ] || fail "firefox-esr's copy has links, which Firefox does not follow"
diff -r "$build/extension/firefox" "$firefox_copy" >/dev/null || fail "firefox-esr's copy is not the extension built for it"
# Each browser loads its copy from the unpacked package, and the window codes as the program does.
node "$(dirname "$0")/load-extension.js" "$webext_root/usr/share/chromium/extensions/murmelot" "$firefox_copy" \
    "$scratch/install/bin/murmelot" || fail "a browser did not load its copy of the extension"

echo "-- checking the C library"
library="$lib_root/usr/$libdir/$lib_soname.0.0"
if [ -f "$library" ]; then
    expect_equal "SONAME" "$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')" "$lib_soname"
    expect_equal "link $lib_soname" "$(readlink "$lib_root/usr/$libdir/$lib_soname")" "$lib_soname.0.0"
    expect_equal "link libmurmelot-cipher.so" "$(readlink "$dev_root/usr/$libdir/libmurmelot-cipher.so")" "$lib_soname"
    # It shows the functions its header declares, and nothing else.
    exported=$(nm -D --defined-only "$library" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort)
    declared=$(grep -o '\bmurmelot_[a-z0-9_]*(' "$dev_root/usr/include/murmelot.h" | tr -d '(' | sort -u)
    echo "   exports $(wc -l <<<"$exported") functions"
    [ "$exported" = "$declared" ] || fail "the C library exports other symbols than its header declares:
$(diff <(echo "$declared") <(echo "$exported") || true)"
fi

file --brief "$binary" | grep -q '^ELF .*, stripped$' || fail "usr/bin/murmelot is not a stripped ELF program: $(file --brief "$binary")"
file --brief "$windows_module" | grep -q '^ELF .*shared object.*, stripped$' ||
    fail "the windows' module is not a stripped shared object: $(file --brief "$windows_module")"
for size in "${icon_sizes[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$icon" ] || continue
    file --brief "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is $(file --brief "$icon")"
done

echo "-- checking the desktop entry"
entry="$root/usr/share/applications/$app_id.desktop"
if [ -f "$entry" ]; then
    # Warnings and hints count as failures: a well-made entry has none.
    report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] ||
        fail "desktop-file-validate: $report"
    expect_equal "Type" "$(desktop_value "$entry" Type)" Application
    expect_equal "Name" "$(desktop_value "$entry" Name)" "$product_name"
    expect_equal "Comment" "$(desktop_value "$entry" Comment)" "$description"
    expect_equal "Categories" "$(desktop_value "$entry" Categories)" "Utility;"
    expect_equal "Icon" "$(desktop_value "$entry" Icon)" "$app_id"
    # The program, on the standard path the package installs it to, opens the files it is given,
    # so the desktop offers it for plain text.
    expect_equal "Exec" "$(desktop_value "$entry" Exec)" "murmelot %F"
    expect_equal "MimeType" "$(desktop_value "$entry" MimeType)" "text/plain;"
    expect_equal "Terminal" "$(desktop_value "$entry" Terminal)" false
    for language in "${languages[@]}"; do
        # The product's name is a name, the same in every language.
        expect_equal "Name[$language]" "$(desktop_value "$entry" "Name\\[$language\\]")" "$product_name"
        comment=$(desktop_value "$entry" "Comment\\[$language\\]")
        [ -n "$comment" ] && [ "$comment" != "$description" ] || fail "the desktop entry has no Comment[$language]"
    done
fi

echo "-- checking the AppStream metainfo"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate failed"
    expect_equal "metainfo id" "$(metainfo_value "$metainfo" id)" "$app_id"
    expect_equal "metainfo name" "$(metainfo_value "$metainfo" name)" "$product_name"
    expect_equal "metainfo summary" "$(metainfo_value "$metainfo" summary)" "$description"
    expect_equal "metainfo metadata_license" "$(metainfo_value "$metainfo" metadata_license)" CC0-1.0
    expect_equal "metainfo project_license" "$(metainfo_value "$metainfo" project_license)" MIT
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $app_id.desktop"
    grep -qF '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no OARS content rating"
    for language in "${languages[@]}"; do
        grep -qF "<summary xml:lang=\"$language\">" "$metainfo" || fail "metainfo has no summary in $language"
        grep -qF "<p xml:lang=\"$language\">" "$metainfo" || fail "metainfo has no description in $language"
    done
    grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo" ||
        fail "metainfo has no dated release $version"
fi
# The installed tree as a whole: metainfo, desktop entry and icons found and agreeing.
appstreamcli validate-tree --no-net --explain "$root" || fail "appstreamcli validate-tree failed"

echo "-- checking the manual page"
manual_page="$root/usr/share/man/man1/murmelot.1.gz"
if [ -f "$manual_page" ]; then
    gzip --test "$manual_page" || fail "the manual page is not a valid gzip file"
    # Warnings of the formatter (unknown macros, lines it cannot fit) count as failures.
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual_page" 2>&1 >/dev/null) && [ -z "$report" ] ||
        fail "the manual page does not format cleanly: $report"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual_page" 2>/dev/null | grep -q '^NAME' || fail "the manual page shows no NAME"
fi

echo "-- lintian"
# A package built by CPack has neither the changelog nor the copyright file that Debian's own
# packaging tools write; every other finding is a failure.
readonly accepted_lintian_tags='no-changelog|no-copyright-file'
findings=$(lintian --tag-display-limit 0 "$deb" "$lib_deb" "$dev_deb" "$python_deb" "$webext_deb" 2>/dev/null) || true
echo "${findings:-   (no findings)}" | sed 's/^/   /'
unexpected=$(grep -Ev "^[EWIPX]: [^ ]+: ($accepted_lintian_tags)( |$)" <<<"$findings" | grep -v '^$' || true)
[ -z "$unexpected" ] || fail "lintian reports: $unexpected"

echo "-- building a program against the installed cipher"
consumer_source=$(realpath "$(dirname "$0")/consumer")
message='Meet me at NOON, "Quay" 5'
# What the program itself makes of the message: encoded, and decoded again.
expected_output="$("$scratch/install/bin/murmelot" encode "$message")
$("$scratch/install/bin/murmelot" encode "$message" | "$scratch/install/bin/murmelot" decode)"
check_consumer() { # how program
    local output
    output=$("$2" "$message") || { fail "$1: the program failed"; return; }
    if [ "$(head -n 2 <<<"$output")" = "$expected_output" ] && [ "$(sed -n 4p <<<"$output")" = "$(head -n 1 <<<"$output")" ]; then
        echo "   $1: the program codes as the command line does, through the Qt API and the C interface"
    else
        fail "$1: the program prints '$output', the command line '$expected_output'"
    fi
}
# The development package as installed: its files and the library's, in one root.
dpkg-deb -x "$lib_deb" "$dev_root"
for prefix in "$scratch/install" "$dev_root/usr"; do
    what="the CMake package in ${prefix#"$scratch"/}"
    if cmake -S "$consumer_source" -B "$scratch/consumer-$(basename "$prefix")" -G Ninja \
            -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/consumer.log" 2>&1 &&
        cmake --build "$scratch/consumer-$(basename "$prefix")" >>"$scratch/consumer.log" 2>&1; then
        check_consumer "$what" "$scratch/consumer-$(basename "$prefix")/consumer"
    else
        fail "$what: the program does not build:
$(cat "$scratch/consumer.log")"
    fi
done

echo "-- the documented uses of the cipher for programs"
# The code block of docs/programs.md in a language, as written there: the first, or the one
# numbered.
documented_code() { # language [number]
    awk -v fence="\`\`\`$1" -v wanted="${2:-1}" '$0 == fence { inside = ++count == wanted; next } /^```/ { inside = 0 } inside' \
        "$(dirname "$0")/../../docs/programs.md"
}
# A message of two lines, to see that line breaks are coded alike.
two_lines="$message"$'\n'"and the quiz"
encoded_message=$("$scratch/install/bin/murmelot" encode "$two_lines")
# A file codes as `murmelot encode --file` codes it: a Windows-1252 letter with every kind of
# line end.
printf 'Caf\xe9 at noon\r\nby the quay\rand the "zoo"\n\x80' >"$scratch/letter.txt"
"$scratch/install/bin/murmelot" encode --file "$scratch/letter.txt" -o "$scratch/letter.program.txt"
check_file_use() { # what program...
    local what=$1
    shift
    "$@" "$scratch/letter.txt" >"$scratch/letter.use.txt" || { fail "$what failed"; return; }
    cmp -s "$scratch/letter.program.txt" "$scratch/letter.use.txt" ||
        fail "$what writes other bytes than murmelot encode --file"
}
pc_dir="$scratch/install/$libdir/pkgconfig"
export LD_LIBRARY_PATH="$scratch/install/$libdir"
for n in 1 2; do
    documented_code c $n >"$scratch/use-$n.c"
    [ -s "$scratch/use-$n.c" ] || fail "docs/programs.md shows no C use $n"
done
if flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs murmelot-cipher); then
    ! grep -qi qt <<<"$flags" || fail "pkg-config murmelot-cipher mentions Qt: $flags"
    for n in 1 2; do
        if ! cc -std=c11 -Wall -Werror "$scratch/use-$n.c" $flags -o "$scratch/use-$n" 2>"$scratch/use.log"; then
            fail "the C use $n does not build: $(cat "$scratch/use.log")"
        fi
    done
    [ ! -x "$scratch/use-1" ] || expect_equal "the C use's output" "$("$scratch/use-1" "$two_lines")" "$encoded_message"
    [ ! -x "$scratch/use-2" ] || check_file_use "the C file use" "$scratch/use-2"
else
    fail "pkg-config does not find murmelot-cipher"
fi
# The Python uses: the package as unpacked from its .deb over the library unpacked from its own,
# and ctypes alone.
for n in 1 2 3; do
    documented_code python $n >"$scratch/use-$n.py"
    [ -s "$scratch/use-$n.py" ] || fail "docs/programs.md shows no Python use $n"
done
python_use() { # script arguments...
    PYTHONPATH="$python_root/usr/lib/python3/dist-packages" LD_LIBRARY_PATH="$lib_root/usr/$libdir" \
        PYTHONDONTWRITEBYTECODE=1 python3 "$@"
}
expect_equal "the Python use's output" "$(python_use "$scratch/use-1.py" "$two_lines")" "$encoded_message"
check_file_use "the Python file use" python_use "$scratch/use-2.py"
expect_equal "the ctypes use's output" "$(python_use "$scratch/use-3.py" "$two_lines")" "$encoded_message"
expect_equal "python3 -m murmelot" "$(python_use -m murmelot encode "$two_lines")" "$encoded_message"
# Installed with pip from a copy of the source, offline: Debian's setuptools builds it in place
# of an isolated build environment, which would have to download one.
cp -r "$(dirname "$0")/../../python" "$scratch/python-source"
if /usr/bin/python3 -m pip install --quiet --no-build-isolation --no-index --target "$scratch/pip" \
        "$scratch/python-source" >"$scratch/pip.log" 2>&1; then
    expect_equal "the package installed by pip" \
        "$(PYTHONPATH="$scratch/pip" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scratch/use-1.py" "$two_lines")" \
        "$encoded_message"
    [ -f "$scratch/pip/murmelot/py.typed" ] || fail "pip installs the package without py.typed"
else
    fail "pip does not install the Python package offline: $(cat "$scratch/pip.log")"
fi
echo "   the C uses, the Python uses and the pip install ran"

if [ "$failures" -ne 0 ]; then
    echo "== package checks: $failures failed" >&2
    exit 1
fi
echo "== package checks passed"
