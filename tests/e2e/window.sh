# The game's window under a window manager: one 309 x 534 window without the manager's
# decorations, centred and kept above other windows; Start mixes the tiles, clicks on the
# gap's neighbours slide them on screen, a game played to its end shows the win box in a
# frame that offers to close it and nothing else, Enter closes it, Exit ends the program
# with status 0.
source "$(dirname "$0")/lib.sh"

shot="$E2E_TMP/window.png"

tiles_area() {
    e2e_pixels "$wid" 8 56 289 265
}

tiles_changed() {
    [ "$(tiles_area)" != "$1" ]
}

# cell_faces: a checksum of each cell's picture in the last screenshot, row by row.
cell_faces() {
    local cell
    for cell in $(seq 0 15); do
        e2e_cell "$cell"
        convert "$shot" -crop "${E2E_CELLS[4]}x${E2E_CELLS[5]}+$CELL_X+$CELL_Y" +repage \
            -depth 8 rgb:- | md5sum | cut -d' ' -f1
    done
}

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "windows shown" "$(e2e_windows "$GAME_PID" | wc -l)" 1

e2e_geometry "$wid"
e2e_expect "size" "${WIN_W}x$WIN_H" 309x534
{ e2e_centred "$WIN_X" "$WIN_W" 1280 && e2e_centred "$WIN_Y" "$WIN_H" 1024; } \
    || e2e_fail "window at $WIN_X, $WIN_Y is not centred"
e2e_expect "title" "$(xdotool getwindowname "$wid")" Quindle
e2e_wait_until 5 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0'" \
    || e2e_fail "the window manager frames the window: $(xprop -id "$wid" _NET_FRAME_EXTENTS)"
xprop -id "$wid" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null || e2e_fail "the window is not kept above others"

# Another window, activated, stays below.
e2e_window_in_front 400 300
e2e_wait_until 5 e2e_on_top "$wid" || e2e_fail "another window rose above the game"

# Before Start the board is sorted: the gap is the last cell.
e2e_screenshot "$shot" "$wid"
e2e_expect "board before Start" "$(e2e_board "$shot")" '###############.'
sorted_faces=$(cell_faces)
before=$(tiles_area)
e2e_click_window "$wid" 73 364
e2e_wait_until 5 tiles_changed "$before" || e2e_fail "Start did not mix the tiles"
sleep 0.2
e2e_screenshot "$shot" "$wid"
# The mix moves tiles but never the gap.
e2e_expect "board after Start" "$(e2e_board "$shot")" '###############.'

# Tile clicks: the tile left of the gap, then the one above the new gap, slide into it; cells
# are counted row by row from 0.
for step in "14 15" "10 14"; do
    read -r cell gap <<<"$step"
    before=$(tiles_area)
    e2e_click_cell "$wid" "$cell"
    e2e_wait_until 5 tiles_changed "$before" || e2e_fail "the tile in cell $cell did not slide"
    sleep 0.2
    e2e_screenshot "$shot" "$wid"
    tiles='################'
    e2e_expect "board after a click on cell $cell beside the gap in $gap" "$(e2e_board "$shot")" \
        "${tiles:0:cell}.${tiles:cell + 1}"
done

# A tile away from the gap stays.
before=$(tiles_area)
e2e_click_cell "$wid" 0
sleep 0.5
e2e_expect "tiles after a click away from the gap" "$(tiles_area)" "$before"

# Play the game to its end: read the tiles by the faces they showed on the sorted board.
declare -A tile_of_face
mapfile -t faces <<<"$sorted_faces"
for n in $(seq 1 15); do
    tile_of_face[${faces[n - 1]}]=$n
done
e2e_screenshot "$shot" "$wid"
cells=()
for face in $(cell_faces); do
    cells+=("${tile_of_face[$face]:-0}")
done
e2e_expect "tiles read from the screen" "$(printf '%s\n' "${cells[@]}" | sort -n | tr '\n' ' ')" \
    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 "
clicks=$("$SOLVE" "${cells[@]}") || e2e_fail "no way to sort ${cells[*]}"
for tile in $clicks; do
    for cell in $(seq 0 15); do
        [ "${cells[cell]}" = "$tile" ] && break
    done
    for gap in $(seq 0 15); do
        [ "${cells[gap]}" = 0 ] && break
    done
    e2e_click_cell "$wid" "$cell"
    cells[gap]=$tile
    cells[cell]=0
done

# The win box: a window of its own, framed by the window manager. It asks for a frame that
# moves and closes it, neither minimising nor maximising (the Motif hints' functions), and
# keeps its size. Openbox honours all of that but minimising, which it leaves to every
# dialog whatever the hints say, and it lets dialogs go full screen.
other_window() {
    e2e_windows "$GAME_PID" | grep -vx "$wid"
}
e2e_wait_until 20 other_window || e2e_fail "no win box after the game's last click"
box=$(other_window | head -n 1)
e2e_expect "win box title" "$(xdotool getwindowname "$box")" Quindle
read -r _ _ motif_flags motif_functions _ <<<"$(xprop -id "$box" _MOTIF_WM_HINTS | tr -d ,)"
{ [ $((motif_flags & 1)) = 1 ] && [ $((motif_functions & 0x39)) = $((0x20)) ]; } \
    || e2e_fail "the win box asks for more than moving and closing: $(xprop -id "$box" _MOTIF_WM_HINTS)"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for action in CLOSE MOVE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || e2e_fail "the win box cannot be ${action,,}d: $actions"
done
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || e2e_fail "the win box offers $action: $actions"
done
xprop -id "$box" _NET_FRAME_EXTENTS | grep -v '= 0, 0, 0, 0' >/dev/null || e2e_fail "the win box has no frame"
xdotool windowactivate --sync "$box" key Return
e2e_wait_until 5 sh -c "! xdotool search --onlyvisible --pid $GAME_PID | grep -qx $box" \
    || e2e_fail "Enter did not close the win box"

e2e_click_window "$wid" 215 364
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after Exit" "$EXIT_STATUS" 0
e2e_pass
