#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: the staged tree, the
# launcher, a valid desktop entry naming the launcher and the tree, and the icon; then starts the
# installed client through its launcher and checks that it keeps running.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
tree=$prefix/lib/velmar
for program in bin/velmar lib/velmar/vuzedu.app/Contents/MacOS/vuzedu \
    lib/velmar/vuzedu.app/Contents/MacOS/rdesktop2 \
    lib/velmar/vuzedu.app/Contents/MacOS/MacFreeRDP.app/Contents/MacOS/MacFreeRDP; do
    [ -x "$prefix/$program" ] || fail "$program is missing or not executable"
done
for file in images/bt1.png images/2.gif images/QtVelCover.jpg vuzedu.app/Contents/MacOS/server.png \
    vuzedu.app/Contents/MacOS/myfolder.bmp diduvivodaderur.app/Contents/MacOS/server.png \
    diduvivodaderur.app/Contents/MacOS/mytest.bmp; do
    [ -f "$tree/$file" ] || fail "$file is missing from the tree"
done
[ -f "$prefix/share/icons/hicolor/128x128/apps/velmar.png" ] || fail "the icon is missing"

entry=$prefix/share/applications/velmar.desktop
[ -f "$entry" ] || fail "the desktop entry is missing"
grep -qx "Exec=$prefix/bin/velmar" "$entry" || fail "the entry does not start the launcher"
grep -qx "Path=$tree" "$entry" || fail "the entry does not name the tree as working directory"
grep -qx "Icon=velmar" "$entry" || fail "the entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
else
    echo "desktop-file-validate is not installed; the entry was not validated"
fi

# Started from elsewhere, the launcher runs the client with the tree as its working directory, and
# the client keeps running.
data=$(mktemp -d)
(cd / && XDG_DATA_HOME=$data QT_QPA_PLATFORM=offscreen exec "$prefix/bin/velmar") &
client=$!
sleep 2
kill -0 "$client" 2>/dev/null || fail "the installed client did not keep running"
workdir=$(readlink "/proc/$client/cwd")
kill "$client"
wait "$client" || true
rm -rf "$data"
[ "$workdir" = "$(readlink -f "$tree")" ] || fail "the client runs in $workdir, not in its tree"
echo "install layout OK"
