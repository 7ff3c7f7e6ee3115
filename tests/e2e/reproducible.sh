# shellcheck shell=bash source-path=SCRIPTDIR
# Two builds of the Debian package from the same source give the same bytes. The source is
# copied twice without version control, at different times, into different folders, and built
# under different umasks, so neither the files' times nor the paths nor git nor the builder's
# umask can leak into the package. Built for release, as it is shipped, the package draws no
# lintian tag at all, not even the informational ones on hardening.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
unset SOURCE_DATE_EPOCH

# build NAME UMASK: copies the source to NAME and makes its package there, under UMASK.
build() {
    local name=$1 log=$E2E_TMP/$1.log
    (
        umask "$2" && mkdir "$E2E_TMP/$name" && cd "$E2E_TMP/$name" \
            && tar -C "$SOURCE_DIR" --exclude=./.git --exclude=./build -cf - . | tar -xf - -m \
            && cmake --preset release && cmake --build --preset release --parallel 2 \
            && cd build/release && cpack -G DEB
    ) >"$log" 2>&1 || e2e_fail "building $name failed: $(cat "$log")"
}

build one 000
sleep 1
build other 022
one=$(find "$E2E_TMP/one/build/release" -maxdepth 1 -name '*.deb')
other=$(find "$E2E_TMP/other/build/release" -maxdepth 1 -name '*.deb')
{ [ -n "$one" ] && [ -n "$other" ]; } || e2e_fail "no package was made"
sha256sum "$one" "$other"
cmp "$one" "$other" || e2e_fail "the two packages differ"

lintian --fail-on none --display-info --pedantic "$one" >"$E2E_TMP/lintian.log" 2>&1 || e2e_fail "lintian failed: $(cat "$E2E_TMP/lintian.log")"
! grep -E '^[A-Z]: ' "$E2E_TMP/lintian.log" >&2 || e2e_fail "lintian tags the release package"
e2e_pass
