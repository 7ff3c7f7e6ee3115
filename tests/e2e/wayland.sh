# The game in a Wayland session, under a headless weston, driven over the accessibility bus:
#   wayland.sh             weston alone: the program runs on Wayland, also when an X display
#                          is named that is not there; a whole game is played
#   wayland.sh --xwayland  weston with XWayland: the program runs on X11, centred on the screen
# Either way the window shows fifteen tiles, Start mixes them, a second start hands over and
# ends with status 0 without a window of its own, and Exit ends the program with status 0.
# A headless weston has no input devices, and offers no activation, so dragging the title bar
# and the running copy coming to the front are not seen here.
source "$(dirname "$0")/session_lib.sh"

mode=${1:-}
sorted='###############.'
shot="$E2E_TMP/screen.png"

# shows_board BOARD: whether the screen shows the tiles where the bus says they are, in the
# game's window: found by its tiles, or at window_x, window_y once they are set.
window_x='' window_y=''
shows_board() {
    e2e_weston_shot "$shot" || return 1
    if [ -n "$window_x" ]; then
        SHOT_BOARD=$(e2e_board "$shot" "$window_x" "$window_y")
    else
        e2e_shot_board "$shot" || return 1
    fi
    [ "$SHOT_BOARD" = "$1" ]
}

# occupied: the board on the bus as the screenshot shows it, # for a tile and . for the gap.
occupied() {
    e2e_atspi "$GAME_PID" board | sed 's/\b0\b/./; s/[0-9]\+/#/g; s/ //g'
}

e2e_start_weston ${mode:+"$mode"}
e2e_start_a11y
if [ "$mode" = --xwayland ]; then
    e2e_start_game
else
    # An X display named but not there, as when XWayland has gone: the program passes on to
    # Wayland, saying so in one line.
    DISPLAY=quindle-no-x-server e2e_start_game
fi
e2e_atspi "$GAME_PID" wait
e2e_wait_until 10 shows_board "$sorted" || e2e_fail "the screen shows '$SHOT_BOARD', not fifteen sorted tiles"
# The window stays where it first showed its tiles, so they are read there from now on: a tile
# off its place shows.
window_x=$SHOT_X window_y=$SHOT_Y

if [ "$mode" = --xwayland ]; then
    wid=$(e2e_wait_window "$GAME_PID")
    [ -n "$wid" ] || e2e_fail "the program did not run on X11"
    { e2e_centred "$SHOT_X" 309 1280 && e2e_centred "$SHOT_Y" 534 1024; } \
        || e2e_fail "the window at $SHOT_X, $SHOT_Y is not centred"
    xev -root -event substructure >"$E2E_TMP/maps.log" 2>&1 &
    # A window mapped now shows that the watch has begun.
    e2e_wait_until 5 sh -c "xmessage -timeout 1 watch >/dev/null 2>&1 & sleep 0.3; grep -q MapNotify '$E2E_TMP/maps.log'" \
        || e2e_fail "cannot watch the windows"
    sleep 1.2
    maps_before=$(grep -c MapNotify "$E2E_TMP/maps.log")
else
    weston-debug scene-graph | grep "role xdg_toplevel, PID $GAME_PID," >/dev/null || e2e_fail "the program did not run on Wayland"
    [ "$(wc -l <"$GAME_LOG")" -le 1 ] || e2e_fail "the program wrote more than one line: $(cat "$GAME_LOG")"
fi

# Start mixes the tiles, on the bus and on the screen alike.
e2e_atspi "$GAME_PID" press Start
e2e_wait_until 10 sh -c "[ \"\$(\"$E2E_PYTHON\" '$E2E_DIR/atspi.py' $GAME_PID board)\" != '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0' ]" \
    || e2e_fail "Start did not mix the tiles"
board=$(occupied)
e2e_wait_until 10 shows_board "$board" || e2e_fail "the screen shows '$SHOT_BOARD', the bus '$board'"

# A second start hands over and ends, showing no window.
if [ "$mode" != --xwayland ]; then
    # Every request of every client, a new window's included.
    weston-debug proto >"$E2E_TMP/proto.log" 2>&1 &
    proto=$!
    e2e_wait_until 5 grep -q wl_ "$E2E_TMP/proto.log" || e2e_fail "cannot watch weston's clients"
fi
e2e_handover "a second start"
if [ "$mode" = --xwayland ]; then
    sleep 0.2
    e2e_expect "windows mapped by the second copy" "$(grep -c MapNotify "$E2E_TMP/maps.log")" "$maps_before"
else
    sleep 0.2
    kill "$proto"
    ! grep -q 'get_toplevel' "$E2E_TMP/proto.log" || e2e_fail "the second copy made a window"
    kill -0 "$GAME_PID" || e2e_fail "the running copy ended"
    # The whole game, to the win message, over the bus.
    e2e_atspi "$GAME_PID" play "$SOLVE"
    e2e_wait_until 10 shows_board "$sorted" || e2e_fail "the screen shows '$SHOT_BOARD' after the win"
    # The window menu opens as a surface of its own.
    e2e_atspi "$GAME_PID" press "Window menu"
    e2e_wait_until 10 sh -c "[ \$(weston-debug scene-graph | grep -c 'PID $GAME_PID,') -ge 2 ]" \
        || e2e_fail "the window menu did not open"
fi

e2e_atspi "$GAME_PID" press Exit
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after Exit" "$EXIT_STATUS" 0
e2e_pass
