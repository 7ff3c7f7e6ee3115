# A flood of well-formed hand-overs, as fast as 16 connections at once can send them, each
# with a startup id as long as may be: the running copy brings its window forward for the
# latest of each burst only, so the window manager's work stays bounded and it is idle
# again soon after the flood, and a real second start is still answered and brings the
# window forward. $HOSTILE_PEER sends the flood.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game
first=$GAME_PID
wid=$(e2e_wait_window "$first")
socket=$(find "$XDG_RUNTIME_DIR" -type s | head -n 1)

xev -root -event property >"$E2E_TMP/root.log" 2>&1 &
# A property change on the root window shows when the watch has begun.
e2e_wait_until 5 sh -c "xprop -root -f _QUINDLE_WATCH 8s -set _QUINDLE_WATCH 1; grep -q _QUINDLE_WATCH '$E2E_TMP/root.log'" \
    || e2e_fail "cannot watch the root window"

start=$(e2e_cpu_ms "$WM_PID")
"$HOSTILE_PEER" "$socket" handover 16 3 2000 >"$E2E_TMP/flood.log" 2>&1 || e2e_fail "the flood: $(cat "$E2E_TMP/flood.log")"
during=$(($(e2e_cpu_ms "$WM_PID") - start))
sleep 2
after=$(($(e2e_cpu_ms "$WM_PID") - start - during))
echo "a 3-s flood: $(cat "$E2E_TMP/flood.log")"
launches=$(grep -c '(_NET_STARTUP_INFO_BEGIN)' "$E2E_TMP/root.log" || true)
echo "launches ended: $launches; openbox's CPU time: $during ms during the flood, $after ms in the 2 s after it"
# One launch ended, and one raise, for every hand-over kept openbox busy for several times
# the flood's length; gathered, a few a second, it has nothing left to do once the flood ends.
[ "$launches" -le 100 ] || e2e_fail "$launches launches ended for one flood"
[ "$after" -lt 500 ] || e2e_fail "openbox is still busy after the flood: $after ms in 2 s"

e2e_window_in_front 0 0
DESKTOP_STARTUP_ID=after-the-flood_TIME99999 e2e_handover "after the flood"
e2e_wait_until 10 e2e_active "$wid" || e2e_fail "the running copy was not activated"
kill -0 "$first" || e2e_fail "the running copy ended"
e2e_pass
