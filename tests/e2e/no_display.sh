# Without a display to open (none named, an empty name, or one that names no server), the
# program says so in one line naming the display, and ends with status 1: no core dump,
# nothing left in the runtime directory.
source "$(dirname "$0")/lib.sh"

# A display that names no server: a socket path where none listens. (A display number that
# has just come free may be taken again at once by another test's server.)
gone="$E2E_TMP/no-server/X0"

e2e_runtime_dir
unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM

# try NAME EXPECTED_IN_LINE COMMAND...: runs the program and checks how it ended.
try() {
    local name=$1 expected=$2 log="$E2E_TMP/$1.log"
    shift 2
    local status=0
    (cd "$E2E_TMP" && ulimit -c unlimited && exec "$@") >"$log" 2>&1 || status=$?
    e2e_expect "$name: exit status" "$status" 1
    e2e_expect "$name: lines written" "$(wc -l <"$log")" 1
    grep -qF "$expected" "$log" || e2e_fail "$name: the line does not name '$expected': $(cat "$log")"
    [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || e2e_fail "$name: left in the runtime directory: $(ls -A "$XDG_RUNTIME_DIR")"
    [ -z "$(find "$E2E_TMP" -maxdepth 1 -name 'core*')" ] || e2e_fail "$name: a core dump"
    echo "$name: $(cat "$log")"
}

try unset "DISPLAY and WAYLAND_DISPLAY are not set" env -u DISPLAY "$QUINDLE"
try empty "DISPLAY and WAYLAND_DISPLAY are not set" env DISPLAY= "$QUINDLE"
try "no server" "\"$gone\"" env DISPLAY="$gone" "$QUINDLE"
try "no server by option" "\"$gone\"" env -u DISPLAY "$QUINDLE" -display "$gone"
try "no server by option with two dashes" "\"$gone\"" env -u DISPLAY "$QUINDLE" --display "$gone"
try "the X11 platform" "\"$gone\"" env DISPLAY="$gone" QT_QPA_PLATFORM=xcb "$QUINDLE"
e2e_pass
