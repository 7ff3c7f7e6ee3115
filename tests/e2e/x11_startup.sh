# On X11, the running copy ends the launch of a second copy for the launcher: the startup
# notification "remove" message, split over client messages of 20 bytes (the first of type
# _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO), with '"' and '\' in the id escaped;
# and it asks for its own window to be activated as of the launch's time. No window manager
# runs, so nothing else sends that request. $ROOT_MESSAGES watches the root window.
source "$(dirname "$0")/lib.sh"

e2e_start_display --no-wm
e2e_start_game
wid=$(e2e_wait_window "$GAME_PID")
first=$GAME_PID

messages="$E2E_TMP/messages"
"$ROOT_MESSAGES" >"$messages" &
e2e_wait_until 10 grep -q '^ready$' "$messages" || e2e_fail "cannot watch the root window"

id='launcher-"1234"\host-quindle-5_TIME4242'
DESKTOP_STARTUP_ID=$id e2e_handover "launched with a startup id"
kill -0 "$first" || e2e_fail "the running copy ended"
# The activation is asked for after the startup message, so once it is seen all is there.
e2e_wait_until 10 grep -q '^_NET_ACTIVE_WINDOW ' "$messages" \
    || e2e_fail "the running copy asked for no activation: $(cat "$messages")"

# The text "remove: ID=" and the escaped id make 53 bytes; with the ending zero byte, three
# messages.
types=$(grep '^_NET_STARTUP_INFO' "$messages" | cut -d' ' -f1 | tr '\n' ' ')
e2e_expect "startup message types" "$types" "_NET_STARTUP_INFO_BEGIN _NET_STARTUP_INFO _NET_STARTUP_INFO "
text=
for byte in $(grep '^_NET_STARTUP_INFO' "$messages" | cut -d' ' -f2 | tr -d '\n' | sed 's/../& /g'); do
    [ "$byte" != 00 ] || break
    text+="\\x$byte"
done
e2e_expect "startup message" "$(printf '%b' "$text")" 'remove: ID=launcher-\"1234\"\\host-quindle-5_TIME4242'

read -r _ window source time _ <<<"$(grep '^_NET_ACTIVE_WINDOW ' "$messages" | head -n 1)"
e2e_expect "window to activate" "$window" "$wid"
e2e_expect "source of the activation (an application)" "$source" 1
e2e_expect "time of the activation" "$time" 4242
e2e_pass
