# The win box on native Wayland, under a headless weston, which leaves every frame to the
# client: the box is a Qt dialog, so Qt draws its title bar. Qt 6.4 draws window frames only
# with a client buffer integration in place (the EGL one), whatever the window paints with:
# a start that asks for none (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none) shows the box bare.
# The game is won tile by tile over the accessibility bus, and the box left open.
source "$(dirname "$0")/session_lib.sh"

# box_view: the win box's view as weston places it, "left top right bottom opaque-top", the
# last empty when the whole view is opaque; false until weston shows a second window of
# the game.
box_view() {
    weston-debug scene-graph | awk -v pid="$GAME_PID" '
        /^\tView / { mine = index($0, "PID " pid ",") > 0; next }
        mine && /position:/ { gsub(/[(),>-]/, " "); view = $2 " " $3 " " $4 " " $5; next }
        mine && /opaque/ {
            top = ""
            if ($0 ~ /opaque:/) { line = $0; gsub(/[][(),>:-]/, " ", line); split(line, f, " "); top = f[3] }
            # The game window itself is 309 pixels wide.
            split(view, v, " ")
            if (v[3] - v[1] != 309) { print view " " top; found = 1 }
        }
        END { exit !found }'
}

# shellcheck disable=SC2119 # weston alone, with no X server
e2e_start_weston
e2e_start_a11y
e2e_start_game
e2e_atspi "$GAME_PID" wait
weston-debug scene-graph | grep "role xdg_toplevel, PID $GAME_PID," >/dev/null || e2e_fail "the program did not run on Wayland"

e2e_atspi "$GAME_PID" press Start
e2e_wait_until 10 sh -c "[ \"\$(\"$E2E_PYTHON\" '$E2E_DIR/atspi.py' $GAME_PID board)\" != '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0' ]" \
    || e2e_fail "Start did not mix the tiles"
# shellcheck disable=SC2046 # the board, a number a word
for tile in $("$SOLVE" $(e2e_atspi "$GAME_PID" board)); do
    e2e_atspi "$GAME_PID" press "$tile"
done
e2e_wait_until 10 box_view || e2e_fail "no win box after the game was won"

read -r left top right bottom opaque_top <<<"$(box_view)"
echo "the win box: ($left, $top) to ($right, $bottom), its opaque part from $opaque_top down"
# Qt's frame is a title bar above the box's contents, with a rim of shadow around it that is
# not opaque.
[ -n "$opaque_top" ] || e2e_fail "the win box has no frame: the whole view is its contents"
[ $((opaque_top - top)) -ge 20 ] || e2e_fail "the win box has no title bar: its contents begin $((opaque_top - top)) pixels below its top"
[ "$(wc -l <"$GAME_LOG")" = 0 ] || e2e_fail "the program wrote: $(cat "$GAME_LOG")"

e2e_atspi "$GAME_PID" press OK
e2e_atspi "$GAME_PID" press Exit
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after Exit" "$EXIT_STATUS" 0
e2e_pass
