# The running copy's hand-over socket under peers that misbehave: one that connects and sends
# nothing, one that sends a byte at a time, one that sends far more than a message may hold,
# one that sends garbage, and more connecting at once than the running copy has file
# descriptors. Through each of them the window still slides a tile when clicked, every bad
# connection is dropped within a short time, and a real second copy is still answered.
# $HOSTILE_PEER is the misbehaving client.
source "$(dirname "$0")/lib.sh"

e2e_start_display
# Few file descriptors, as on many desktops, so that the crowd of peers below outnumbers them.
# shellcheck disable=SC2016 # the shell started expands it
e2e_start_game sh -c 'ulimit -Sn 256 && exec "$0"' "$QUINDLE"
wid=$(e2e_wait_window "$GAME_PID")
first=$GAME_PID
socket=$(find "$XDG_RUNTIME_DIR" -type s | head -n 1)
[ -n "$socket" ] || e2e_fail "the running copy listens on no socket in $XDG_RUNTIME_DIR"

# The board as the screen shows it.
board() {
    e2e_screenshot "$E2E_TMP/board.png" "$wid"
    e2e_board "$E2E_TMP/board.png"
}

# gap_at CELL: the screen shows fifteen tiles and the gap at CELL (0 to 15, row by row).
gap_at() {
    local cells
    cells=$(board)
    [ "${cells:$1:1}" = . ] && [ "${cells//[#]/}" = . ]
}

# Clicks a tile beside the gap and waits until the screen shows it in the gap's place.
slide_a_tile() {
    local cells gap target
    cells=$(board)
    gap=${cells%%.*}
    gap=${#gap}
    if [ $((gap % 4)) -gt 0 ]; then target=$((gap - 1)); else target=$((gap + 1)); fi
    e2e_click_cell "$wid" "$target"
    e2e_wait_until 5 gap_at "$target" || e2e_fail "$1: the tile beside the gap did not slide (board $(board))"
}

# Start mixes the tiles and opens the game for clicks; the board is read once it is drawn.
e2e_click_window "$wid" 73 364
sleep 1
slide_a_tile "before any peer"

# attack NAME KIND COUNT: COUNT connections of KIND held for 3 seconds, each to be dropped
# within 2.5 seconds, while a tile is clicked.
attack() {
    local name=$1 log="$E2E_TMP/$1.log"
    "$HOSTILE_PEER" "$socket" "$2" "$3" 3 2500 >"$log" 2>&1 &
    local peer=$!
    sleep 0.5
    slide_a_tile "$name"
    wait "$peer" || e2e_fail "$name: $(cat "$log")"
    echo "$name: $(cat "$log")"
    kill -0 "$first" 2>/dev/null || e2e_fail "$name: the running copy ended"
}
attack "a silent peer" silent 1
attack "a peer sending a byte at a time" trickle 1
attack "a flood" flood 1
attack "garbage" garbage 1
attack "500 peers at once" silent 500

"$HOSTILE_PEER" "$socket" hello || e2e_fail "a well-formed message was not answered"

e2e_handover "after the peers"
e2e_expect "second copy's windows" "$(e2e_windows "$SECOND_PID" | wc -l)" 0
kill -0 "$first" 2>/dev/null || e2e_fail "the running copy ended with the second"
slide_a_tile "after the second copy"
e2e_pass
