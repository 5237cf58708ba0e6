#!/usr/bin/env bash
# Prints the folder of the editing engine's source: Debian's qscintilla2, at the version of the
# installed libqscintilla2-qt6-dev, with the patches beside this script applied. Made once in
# the cache, in a folder named by the version and the patches.
# Usage: tools/qscintilla/source.sh   (as root the first time: it may fetch the source)
set -euo pipefail
shopt -s inherit_errexit
here=$(realpath "$(dirname "$0")")
version=$(dpkg-query -W -f='${source:Version}' libqscintilla2-qt6-dev)
pristine=$("$here/../debian-source.sh" qscintilla2 "$version")
digest=$(cat "$here"/*.patch | sha256sum | cut -c1-12)
dir=$pristine-$digest
if [ ! -d "$dir" ]; then
    work=$(mktemp -d "$dir.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cp -a "$pristine/." "$work/"
    for patch in "$here"/*.patch; do
        patch -d "$work" -p1 -s --no-backup-if-mismatch <"$patch" >&2
    done
    mv -T "$work" "$dir" 2>/dev/null || [ -d "$dir" ]
fi
echo "$dir"
