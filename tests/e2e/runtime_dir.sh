# The guard keeps its lock and socket in XDG_RUNTIME_DIR, taken byte for byte, and only
# when that directory is the user's own, private and usable. Otherwise the program starts
# without the guard, says so in one line, and puts them nowhere else: Qt's own reading of
# the directory falls back to one under TMPDIR.
source "$(dirname "$0")/lib.sh"

e2e_start_display --no-wm
export TMPDIR="$E2E_TMP/tmp"
mkdir "$TMPDIR"
unset XDG_RUNTIME_DIR

# unusable NAME [DIR]: with XDG_RUNTIME_DIR set to DIR (unset without one), the program shows
# its window, says once why it has no guard, and puts no lock or socket under TMPDIR.
unusable() {
    local name=$1
    if [ $# -gt 1 ]; then
        XDG_RUNTIME_DIR=$2 e2e_start_game
    else
        e2e_start_game
    fi
    e2e_wait_window "$GAME_PID" >/dev/null
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    e2e_expect "$name: lines saying so" "$(grep -c "^Quindle: starting without the single-instance guard: " "$GAME_LOG")" 1
    [ -z "$(find "$TMPDIR" -name 'Quindle*')" ] || e2e_fail "$name: under TMPDIR: $(find "$TMPDIR")"
    echo "$name: $(grep ^Quindle "$GAME_LOG")"
}

unusable unset
mkdir -m 0777 "$E2E_TMP/open"
unusable "writable by all" "$E2E_TMP/open"
touch "$E2E_TMP/file"
unusable "a file" "$E2E_TMP/file"
unusable relative runtime
long="$E2E_TMP/$(printf 'd%.0s' $(seq 100))"
mkdir -m 0700 "$long"
unusable "too long for a socket" "$long"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 0700 "$E2E_TMP/theirs"
    chown 65534:65534 "$E2E_TMP/theirs"
    unusable "another user's" "$E2E_TMP/theirs"
fi

# A name that is not UTF-8 is used as it stands: the guard works there.
odd="$E2E_TMP/rt"$'\xff'
mkdir -m 0700 "$odd"
XDG_RUNTIME_DIR=$odd e2e_start_game
e2e_wait_window "$GAME_PID" >/dev/null
grep -q ^Quindle "$GAME_LOG" && e2e_fail "not UTF-8: $(cat "$GAME_LOG")"
[ -n "$(find "$odd" -type s)" ] || e2e_fail "not UTF-8: no socket in the directory"
first=$GAME_PID
XDG_RUNTIME_DIR=$odd e2e_handover "not UTF-8"
kill -0 "$first" || e2e_fail "not UTF-8: the first copy ended"
e2e_pass
