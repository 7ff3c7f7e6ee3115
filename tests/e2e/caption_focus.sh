# The caption and the window's active state for screen readers follow where the keys go. A
# desktop may refuse a second start's request to bring the running copy forward (one that only
# marks such a window urgent, or one that keeps the keys where the player last typed): here the
# root window says activation is asked of the window manager, and none is there to grant it.
# The window then stays dim and inactive while the keys are elsewhere, until the player
# chooses it. $ROOT_MESSAGES watches the root window for the request.
source "$(dirname "$0")/session_lib.sh"

# caption_brightest WID: the brightest grey of the caption's pixels, 0 to 255.
caption_brightest() {
    import -silent -window "$1" -crop "200x19+26+2" -colorspace gray -depth 8 -format '%[fx:int(255*maxima)]' info:
}

# caption_is BRIGHTEST: whether the game's caption is that bright.
caption_is() {
    [ "$(caption_brightest "$wid")" = "$1" ]
}

# has_keys WID: whether the X server gives the keys to the window.
has_keys() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

# window_state PID: "active" or "inactive", as the program's window tells screen readers.
window_state() {
    "$E2E_PYTHON" - "$E2E_DIR" "$1" <<'PY' || e2e_fail "cannot read the window's state over the accessibility bus"
import sys
sys.path.insert(0, sys.argv[1])
import atspi
import pyatspi
shown = atspi.wait_for("the game's window", lambda: atspi.windows(int(sys.argv[2])))
print("active" if shown[0].getState().contains(pyatspi.STATE_ACTIVE) else "inactive")
PY
}

# expect_window WHEN BRIGHTEST STATE: the caption's brightest grey and the window's state.
expect_window() {
    e2e_expect "caption $1" "$(caption_brightest "$wid")" "$2"
    e2e_expect "state for screen readers $1" "$(window_state "$GAME_PID")" "$3"
}

e2e_start_display --no-wm
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_ACTIVE_WINDOW
e2e_start_a11y
messages="$E2E_TMP/root-messages"
"$ROOT_MESSAGES" >"$messages" &
e2e_wait_until 10 grep -q '^ready$' "$messages" || e2e_fail "cannot watch the root window"

xmessage -geometry +600+600 "another window" &
e2e_wait_until 10 sh -c "xdotool search --onlyvisible --class xmessage | grep -q ." || e2e_fail "no other window"
other=$(xdotool search --onlyvisible --class xmessage | head -n 1)
xdotool windowfocus --sync "$other"

e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
e2e_atspi "$GAME_PID" wait
expect_window "while another window has the keys from the start" 203 inactive

xdotool windowfocus --sync "$wid"
e2e_wait_until 10 has_keys "$wid" || e2e_fail "the game's window did not take the keys"
e2e_wait_until 10 caption_is 255 || e2e_fail "the caption does not light when the window has the keys"
expect_window "with the keys" 255 active

# The window menu takes the keyboard while it is open; the keys are still the window's.
e2e_click_window "$wid" 12 11
e2e_wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID | wc -l) -ge 2 ]" \
    || e2e_fail "the window menu did not open"
expect_window "while the window menu is open" 255 active
xdotool key Escape
e2e_wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID | wc -l) -eq 1 ]" \
    || e2e_fail "the window menu did not close"
expect_window "once the window menu closed" 255 active

xdotool windowfocus --sync "$other"
e2e_wait_until 10 caption_is 203 || e2e_fail "the caption stays bright when the keys went to another window"
expect_window "after the keys went to another window" 203 inactive

DESKTOP_STARTUP_ID=quindle-caption-test_TIME1 e2e_handover "a second start"
e2e_wait_until 10 grep -q '^_NET_ACTIVE_WINDOW ' "$messages" || e2e_fail "the running copy did not ask to be activated: $(cat "$messages")"
has_keys "$other" || e2e_fail "the keys left the other window though no window manager moved them"
expect_window "after the refused request" 203 inactive

# The player chooses the window.
xdotool windowfocus --sync "$wid"
e2e_wait_until 10 caption_is 255 || e2e_fail "the caption does not light when the player chooses the window"
expect_window "once the player chose it" 255 active
e2e_pass
