# The program starts, shows one window and ends when that window is closed.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "windows shown" "$(e2e_windows "$GAME_PID" | wc -l)" 1
wmctrl -i -c "$wid"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status" "$EXIT_STATUS" 0
e2e_pass
