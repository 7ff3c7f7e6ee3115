# A running copy that does not answer, because it is stopped or its socket file is gone: a
# second copy still shows no window, but says in one line that the running copy did not
# answer, and ends with status 1.
source "$(dirname "$0")/lib.sh"

e2e_start_display --no-wm
e2e_start_game
first=$GAME_PID first_log=$GAME_LOG
e2e_wait_window "$first" >/dev/null

# unanswered NAME: a second start that must fail, without a window.
unanswered() {
    e2e_start_game
    e2e_wait_exit "$GAME_PID" 15
    e2e_expect "$1: exit status" "$EXIT_STATUS" 1
    e2e_expect "$1: lines written" "$(wc -l <"$GAME_LOG")" 1
    grep -q "^Quindle: another copy is running but did not answer" "$GAME_LOG" || e2e_fail "$1: $(cat "$GAME_LOG")"
    echo "$1: $(cat "$GAME_LOG")"
}

kill -STOP "$first"
unanswered "stopped"
kill -CONT "$first"

# Answered again once it runs on.
e2e_handover "running again"

rm "$(find "$XDG_RUNTIME_DIR" -type s)"
unanswered "its socket file gone"
kill -0 "$first" || GAME_LOG=$first_log e2e_fail "the running copy ended"
e2e_pass
