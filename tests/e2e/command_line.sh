# The command line: --help and --version answer without a display and without touching the
# single-instance guard, a mistake ends with status 2, and Qt's own options still reach Qt.
source "$(dirname "$0")/lib.sh"

e2e_runtime_dir

# run ARGS...: the program with no display of any kind; sets OUT, ERR and STATUS.
run() {
    STATUS=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$QUINDLE" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" \
        || STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

run --version
e2e_expect "--version status" "$STATUS" 0
e2e_expect "--version output" "$OUT" "Quindle 1.0.0.0"
e2e_expect "--version errors" "$ERR" ""

run --help
e2e_expect "--help status" "$STATUS" 0
e2e_expect "--help first line" "$(head -n 1 <<<"$OUT")" "Usage: quindle [--help | --version] [Qt options]"
e2e_expect "--help errors" "$ERR" ""

run --bogus
e2e_expect "unknown option status" "$STATUS" 2
e2e_expect "unknown option output" "$OUT" ""
e2e_expect "unknown option message" "$(head -n 1 <<<"$ERR")" "Quindle: unknown option '--bogus'"
e2e_expect "usage after the message" "$(sed -n 2p <<<"$ERR")" "Usage: quindle [--help | --version] [Qt options]"

e2e_expect "files the guard made" "$(ls -A "$XDG_RUNTIME_DIR")" ""

# Qt's own options: the display named only on the command line.
e2e_start_display
display=$DISPLAY
e2e_start_game env -u DISPLAY -u QT_QPA_PLATFORM "$QUINDLE" -platform xcb -display "$display"
wid=$(e2e_wait_window "$GAME_PID")
wmctrl -i -c "$wid"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status" "$EXIT_STATUS" 0
e2e_pass
