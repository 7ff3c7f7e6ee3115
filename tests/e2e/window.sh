# The game's window under a window manager: one 309 x 534 window without the manager's
# decorations, centred and kept above other windows; Start mixes the tiles, clicks on the
# gap's neighbours slide them on screen, a game played to its end shows the win box in a
# frame that offers to close it and nothing else, Enter closes it, Exit ends the program
# with status 0.
source "$(dirname "$0")/lib.sh"

screen_w=1280 screen_h=1024
shot="$E2E_TMP/window.png"

# pixel X Y: the colour at X, Y of the last screenshot, as RRGGBB.
pixel() {
    convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# cell_colour COLUMN ROW: the colour just inside the top-left corner of a cell of the board.
cell_colour() {
    pixel $((8 + 4 + ($1 - 1) * 66 + 5)) $((56 + 3 + ($2 - 1) * 61 + 5))
}

# board: the sixteen cells of the last screenshot, "T" for a tile and "." for the gap.
board() {
    local row column colour line=
    for row in 1 2 3 4; do
        for column in 1 2 3 4; do
            colour=$(cell_colour "$column" "$row")
            case "$colour" in
            000080) line+=T ;;
            E8E8E8) line+=. ;;
            *) e2e_fail "cell $column, $row shows $colour, neither a tile nor the gap" ;;
            esac
        done
    done
    echo "$line"
}

tiles_area() {
    e2e_pixels "$wid" 8 56 289 265
}

tiles_changed() {
    [ "$(tiles_area)" != "$1" ]
}

# stacked_on_top WID: whether WID is the topmost managed window.
stacked_on_top() {
    xprop -root _NET_CLIENT_LIST_STACKING | grep -qi "$(printf '0x%x' "$1")\$"
}

# click_cell COLUMN ROW
click_cell() {
    e2e_click_window "$wid" $((8 + 4 + ($1 - 1) * 66 + 30)) $((56 + 3 + ($2 - 1) * 61 + 27))
}

# cell_faces: a checksum of each cell's picture in the last screenshot, row by row.
cell_faces() {
    local cell
    for cell in $(seq 0 15); do
        convert "$shot" -crop "60x55+$((8 + 4 + cell % 4 * 66))+$((56 + 3 + cell / 4 * 61))" +repage \
            -depth 8 rgb:- | md5sum | cut -d' ' -f1
    done
}

e2e_start_display
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "windows shown" "$(e2e_windows "$GAME_PID" | wc -l)" 1

e2e_geometry "$wid"
e2e_expect "size" "${WIN_W}x$WIN_H" 309x534
[ $((2 * WIN_X + WIN_W - screen_w)) -le 1 ] && [ $((2 * WIN_X + WIN_W - screen_w)) -ge -1 ] \
    && [ $((2 * WIN_Y + WIN_H - screen_h)) -le 1 ] && [ $((2 * WIN_Y + WIN_H - screen_h)) -ge -1 ] \
    || e2e_fail "window at $WIN_X, $WIN_Y is not centred"
e2e_expect "title" "$(xdotool getwindowname "$wid")" Quindle
e2e_wait_until 5 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0'" \
    || e2e_fail "the window manager frames the window: $(xprop -id "$wid" _NET_FRAME_EXTENTS)"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "the window is not kept above others"

# Another window, activated, stays below.
xmessage -geometry +400+300 "another window" &
E2E_PIDS+=($!)
e2e_wait_until 10 sh -c "xdotool search --onlyvisible --class xmessage | grep -q ." || e2e_fail "no other window"
other=$(xdotool search --onlyvisible --class xmessage | head -n 1)
xdotool windowactivate --sync "$other"
e2e_wait_until 5 stacked_on_top "$wid" || e2e_fail "another window rose above the game"

# Before Start the board is sorted: the gap is the last cell.
e2e_screenshot "$shot" "$wid"
e2e_expect "board before Start" "$(board)" TTTTTTTTTTTTTTT.
sorted_faces=$(cell_faces)
before=$(tiles_area)
e2e_click_window "$wid" 73 364
e2e_wait_until 5 tiles_changed "$before" || e2e_fail "Start did not mix the tiles"
sleep 0.2
e2e_screenshot "$shot" "$wid"
mixed=$(board)
# The mix moves tiles but never the gap.
e2e_expect "gap after Start" "${mixed:15}" .
e2e_expect "tiles after Start" "$(echo "$mixed" | tr -cd T | wc -c)" 15

# Tile clicks: the tile left of the gap, then the one above the new gap, slide into it.
for step in "3 4 4 4" "3 3 3 4"; do
    read -r column row gap_column gap_row <<<"$step"
    before=$(tiles_area)
    click_cell "$column" "$row"
    e2e_wait_until 5 tiles_changed "$before" || e2e_fail "tile at $column, $row did not slide"
    sleep 0.2
    e2e_screenshot "$shot" "$wid"
    e2e_expect "gap's old cell $gap_column, $gap_row" "$(cell_colour "$gap_column" "$gap_row")" 000080
    e2e_expect "clicked cell $column, $row" "$(cell_colour "$column" "$row")" E8E8E8
done

# A tile away from the gap stays.
before=$(tiles_area)
click_cell 1 1
sleep 0.5
e2e_expect "tiles after a click away from the gap" "$(tiles_area)" "$before"

# Play the game to its end: read the tiles by the faces they showed on the sorted board.
declare -A tile_of_face
read -r -a faces <<<"$(echo $sorted_faces)"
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
    click_cell $((cell % 4 + 1)) $((cell / 4 + 1))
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
[ $((motif_flags & 1)) = 1 ] && [ $((motif_functions & 0x39)) = $((0x20)) ] \
    || e2e_fail "the win box asks for more than moving and closing: $(xprop -id "$box" _MOTIF_WM_HINTS)"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for action in CLOSE MOVE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || e2e_fail "the win box cannot be ${action,,}d: $actions"
done
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || e2e_fail "the win box offers $action: $actions"
done
xprop -id "$box" _NET_FRAME_EXTENTS | grep -qv '= 0, 0, 0, 0' || e2e_fail "the win box has no frame"
xdotool windowactivate --sync "$box" key Return
e2e_wait_until 5 sh -c "! xdotool search --onlyvisible --pid $GAME_PID | grep -qx $box" \
    || e2e_fail "Enter did not close the win box"

e2e_click_window "$wid" 215 364
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after Exit" "$EXIT_STATUS" 0
e2e_pass
