# The Debian package: built by CPack, it holds the program, its desktop entry, icons and
# metainfo (valid ones), depends on the libraries the program links and on the typeface's
# package, and the program it carries starts, shows one window and ends when the window
# manager closes it.
source "$(dirname "$0")/lib.sh"

cpack --config "$CPACK_CONFIG" -G DEB -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 \
    || e2e_fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
deb=$(find "$E2E_TMP/package" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || e2e_fail "no package was made"

field() {
    dpkg-deb -f "$deb" "$1"
}
e2e_expect "package name" "$(field Package)" quindle
e2e_expect "package version" "$(field Version)" 1.0.0.0
depends=$(field Depends)
for package in fonts-wine libqt6widgets6 libjpeg62-turbo libc6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || e2e_fail "the package does not depend on $package: $depends"
done
# The single-instance guard speaks over a plain local socket: Qt's network module, with the
# Kerberos and proxy libraries it brings, is not loaded.
! grep -Eq "(^|, )libqt6network6( |,|$)" <<<"$depends" || e2e_fail "the package depends on libqt6network6: $depends"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' | grep -v '/$' | sort >"$E2E_TMP/files"
sort >"$E2E_TMP/expected" <<LIST
usr/bin/quindle
usr/share/applications/$APP_ID.desktop
usr/share/icons/hicolor/128x128/apps/$APP_ID.png
usr/share/icons/hicolor/16x16/apps/$APP_ID.png
usr/share/icons/hicolor/256x256/apps/$APP_ID.png
usr/share/icons/hicolor/32x32/apps/$APP_ID.png
usr/share/icons/hicolor/48x48/apps/$APP_ID.png
usr/share/icons/hicolor/64x64/apps/$APP_ID.png
usr/share/metainfo/$APP_ID.metainfo.xml
LIST
diff -u "$E2E_TMP/expected" "$E2E_TMP/files" >&2 || e2e_fail "the package holds other files than expected"

root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
entry="$root/usr/share/applications/$APP_ID.desktop"
desktop-file-validate "$entry" || e2e_fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$APP_ID.metainfo.xml" \
    || e2e_fail "the metainfo is not valid"
e2e_expect "the entry's program" "$(sed -n 's/^Exec=//p' "$entry")" quindle
e2e_expect "the entry's icon" "$(sed -n 's/^Icon=//p' "$entry")" "$APP_ID"

e2e_start_display
e2e_start_game "$root/usr/bin/quindle"
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "windows shown" "$(e2e_windows "$GAME_PID" | wc -l)" 1
wmctrl -i -c "$wid"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status" "$EXIT_STATUS" 0
e2e_pass
