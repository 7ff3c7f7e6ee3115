# The game under a compositor players use, through its XWayland or natively on Wayland:
#   desktop.sh COMPOSITOR MODE SCALE    COMPOSITOR sway, mutter or kwin; MODE xwayland or native
# At scale 1: the window's place, staying above another window, a second start's hand-over
# and who gets the focus after it, and the win box's frame. At scale 2: the scale the window
# is drawn at, and under mutter through XWayland also with Xft.dpi set. Where the program
# can have its way (on X11: its place, staying above, the hand-over, the win box's hints; on
# Wayland: its scale, and the hand-over), the test requires it; where the compositor
# decides, the test prints the compositor's answer, as a line that begins with the
# compositor's name.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

compositor=$1 mode=$2 scale=$3
sorted='###############.'
shot="$E2E_TMP/shot.png"

desk_start "$compositor" "$scale"
desk_start_game "$mode"
e2e_atspi "$GAME_PID" wait
e2e_wait_until 20 desk_shows_game "$sorted" || e2e_fail "the screen shows no sorted board"

# x_screen: the XWayland's screen size, as WIDTHxHEIGHT.
x_screen() {
    xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p'
}

# The place, and the scale drawn at.
if [ "$mode" = xwayland ]; then
    wid=$(e2e_wait_window "$GAME_PID")
    e2e_geometry "$wid"
    IFS=x read -r screen_w screen_h <<<"$(x_screen)"
    desk_say "X11 window at $WIN_X, $WIN_Y on a screen of ${screen_w}x$screen_h; shown at $SHOT_X, $SHOT_Y, drawn at scale $SHOT_SCALE"
    if [ "$scale" = 1 ]; then
        for offset in $((2 * WIN_X + WIN_W - screen_w)) $((2 * WIN_Y + WIN_H - screen_h)); do
            if [ "$offset" -lt -1 ] || [ "$offset" -gt 1 ]; then
                e2e_fail "the window at $WIN_X, $WIN_Y is not centred"
            fi
        done
        e2e_expect "the window's place on the screen" "$SHOT_X,$SHOT_Y" "$WIN_X,$WIN_Y"
    fi
else
    desk_say "window shown at $SHOT_X, $SHOT_Y, drawn at scale $SHOT_SCALE"
    # On Wayland the window is as large as the output's scale makes it.
    e2e_expect "the scale the window is shown at" "$SHOT_SCALE" "$scale"
    # The window is drawn in memory: where the compositor draws the frames (sway and KWin),
    # the game starts no GPU stack. mutter leaves frames to Qt, which needs it to draw them.
    gpu=$(grep -cE 'libEGL_mesa|_dri\.so|libLLVM' "/proc/$GAME_PID/maps" || true)
    desk_say "GPU stack mapped: $gpu pieces; $(grep VmHWM "/proc/$GAME_PID/status" | tr -s '\t ' ' ')"
    if [ "$compositor" != mutter ]; then
        e2e_expect "pieces of the GPU stack mapped" "$gpu" 0
    fi
fi

# other_shown: whether the screen shows the other window.
other_shown() {
    desk_shot "$shot" && [ "$(convert "$shot" +transparent '#FF00FF' -alpha extract -format '%[fx:maxima]' info:)" = 1 ]
}

# game_covered: whether the screen no longer shows the whole board where it stood.
game_covered() {
    desk_shot "$shot" && ! { desk_find_game "$shot" && [ "$SHOT_BOARD" = "$sorted" ] \
        && [ "$SHOT_X,$SHOT_Y" = "$game_x,$game_y" ]; }
}

if [ "$scale" = 1 ]; then
    # Staying above: another program's window over the board, given the focus.
    # mutter and KWin keep an X11 window's ask to stay above; sway keeps no such state.
    game_x=$SHOT_X game_y=$SHOT_Y
    if [ "$mode" = xwayland ]; then
        state=$(xprop -id "$wid" _NET_WM_STATE)
        if [ "$compositor" = sway ]; then
            desk_say "the window's state as sway keeps it: $state"
        else
            grep -q _NET_WM_STATE_ABOVE <<<"$state" || e2e_fail "the window is not kept above others: $state"
        fi
    fi
    # The other window, in a colour of its own, covers the right column of tiles and stands
    # beyond the game's edge, where it is seen in any stacking.
    xmessage -bg '#FF00FF' -geometry "+$((game_x + 250))+$((game_y + 150))" "another window" >/dev/null 2>&1 &
    e2e_wait_until 10 sh -c "xdotool search --onlyvisible --class xmessage | grep -q ." || e2e_fail "no other window"
    other=$(xdotool search --onlyvisible --class xmessage | head -n 1)
    # Activated as a taskbar does, whether or not the compositor gave it the focus when it
    # came up.
    xdotool windowactivate "$other"
    e2e_wait_until 5 desk_other_focused || e2e_fail "the other window did not take the focus"
    e2e_wait_until 10 other_shown || e2e_fail "the other window is not on the screen"
    # Once it is drawn, a game kept below is covered within the next frames.
    if e2e_wait_until 2 game_covered; then above=no; else above=yes; fi
    desk_say "the game stays above another window given the focus: $above"
    if [ "$mode" = xwayland ] && [ "$compositor" != sway ]; then
        e2e_expect "the game above the other window" "$above" yes
    fi
fi

# handover WHAT: a second start, which hands over to the running copy and ends with status
# 0, having written nothing and shown no window. On X11 the XWayland's screen tells of every
# window mapped; on Wayland the copy's own protocol log of every window it makes.
handover() {
    if [ "$mode" = xwayland ]; then
        local maps
        maps=$(grep -c MapNotify "$maps_log" || true)
        e2e_handover "$1"
        sleep 0.3
        e2e_expect "$1: windows mapped by the second copy" "$(grep -c MapNotify "$maps_log" || true)" "$maps"
    else
        local log="$E2E_TMP/second.log" display=$DISPLAY
        unset DISPLAY
        # As a launcher starts it, with a token the compositor never granted: a token is
        # all the running copy can activate with, as no input has reached it.
        XDG_ACTIVATION_TOKEN=quindle-launcher-token WAYLAND_DEBUG=client "$QUINDLE" >"$log" 2>&1 &
        local second=$!
        export DISPLAY=$display
        e2e_wait_until 20 sh -c "! kill -0 $second" \
            || e2e_fail "$1: the second copy did not end; the end of its log: $(tail -n 20 "$log")"
        e2e_wait_exit "$second"
        e2e_expect "$1: the second copy's exit status" "$EXIT_STATUS" 0
        e2e_expect "$1: the second copy's output" "$(grep -v '^\[' "$log" || true)" ""
        ! grep -q get_toplevel "$log" || e2e_fail "$1: the second copy made a window"
    fi
}

# focus_after WHAT: waits a while for the game to be given the focus; prints who has it.
focus_after() {
    e2e_wait_until 3 desk_game_focused || true
    FOCUS=$(desk_focus)
    desk_say "$1: the focus is the ${FOCUS}'s"
}

if [ "$scale" = 1 ]; then
    if [ "$mode" = xwayland ]; then
        maps_log="$E2E_TMP/maps.log"
        xev -root -event substructure >"$maps_log" 2>&1 &
        # A window mapped now shows that the watch has begun.
        e2e_wait_until 5 sh -c "xmessage -timeout 1 watch >/dev/null 2>&1 & sleep 0.3; grep -q MapNotify '$maps_log'" \
            || e2e_fail "cannot watch the windows"
        sleep 1.2
    fi
    handover "a second start"
    focus_after "after a second start"
    if [ "$compositor" = kwin ]; then
        attention=$(desk_kwin_windows | awk -v pid="$GAME_PID" '$1 == pid { print $10 }')
        desk_say "after a second start: the game is marked as demanding attention: $attention"
    fi
    if [ "$compositor" = sway ] && [ "$mode" = xwayland ]; then
        # sway's own policy by default: the window asking is marked urgent, the focus stays.
        urgent=$(desk_sway_windows | awk -v pid="$GAME_PID" '$1 == pid { print $7 }')
        desk_say "after a second start: the game is marked urgent: $urgent"
        e2e_expect "the focus after a second start, sway marking urgent" "$FOCUS" other
        e2e_expect "the game marked urgent" "$urgent" true
        # With the policy that lets a window asking take the focus, it takes it.
        swaymsg focus_on_window_activation focus >/dev/null
        swaymsg '[class="Xmessage"] focus' >/dev/null
        e2e_wait_until 5 desk_other_focused || e2e_fail "the other window did not take the focus back"
        handover "a second start, sway giving focus"
        focus_after "after a second start, sway giving focus"
        e2e_expect "the focus after a second start, sway giving focus" "$FOCUS" game
    fi
fi
# sway_box_border: the win box's border as sway tells it; false until sway lists the box.
sway_box_border() {
    desk_sway_windows | awk -v pid="$GAME_PID" '$1 == pid && $4 != 309 { print $8; found = 1 } END { exit !found }'
}

if [ "$scale" = 1 ]; then
    # The win box: on X11 it asks for a frame that moves and closes it, neither minimising
    # nor maximising (the Motif hints' functions); the frame itself is the compositor's.
    "$E2E_PYTHON" "$DESK_DIR/win.py" "$GAME_PID" play "$SOLVE" || e2e_fail "the game was not won over the bus"
    if [ "$mode" = xwayland ]; then
        e2e_wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID | wc -l) -ge 2 ]" \
            || e2e_fail "no win box on X11"
        box=$(e2e_windows "$GAME_PID" | grep -vx "$wid" | head -n 1)
        read -r _ _ motif_flags motif_functions _ <<<"$(xprop -id "$box" _MOTIF_WM_HINTS | tr -d ,)"
        if [ $((motif_flags & 1)) != 1 ] || [ $((motif_functions & 0x39)) != $((0x20)) ]; then
            e2e_fail "the win box asks for more than moving and closing: $(xprop -id "$box" _MOTIF_WM_HINTS)"
        fi
    fi
    # mutter and KWin frame it with a title bar; sway borders it as it chooses; on Wayland
    # mutter and KWin tell nothing of it.
    if [ "$compositor" = sway ]; then
        e2e_wait_until 10 sway_box_border || e2e_fail "sway lists no win box"
        desk_say "the win box's border: $(sway_box_border)"
    elif [ "$mode" = xwayland ]; then
        extents=$(xprop -id "$box" _NET_FRAME_EXTENTS)
        desk_say "the win box's frame (left, right, top, bottom): ${extents#*= }"
        read -r _ _ _ _ top _ <<<"$(tr -d , <<<"$extents")"
        [[ $top =~ ^[1-9][0-9]*$ ]] || e2e_fail "the win box has no title bar: $extents"
    fi
    "$E2E_PYTHON" "$DESK_DIR/win.py" "$GAME_PID" close || e2e_fail "the win box did not close"
fi

e2e_atspi "$GAME_PID" press Exit
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after Exit" "$EXIT_STATUS" 0

# An X11 program learns the screen's scale from the X resources' Xft.dpi: with 192 dots an
# inch, twice 96, it draws at 2. Only mutter shows X11 windows as drawn; sway and KWin
# enlarge them twice again.
if [ "$mode" = xwayland ] && [ "$scale" = 2 ] && [ "$compositor" = mutter ]; then
    # As xrdb writes it, with a tab: Qt reads no other spelling.
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192'
    desk_start_game xwayland
    e2e_atspi "$GAME_PID" wait
    e2e_wait_until 20 desk_shows_game "$sorted" || e2e_fail "the screen shows no sorted board with Xft.dpi set"
    desk_say "with Xft.dpi 192: drawn at scale $SHOT_SCALE"
    e2e_expect "the scale drawn at with Xft.dpi 192" "$SHOT_SCALE" 2
    e2e_atspi "$GAME_PID" press Exit
    e2e_wait_exit "$GAME_PID"
    e2e_expect "exit status after Exit" "$EXIT_STATUS" 0
fi
e2e_pass
