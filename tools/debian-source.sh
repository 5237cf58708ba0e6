#!/usr/bin/env bash
# Fetches and unpacks a Debian source package at the given version into the cache, once, and
# prints its folder. A system without a deb-src entry gets one for Debian's archive.
# Usage: tools/debian-source.sh PACKAGE VERSION   (as root the first time: it fetches)
set -euo pipefail
shopt -s inherit_errexit
if [ $# -ne 2 ]; then
    echo "usage: $0 PACKAGE VERSION" >&2
    exit 2
fi
package=$1 version=$2
cache=${MURMELOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/murmelot}/src
dir=$cache/$package-$version
if [ ! -d "$dir" ]; then
    mkdir -p "$cache"
    if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        cat >/etc/apt/sources.list.d/murmelot-deb-src.sources <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get -o DPkg::Lock::Timeout=1800 update -qq
    fi
    # apt downloads as its own unprivileged user, which must be able to write the folder: one
    # in the temporary folder, since the cache may lie in root's home, closed to others.
    fetch=$(mktemp -d)
    trap 'rm -rf "$fetch"' EXIT
    if id -u _apt >/dev/null 2>&1; then
        chown _apt "$fetch"
    fi
    (cd "$fetch" && apt-get source -qq --only-source "$package=$version" >&2)
    unpacked=$(cd "$fetch" && ls -d "$package"-*/ | head -n1)
    # Another build may have fetched it meanwhile.
    mv -T "$fetch/${unpacked%/}" "$dir" 2>/dev/null || [ -d "$dir" ]
fi
echo "$dir"
