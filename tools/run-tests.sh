#!/usr/bin/env bash
# Builds everything and runs every test on the offscreen platform (no display needed), in a
# network namespace of the tests' own (tools/in-private-net.sh), so that a demo client or another
# test run holding the client's ports does not fail them. Arguments go to ctest (e.g. -R tst_codec).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
bash "$here/tools/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen bash "$here/tools/in-private-net.sh" ctest --output-on-failure "$@"
