# Where the Tahoma-metric faces are missing, the program says so in one line naming them,
# and every text of the window still stands inside it, clear of its right-hand frame. The
# faces are hidden in a mount namespace of the program's own, which needs root.
source "$(dirname "$0")/lib.sh"

fonts=/usr/share/wine/fonts
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: hiding $fonts needs root and mount namespaces"
    exit 77
fi

e2e_start_display --no-wm
# shellcheck disable=SC2016 # the shell started expands them
e2e_start_game unshare -m sh -c 'mount -t tmpfs tmpfs "$0" && exec "$1"' "$fonts" "$QUINDLE"
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "lines written" "$(wc -l <"$GAME_LOG")" 1
grep -qF "$fonts/tahoma.ttf and $fonts/tahomabd.ttf are missing" "$GAME_LOG" || e2e_fail "$(cat "$GAME_LOG")"
cat "$GAME_LOG"

# rightmost WID TOP HEIGHT COLOUR...: the largest x in that band of the window, left of its
# frame, whose pixel has one of the colours, or -1.
rightmost() {
    local wid=$1 top=$2 height=$3
    shift 3
    e2e_geometry "$wid"
    import -silent -window "$wid" -crop "$((WIN_W - 1))x${height}+0+${top}" -depth 8 txt:- \
        | awk -v colours="$*" 'BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; i++) want["#" c[i]] = 1; max = -1 }
            { split($1, p, /[,:]/); if (($3 in want) && p[1] + 0 > max) max = p[1] + 0 } END { print max }'
}

# The frame is the rightmost column; the text must end before the column next to it.
e2e_geometry "$wid"
inside=$((WIN_W - 2))
link=$(rightmost "$wid" 390 13 0000FF)
echo "the link's text ends at x $link, the window is $WIN_W wide"
[ "$link" -ge 0 ] || e2e_fail "no link drawn"
[ "$link" -lt "$inside" ] || e2e_fail "the link runs to the window's edge: x $link"
for band in "heading 33" "hint 328"; do
    read -r name top <<<"$band"
    right=$(rightmost "$wid" "$top" 13 000000)
    [ "$right" -lt "$inside" ] || e2e_fail "the $name runs to the window's edge: x $right"
done
e2e_pass
