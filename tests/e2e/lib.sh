# Shared helpers for end-to-end tests of the real program under Xvfb.
#
# A test script sources this file, calls e2e_start_display (which also starts openbox
# unless told --no-wm), starts the program with e2e_start_game and talks to it through
# xdotool, reading pixels back from the X server. Everything it started in the background
# is stopped when the script exits; a helper file adds its own steps with e2e_on_exit.
# ctest passes the program as $QUINDLE.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start_display
#   e2e_start_game
#   wid=$(e2e_wait_window "$GAME_PID")
#   e2e_click_cell "$wid" 14
#   e2e_handover "a second start"
#   e2e_pass

# The helpers set variables for the scripts that source this file.
# shellcheck disable=SC2034
set -euo pipefail
# Under pipefail a pipe into `grep -q` fails when grep stops reading before the writer is
# done (SIGPIPE): the helpers read the whole output, `grep ... >/dev/null`.

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quindle-e2e.XXXXXX")
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_PYTHON=/usr/bin/python3
E2E_EXIT_STEPS=()
GAME_PID=
GAME_LOG=
WM_PID=

# Where the board's cells stand in the game's window: the first cell's top-left corner, the
# step from one cell to the next, and a tile's size.
E2E_CELLS=(12 59 66 61 60 55)

# e2e_on_exit COMMAND...: a step of the clean-up when the script exits, however it exits.
# The steps run in the reverse order of their adding, so what was set up last goes first.
e2e_on_exit() {
    local step
    printf -v step '%q ' "$@"
    E2E_EXIT_STEPS+=("$step")
}

e2e_exit() {
    local i
    for ((i = ${#E2E_EXIT_STEPS[@]} - 1; i >= 0; i--)); do
        eval "${E2E_EXIT_STEPS[i]}" || true
    done
}
trap e2e_exit EXIT

# Ends the processes the script started in the background. Only those still running: the
# number of one that has ended may be another process's by now, another test's among them.
# A stopped one is woken, or it would not end.
e2e_end_jobs() {
    local pids
    pids=$(jobs -rp)
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086 # one number a word
    kill $pids 2>/dev/null
    # shellcheck disable=SC2086
    kill -CONT $pids 2>/dev/null
    wait
}

e2e_on_exit rm -rf "$E2E_TMP"
e2e_on_exit e2e_end_jobs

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

# e2e_expect NAME ACTUAL EXPECTED
e2e_expect() {
    [ "$2" = "$3" ] || e2e_fail "$1: got '$2', expected '$3'"
}

# e2e_runtime_dir: gives the test a runtime directory of its own, unless it has one, so
# copies of the program in parallel tests never meet.
e2e_runtime_dir() {
    if [ "${XDG_RUNTIME_DIR:-}" != "$E2E_TMP/runtime" ]; then
        export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
        mkdir -m 0700 "$XDG_RUNTIME_DIR"
    fi
}

# e2e_start_xvfb: an X server on a free display, 1280×1024; sets XVFB_DISPLAY to its name
# and XVFB_PID.
e2e_start_xvfb() {
    local fifo
    fifo=$(mktemp -u "$E2E_TMP/displayfd.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$fifo.log" 2>&1 &
    XVFB_PID=$!
    local display
    read -r -t 20 display <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$fifo.log")"
    XVFB_DISPLAY=":$display"
}

# e2e_start_display [--no-wm]: a fresh X server on a free display, with openbox managing
# windows unless --no-wm is given, and a runtime directory of the test's own. Exports
# DISPLAY; sets WM_PID to openbox's process.
# shellcheck disable=SC2120 # the option is the callers'
e2e_start_display() {
    e2e_start_xvfb
    export DISPLAY=$XVFB_DISPLAY
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
    e2e_runtime_dir
    export QT_QPA_PLATFORM=xcb

    if [ "${1:-}" != "--no-wm" ]; then
        openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        WM_PID=$!
        e2e_wait_until 20 xprop -root -notype _NET_SUPPORTING_WM_CHECK \
            || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
        # _NET_SUPPORTING_WM_CHECK is set once openbox manages the screen.
        e2e_wait_until 20 sh -c 'xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
            || e2e_fail "openbox does not manage the screen"
    fi
}

# e2e_start_game [PROGRAM [ARGS...]]: starts the program (default $QUINDLE) in the
# background; sets GAME_PID and GAME_LOG (its standard output and error).
# shellcheck disable=SC2120 # the program is the callers'
e2e_start_game() {
    local program=${1:-$QUINDLE}
    [ $# -gt 0 ] && shift
    GAME_LOG=$(mktemp "$E2E_TMP/game.XXXXXX.log")
    "$program" "$@" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
}

# e2e_handover WHAT [PROGRAM [ARGS...]]: starts another copy as e2e_start_game does, which
# must hand over to the running copy: end with status 0, having written nothing. GAME_PID
# and GAME_LOG still name the running copy after it; SECOND_PID names the copy that ended.
e2e_handover() {
    local what=$1 first=$GAME_PID first_log=$GAME_LOG
    shift
    e2e_start_game "$@"
    SECOND_PID=$GAME_PID
    e2e_wait_exit "$SECOND_PID"
    e2e_expect "$what: the second copy's exit status" "$EXIT_STATUS" 0
    e2e_expect "$what: the second copy's output" "$(cat "$GAME_LOG")" ""
    GAME_PID=$first GAME_LOG=$first_log
}

# e2e_windows PID: the ids of the visible windows of process PID, one a line.
e2e_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

# e2e_shows_window PID: whether process PID shows a window.
e2e_shows_window() {
    [ -n "$(e2e_windows "$1")" ]
}

# e2e_shows_in_time WHAT SECONDS: the program, started in the environment set up (WHAT says
# how), shows its window within SECONDS and is then stopped; GAME_LOG keeps what it wrote.
e2e_shows_in_time() {
    local started=$SECONDS
    e2e_start_game
    e2e_wait_window "$GAME_PID" 60 >/dev/null
    [ $((SECONDS - started)) -le "$2" ] || e2e_fail "with $1, the window took $((SECONDS - started)) s"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
}

# e2e_wait_window PID [SECONDS]: waits until process PID shows a window; prints its id.
# Fails at once when the process ends first.
e2e_wait_window() {
    local pid=$1 seconds=${2:-20}
    local deadline=$((SECONDS + seconds))
    until e2e_shows_window "$pid"; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "process $pid ended without showing a window"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "process $pid showed no window within ${seconds}s"
        sleep 0.05
    done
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

# e2e_window_at WID X Y: whether the window stands at X, Y on the screen.
e2e_window_at() {
    e2e_geometry "$1"
    [ "$WIN_X,$WIN_Y" = "$2,$3" ]
}

# e2e_centred PLACE SIZE SPACE: whether something SIZE long at PLACE stands in the middle of
# SPACE, to the pixel that an odd difference leaves over.
e2e_centred() {
    local offset=$((2 * $1 + $2 - $3))
    [ "$offset" -ge -1 ] && [ "$offset" -le 1 ]
}

# e2e_on_top WID: whether WID is the topmost window the window manager manages.
e2e_on_top() {
    xprop -root _NET_CLIENT_LIST_STACKING | grep -i "$(printf '0x%x' "$1")\$" >/dev/null
}

# e2e_active_window: the id of the window the window manager has made active.
e2e_active_window() {
    xdotool getactivewindow 2>/dev/null || true
}

# e2e_active WID: whether WID is the active window.
e2e_active() {
    [ "$(e2e_active_window)" = "$1" ]
}

# e2e_window_in_front X Y [--above]: another program's window at X, Y on the screen, made
# active, and with --above kept above other windows as the game's is; sets OTHER to its id.
e2e_window_in_front() {
    xmessage -geometry "+$1+$2" "another window" &
    e2e_wait_until 10 sh -c "xdotool search --onlyvisible --class xmessage | grep -q ." || e2e_fail "no other window"
    OTHER=$(xdotool search --onlyvisible --class xmessage | head -n 1)
    if [ "${3:-}" = --above ]; then
        wmctrl -i -r "$OTHER" -b add,above
    fi
    xdotool windowactivate --sync "$OTHER"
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

# e2e_drag_moves WID X1 Y1 X2 Y2: drags as e2e_drag_window does and fails unless the window
# follows, moving as far as the pointer did; WIN_X, WIN_Y are its new place.
e2e_drag_moves() {
    local wid=$1 dx=$(($4 - $2)) dy=$(($5 - $3))
    e2e_geometry "$wid"
    local x=$((WIN_X + dx)) y=$((WIN_Y + dy)) from="$WIN_X, $WIN_Y"
    e2e_drag_window "$@"
    e2e_wait_until 5 e2e_window_at "$wid" "$x" "$y" \
        || e2e_fail "dragging did not move the window by $dx, $dy: from $from to $WIN_X, $WIN_Y"
}

# e2e_cell CELL [DX DY]: sets CELL_X, CELL_Y to the point DX, DY (0, 0 unless given) from
# the top-left corner of the board's cell CELL (0 to 15, row by row) in the game's window.
e2e_cell() {
    CELL_X=$((E2E_CELLS[0] + $1 % 4 * E2E_CELLS[2] + ${2:-0}))
    CELL_Y=$((E2E_CELLS[1] + ($1 / 4) * E2E_CELLS[3] + ${3:-0}))
}

# e2e_click_cell WID CELL: clicks the middle of the board's cell CELL in the game's window.
e2e_click_cell() {
    e2e_cell "$2" $((E2E_CELLS[4] / 2)) $((E2E_CELLS[5] / 2))
    e2e_click_window "$1" "$CELL_X" "$CELL_Y"
}

# e2e_board IMAGE [X Y]: the board in a screenshot of the game's window that stands at X, Y
# in it (0, 0 unless given), row by row: # for a tile, . for the gap, ? for neither.
e2e_board() {
    local X Y BOARD
    eval "$("$E2E_PYTHON" "$E2E_DIR/board.py" "$1" "${E2E_CELLS[@]}" "${2:-0}" "${3:-0}")"
    echo "$BOARD"
}

# e2e_screenshot FILE [WID]: a PNG of the window (or the whole screen).
e2e_screenshot() {
    local file=$1 wid=${2:-root}
    import -silent -window "$wid" "$file"
}

# e2e_pixels WID X Y W H: a checksum of the pixels of a region of the window, to tell
# whether it changed.
e2e_pixels() {
    local wid=$1 x=$2 y=$3 w=$4 h=$5
    import -silent -window "$wid" -crop "${w}x${h}+$x+$y" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# e2e_cpu_ms PID: the CPU time process PID has used so far, user and system, in milliseconds.
e2e_cpu_ms() {
    local fields
    read -r -a fields <"/proc/$1/stat"
    # The name in parentheses has no spaces here; fields 14 and 15 are in clock ticks.
    echo $(((fields[13] + fields[14]) * 1000 / $(getconf CLK_TCK)))
}
