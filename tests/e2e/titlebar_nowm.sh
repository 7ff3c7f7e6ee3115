# The skinned title bar with no window manager: the program moves the window itself when
# the bar is dragged, and the window menu opens below the bar and closes the window, which
# ends the program and lets the next copy start.
source "$(dirname "$0")/lib.sh"

# menu_at X Y: whether a second window of the program, the menu, stands at X, Y; sets
# MENU to its id.
menu_at() {
    for MENU in $(e2e_windows "$GAME_PID"); do
        [ "$MENU" = "$wid" ] && continue
        e2e_window_at "$MENU" "$1" "$2" && return 0
    done
    return 1
}

e2e_start_display --no-wm
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")

e2e_drag_moves "$wid" 150 10 210 50

e2e_click_window "$wid" 12 11
x=$WIN_X y=$((WIN_Y + 29))
e2e_wait_until 5 menu_at "$x" "$y" || e2e_fail "no window menu at $x, $y, below the bar's lower-left corner"
# Close is the last item, below two greyed ones and a separator.
e2e_click_window "$MENU" 20 $((WIN_H - 12))
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after the window menu's Close" "$EXIT_STATUS" 0

# The name is free again: the next copy starts and shows its window.
e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
e2e_pass
