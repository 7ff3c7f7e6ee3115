# Peers that take the connection and never answer, or answer in part or with garbage, hold
# the start up no more than about a second: the session bus (answering the authentication
# only, answering garbage, a silent TCP listener, a silent second address, one that would
# run a program), the accessibility bus (a silent listener named, its daemon stopped), and
# the display (X and Wayland sockets that never answer). The program says so in one line and
# shows its window on the display left, or ends with status 1. Every peer here is on this
# machine's loopback and ends by itself within a minute.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/session_lib.sh"

# peer KIND WHERE: a peer that answers as KIND (silent, authonly, garbage, x11) at WHERE (a
# socket path, @name for an abstract one, or tcp:FILE for a loopback port written to FILE).
peer() {
    timeout 60 "$E2E_PYTHON" -c '
import socket, sys, threading
kind, where = sys.argv[1], sys.argv[2]
if where.startswith("tcp:"):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    open(where[4:] + ".part", "w").write(str(server.getsockname()[1]))
    import os; os.rename(where[4:] + ".part", where[4:])
else:
    server = socket.socket(socket.AF_UNIX)
    server.bind("\0" + where[1:] if where.startswith("@") else where)
server.listen(16)
def answer(connection):
    if kind != "silent" and connection.recv(4096):
        connection.sendall({"authonly": b"OK 0123456789abcdef0123456789abcdef\r\n",
                            "garbage": b"\x00\xff garbage \r\n\r\n", "x11": bytes(8)}[kind])
    while connection.recv(4096):
        pass
while True:
    threading.Thread(target=answer, args=(server.accept()[0],), daemon=True).start()
' "$1" "$2" &
    E2E_PIDS+=($!)
    case $2 in
    tcp:*) e2e_wait_until 10 test -s "${2#tcp:}" ;;
    @*) e2e_wait_until 10 grep -q " @${2#@}\$" /proc/net/unix ;;
    *) e2e_wait_until 10 test -S "$2" ;;
    esac || e2e_fail "the $1 peer at $2 did not start"
}

# shows_despite WHAT EXPECTED: the program shows its window on X within a few seconds,
# writes one line naming EXPECTED, and runs on.
shows_despite() {
    e2e_shows_in_time "$1" 4
    e2e_expect "with $1, lines written" "$(wc -l <"$GAME_LOG")" 1
    grep -qF "$2" "$GAME_LOG" || e2e_fail "with $1, the line does not name '$2': $(cat "$GAME_LOG")"
    echo "$1: $(cat "$GAME_LOG")"
}

# ends_despite WHAT EXPECTED: the program ends with status 1 and one line naming EXPECTED
# within a few seconds.
ends_despite() {
    local started=$SECONDS
    e2e_start_game
    e2e_wait_exit "$GAME_PID" 10
    e2e_expect "with $1, exit status" "$EXIT_STATUS" 1
    [ $((SECONDS - started)) -le 4 ] || e2e_fail "with $1, the end took $((SECONDS - started)) s"
    e2e_expect "with $1, lines written" "$(wc -l <"$GAME_LOG")" 1
    grep -qF "$2" "$GAME_LOG" || e2e_fail "with $1, the line does not name '$2': $(cat "$GAME_LOG")"
    echo "$1: $(cat "$GAME_LOG")"
}

e2e_start_display --no-wm
unset QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
silent_bus="the session bus does not answer, so screen readers cannot reach the game"

peer authonly "$E2E_TMP/authonly-bus"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/authonly-bus" shows_despite "a bus that only authenticates" "$silent_bus"
peer garbage "$E2E_TMP/garbage-bus"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/garbage-bus" shows_despite "a bus that answers garbage" "$silent_bus"
peer silent "tcp:$E2E_TMP/silent-port"
tcp="tcp:host=127.0.0.1,port=$(cat "$E2E_TMP/silent-port")"
DBUS_SESSION_BUS_ADDRESS=$tcp shows_despite "a silent TCP bus" "$silent_bus"
peer silent "@quindle-silent-bus-$$"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/none;unix:abstract=quindle-silent-bus-$$" \
    shows_despite "a silent second address" "$silent_bus"
DBUS_SESSION_BUS_ADDRESS="unixexec:path=/bin/sleep,argv1=300" \
    shows_despite "a bus address that runs a program" "the session bus cannot be tried safely"
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/none" AT_SPI_BUS_ADDRESS=$tcp \
    shows_despite "a silent accessibility bus" "the accessibility bus does not answer"

# An X server that takes the connection and never answers, alone and with a working Wayland
# display left; and a silent Wayland display with X left.
number=$((40000 + $$ % 20000))
peer silent "@/tmp/.X11-unix/X$number"
DISPLAY=":$number" ends_despite "a silent X server" "the X11 display \":$number\" does not answer"
peer silent "$XDG_RUNTIME_DIR/silent-wayland"
WAYLAND_DISPLAY=silent-wayland shows_despite "a silent Wayland display" "the Wayland display \"silent-wayland\" does not answer, so it runs on xcb"
DISPLAY='' WAYLAND_DISPLAY=silent-wayland ends_despite "a silent Wayland display alone" "the Wayland display \"silent-wayland\" does not answer"

# With a live session bus, the accessibility bus's daemon stopped: the kernel still takes
# connections for it. It wakes by itself within a minute, whatever happens here.
e2e_start_a11y
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)
socket=$(sed -n 's/.*path=\([^,]*\).*/\1/p' <<<"$address")
daemon=$(ss -xlpn | grep -F "$socket" | sed -n 's/.*pid=\([0-9]*\).*/\1/p' | head -n 1)
[ -n "$daemon" ] || e2e_fail "no daemon listens at the accessibility bus $address"
kill -STOP "$daemon"
# Outside the jobs the clean-up ends, and off the test's output, which ctest waits on.
(
    exec >/dev/null 2>&1
    sleep 60
    kill -CONT "$daemon"
) &
disown
shows_despite "the accessibility bus's daemon stopped" "the accessibility bus does not answer"
kill -CONT "$daemon"

# An X display that does not answer beside a working Wayland compositor: the window shows on
# Wayland.
e2e_start_weston --xwayland
DISPLAY=":$number" e2e_start_game
e2e_wait_until 10 sh -c "weston-debug scene-graph | grep -q 'role xdg_toplevel, PID $GAME_PID,'" \
    || e2e_fail "with a silent X server beside Wayland, no window on Wayland: $(cat "$GAME_LOG")"
e2e_expect "with a silent X server beside Wayland, the line" "$(cat "$GAME_LOG")" \
    "Quindle: the X11 display \":$number\" does not answer, so it runs on wayland"

# What the probes cost where every peer answers: weston, its XWayland, the session bus and
# the accessibility bus. Printed, not checked.
kill "$GAME_PID"
"$(dirname "$QUINDLE")/../../tests/app/probe_figures" || e2e_fail "the probes' figures"
e2e_pass
