# The skinned title bar under a window manager: the close button lights under the pointer
# and closes only on release over it, the bar drags the window, the caption dims while
# another window has the focus, and a double-click on the icon ends the program.
source "$(dirname "$0")/lib.sh"

close_x=295 close_y=11 icon_x=12 icon_y=11

# caption_has WID RRGGBB: whether the caption shows the colour.
caption_has() {
    import -silent -window "$1" -crop "200x19+26+2" -depth 8 txt:- | grep -i "#$2" >/dev/null
}

close_button() {
    e2e_pixels "$wid" 286 2 19 19
}

close_button_changed() {
    [ "$(close_button)" != "$normal" ]
}

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_wait_until 10 caption_has "$wid" FFFFFF || e2e_fail "the active window's caption is not white"

xdotool mousemove --window "$wid" 150 100
sleep 0.2
normal=$(close_button)
xdotool mousemove --window "$wid" "$close_x" "$close_y"
e2e_wait_until 5 close_button_changed || e2e_fail "the close button does not light under the pointer"
xdotool mousedown 1 sleep 0.1 mousemove --window "$wid" 200 "$close_y" sleep 0.2
e2e_expect "close button held off it" "$(close_button)" "$normal"
xdotool mouseup 1
sleep 0.3
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "a release off the close button ended the program"

e2e_drag_moves "$wid" 150 10 210 50

e2e_window_in_front 10 10
e2e_wait_until 10 caption_has "$wid" BFCDDB || e2e_fail "the caption stays bright while another window is active"
caption_has "$wid" FFFFFF && e2e_fail "the inactive window's caption is still white"

xdotool mousemove --window "$wid" "$icon_x" "$icon_y" sleep 0.05 click --repeat 2 --delay 80 1
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after a double-click on the icon" "$EXIT_STATUS" 0

e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_click_window "$wid" "$close_x" "$close_y"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after the close button" "$EXIT_STATUS" 0
e2e_pass
