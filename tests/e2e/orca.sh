# What a blind player hears of the game through Orca, the screen reader, its speech read from
# Orca's own log: a press on a tile that cannot move, the mix that Start makes, Start turned
# into Reset, a tile that slides into the gap when pressed over the bus or clicked, all while
# the keyboard stays on Start; and the window's title, read by Orca's command for the title bar.
source "$(dirname "$0")/orca_lib.sh"

for program in orca speech-dispatcher; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (scripts/setup installs it)"
        exit 77
    fi
done

e2e_start_display
e2e_start_a11y
orca_start
e2e_start_game
orca_wait_for "the window coming forward" "Quindle frame."
orca_wait_for "the focus on Start" "Start push button."

# Before Start no tile moves.
e2e_atspi "$GAME_PID" press 12
orca_wait_for "the refusal before Start" "notification 12 cannot move."

sorted=$("$E2E_PYTHON" "$E2E_DIR/atspi.py" "$GAME_PID" board) || e2e_fail "the board cannot be read"
e2e_atspi "$GAME_PID" press Start
orca_wait_for "Start turned into Reset" "Reset"
e2e_wait_until 20 sh -c "[ \"\$('$E2E_PYTHON' '$E2E_DIR/atspi.py' $GAME_PID board)\" != '$sorted' ]" \
    || e2e_fail "Start did not mix the tiles"
orca_read_board
orca_wait_for "the mix" "notification Tiles mixed; gap at $(orca_place "$GAP")."

# The tile beside the gap slides into it, and the gap takes its place; one two cells away
# from the new gap stays.
orca_beside "$GAP"
tile=${BOARD[$BESIDE]}
e2e_atspi "$GAME_PID" press "$tile"
orca_wait_for "the move of $tile" \
    "notification $tile moved to $(orca_place "$GAP"); gap at $(orca_place "$BESIDE")."
orca_far "$BESIDE"
e2e_atspi "$GAME_PID" press "${BOARD[$FAR]}"
orca_wait_for "the refusal of a tile away from the gap" "notification ${BOARD[$FAR]} cannot move."

# A click of the mouse, as Orca's flat review gives one, is heard as well.
wid=$(e2e_wait_window "$GAME_PID")
orca_read_board
orca_beside "$GAP"
tile=${BOARD[$BESIDE]}
e2e_click_cell "$wid" "$BESIDE"
orca_wait_for "the move of $tile by the mouse" \
    "notification $tile moved to $(orca_place "$GAP"); gap at $(orca_place "$BESIDE")."

# Orca's command that speaks the title bar (Insert and the keypad's Enter) reads the window's
# title. The keys go to Orca through the program's bridge; the game takes none of them.
xdotool keydown Insert key KP_Enter keyup Insert
orca_wait_for "the title bar" "Quindle"

# Every name that changed reached Orca as text, and nothing took the focus off Start: Orca
# said no other control.
if grep -q "bad content sent to speak" "$ORCA_LOG"; then
    e2e_fail "Orca was sent something other than text: $(grep -A3 'bad content' "$ORCA_LOG" | head -n 8)"
fi
spoken=$(orca_spoken | grep -v -e '^notification ' -e '^Screen reader on\.$' -e '^Quindle frame\.$' \
    -e '^Start push button\.$' -e '^Reset$' -e '^Quindle$' || true)
e2e_expect "what else Orca said" "$spoken" ""
e2e_pass
