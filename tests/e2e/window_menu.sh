# The window menu's Close ends the program with status 0, and releases its name: the next
# copy starts and shows its window.
source "$(dirname "$0")/lib.sh"

icon_x=12 icon_y=11

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_click_window "$wid" "$icon_x" "$icon_y"
e2e_wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID | wc -l) -ge 2 ]" \
    || e2e_fail "the window menu did not open"
xdotool key c
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after the window menu's Close" "$EXIT_STATUS" 0

e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
e2e_pass
