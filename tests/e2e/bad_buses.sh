# The game starts whatever the buses around it do: with the accessibility bus gone, with no
# session bus, with a session bus that never answers, and with a Wayland compositor named
# that is not there; it says so in no more than one line.
source "$(dirname "$0")/lib.sh"

# starts_despite WHAT: the program, started in the environment set up, shows its window
# within a few seconds and writes at most one line.
starts_despite() {
    e2e_shows_in_time "$1" 5
    [ "$(wc -l <"$GAME_LOG")" -le 1 ] || e2e_fail "with $1, the program wrote: $(cat "$GAME_LOG")"
}

e2e_start_display --no-wm
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM

export AT_SPI_BUS_ADDRESS="unix:path=$E2E_TMP/no-a11y-bus"
starts_despite "the accessibility bus gone"
unset AT_SPI_BUS_ADDRESS

export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
starts_despite "no session bus"

# A bus that takes connections and never says a word.
"$E2E_PYTHON" -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])
' "$E2E_TMP/silent-bus" &
e2e_wait_until 10 test -S "$E2E_TMP/silent-bus" || e2e_fail "no silent bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/silent-bus"
starts_despite "a session bus that does not answer"

export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
export WAYLAND_DISPLAY=quindle-no-compositor
starts_despite "no Wayland compositor"
e2e_pass
