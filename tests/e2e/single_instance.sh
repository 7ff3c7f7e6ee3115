# One copy per desktop: a second start brings the running copy forward, restoring it when
# minimised and raising and activating it when behind another window, and ends without
# ever mapping a window of its own. A copy killed with SIGKILL leaves nothing that keeps
# the next one from starting.
source "$(dirname "$0")/lib.sh"

# The managed windows, as the window manager lists them on every change.
clients_log="$E2E_TMP/clients.log"

# start_second WHAT: a second copy that hands over, while the window manager never sees a
# new window.
start_second() {
    xprop -root -spy _NET_CLIENT_LIST >"$clients_log" 2>/dev/null &
    local spy=$!
    local before
    before=$(xprop -root _NET_CLIENT_LIST)
    e2e_wait_until 5 grep -qF "$before" "$clients_log" || e2e_fail "cannot watch the window list"
    e2e_handover "$1"
    sleep 0.2
    kill "$spy"
    while read -r line; do
        [ -z "$line" ] || e2e_expect "window list while the second copy ran" "$line" "$before"
    done <"$clients_log"
}

hidden() {
    ! e2e_shows_window "$GAME_PID"
}

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")

# Minimised: restored.
xdotool windowminimize --sync "$wid"
e2e_wait_until 10 hidden || e2e_fail "the window did not minimise"
start_second "minimised"
e2e_wait_until 10 e2e_shows_window "$GAME_PID" || e2e_fail "the minimised copy was not restored"
e2e_wait_until 10 e2e_active "$wid" || e2e_fail "the restored copy is not active"

# Behind another window: raised and activated. The game's window stays on top of others,
# so the one in front of it must stay on top too.
e2e_window_in_front 0 0 --above
e2e_wait_until 10 e2e_on_top "$OTHER" || e2e_fail "the other window is not on top"
e2e_expect "active window before the second start" "$(e2e_active_window)" "$OTHER"
# Launched as a launcher would, with a startup id (its messages: x11_startup.sh).
DESKTOP_STARTUP_ID=launcher-1234-host-quindle-5_TIME4242 start_second "behind another window"
e2e_wait_until 10 e2e_on_top "$wid" || e2e_fail "the running copy was not raised"
e2e_wait_until 10 e2e_active "$wid" || e2e_fail "the running copy was not activated"
kill -0 "$GAME_PID" || e2e_fail "the running copy ended"

# Killed: the next copy starts and shows its window.
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
e2e_pass
