#!/usr/bin/env bash
# make fuzz: runs every fuzz target of a libFuzzer build for a bounded time.
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# Each target starts from its seeds (fuzz/corpus/NAME) and a working corpus in
# BUILD_DIR/fuzz-corpus/NAME; a crashing input lands in BUILD_DIR/fuzz-crashes/
# NAME. Save it under fuzz/crashes/NAME once mended: make test replays it.
set -u
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# Qt's own harmless findings are silenced as in make sanitize.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$here/../scripts/ubsan-suppressions.txt}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(datafile options sendmessage codec recipients books)
fi

status=0
summary=()
for t in "${targets[@]}"; do
    bin="$build/fuzz/fuzz_$t"
    work="$build/fuzz-corpus/$t"
    crashes="$build/fuzz-crashes/$t"
    mkdir -p "$work" "$crashes"
    log="$build/fuzz-$t.log"
    echo "== fuzz_$t for ${seconds}s"
    start=$(date +%s)
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$crashes/" \
        "$work" "$here/corpus/$t" >"$log" 2>&1
    rc=$?
    took=$(($(date +%s) - start))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    found=$(find "$crashes" -type f | wc -l)
    summary+=("$(printf '%-12s %4ss  %10s runs  %-10s  %s input(s) in %s' \
        "$t" "$took" "${runs:-?}" "${cov:-}" "$found" "$crashes")")
    if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
        status=1
        grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5
    fi
done
echo
echo "target        time        runs     coverage    found"
printf '%s\n' "${summary[@]}"
exit $status
