# Shared helpers for end-to-end tests of the real program under Xvfb.
#
# A test script sources this file, calls e2e_start_display (which also starts openbox
# unless told --no-wm), starts the program with e2e_start_game and talks to it through
# xdotool, reading pixels back from the X server. Everything it started is stopped when
# the script exits. ctest passes the program as $QUINDLE.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start_display
#   e2e_start_game
#   wid=$(e2e_wait_window "$GAME_PID")
#   e2e_click_window "$wid" 40 80
#   e2e_pass

set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quindle-e2e.XXXXXX")
E2E_PIDS=()
GAME_PID=
GAME_LOG=
WM_PID=

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$GAME_LOG" ] && [ -s "$GAME_LOG" ]; then
        echo "--- program output ---" >&2
        cat "$GAME_LOG" >&2
    fi
    exit 1
}

e2e_pass() {
    echo "PASS: $(basename "$0")"
    exit 0
}

# e2e_wait_until SECONDS COMMAND...: polls COMMAND until it succeeds; fails after SECONDS.
e2e_wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# e2e_start_xvfb: an X server on a free display, 1280×1024; sets XVFB_DISPLAY to its name
# and XVFB_PID.
e2e_start_xvfb() {
    local fifo
    fifo=$(mktemp -u "$E2E_TMP/displayfd.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$fifo.log" 2>&1 &
    XVFB_PID=$!
    E2E_PIDS+=("$XVFB_PID")
    local display
    read -r -t 20 display <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$fifo.log")"
    XVFB_DISPLAY=":$display"
}

# e2e_start_display [--no-wm]: a fresh X server on a free display, with openbox managing
# windows unless --no-wm is given. Exports DISPLAY; sets WM_PID to openbox's process.
e2e_start_display() {
    e2e_start_xvfb
    export DISPLAY=$XVFB_DISPLAY
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
    # Each test gets a runtime directory of its own, so copies of the program in parallel
    # tests never meet.
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb

    if [ "${1:-}" != "--no-wm" ]; then
        openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        WM_PID=$!
        E2E_PIDS+=("$WM_PID")
        e2e_wait_until 20 xprop -root -notype _NET_SUPPORTING_WM_CHECK \
            || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
        # _NET_SUPPORTING_WM_CHECK is set once openbox manages the screen.
        e2e_wait_until 20 sh -c 'xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
            || e2e_fail "openbox does not manage the screen"
    fi
}

# e2e_start_game [PROGRAM [ARGS...]]: starts the program (default $QUINDLE) in the
# background; sets GAME_PID and GAME_LOG (its standard output and error).
e2e_start_game() {
    local program=${1:-$QUINDLE}
    [ $# -gt 0 ] && shift
    GAME_LOG=$(mktemp "$E2E_TMP/game.XXXXXX.log")
    "$program" "$@" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
}

# e2e_windows PID: the ids of the visible windows of process PID, one a line.
e2e_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

# e2e_wait_window PID [SECONDS]: waits until process PID shows a window; prints its id.
e2e_wait_window() {
    local pid=$1 seconds=${2:-20}
    e2e_wait_until "$seconds" sh -c "xdotool search --onlyvisible --pid $pid | grep -q ." \
        || e2e_fail "process $pid showed no window within ${seconds}s"
    e2e_windows "$pid" | head -n 1
}

# e2e_wait_exit PID [SECONDS]: waits for process PID, a child of this script, to end and
# sets EXIT_STATUS to its exit status.
e2e_wait_exit() {
    local pid=$1 seconds=${2:-20}
    local deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "process $pid did not end within ${seconds}s"
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
}

# e2e_geometry WID: sets WIN_X, WIN_Y, WIN_W, WIN_H to the window's place on the screen.
e2e_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# e2e_click_window WID X Y [BUTTON]: moves the pointer to X, Y inside the window and clicks.
e2e_click_window() {
    local wid=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$wid" "$x" "$y" sleep 0.05 click "$button"
}

# e2e_drag_window WID X1 Y1 X2 Y2: presses at X1, Y1 inside the window, moves to X2, Y2
# (window coordinates at the start of the drag) and releases.
e2e_drag_window() {
    local wid=$1 x1=$2 y1=$3 x2=$4 y2=$5
    e2e_geometry "$wid"
    local ox=$WIN_X oy=$WIN_Y
    xdotool mousemove "$((ox + x1))" "$((oy + y1))" sleep 0.05 mousedown 1 sleep 0.1 \
        mousemove "$((ox + (x1 + x2) / 2))" "$((oy + (y1 + y2) / 2))" sleep 0.1 \
        mousemove "$((ox + x2))" "$((oy + y2))" sleep 0.1 mouseup 1
}

# e2e_screenshot FILE [WID]: a PNG of the window (or the whole screen).
e2e_screenshot() {
    local file=$1 wid=${2:-root}
    import -silent -window "$wid" "$file"
}

# e2e_pixel WID X Y: the colour at X, Y of the window as RRGGBB, read from the X server.
e2e_pixel() {
    local wid=$1 x=$2 y=$3
    import -silent -window "$wid" -crop "1x1+$x+$y" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# e2e_pixels WID X Y W H: a checksum of the pixels of a region of the window, to tell
# whether it changed.
e2e_pixels() {
    local wid=$1 x=$2 y=$3 w=$4 h=$5
    import -silent -window "$wid" -crop "${w}x${h}+$x+$y" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# e2e_active_window: the id of the window the window manager has made active.
e2e_active_window() {
    xdotool getactivewindow 2>/dev/null || true
}

# e2e_expect NAME ACTUAL EXPECTED
e2e_expect() {
    [ "$2" = "$3" ] || e2e_fail "$1: got '$2', expected '$3'"
}

# e2e_cpu_ms PID: the CPU time process PID has used so far, user and system, in milliseconds.
e2e_cpu_ms() {
    local fields
    read -r -a fields <"/proc/$1/stat"
    # The name in parentheses has no spaces here; fields 14 and 15 are in clock ticks.
    echo $(((fields[13] + fields[14]) * 1000 / $(getconf CLK_TCK)))
}
