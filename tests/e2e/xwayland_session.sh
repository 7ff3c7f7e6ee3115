# One copy for a Wayland session with XWayland, whichever platform each start runs on: a
# start hands over to the running copy on the other platform whenever either copy's
# environment names the display the other runs on, and to a native copy however the path to
# the compositor's socket is written. With a copy through XWayland running, a
# native start's activation token ends the launch on X11 in place of a startup id. A
# headless weston offers no activation on Wayland, so only the hand-over is seen there.
source "$(dirname "$0")/session_lib.sh"

e2e_start_weston --xwayland
x11=$DISPLAY wayland=$WAYLAND_DISPLAY

# on_wayland PID: whether process PID shows a window on Wayland.
on_wayland() {
    weston-debug scene-graph | grep "role xdg_toplevel, PID $1," >/dev/null
}

# natively / through_xwayland [OTHER [PROGRAM...]]: becomes PROGRAM (default $QUINDLE) on
# one platform, the other platform's display named in its environment unless OTHER is "no".
natively() {
    local other=${1:-yes}
    shift || true
    exec env QT_QPA_PLATFORM=wayland DISPLAY="$([ "$other" = no ] || echo "$x11")" "${@:-$QUINDLE}"
}
through_xwayland() {
    local other=${1:-yes}
    shift || true
    exec env QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY="$([ "$other" = no ] || echo "$wayland")" "${@:-$QUINDLE}"
}

for other in yes no; do
    e2e_start_game natively "$other"
    e2e_wait_until 20 on_wayland "$GAME_PID" || e2e_fail "the native copy showed no window"
    e2e_handover "natively ($other other display), then through XWayland" through_xwayland yes
    [ "$other" = no ] || e2e_handover "natively, then through XWayland naming no Wayland display" through_xwayland no
    e2e_handover "natively, then natively" natively "$other"
    if [ "$other" = no ]; then
        ln -s "$XDG_RUNTIME_DIR" "$E2E_TMP/linked"
        for alias in "$XDG_RUNTIME_DIR//$wayland" "$XDG_RUNTIME_DIR/./$wayland" \
            "../$(basename "$XDG_RUNTIME_DIR")/$wayland" "$E2E_TMP/linked/$wayland"; do
            e2e_handover "natively, then WAYLAND_DISPLAY=$alias" natively no env WAYLAND_DISPLAY="$alias" "$QUINDLE"
        done
        e2e_handover "natively, then with a slash after the runtime directory" \
            natively no env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR/" "$QUINDLE"
    fi
    kill "$GAME_PID"
    e2e_wait_exit "$GAME_PID"
done

for other in no yes; do
    e2e_start_game through_xwayland "$other"
    e2e_wait_window "$GAME_PID" >/dev/null
    e2e_handover "through XWayland ($other other display), then natively" natively yes
    if [ "$other" = no ]; then
        kill "$GAME_PID"
        e2e_wait_exit "$GAME_PID"
    fi
done
e2e_handover "through XWayland, then natively naming no X display" natively no

xev -root -event property >"$E2E_TMP/root.log" 2>&1 &
e2e_wait_until 5 sh -c "xprop -root -f QUINDLE_WATCH 8s -set QUINDLE_WATCH 1; grep -q QUINDLE_WATCH '$E2E_TMP/root.log'" \
    || e2e_fail "cannot watch the root window"
e2e_handover "natively with a token" natively yes env XDG_ACTIVATION_TOKEN=quindle-token "$QUINDLE"
e2e_wait_until 10 grep -q _NET_STARTUP_INFO_BEGIN "$E2E_TMP/root.log" \
    || e2e_fail "the running copy did not end the native start's launch: $(cat "$E2E_TMP/root.log")"
e2e_pass
