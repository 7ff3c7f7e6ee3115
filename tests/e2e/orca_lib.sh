# Helpers for tests that listen to the game through Orca, beside those of session_lib.sh,
# which this file sources. Orca speaks through a speech service of the test's own, whose
# dummy voice plays into libao's null device; what Orca says is read from its debug log.
#
#   source "$(dirname "$0")/orca_lib.sh"
#   e2e_start_display
#   e2e_start_a11y
#   orca_start
#   orca_wait_for "the refusal" "notification 12 cannot move."

# The helpers set variables for the scripts that source this file.
# shellcheck disable=SC2034
# shellcheck source=tests/e2e/session_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

ORCA_LOG=
BOARD=()
GAP=
BESIDE=
FAR=

# Orca ends slowly, or not at all, once the buses it talks to are gone: it is stopped first.
orca_stop() {
    [ -n "${ORCA_GROUP:-}" ] || return 0
    kill -KILL -- "-$ORCA_GROUP" 2>/dev/null || true
}

# orca_start: the speech service and Orca, with settings, data and caches in a home of the
# test's own; sets ORCA_LOG to Orca's debug log. Orca is ready once it has said so.
orca_start() {
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export GSETTINGS_BACKEND=memory
    local speech="$E2E_TMP/speech"
    mkdir -p "$HOME" "$speech/modules"
    cat >"$speech/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF
    # libao's own null device takes the sound.
    echo "default_driver=null" >"$HOME/.libao"
    mkdir -p "$XDG_RUNTIME_DIR/speech-dispatcher"
    e2e_in_group "$E2E_TMP/speech.log" speech-dispatcher --run-single --timeout 0 --config-dir "$speech" \
        --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
    e2e_wait_until 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
        || e2e_fail "the speech service did not start: $(cat "$E2E_TMP/speech.log")"
    ORCA_LOG="$E2E_TMP/orca.log"
    # Orca loads this file of its user's at start, once its log is open; the log is then
    # written line by line, not when a buffer fills.
    mkdir -p "$XDG_DATA_HOME/orca"
    echo "import orca.debug; orca.debug.debugFile.reconfigure(line_buffering=True)" \
        >"$XDG_DATA_HOME/orca/orca-customizations.py"
    e2e_in_group "$E2E_TMP/orca.out" orca --debug-file="$ORCA_LOG"
    ORCA_GROUP=$GROUP_PID
    e2e_on_exit orca_stop
    # Orca loads much of Python before it speaks: under a machine's full load that takes long.
    orca_wait_for "Orca to start" "Screen reader on." 90
    grep -q "SPEECH DISPATCHER: Speaking" "$ORCA_LOG" \
        || e2e_fail "Orca did not reach the speech service: $(tail -n 20 "$ORCA_LOG")"
}

# orca_spoken: what Orca has said, one utterance a line.
orca_spoken() {
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'{.*}\$/\1/p" "$ORCA_LOG"
}

# orca_wait_for WHAT TEXT [SECONDS]: waits until Orca has said TEXT, the whole of one
# utterance.
orca_wait_for() {
    local what=$1 text=$2 seconds=${3:-20}
    e2e_wait_until "$seconds" sh -c "sed -n \"s/^.* - SPEECH OUTPUT: '\\(.*\\)'{.*}\\\$/\\1/p\" '$ORCA_LOG' | grep -qxF -- '$text'" \
        || e2e_fail "Orca did not say '$text' ($what); it said: $(orca_spoken | tail -n 5 | tr '\n' '|')" \
            "$(tail -n 5 "$E2E_TMP/orca.out" 2>/dev/null)"
}

# orca_read_board: reads the board over the accessibility bus into BOARD (cell by cell, row by
# row, 0 for the gap) and GAP (the gap's cell, 0 to 15).
orca_read_board() {
    local found
    found=$("$E2E_PYTHON" "$E2E_DIR/atspi.py" "$GAME_PID" board) || e2e_fail "the board cannot be read"
    read -r -a BOARD <<<"$found"
    local cell
    for cell in "${!BOARD[@]}"; do
        if [ "${BOARD[cell]}" -eq 0 ]; then GAP=$cell; fi
    done
}

# orca_place CELL: the cell (0 to 15) as the game says it: "row 2, column 3".
orca_place() {
    echo "row $(($1 / 4 + 1)), column $(($1 % 4 + 1))"
}

# orca_beside CELL: sets BESIDE to a cell that shares an edge with CELL.
orca_beside() {
    if [ $(($1 % 4)) -gt 0 ]; then BESIDE=$(($1 - 1)); else BESIDE=$(($1 + 1)); fi
}

# orca_far CELL: sets FAR to a cell two rows or columns away from CELL.
orca_far() {
    if [ "$1" -ge 8 ]; then FAR=$(($1 - 8)); else FAR=$(($1 + 8)); fi
}
