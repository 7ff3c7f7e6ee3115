# A copy with another application title runs beside the first; each title keeps one copy.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game
first=$GAME_PID
e2e_wait_window "$first" >/dev/null
e2e_start_game "$QUINDLE_BESIDE"
beside=$GAME_PID
e2e_wait_window "$beside" >/dev/null
kill -0 "$first" || e2e_fail "the first copy ended"

for program in "$QUINDLE" "$QUINDLE_BESIDE"; do
    e2e_handover "a second $(basename "$program")" "$program"
done
{ kill -0 "$first" && kill -0 "$beside"; } || e2e_fail "a running copy ended"
e2e_expect "windows on the screen" "$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l)" 2
e2e_pass
