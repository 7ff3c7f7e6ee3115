# shellcheck shell=bash source-path=SCRIPTDIR
# The Debian package: built by CPack, it holds the program where Debian keeps games, its
# desktop entry, icons and metainfo (valid ones), its manual page, copyright and changelog;
# Debian's lintian finds nothing to warn of; it depends on the libraries the program links,
# on Qt's X11 plugin and on the typeface's package; and the program it carries starts, shows one
# window and ends when the window manager closes it. Built under umask 000, its folders and
# program are still 0755 and its other files 0644; built with a SOURCE_DATE_EPOCH of the
# builder's, that is every time it holds.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The first minute of 2024, as ar keeps times to the minute.
epoch=1704067200
(umask 000 && SOURCE_DATE_EPOCH=$epoch cpack --config "$CPACK_CONFIG" -G DEB -B "$E2E_TMP/package") \
    >"$E2E_TMP/cpack.log" 2>&1 || e2e_fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
deb=$(find "$E2E_TMP/package" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || e2e_fail "no package was made"

# The package's members, then the entries of its control and data archives, as
# "MODE DATE TIME NAME" in UTC.
{
    TZ=UTC ar tv "$deb" | while read -r mode _ _ month day time year name; do
        echo "-$mode $(date -u -d "$month $day $year $time" '+%F %T') $name"
    done
    for archive in --ctrl-tarfile --fsys-tarfile; do
        dpkg-deb "$archive" "$deb" | tar -tv --utc --full-time -f - | awk '{ print $1, $4, $5, $6 }'
    done
} >"$E2E_TMP/entries"
awk -v stamp="$(date -u -d "@$epoch" '+%F %T')" '
    { mode = $4 == "./usr/games/quindle" ? "-rwxr-xr-x" : $4 ~ /\/$/ ? "drwxr-xr-x" : "-rw-r--r--" }
    $1 != mode || $2 " " $3 != stamp { print "expected " mode " " stamp ": " $0; wrong = 1 }
    END { exit wrong }' "$E2E_TMP/entries" >&2 || e2e_fail "modes or times in the package are not as expected"
# Three members; control and md5sums; the 12 files listed below and their 23 folders.
e2e_expect "entries in the package" "$(grep -c . "$E2E_TMP/entries")" 40

lintian --fail-on none "$deb" >"$E2E_TMP/lintian.log" 2>&1 || e2e_fail "lintian failed: $(cat "$E2E_TMP/lintian.log")"
! grep -E '^[EW]: ' "$E2E_TMP/lintian.log" >&2 || e2e_fail "lintian finds errors or warnings"

field() {
    dpkg-deb -f "$deb" "$1"
}
e2e_expect "package name" "$(field Package)" quindle
e2e_expect "package version" "$(field Version)" 1.0.0.0
depends=$(field Depends)
for package in fonts-wine qt6-qpa-plugins libqt6widgets6 libjpeg62-turbo libc6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || e2e_fail "the package does not depend on $package: $depends"
done
# The single-instance guard speaks over a plain local socket: Qt's network module, with the
# Kerberos and proxy libraries it brings, is not loaded.
! grep -Eq "(^|, )libqt6network6( |,|$)" <<<"$depends" || e2e_fail "the package depends on libqt6network6: $depends"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' | grep -v '/$' | sort >"$E2E_TMP/files"
sort >"$E2E_TMP/expected" <<LIST
usr/games/quindle
usr/share/applications/$APP_ID.desktop
usr/share/doc/quindle/changelog.gz
usr/share/doc/quindle/copyright
usr/share/icons/hicolor/128x128/apps/$APP_ID.png
usr/share/icons/hicolor/16x16/apps/$APP_ID.png
usr/share/icons/hicolor/256x256/apps/$APP_ID.png
usr/share/icons/hicolor/32x32/apps/$APP_ID.png
usr/share/icons/hicolor/48x48/apps/$APP_ID.png
usr/share/icons/hicolor/64x64/apps/$APP_ID.png
usr/share/man/man6/quindle.6.gz
usr/share/metainfo/$APP_ID.metainfo.xml
LIST
diff -u "$E2E_TMP/expected" "$E2E_TMP/files" >&2 || e2e_fail "the package holds other files than expected"

root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
entry="$root/usr/share/applications/$APP_ID.desktop"
# Debian 12's validator predates SingleMainWindow (desktop entry format 1.5); it may report
# that key and nothing else.
desktop-file-validate "$entry" >"$E2E_TMP/validate.log" 2>&1 || true
! grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' \
    "$E2E_TMP/validate.log" >&2 || e2e_fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$APP_ID.metainfo.xml" \
    || e2e_fail "the metainfo is not valid"
e2e_expect "the entry's program" "$(sed -n 's/^Exec=//p' "$entry")" /usr/games/quindle
e2e_expect "the entry's icon" "$(sed -n 's/^Icon=//p' "$entry")" "$APP_ID"
e2e_expect "the entry's window class" "$(sed -n 's/^StartupWMClass=//p' "$entry")" quindle

# The manual page in section 6 reads without a warning; the copyright file is in Debian's
# machine-readable format.
man_log=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/quindle.6.gz" 2>&1 >"$E2E_TMP/man.txt") \
    || e2e_fail "the manual page does not read: $man_log"
e2e_expect "manual page warnings" "$man_log" ""
grep -q '^QUINDLE(6)' "$E2E_TMP/man.txt" || e2e_fail "the manual page is not in section 6"
e2e_expect "copyright format" "$(head -n 1 "$root/usr/share/doc/quindle/copyright")" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"

e2e_start_display
e2e_start_game "$root/usr/games/quindle"
wid=$(e2e_wait_window "$GAME_PID")
e2e_expect "windows shown" "$(e2e_windows "$GAME_PID" | wc -l)" 1
e2e_expect "the window's class" "$(xprop -id "$wid" WM_CLASS | sed 's/.*= "\([^"]*\)".*/\1/')" quindle
wmctrl -i -c "$wid"
e2e_wait_exit "$GAME_PID"
e2e_expect "exit status" "$EXIT_STATUS" 0
e2e_pass
