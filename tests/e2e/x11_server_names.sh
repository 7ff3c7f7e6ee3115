# One copy for each X server, however its display is named: the number is read as a number,
# and this machine's server reached over TCP, by localhost, 127.0.0.1 or the machine's own
# name, is the one reached over its local socket. An X server that also listens on TCP.
source "$(dirname "$0")/lib.sh"

e2e_runtime_dir
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb
fifo="$E2E_TMP/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -listen tcp -noreset 3>"$fifo" >"$fifo.log" 2>&1 &
read -r -t 20 number <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$fifo.log")"
export DISPLAY=":$number"

e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
for alias in ":0$number" ":+$number" "unix/unix:$number" "localhost:$number" "127.0.0.1:$number" \
    "tcp/localhost:$number.0" "$(hostname):$number"; do
    e2e_handover "DISPLAY=$alias" env DISPLAY="$alias" "$QUINDLE"
done
e2e_pass
