# What a screen reader finds of the game over the accessibility bus: every control named, the
# tiles and the gap in the board's order, each telling its row and column, the keyboard on the
# two buttons only; and every control that takes a press pressed through the bus: the link
# and the banner open the home page, the window menu button opens the menu, whose Close ends
# the program with status 0, as the close button does. Tiles, Start and Exit are pressed
# through the bus in wayland.sh.
source "$(dirname "$0")/session_lib.sh"

# The browser, as the program finds it: it notes what it is asked to open.
mkdir "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$@" >>"$E2E_TMP/opened"
SCRIPT
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"

e2e_start_display
e2e_start_a11y
e2e_start_game
e2e_atspi "$GAME_PID" tree

e2e_atspi "$GAME_PID" press "Get more software here"
e2e_wait_until 10 test -s "$E2E_TMP/opened" || e2e_fail "the link opened nothing"
e2e_expect "page the link opened" "$(cat "$E2E_TMP/opened")" "$HOME_PAGE"
# The banner is the second control of that name.
e2e_atspi "$GAME_PID" press-last "Get more software here"
e2e_wait_until 10 sh -c "[ \$(wc -l <'$E2E_TMP/opened') -eq 2 ]" || e2e_fail "the banner opened nothing"
e2e_expect "page the banner opened" "$(tail -n 1 "$E2E_TMP/opened")" "$HOME_PAGE"

# Qt keeps open menus off the bus (a screen reader follows them by their focus events), so
# the menu is seen on the screen and its Close chosen with the keyboard.
e2e_atspi "$GAME_PID" press "Window menu"
e2e_wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID | wc -l) -ge 2 ]" \
    || e2e_fail "the window menu did not open"
xdotool key c
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after the window menu's Close" "$EXIT_STATUS" 0

e2e_start_game
e2e_atspi "$GAME_PID" press "Close"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status after the close button" "$EXIT_STATUS" 0
e2e_pass
