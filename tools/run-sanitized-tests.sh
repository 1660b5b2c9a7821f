#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own (build-asan) and runs the whole suite with it, like tools/run-tests.sh. Any
# sanitizer report ends its process with an error, so the test fails. Arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-asan}
bash "$here/tools/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELMAR_SANITIZE=ON "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"
cd "$build"
# The full unwinder on every allocation, so that the suppression of Qt's own leak matches its frame.
export ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$here/tools/asan.supp
export LSAN_OPTIONS=suppressions=$here/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
symbolizer=$(command -v llvm-symbolizer-14 || true)
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH=$symbolizer
QT_QPA_PLATFORM=offscreen bash "$here/tools/in-private-net.sh" ctest --output-on-failure "$@"
