# One copy per desktop: a second start brings the running copy forward, restoring it when
# minimised and raising and activating it when behind another window, and ends without
# ever mapping a window of its own. A copy killed with SIGKILL leaves nothing that keeps
# the next one from starting.
source "$(dirname "$0")/lib.sh"

# The managed windows, as the window manager lists them on every change.
clients_log="$E2E_TMP/clients.log"

# start_second: starts a second copy, waits for it to end with status 0, and checks that
# the window manager never saw a new window meanwhile.
start_second() {
    xprop -root -spy _NET_CLIENT_LIST >"$clients_log" 2>/dev/null &
    local spy=$!
    E2E_PIDS+=("$spy")
    local before
    before=$(xprop -root _NET_CLIENT_LIST)
    e2e_wait_until 5 grep -qF "$before" "$clients_log" || e2e_fail "cannot watch the window list"
    local first=$GAME_PID first_log=$GAME_LOG
    e2e_start_game
    e2e_wait_exit "$GAME_PID"
    e2e_expect "second copy's exit status" "$EXIT_STATUS" 0
    sleep 0.2
    kill "$spy"
    while read -r line; do
        [ -z "$line" ] || e2e_expect "window list while the second copy ran" "$line" "$before"
    done <"$clients_log"
    GAME_PID=$first GAME_LOG=$first_log
}

# stacked_on_top WID: whether WID is the topmost managed window.
stacked_on_top() {
    xprop -root _NET_CLIENT_LIST_STACKING | grep -qi "$(printf '0x%x' "$1")\$"
}

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")

# Minimised: restored.
xdotool windowminimize --sync "$wid"
e2e_wait_until 10 sh -c "! xdotool search --onlyvisible --pid $GAME_PID | grep -q ." \
    || e2e_fail "the window did not minimise"
start_second
e2e_wait_until 10 sh -c "xdotool search --onlyvisible --pid $GAME_PID | grep -q ." \
    || e2e_fail "the minimised copy was not restored"
e2e_wait_until 10 sh -c "[ \"\$(xdotool getactivewindow)\" = $wid ]" || e2e_fail "the restored copy is not active"

# Behind another window: raised and activated. The game's window stays on top of others,
# so the one in front of it must stay on top too.
xmessage -geometry +0+0 "in front of the game" &
E2E_PIDS+=($!)
e2e_wait_until 10 sh -c "xdotool search --onlyvisible --class xmessage | grep -q ." || e2e_fail "no other window"
other=$(xdotool search --onlyvisible --class xmessage | head -n 1)
wmctrl -i -r "$other" -b add,above
xdotool windowactivate --sync "$other"
e2e_wait_until 10 stacked_on_top "$other" || e2e_fail "the other window is not on top"
e2e_expect "active window before the second start" "$(e2e_active_window)" "$other"
# Launched as a launcher would, with a startup id (its messages: x11_startup.sh).
export DESKTOP_STARTUP_ID=launcher-1234-host-quindle-5_TIME4242
start_second
unset DESKTOP_STARTUP_ID
e2e_wait_until 10 stacked_on_top "$wid" || e2e_fail "the running copy was not raised"
e2e_wait_until 10 sh -c "[ \"\$(xdotool getactivewindow)\" = $wid ]" || e2e_fail "the running copy was not activated"
kill -0 "$GAME_PID" || e2e_fail "the running copy ended"

# Killed: the next copy starts and shows its window.
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
e2e_pass
