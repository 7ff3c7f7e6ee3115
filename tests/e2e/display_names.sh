# One copy for each display the program actually connects to, however the display is
# named: ":N", ":N.0" and "unix:N" are one display, and -display names the display in place
# of DISPLAY. Two X servers, one copy running on each.
source "$(dirname "$0")/lib.sh"

e2e_start_display --no-wm
a=$DISPLAY
e2e_start_xvfb
b=$XVFB_DISPLAY

# shows_window DISPLAY PID: whether process PID shows a window on that display.
shows_window() {
    DISPLAY=$1 e2e_shows_window "$2"
}

DISPLAY=$a e2e_start_game
on_a=$GAME_PID
e2e_wait_until 20 shows_window "$a" "$on_a" || e2e_fail "no window on $a"

e2e_handover "unix:N" env DISPLAY="unix${a}" "$QUINDLE"
e2e_handover ":N.0" env DISPLAY="${a}.0" "$QUINDLE"
e2e_handover "-display on the same display" env DISPLAY="$b" "$QUINDLE" -display "$a"

# Named by DISPLAY as one display, by -display as the other: the other it is.
e2e_start_game env DISPLAY="$a" "$QUINDLE" -display "$b"
on_b=$GAME_PID
e2e_wait_until 20 shows_window "$b" "$on_b" || e2e_fail "-display $b: no window there: $(cat "$GAME_LOG")"
shows_window "$a" "$on_b" && e2e_fail "-display $b: a window on $a"
e2e_handover "the copy on $b" env DISPLAY="$b" "$QUINDLE"
{ kill -0 "$on_a" && kill -0 "$on_b"; } || e2e_fail "a running copy ended"
e2e_pass
