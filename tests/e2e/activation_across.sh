# Under sway, whose Wayland offers activation: a copy running natively asks to be activated
# with the startup id that a start through XWayland hands over, in place of the activation
# token such a start lacks. sway refuses a token it never gave, so only the asking is seen,
# in the running copy's own protocol log.
source "$(dirname "$0")/desktops/lib.sh"

desk_start sway 1
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client e2e_start_game
e2e_wait_until 20 sh -c "swaymsg -t get_tree | grep -q '\"pid\": $GAME_PID,'" \
    || e2e_fail "the native copy showed no window"
id=quindle-launch_TIME0
e2e_handover "through XWayland with a startup id" \
    env -u XDG_ACTIVATION_TOKEN QT_QPA_PLATFORM=xcb DESKTOP_STARTUP_ID=$id "$QUINDLE"
e2e_wait_until 5 grep -q "xdg_activation_v1@[0-9]*\.activate(\"$id\"" "$GAME_LOG" \
    || e2e_fail "the running copy did not ask to be activated with the startup id: $(grep -a xdg_activation "$GAME_LOG")"
e2e_pass
