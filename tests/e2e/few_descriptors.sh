# A running copy left only two free descriptors, as a crowd of 30 connections arrives and
# stays: it does not spin on the connections it has no descriptor for, and it still answers
# a real second copy. $HOSTILE_PEER is the crowd.
source "$(dirname "$0")/lib.sh"

# The sanitizers' own checks open descriptors (UndefinedBehaviorSanitizer reads an object
# through a pipe to check its type): with none left they report sound code.
if ldd "$QUINDLE" | grep libasan >/dev/null; then
    echo "SKIP: a sanitized build cannot run without free descriptors"
    exit 77
fi
e2e_start_display --no-wm
e2e_start_game
first=$GAME_PID
e2e_wait_window "$first" >/dev/null
# The limit is lowered once the copy runs, since how many it needs to start differs between
# builds (the sanitizers open more).
in_use=$(find "/proc/$first/fd" -mindepth 1 | wc -l)
prlimit --pid "$first" --nofile=$((in_use + 2)):
echo "the running copy has $in_use descriptors open, and may open 2 more"
socket=$(find "$XDG_RUNTIME_DIR" -type s | head -n 1)
[ -n "$socket" ] || e2e_fail "the running copy listens on no socket"

"$HOSTILE_PEER" "$socket" hold 30 4 4000 >"$E2E_TMP/crowd.log" 2>&1 &
crowd=$!
sleep 0.5
kill -0 "$first" || e2e_fail "the running copy ended as the crowd came"
before=$(e2e_cpu_ms "$first")
sleep 2
kill -0 "$first" || e2e_fail "the running copy ended with the crowd waiting"
spent=$(($(e2e_cpu_ms "$first") - before))
echo "the running copy's CPU time over 2 s with the crowd waiting: $spent ms"
# Spinning would take the whole 2 s; answering the crowd takes a few milliseconds.
[ "$spent" -lt 1000 ] || e2e_fail "the running copy spins: $spent ms of CPU in 2 s"

e2e_handover "with the crowd waiting"
wait "$crowd" || e2e_fail "the crowd: $(cat "$E2E_TMP/crowd.log")"
echo "the crowd: $(cat "$E2E_TMP/crowd.log")"
kill -0 "$first" || e2e_fail "the running copy ended"
e2e_pass
