#!/usr/bin/env bash
# Installs the Debian packages a group of tasks needs, skipping the ones already there.
# Usage: tools/deps.sh build|test|e2e|assets
set -euo pipefail

build=(build-essential cmake ninja-build qt6-base-dev libqscintilla2-qt6-dev qt6-qpa-plugins fonts-liberation
       fonts-dejavu-core)
# The end-to-end test: an X server, a window manager, input events, clipboard and screenshots.
e2e=(xvfb openbox x11-utils x11-xserver-utils xdotool xclip imagemagick)
test=("${build[@]}" "${e2e[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
      desktop-file-utils appstream dpkg-dev file)
assets=(imagemagick fonts-urw-base35 fonts-dejavu-core)

case "${1:-}" in
    build) wanted=("${build[@]}") ;;
    test)  wanted=("${test[@]}") ;;
    e2e)   wanted=("${e2e[@]}") ;;
    assets) wanted=("${assets[@]}") ;;
    *) echo "usage: $0 build|test|e2e|assets" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run as root or install them first." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
