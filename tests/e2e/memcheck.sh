# One start, game and exit of the real program under valgrind's memcheck: no invalid read or
# write, no use of an unset value, and no block definitely or indirectly lost at exit beyond
# the libraries' own, listed in $VALGRIND_SUPPRESSIONS.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game "$VALGRIND" --child-silent-after-fork=yes --leak-check=full \
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
    --num-callers=30 --suppressions="$VALGRIND_SUPPRESSIONS" "$QUINDLE"
wid=$(e2e_wait_window "$GAME_PID" 100)

# Start, then a click on every cell: those beside the gap slide.
e2e_click_window "$wid" 73 364
for cell in $(seq 0 15); do
    e2e_click_cell "$wid" "$cell"
done
# Exit
e2e_click_window "$wid" 215 364
e2e_wait_exit "$GAME_PID" 100
[ "$EXIT_STATUS" -ne 99 ] || e2e_fail "memcheck found errors or leaks"
e2e_expect "exit status" "$EXIT_STATUS" 0
grep -E 'definitely lost|indirectly lost|ERROR SUMMARY' "$GAME_LOG"
e2e_pass
