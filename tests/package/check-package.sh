#!/usr/bin/env bash
# Installs a built Murmelot into a scratch prefix, builds its .deb with CPack, unpacks the
# package into a scratch root and checks what it ships: the files and their paths, the
# package's control fields and dependencies, the desktop entry, the AppStream metainfo
# and the icons, each checked with its standard validator as well.
# Usage: tests/package/check-package.sh BUILD_DIR
# Needs desktop-file-utils, appstream, dpkg-dev and file (tools/deps.sh test).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 BUILD_DIR (a configured build folder)" >&2
    exit 2
fi
build=$(realpath "$1")

readonly product_name="The Murmelot"
readonly description="Message encoder/decoder"
readonly version="2.00"
readonly icon_sizes=(32 48 64 128 256)
# Libraries the program links directly (Qt and the editing engine); each must reach Depends.
readonly qt_packages=(libqt6core6 libqt6gui6 libqt6widgets6 libqscintilla2-qt6-15)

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
cmake --build "$build" --target murmelot
cmake --install "$build" --prefix "$scratch/install" >/dev/null

# The desktop files are named after the application ID, so it is read from what got installed.
mapfile -t entries < <(cd "$scratch/install/share/applications" && ls -- *.desktop)
if [ ${#entries[@]} -ne 1 ]; then
    echo "FAIL: expected one desktop entry, found: ${entries[*]:-none}" >&2
    exit 1
fi
app_id=${entries[0]%.desktop}
echo "   application ID: $app_id"

expected_files=(
    bin/murmelot
    share/applications/"$app_id".desktop
    share/metainfo/"$app_id".metainfo.xml
    share/doc/murmelot/LICENSE
)
for size in "${icon_sizes[@]}"; do
    expected_files+=(share/icons/hicolor/"${size}x$size"/apps/"$app_id".png)
done
sorted_expected=$(printf '%s\n' "${expected_files[@]}" | sort)

installed=$(cd "$scratch/install" && find . -type f -printf '%P\n' | sort)
[ "$installed" = "$sorted_expected" ] ||
    fail "cmake --install installs other files than expected:
$(diff <(echo "$sorted_expected") <(echo "$installed") || true)"

echo "-- building the .deb"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" >/dev/null
deb="$scratch/cpack/murmelot_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made no $(basename "$deb"); it made: $(cd "$scratch/cpack" && ls -- *.deb 2>/dev/null)" >&2
    exit 1
fi
dpkg-deb --info "$deb"

echo "-- checking the control fields"
expect_equal "Package" "$(dpkg-deb --field "$deb" Package)" murmelot
expect_equal "Version" "$(dpkg-deb --field "$deb" Version)" "$version"
expect_equal "Section" "$(dpkg-deb --field "$deb" Section)" utils
expect_equal "Description synopsis" "$(dpkg-deb --field "$deb" Description | head -n 1)" "$description"
[ "$(dpkg-deb --field "$deb" Description | wc -l)" -gt 1 ] || fail "Description has no long description"
! dpkg-deb --field "$deb" Description | grep -q '.\{80\}' || fail "Description has lines of 80 characters or more"
[[ "$(dpkg-deb --field "$deb" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer is not 'Name <address>'"

depends=$(dpkg-deb --field "$deb" Depends)
echo "   Depends: $depends"
depends_on() { # package
    [[ ",$depends," =~ ,\ ?"$1"( \([^\)]*\))?, ]]
}
for package in "${qt_packages[@]}"; do
    depends_on "$package" || fail "Depends does not list $package"
done

echo "-- unpacking into a scratch root"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# Every library the program links directly must come from a package named in Depends.
binary="$root/usr/bin/murmelot"
ldd_output=$(ldd "$binary")
if grep -q 'not found' <<<"$ldd_output"; then
    fail "the packaged program links libraries that are not found:
$(grep 'not found' <<<"$ldd_output")"
fi
for soname in $(readelf -d "$binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    path=$(awk -v soname="$soname" '$1 == soname { print $3 }' <<<"$ldd_output")
    package=$([ -n "$path" ] && package_of "$path" || true)
    if [ -z "$package" ]; then
        fail "no installed package holds $soname"
    elif ! depends_on "$package"; then
        fail "the program links $soname from $package, which Depends does not list"
    fi
done

echo "-- checking the package contents"
packaged=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$packaged" = "$(sed 's:^:usr/:' <<<"$sorted_expected")" ] ||
    fail "the package holds other files than expected:
$(diff <(sed 's:^:usr/:' <<<"$sorted_expected") <(echo "$packaged") || true)"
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
        *) fail "unexpected entry /$path ($mode)" ;;
    esac
done < <(dpkg-deb --contents "$deb")

file --brief "$binary" | grep -q '^ELF .*, stripped$' || fail "usr/bin/murmelot is not a stripped ELF program: $(file --brief "$binary")"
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
    # The program has no command line, so Exec names only the program, which must be on the
    # standard path the package installs it to.
    expect_equal "Exec" "$(desktop_value "$entry" Exec)" murmelot
    expect_equal "Terminal" "$(desktop_value "$entry" Terminal)" false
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
    grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo" ||
        fail "metainfo has no dated release $version"
fi
# The installed tree as a whole: metainfo, desktop entry and icons found and agreeing.
appstreamcli validate-tree --no-net --explain "$root" || fail "appstreamcli validate-tree failed"

if [ "$failures" -ne 0 ]; then
    echo "== package checks: $failures failed" >&2
    exit 1
fi
echo "== package checks passed"
