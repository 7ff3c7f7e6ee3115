# When the X server goes away under the running copy, the program ends with Qt's status 1
# and nothing more: in the sanitized build, no leak report about what the libraries keep.
source "$(dirname "$0")/lib.sh"

e2e_start_display --no-wm
e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
kill "$XVFB_PID"
e2e_wait_exit "$GAME_PID" 30
e2e_expect "exit status" "$EXIT_STATUS" 1
grep -q Sanitizer "$GAME_LOG" && e2e_fail "a sanitizer report"
e2e_pass
