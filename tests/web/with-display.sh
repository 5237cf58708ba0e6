#!/usr/bin/env bash
# Runs a command on an X display of its own, which WebKitGTK draws on (Chromium and Firefox run
# headless beside it): the browser page's tests and its benchmark.
# Usage: tests/web/with-display.sh COMMAND [ARG...]
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi
source "$(dirname "$0")/../xsession.sh"
start_xsession
"$@"
