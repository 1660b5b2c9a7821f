#!/usr/bin/env bash
# Builds every benchmark (bench/bench_*.cpp) in a Release build and runs each one in turn.
# The client listens on fixed local ports: where the machine allows it, the benchmarks run in a
# private network namespace with its own loopback, so that a running client or test does not
# disturb them. Benchmarks report figures; they assert nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$here/build-bench}
bash "$here/tools/install-deps.sh"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
names=()
for source in "$here"/bench/bench_*.cpp; do
    names+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j"$(nproc)" --target "${names[@]}"

run() {
    if [ "$(id -u)" = 0 ] && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
        unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
    else
        "$@"
    fi
}
export QT_QPA_PLATFORM=offscreen
# The benchmarks' shared folders live in a temporary folder: in memory where the machine has one,
# so that the disk's own timing (inode allocation after the last run's files were removed) does not
# drown what client and floor do. BENCH_TMPDIR chooses another place, a disk folder for example.
tmp=${BENCH_TMPDIR:-}
if [ -z "$tmp" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=/dev/shm; fi
if [ -n "$tmp" ]; then export TMPDIR=$tmp; echo "temporary folders in $TMPDIR"; fi
for name in "${names[@]}"; do
    echo "== $name"
    run "$build/bench/$name"
done
