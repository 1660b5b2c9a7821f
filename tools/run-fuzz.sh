#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer,
# velmar_core instrumented alike) in build-fuzz, and runs each for a bounded time, starting from its
# seeds in fuzz/corpus/<target>/. Any crash, sanitizer report, failed check, leak, input slower than
# the time-out or memory beyond the limit is a finding: the input is kept in build-fuzz/findings/
# and the script fails. FUZZ_SECONDS (default 30) per target; arguments name targets to run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
bash "$here/tools/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVELMAR_FUZZ=ON "${launcher[@]}"
cmake --build "$build" -j"$(nproc)" --target fuzzers

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cd "$here/fuzz/corpus" && ls)
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
symbolizer=$(command -v llvm-symbolizer-14 || true)
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH=$symbolizer
mkdir -p "$build/findings"
failed=()
summary=()
for target in "${targets[@]}"; do
    # The two file readers get large inputs: their faults show as work that outgrows the file.
    max_len=4096
    case $target in fuzz_applist | fuzz_serverstore) max_len=65536 ;; esac
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/findings/$target.log"
    echo "== $target: ${seconds} s"
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" \
        -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" "$here/fuzz/corpus/$target" > "$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error)' "$log" | head -5 || true
        grep -E 'Test unit written to' "$log" || true
        summary+=("$target: FINDING after ${runs:-?} runs (log $log)")
    else
        summary+=("$target: ${runs:-?} runs in ${took:-?} s, no finding")
    fi
done
echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}" >&2
    exit 1
fi
