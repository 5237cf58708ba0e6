# A private X session for the tests that drive the program on a display of its own: a scratch
# folder, Xvfb, private settings folders and Openbox. Sourced by the end-to-end and the
# accessibility tests; sets `scratch`, `started` (the processes started, ended in reverse order
# at exit) and, once start_xsession has run, DISPLAY. The sourcing script defines fail().

scratch=$(mktemp -d)
started=()

xsession_cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap xsession_cleanup EXIT
trap 'exit 1' INT TERM

# Starts Xvfb, as started[0], and the window manager, as started[1].
start_xsession() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    started+=($!)
    local _
    for _ in $(seq 300); do
        [ -s "$scratch/display" ] && break
        kill -0 "${started[0]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY

    # Private settings folders, so nothing of the user's desktop takes part or is changed.
    export XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started+=($!)
}

# Client-area geometry on the screen: sets x y w h.
geometry() { # window
    local info
    info=$(xwininfo -id "$1") || fail "window $1 is gone"
    x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    w=$(awk '/Width:/ { print $2 }' <<<"$info")
    h=$(awk '/Height:/ { print $2 }' <<<"$info")
}
