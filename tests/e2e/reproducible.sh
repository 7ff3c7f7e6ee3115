# Two builds of the Debian package from the same source give the same bytes. The source is
# copied twice without version control, at different times, into different folders, so
# neither the files' times nor the paths nor git can leak into the package. Built for release,
# as it is shipped, the package draws no lintian tag at all, not even the informational ones
# on hardening.
source "$(dirname "$0")/lib.sh"
unset SOURCE_DATE_EPOCH

build() {
    local name=$1
    mkdir "$E2E_TMP/$name"
    tar -C "$SOURCE_DIR" --exclude=./.git --exclude=./build -cf - . | tar -C "$E2E_TMP/$name" -xf - -m
    cmake -S "$E2E_TMP/$name" -B "$E2E_TMP/$name/out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        >"$E2E_TMP/$name.log" 2>&1 || e2e_fail "configuring $name failed: $(cat "$E2E_TMP/$name.log")"
    cmake --build "$E2E_TMP/$name/out" --parallel 2 >>"$E2E_TMP/$name.log" 2>&1 \
        || e2e_fail "building $name failed: $(cat "$E2E_TMP/$name.log")"
    (cd "$E2E_TMP/$name/out" && cpack -G DEB) >>"$E2E_TMP/$name.log" 2>&1 \
        || e2e_fail "packaging $name failed: $(cat "$E2E_TMP/$name.log")"
}

build one
sleep 1
build other
one=$(find "$E2E_TMP/one/out" -maxdepth 1 -name '*.deb')
other=$(find "$E2E_TMP/other/out" -maxdepth 1 -name '*.deb')
[ -n "$one" ] && [ -n "$other" ] || e2e_fail "no package was made"
sha256sum "$one" "$other"
cmp "$one" "$other" || e2e_fail "the two packages differ"

lintian --fail-on none --display-info --pedantic "$one" >"$E2E_TMP/lintian.log" 2>&1 || e2e_fail "lintian failed: $(cat "$E2E_TMP/lintian.log")"
! grep -E '^[A-Z]: ' "$E2E_TMP/lintian.log" >&2 || e2e_fail "lintian tags the release package"
e2e_pass
