#!/usr/bin/env bash
# Runs the browser page's tests (tests/web/*_test.js, or the files given) on an X display of
# their own, which WebKitGTK draws on; Chromium and Firefox run headless beside it.
# Usage: tests/web/run-page-tests.sh [TEST_FILE...], with the variables page_test.js names set.
set -euo pipefail
cd "$(dirname "$0")"
source ../xsession.sh
start_xsession
if [ $# -eq 0 ]; then
    set -- cipher_test.js page_test.js
fi
node --test "$@"
