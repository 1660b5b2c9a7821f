#!/bin/sh
# Redraws every picture of the client into images/ and checks the result.
# IMAGEGEN_BUILD_DIR picks the generator's build folder (default: a folder under /tmp).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${IMAGEGEN_BUILD_DIR:-${TMPDIR:-/tmp}/velmar-imagegen-build}
images=$repo/images

cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target imagegen -j2

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

export QT_QPA_PLATFORM=offscreen
"$build/imagegen" --frames "$frames" "$images"
# Qt writes no GIF; every frame is opaque white, so disposing to the background is safe.
convert -delay 8 -loop 0 -dispose background "$frames"/frame*.png "$images/2.gif"
"$build/imagegen" --verify "$images"
