# Where the program cannot start, it says why in one line and ends with status 1 within a few
# seconds, with a working X display named beside: Qt's own reason when its platform fails
# for another cause than the display, no crash without a screen, the limits it needs, and a
# --version or --help that cannot be written. Qt's options are read as Qt reads them.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/session_lib.sh"

e2e_start_xvfb
export DISPLAY=$XVFB_DISPLAY XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

# ends NAME STATUS EXPECTED_IN_LINE COMMAND...: runs COMMAND (in a shell, for ulimit and
# redirections) and checks that it ends with STATUS and one line on standard error naming
# EXPECTED_IN_LINE first, without a core dump.
ends() {
    local name=$1 expected_status=$2 expected=$3 log="$E2E_TMP/$1.log"
    shift 3
    local status=0
    (cd "$E2E_TMP" && ulimit -c unlimited && exec timeout -s KILL 10 bash -c "$*") 2>"$log" >/dev/null || status=$?
    e2e_expect "$name: exit status" "$status" "$expected_status"
    # A mistake on the command line is followed by the usage.
    [ "$expected_status" = 2 ] || e2e_expect "$name: lines written" "$(wc -l <"$log")" 1
    local line
    line=$(head -n 1 "$log")
    [[ $line == "Quindle: "* ]] || e2e_fail "$name: the line is not the program's: $(cat "$log")"
    [[ $line == *"$expected"* ]] || e2e_fail "$name: the line does not name '$expected': $(cat "$log")"
    [ -z "$(find "$E2E_TMP" -maxdepth 1 -name 'core*')" ] || e2e_fail "$name: a core dump"
    echo "$name: $line"
}

q=$(printf %q "$QUINDLE")
ends "unknown platform" 1 'Could not find the Qt platform plugin "garbage"' QT_QPA_PLATFORM=garbage "$q"
ends "no platform" 1 'no Qt platform could be started from ";"' "QT_QPA_PLATFORM=';'" "$q"
ends "Wayland without a compositor" 1 'the Wayland display "quindle-none"' WAYLAND_DISPLAY=quindle-none "$q" -platform wayland
ends "EGL without a device" 1 "DRM" "$q" -platform eglfs
ends "no screen" 1 "no screen to show the window on" QT_QPA_PLATFORM=linuxfb QT_QPA_FB_DISABLE_INPUT=1 "$q" -platform linuxfb:fb=/dev/null
# The sanitizers cannot start at all with so little: they reserve their own memory and open
# descriptors of their own before the program runs.
if ! ldd "$QUINDLE" | grep libasan >/dev/null; then
    ends "few descriptors" 1 "open files are allowed (ulimit -n)" "ulimit -n 5; $q"
    ends "little memory" 1 "of memory are allowed (ulimit -v)" "ulimit -v 95000; $q"

    # With the session and accessibility buses to connect to, at limits from what it says it
    # needs up, the window shows.
    e2e_start_a11y
    for limit in 163840 200000 230000 300000 600000; do
        e2e_start_game bash -c "ulimit -v $limit; exec $q"
        e2e_wait_until 15 sh -c "! kill -0 $GAME_PID 2>/dev/null || xdotool search --onlyvisible --pid $GAME_PID | grep -q ." \
            || e2e_fail "at ulimit -v $limit, neither a window nor an end: $(cat "$GAME_LOG")"
        kill "$GAME_PID" 2>/dev/null || e2e_fail "at ulimit -v $limit, no window: $(cat "$GAME_LOG")"
        wait "$GAME_PID" 2>/dev/null || true
        echo "at ulimit -v $limit: a window"
    done
fi
ends "version to a full disk" 1 "cannot write the version" "$q --version >/dev/full"
ends "help to a full disk" 1 "cannot write the help" "$q --help >/dev/full"
# The title takes -platform as its value; the file after it is no option.
ends "a title of -platform" 2 "unexpected argument 'file'" "$q -qwindowtitle -platform file"
# -platform takes the next -platform as its value, before Qt's X11 platform would take -display.
ends "a platform of -platform" 2 "unknown option '-display'" "$q -display -platform -platform xcb"
e2e_pass
