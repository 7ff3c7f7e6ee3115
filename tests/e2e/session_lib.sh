# Helpers for end-to-end tests under a headless weston and on the accessibility bus, beside
# those of lib.sh, which this file sources. Each daemon runs in a process group of its own,
# which is ended with the test, children and all.
#
#   source "$(dirname "$0")/session_lib.sh"
#   e2e_start_weston --xwayland
#   e2e_start_a11y
#   e2e_start_game
#   e2e_atspi "$GAME_PID" play

# The helpers set variables for the scripts that source this file.
# shellcheck disable=SC2034
# The path from the top of the source tree, where the lint test runs shellcheck: by the
# checked script's folder, a lib.sh of its own that sources this file would be taken instead.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

E2E_GROUPS=()

e2e_end_groups() {
    local group
    for group in "${E2E_GROUPS[@]}"; do
        kill -TERM -- "-$group" 2>/dev/null || true
    done
    for group in "${E2E_GROUPS[@]}"; do
        wait "$group" 2>/dev/null || true
    done
}
e2e_on_exit e2e_end_groups

# e2e_in_group LOG COMMAND...: starts COMMAND in the background as the leader of a process
# group of its own, its output into LOG; sets GROUP_PID.
e2e_in_group() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 &
    GROUP_PID=$!
    E2E_GROUPS+=("$GROUP_PID")
}

# e2e_start_weston [--xwayland]: a headless weston, 1280×1024, on a socket of its own, with
# its screenshooter and debug streams open; with --xwayland also an X server through it.
# Exports WAYLAND_DISPLAY, and DISPLAY with --xwayland (else unsets it).
e2e_start_weston() {
    e2e_runtime_dir
    unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
    export WAYLAND_DISPLAY="quindle-$$"
    WESTON_LOG="$E2E_TMP/weston.log"
    e2e_in_group "$E2E_TMP/weston.out" weston --backend=headless-backend.so --use-pixman \
        --width=1280 --height=1024 --idle-time=0 --debug --socket="$WAYLAND_DISPLAY" \
        --log="$WESTON_LOG" "$@"
    e2e_wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || e2e_fail "weston did not start: $(cat "$E2E_TMP/weston.out" "$WESTON_LOG" 2>/dev/null)"
    # The desktop shell's panel is the sign that weston shows what clients draw.
    e2e_wait_until 20 sh -c "weston-debug scene-graph 2>/dev/null | grep -q 'panel for output'" \
        || e2e_fail "weston's desktop shell did not start: $(cat "$WESTON_LOG")"
    if [ "${1:-}" = --xwayland ]; then
        e2e_wait_until 20 grep -q 'xserver listening on display' "$WESTON_LOG" \
            || e2e_fail "weston started no X server: $(cat "$WESTON_LOG")"
        DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WESTON_LOG" | head -n 1)
        export DISPLAY
    fi
}

# e2e_start_a11y: a session bus of the test's own, with the accessibility bus on it, and
# programs told to serve screen readers. Exports DBUS_SESSION_BUS_ADDRESS.
e2e_start_a11y() {
    e2e_runtime_dir
    local bus="$XDG_RUNTIME_DIR/session-bus"
    e2e_in_group "$E2E_TMP/dbus.log" dbus-daemon --session --nofork --address="unix:path=$bus"
    e2e_wait_until 20 test -S "$bus" || e2e_fail "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
    unset AT_SPI_BUS_ADDRESS
    e2e_in_group "$E2E_TMP/at-spi.log" /usr/libexec/at-spi-bus-launcher --launch-immediately
    e2e_wait_until 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        || e2e_fail "the accessibility bus did not start: $(cat "$E2E_TMP/at-spi.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# e2e_atspi PID COMMAND [ARGS...]: drives the program PID over the accessibility bus
# (see atspi.py).
e2e_atspi() {
    "$E2E_PYTHON" "$E2E_DIR/atspi.py" "$@" || e2e_fail "over the accessibility bus: $*"
}

# e2e_weston_shot FILE: a PNG of weston's whole screen; false when weston took none.
e2e_weston_shot() {
    local dir="$E2E_TMP/shots"
    rm -rf "$dir" && mkdir "$dir"
    (cd "$dir" && weston-screenshooter) && mv "$dir"/*.png "$1"
}

# e2e_shot_board FILE: the game's window in the screenshot FILE, found by its tiles: sets
# SHOT_X, SHOT_Y to its place and SHOT_BOARD to its board as e2e_board reads it; false when
# the screenshot shows no game.
e2e_shot_board() {
    local found X Y BOARD
    found=$("$E2E_PYTHON" "$E2E_DIR/board.py" "$1" "${E2E_CELLS[@]}") || return 1
    eval "$found"
    SHOT_X=$X SHOT_Y=$Y SHOT_BOARD=$BOARD
}
