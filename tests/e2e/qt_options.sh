# The command line read as Qt's X11 platform reads it: the random lines of the reader's unit
# test, each given to Qt on an X server, leave what the reader says Qt leaves.
source "$(dirname "$0")/lib.sh"

e2e_start_xvfb
DISPLAY=$XVFB_DISPLAY QT_OPTIONS_TEST_PLATFORM=xcb \
    "$(dirname "$QUINDLE")/../../tests/app/session_tests" --gtest_filter='QtReadings.AgreeWithQtOnRandomLines' \
    || e2e_fail "the reader and Qt's X11 platform read a line apart"
e2e_pass
