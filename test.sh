#!/usr/bin/env bash
# Installs what is missing (scripts/setup --test: what running needs, and what the tests add), builds
# and runs every test: the normal build makes the application, its tools and the benchmarks; the
# sanitizer build (address + undefined behaviour) makes everything with
# the tests and runs them; then a thread-sanitizer build runs the tests whose code runs on several
# threads (the engine's conversion worker and the callbacks on the caller's thread, the window system's
# signal thread and its queue). The tests are
# compiled once, in the build that checks the most: compiling them was half of each build.
# SKIP_SANITIZE=1 builds and runs the tests in the normal build instead, and nothing else.
# Each stage prints its wall and processor time, and a summary at the end lists them with the compiler
# cache's hits.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
stages=()

# The processor time (user and system, in whole seconds) of every process this script has waited for
# so far, into cpu_now: a stage's share of it, set beside its wall time, tells work from waiting, and is
# what a machine busy with other work changes least. Read in this shell (a subshell's children are not
# this shell's).
cpu_now=0
read_cpu() {
  times >"$times_file"
  cpu_now=$(awk 'NR == 2 { s = 0; for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] } printf "%d", s }' "$times_file")
}

# stage NAME COMMAND...: runs one step and records its wall and processor time; a failing step ends
# the run.
stage() {
  local name=$1; shift
  local start=$SECONDS rc=0 cpu_start
  read_cpu
  cpu_start=$cpu_now
  echo "=== stage $name"
  "$@" || rc=$?
  read_cpu
  local took=$((SECONDS - start)) cpu=$((cpu_now - cpu_start))
  stages+=("$(printf '%-22s %5d s  (processor %5d s)%s' "$name" "$took" "$cpu" "$([ $rc -eq 0 ] || echo "  (failed: $rc)")")")
  echo "=== stage $name: ${took} s, processor ${cpu} s"
  if [ $rc -ne 0 ]; then
    summary
    exit $rc
  fi
}

# This run's compiler-cache outcomes, counted from a log of its own: the cache's global counters also
# count other builds on the machine.
export CCACHE_STATSLOG
CCACHE_STATSLOG=$(mktemp "${TMPDIR:-/tmp}/vantlor-ccache-XXXXXX")
times_file=$(mktemp "${TMPDIR:-/tmp}/vantlor-times-XXXXXX")
trap 'rm -f "$CCACHE_STATSLOG" "$times_file"' EXIT
cache_count() {
  grep -cxE "$1" "$CCACHE_STATSLOG" || true
}

summary() {
  echo "=== stage times"
  printf '  %s\n' "${stages[@]}"
  local hits misses total
  hits=$(cache_count 'direct_cache_hit|preprocessed_cache_hit')
  misses=$(cache_count 'cache_miss')
  total=$((hits + misses))
  if [ "$total" -gt 0 ]; then
    echo "  compiler cache: $hits hits, $misses misses ($((100 * hits / total)) %)"
  fi
  read_cpu
  echo "  total                  $SECONDS s  (processor $cpu_now s)"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# A test that hangs fails after the timeout (those that set their own keep it), named in the output,
# instead of holding the stage until the run's own time is up.
test_timeout=900
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$test_timeout" "${@:2}"
}

# The sanitizer builds read the test and sample DVDs the normal build made (made once, not three times).
shared_dvds=(-DVANTLOR_DVDS_FROM="$PWD/build/dvd")

# The thread-sanitizer build makes only the tests whose code runs on several threads or processes at
# once (and what they load): the engine, conversion and window-system tests, the core's (files
# finished by runs at once, in processes of their own, and by their signal handlers) and the run's faults (a
# source gone under the window while its threads read it).
tsan_targets=(engine_dvd_tests conversion_tests engine_video_tests win_tests core_tests conversion_fault_tests)
build_tsan() {
  cmake -S . -B build-tsan -G Ninja -DSANITIZE=thread -DVANTLOR_TESTS=ON -DVANTLOR_BENCH=OFF "${shared_dvds[@]}" >/dev/null
  cmake --build build-tsan -j "$jobs" --target "${tsan_targets[@]}"
}
# Tests of the programs not built there are left out (gtest's discovery names them *_NOT_BUILT), and so
# are the runs of the application's executable (app_start_*), which this build does not make. So are
# the tests that decode whole long titles to check the title clock's timing and the memory of long
# gaps: the address-sanitizer build runs them, and here they took 40 % of the stage on two cores while
# exercising no thread that the shorter runs do not. Where a table runs one path through every format or picture rule (a refused write in each
# output format, the pictures of each container, luma, sub-picture and profile, a clock on each kind
# of disc), one or two of its rows take that path through the run's threads here, and the rest run
# in the address-sanitizer build.
tsan_left_out="_NOT_BUILT|^app_start_|ClockDvdTest\\.EveryChapter|ClockDamageTest\\.|^LongGapTest\\.AnHour"
tsan_left_out+="|FullDiskTest\\.FailedWrites[A-Za-z]*/(Mp4|Wmv|Mov|Mpg|3gp|Avi|Rm|Ape|Mpc|Ra|M4a|Aac|Ogg|Flac|Wav|Wma)\$"
tsan_left_out+="|^VideoConvert\\.(EveryContainersFirstPictures|TheTasksLuminance|TheChosenSubPicture|EveryShippedProfile)"
tsan_left_out+="|ClockTitleTest\\..*/NtscDisc\$"
# So are the tables of copies that lost parts of their title VOBs, decoded whole, as folders and as
# images, and held against the whole copy sample by sample and picture by picture (every part cut,
# missing, longer, swapped, copied or another set's, every cell past the set's end or overlapping
# another, a part's start a drive cannot read; the tools on a cut copy and its image): their reading
# runs on the threads the damaged-stream tests run here.
tsan_left_out+="|^CopyLayoutTest\\.(EachTitle|APart)|^ToolGapTest\\."
# So are the tests that end a process of this build with a signal. The sanitizer's runtime catches
# every signal itself and runs the program's handler only when the thread that received it next
# enters a function the runtime intercepts (or waits in one it knows blocks, such as sleep). Our
# handlers are installed with SA_RESTART, as a flush interrupted by EINTR would lose a finished file,
# so a thread waiting in read() or write() is restarted in the kernel and never comes back to run the
# handler: the process, and the test waiting for it, waited for ever. The address-sanitizer build
# runs them.
tsan_left_out+="|^SessionSignalTest\\.|^EndedToolTest\\.|^FinishEnd\\.NoCompleteResult"
# So is the table of outputs refused over the source: each of its rows is a tool refused before it
# converts, and its one conversion takes the path the other tool tests take here; the
# address-sanitizer build runs it.
tsan_left_out+="|^ToolSourceTest\\."
# A thread not joined at a process's end fails its test, except in the programs that fork children
# ending without an exec (FORKS in their vantlor_test): such a child holds the parent's threads in the
# sanitizer's books, never to be joined there, and ends by _exit, which the sanitizer checks too.
test_tsan() {
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan-suppressions.txt" \
    run_tests build-tsan -L "engine|app|win|core" -E "$tsan_left_out"
}

stage setup ./scripts/setup --test

if [ "${SKIP_SANITIZE:-0}" = 1 ]; then
  stage build configure_and_build build -DVANTLOR_TESTS=ON -DVANTLOR_BENCH=ON
  stage test run_tests build
else
  stage build configure_and_build build -DVANTLOR_TESTS=OFF -DVANTLOR_BENCH=ON
  stage build-sanitize configure_and_build build-sanitize -DSANITIZE=ON -DVANTLOR_TESTS=ON -DVANTLOR_BENCH=OFF "${shared_dvds[@]}"
  stage test-sanitize run_tests build-sanitize
  stage build-tsan build_tsan
  stage test-tsan test_tsan
fi
summary
