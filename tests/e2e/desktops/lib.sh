# shellcheck shell=bash
# Helpers for end-to-end tests under the compositors players use (sway, mutter, KWin), beside
# those of session_lib.sh, which this file sources.
#
# Sourcing it first runs the script again in user, mount and network namespaces of its own,
# with a /tmp of its own and as a user other than root (sway refuses root): the compositors
# take the first free X display number for their XWayland, and tests run in parallel.
#
#   source "$(dirname "$0")/lib.sh"
#   desk_start sway 1
#   desk_start_game xwayland
#   e2e_wait_until 20 desk_shows_game '###############.'
#   desk_say "shown at $SHOT_X, $SHOT_Y"
#   e2e_pass

if [ "${DESK_ISOLATED:-}" != 1 ]; then
    if ! unshare --user --map-root-user --mount --net true 2>/dev/null; then
        echo "SKIP: no user, mount and network namespaces to run the compositor in"
        exit 77
    fi
    export DESK_ISOLATED=1
    # A source or build tree that lies in /tmp stays in sight of the /tmp of our own.
    DESK_KEEP=
    for path in "$(realpath "$0")" "${QUINDLE:-}" "$PWD"; do
        case $path in
        /tmp/?*)
            path=${path#/tmp/}
            case " $DESK_KEEP " in *" ${path%%/*} "*) ;; *) DESK_KEEP+=" ${path%%/*}" ;; esac
            ;;
        esac
    done
    export DESK_KEEP
    # The outer namespace's root mounts /tmp, and the folder where X servers put the keymaps
    # they compile, named by their display numbers; the inner one's user runs the test. The
    # folders kept are mounted again from the /tmp left behind, still open as descriptor 3
    # (named as it is, for mount would otherwise resolve the name to the new /tmp).
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec unshare --user --map-root-user --mount --net -- bash -c \
        'exec 3</tmp && mount -t tmpfs -o mode=1777 tmpfs /tmp &&
            for top in $DESK_KEEP; do
                mkdir -p "/tmp/$top" && mount --no-canonicalize --rbind "/proc/self/fd/3/$top" "/tmp/$top" || exit 1
            done &&
            exec 3<&- && { [ ! -d /var/lib/xkb ] || mount -t tmpfs tmpfs /var/lib/xkb; } &&
            exec unshare --user --map-user=1000 --map-group=1000 -- bash "$@"' \
        bash "$0" "$@"
fi

# shellcheck source=../session_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../session_lib.sh"
# shellcheck disable=SC2034 # for the scripts that source this
DESK_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The compositors keep their settings and caches here, never in the user's home.
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_CACHE_HOME="$E2E_TMP/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

# desk_skip REASON: the test cannot run on this machine.
desk_skip() {
    echo "SKIP: $*"
    exit 77
}

# desk_start COMPOSITOR SCALE: sway, mutter or KWin (kwin) at 1280×1024 pixels and display
# scale SCALE, with its XWayland, and a session bus with the accessibility bus for the program
# and the compositor. Exports WAYLAND_DISPLAY and DISPLAY (the XWayland); sets DESK and
# DESK_SCALE. A compositor that does not start makes the test skip.
desk_start() {
    DESK=$1 DESK_SCALE=$2
    e2e_start_a11y
    unset QT_QPA_PLATFORM XDG_SESSION_TYPE
    export WAYLAND_DISPLAY="quindle-$DESK"
    "desk_start_$DESK"
    e2e_wait_until 20 xdpyinfo || desk_skip "$DESK's XWayland did not start: $(tail -n 5 "$DESK_LOG")"
}

desk_start_sway() {
    DESK_LOG="$E2E_TMP/sway.log"
    local env="$E2E_TMP/sway.env"
    # Other programs' windows float as the game's does, so that they can cover it.
    cat >"$E2E_TMP/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024 position 0 0 scale $DESK_SCALE
xwayland force
for_window [class="Xmessage"] floating enable
exec sh -c 'echo "\$DISPLAY \$WAYLAND_DISPLAY \$SWAYSOCK" >$env.part && mv $env.part $env'
CONF
    unset DISPLAY WAYLAND_DISPLAY
    e2e_in_group "$DESK_LOG" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        WLR_HEADLESS_OUTPUTS=1 sway -c "$E2E_TMP/sway.conf"
    e2e_wait_until 20 test -s "$env" || desk_skip "sway did not start: $(tail -n 5 "$DESK_LOG")"
    read -r DISPLAY WAYLAND_DISPLAY SWAYSOCK <"$env"
    export DISPLAY WAYLAND_DISPLAY SWAYSOCK
}

# mutter and KWin run nested, each in a window of an X server of the test's own, which
# their screenshots are taken from.
desk_start_mutter() {
    DESK_LOG="$E2E_TMP/mutter.log"
    e2e_start_xvfb
    DESK_SCREEN=$XVFB_DISPLAY
    local scales=()
    [ "$DESK_SCALE" = 1 ] || scales=("MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$DESK_SCALE")
    e2e_in_group "$DESK_LOG" env DISPLAY="$DESK_SCREEN" GSETTINGS_BACKEND=memory \
        MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 "${scales[@]}" \
        mutter --nested --wayland --wayland-display="$WAYLAND_DISPLAY"
    e2e_wait_until 20 grep -q 'Using public X11 display' "$DESK_LOG" \
        || desk_skip "mutter did not start: $(tail -n 5 "$DESK_LOG")"
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$DESK_LOG")
    export DISPLAY
    e2e_wait_until 20 sh -c "ls '$XDG_RUNTIME_DIR'/.mutter-Xwaylandauth.*" \
        || desk_skip "mutter made no XWayland authority: $(tail -n 5 "$DESK_LOG")"
    local auth
    for auth in "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*; do
        export XAUTHORITY=$auth
    done
}

desk_start_kwin() {
    DESK_LOG="$E2E_TMP/kwin.log"
    e2e_start_xvfb
    DESK_SCREEN=$XVFB_DISPLAY
    # A binary with a file capability cannot be run in a user namespace; a copy without it can.
    local kwin=kwin_wayland
    if ! "$kwin" --version >/dev/null 2>&1; then
        kwin="$E2E_TMP/kwin_wayland"
        cp "$(command -v kwin_wayland)" "$kwin"
    fi
    # KWin names its XWayland's display nowhere a client can read: it is found by its lock.
    e2e_in_group "$DESK_LOG" env DISPLAY="$DESK_SCREEN" "$kwin" --x11-display "$DESK_SCREEN" \
        --width $((1280 / DESK_SCALE)) --height $((1024 / DESK_SCALE)) --scale "$DESK_SCALE" \
        --socket "$WAYLAND_DISPLAY" --xwayland
    e2e_wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || desk_skip "KWin did not start: $(tail -n 5 "$DESK_LOG")"
    e2e_wait_until 20 desk_kwin_x11 || desk_skip "KWin started no XWayland: $(tail -n 5 "$DESK_LOG")"
    DISPLAY=$(desk_kwin_x11)
    export DISPLAY
}

# desk_kwin_x11: the display of KWin's XWayland: the X server beside the test's own.
desk_kwin_x11() {
    local lock display
    for lock in /tmp/.X*-lock; do
        display=${lock#/tmp/.X}
        display=:${display%-lock}
        if [ "$display" != "$DESK_SCREEN" ] && DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
            echo "$display"
            return 0
        fi
    done
    return 1
}

# desk_kwin JAVASCRIPT: runs a KWin script, which prints lines with say(); prints them.
DESK_SCRIPTS=0
desk_kwin() {
    DESK_SCRIPTS=$((DESK_SCRIPTS + 1))
    local tag="quindle-$DESK_SCRIPTS" file="$E2E_TMP/kwin-$DESK_SCRIPTS.js"
    printf 'function say(text) { print("%s " + text); }\n%s\nprint("%s end");\n' "$tag" "$1" "$tag" >"$file"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        "string:$file" "string:$tag" >/dev/null || e2e_fail "KWin did not take a script"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null \
        || e2e_fail "KWin did not run its scripts"
    e2e_wait_until 10 grep -q "$tag end" "$DESK_LOG" || e2e_fail "KWin's script said nothing: $(tail -n 5 "$DESK_LOG")"
    sed -n "s/^js: $tag //p" "$DESK_LOG" | grep -v '^end$' || true
}

# desk_sway_windows: sway's windows, one a line: pid, x, y, width, height, focused, urgent,
# border.
desk_sway_windows() {
    swaymsg -t get_tree | "$E2E_PYTHON" -c '
import json, sys
def walk(node):
    if node.get("shell"):
        r = node["rect"]
        print(node.get("pid") or "-", r["x"], r["y"], r["width"], r["height"], str(node["focused"]).lower(), str(node["urgent"]).lower(), node["border"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# desk_kwin_windows: KWin's windows, one a line: pid, x, y, width, height, active, kept above,
# without border, class, demanding attention.
desk_kwin_windows() {
    desk_kwin 'workspace.clientList().forEach(function (c) {
    var g = c.frameGeometry;
    say([c.pid, g.x, g.y, g.width, g.height, c.active, c.keepAbove, c.noBorder, c.resourceClass,
        c.demandsAttention].join(" "));
});'
}

# desk_focus: whose window has the compositor's focus: "game", "other" (another program's)
# or "none". mutter tells only through its XWayland, where a Wayland window holds no focus:
# with the game on Wayland, no X window focused means the game's.
desk_focus() {
    local focused
    case $DESK in
    sway) focused=$(desk_sway_windows | awk '$6 == "true" { print $1 }') ;;
    kwin) focused=$(desk_kwin_windows | awk '$6 == "true" { print $1 }') ;;
    mutter)
        local active
        active=$(xprop -root -notype _NET_ACTIVE_WINDOW | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
        if [ -n "$active" ] && [ "$((active))" != 0 ]; then
            focused=$(xprop -id "$active" -notype _NET_WM_PID | sed -n 's/.* = //p')
            focused=${focused:--}
        elif [ "$DESK_MODE" = native ]; then
            focused=$GAME_PID
        fi
        ;;
    esac
    case $focused in
    "$GAME_PID") echo game ;;
    "") echo none ;;
    *) echo other ;;
    esac
}

# desk_shot FILE: a PNG of the compositor's whole output.
desk_shot() {
    case $DESK in
    sway) grim "$1" ;;
    *) DISPLAY=$DESK_SCREEN import -silent -window root "$1" ;;
    esac
}

# desk_find_game FILE: the game's window in the screenshot FILE, drawn at scale 2 or 1: sets
# SHOT_X, SHOT_Y, SHOT_BOARD as e2e_shot_board does, and SHOT_SCALE; false when FILE shows
# no whole board at either scale. Tiles drawn at 2 hold the smaller ones of scale 1, so a
# scale counts only when its cells read fifteen tiles and a gap.
desk_find_game() {
    local found X Y BOARD scale
    for scale in 2 1; do
        # At scale 2 a tile's raised edge is two pixels wide.
        if found=$("$E2E_PYTHON" "$E2E_DIR/board.py" "$1" $((E2E_CELLS[0] * scale + scale - 1)) \
            $((E2E_CELLS[1] * scale + scale - 1)) $((E2E_CELLS[2] * scale)) $((E2E_CELLS[3] * scale)) \
            $((E2E_CELLS[4] * scale - 2 * (scale - 1))) $((E2E_CELLS[5] * scale - 2 * (scale - 1)))); then
            eval "$found"
            if [[ $BOARD =~ ^#*\.#*$ ]] && [ ${#BOARD} = 16 ]; then
                # shellcheck disable=SC2034 # for the scripts that call this
                SHOT_X=$X SHOT_Y=$Y SHOT_BOARD=$BOARD SHOT_SCALE=$scale
                return 0
            fi
        fi
    done
    return 1
}

# desk_shows_game BOARD: whether the screen shows the game's window with BOARD on it.
desk_shows_game() {
    desk_shot "$E2E_TMP/screen.png" && desk_find_game "$E2E_TMP/screen.png" && [ "$SHOT_BOARD" = "$1" ]
}

# desk_start_game MODE: the program on X11 through the XWayland (xwayland) or on Wayland
# (native); sets DESK_MODE.
desk_start_game() {
    DESK_MODE=$1
    if [ "$DESK_MODE" = native ]; then
        local display=$DISPLAY
        unset DISPLAY
        e2e_start_game
        export DISPLAY=$display
    else
        e2e_start_game
    fi
}

# desk_say WHAT: a measurement of the compositor's answer, for the record.
desk_say() {
    echo "$DESK $DESK_MODE scale $DESK_SCALE: $*"
}

# desk_other_focused, desk_game_focused: whether another program's window, or the game's,
# has the focus.
desk_other_focused() {
    [ "$(desk_focus)" = other ]
}

desk_game_focused() {
    [ "$(desk_focus)" = game ]
}
