#!/bin/sh
# Runs every fuzz program of a fuzz build for a bounded time, several at once.
#   fuzz/run_fuzzers.sh <fuzz build directory> <parallel jobs> [target...]
# QEL_FUZZ_SECONDS sets the time of each target (default 60). Each target
# starts from its seeds (fuzz/seeds/<target>/) and its kept crash inputs;
# the corpus it grows stays in the build directory. At the end a table gives
# each target's executions per second of the run and per second of the
# processor time it had (one process pinned to a core each; on a loaded
# machine the core is shared and the second figure is the rate of a core of
# its own). An input that crashes,
# leaks, trips a sanitizer or runs out of time or memory is copied to
# tests/data/fuzz-regressions/<target>/, where `make test` replays it
# (`build/fuzz/fuzz_replay <target> <file>` replays one input), and
# the run fails.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
jobs=${2:-4}
shift 2
seconds=${QEL_FUZZ_SECONDS:-60}
regressions=$root/tests/data/fuzz-regressions
logs=$build/fuzz-logs
mkdir -p "$logs"

if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd "$build/fuzz" && ls fuzz_* 2>/dev/null | sed 's/^fuzz_//')
fi
[ -n "$targets" ] || { echo "no fuzz programs in $build/fuzz" >&2; exit 1; }

# Each of the parallel programs keeps a core of its own where taskset is
# there, so that the rates are those of one core.
cores=$(nproc 2>/dev/null || echo 1)
pin() {
  core=$(($1 % cores))
  shift
  if command -v taskset >/dev/null 2>&1; then taskset -c "$core" "$@"; else "$@"; fi
}

run_one() {
  t=$1
  slot=$2
  corpus=$build/fuzz-corpus/$t
  artifacts=$build/fuzz-artifacts/$t/
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"*
  # Leak reports from system libraries are suppressed as in the test build.
  # A C library asked for more memory than there is gets a null pointer, as
  # without the sanitizer (netCDF-C then refuses the file); operator new of
  # too much is still reported. Freed memory waits in a quarantine of 64 MB
  # (the default 256 MB puts every input's blocks on memory gone cold, which
  # costs about a third of the rate); a use of a block among the last 64 MB
  # freed is still caught.
  ASAN_OPTIONS="allocator_may_return_null=1:quarantine_size_mb=64" \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  QT_QPA_PLATFORM=offscreen \
    pin "$slot" "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$artifacts" \
      "$corpus" "$root/fuzz/seeds/$t" >"$logs/$t.log" 2>&1
  status=$?
  # The processor time the program had, user and system: on a shared
  # machine its core runs others too, and the executions per processor
  # second are what a core of its own would give.
  # (times is asked in this shell: in a command substitution it would count
  # the children of that one.)
  times >"$logs/$t.times"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$logs/$t.times")
  found=$(ls "$artifacts" 2>/dev/null)
  if [ $status -ne 0 ] || [ -n "$found" ]; then
    mkdir -p "$regressions/$t"
    for a in $found; do cp "$artifacts$a" "$regressions/$t/$a"; done
    echo "FAIL $t (exit $status): $(grep -m1 -E 'ERROR|runtime error|timeout|out-of-memory' "$logs/$t.log")"
    echo "     inputs kept in tests/data/fuzz-regressions/$t/, log $logs/$t.log"
    return 1
  fi
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$t.log" | sed 's/.*: //')
  rate=$(grep -m1 -o 'stat::average_exec_per_sec: *[0-9]*' "$logs/$t.log" | sed 's/.*: //')
  perCpu=$(awk -v n="$runs" -v t="$cpu" 'BEGIN { printf "%d", (t > 0 ? n / t : 0) }')
  echo "ok   $t: $runs runs, $rate/s, $perCpu per processor second ($cpu s)"
  echo "$t $rate $perCpu $runs" >>"$rates"
  return 0
}

echo "Fuzzing each target for $seconds s, $jobs at a time: $(echo $targets | wc -w) targets"
failed=$build/fuzz-failed
rates=$build/fuzz-rates
rm -f "$failed" "$rates"
running=0
for t in $targets; do
  ( run_one "$t" "$running" || echo "$t" >>"$failed" ) &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait
if [ -s "$rates" ]; then
  echo "Executions per second of the run and per second of processor time, slowest first:"
  printf "  %-28s %10s %10s %12s\n" target "per s" "per cpu s" executions
  sort -k3,3n "$rates" | awk '{ printf "  %-28s %10d %10d %12d%s\n", $1, $2, $3, $4, ($3 < 1000 ? "   below 1000/s" : "") }'
fi
if [ -s "$failed" ]; then
  echo "Fuzzing found problems in: $(tr '\n' ' ' <"$failed")"
  exit 1
fi
echo "Fuzzing found nothing."
