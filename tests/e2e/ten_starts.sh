# Ten copies started at the same instant leave exactly one running, with one window; the
# other nine end with status 0.
source "$(dirname "$0")/lib.sh"

e2e_start_display
pids=()
for _ in $(seq 10); do
    e2e_start_game
    pids+=("$GAME_PID")
done

running=()
for pid in "${pids[@]}"; do
    e2e_wait_until 30 sh -c "! kill -0 $pid 2>/dev/null || xdotool search --onlyvisible --pid $pid | grep -q ." \
        || e2e_fail "copy $pid neither ended nor showed a window"
    if kill -0 "$pid" 2>/dev/null; then
        running+=("$pid")
    else
        e2e_wait_exit "$pid"
        e2e_expect "exit status of a copy that handed over" "$EXIT_STATUS" 0
    fi
done
e2e_expect "copies running" "${#running[@]}" 1
sleep 0.5
e2e_expect "windows on the screen" "$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l)" 1
kill -0 "${running[0]}" || e2e_fail "the running copy ended"
e2e_pass
