#!/usr/bin/env bash
# Fuzzes one target for a given time with libFuzzer. Configures a clang build with FUZZ on
# (build-fuzz, or FUZZ_BUILD_DIR), builds the target and runs it on a working corpus that starts as
# the committed one (and the seeds cut from the test DVDs for ifo and vob). New inputs collect in
# <build>/fuzz/corpus/TARGET, crashes and hangs in <build>/fuzz/findings/TARGET; copy the ones that
# matter into tests/fuzz/corpus/TARGET once they are mended.
#
# Usage: tests/fuzz/run-fuzzers.sh TARGET SECONDS [libFuzzer options...]
# Targets: ini env skin_folder skin_apply compressed_skin bmp png jpeg ico pcx ifo ifo_check vob ps_demuxer
# profile desktop_entry sub_picture
set -euo pipefail
cd "$(dirname "$0")/../.."

target=${1:?fuzz target}
seconds=${2:?seconds to run}
shift 2
build=${FUZZ_BUILD_DIR:-build-fuzz}

# Runs started side by side (at most three, niced) take turns at configuring and building.
mkdir -p "$build"
exec 9>"$build/.run-fuzzers.lock"
flock 9
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DFUZZ=ON -DVANTLOR_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j "${JOBS:-3}"

seeds=(tests/fuzz/corpus/"$target")
# The demuxer's target starts from the VOB seeds.
dvd_seeds=$target
[ "$target" = ps_demuxer ] && dvd_seeds=vob
if [ "$dvd_seeds" = ifo ] || [ "$dvd_seeds" = vob ]; then
  # Seeds of a normal build serve as well; otherwise this build makes the test DVDs.
  if [ -d "build/tests/fuzz/dvd-seeds/$dvd_seeds" ]; then
    seeds+=("build/tests/fuzz/dvd-seeds/$dvd_seeds")
  else
    cmake --build "$build" --target fuzz_dvd_seeds
    seeds+=("$build/tests/fuzz/dvd-seeds/$dvd_seeds")
  fi
fi

flock -u 9

work="$build/fuzz/corpus/$target"
findings="$build/fuzz/findings/$target"
mkdir -p "$work" "$findings"
cd "$build/fuzz"
exec nice "./fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
  -artifact_prefix="$PWD/findings/$target/" "$@" "$PWD/corpus/$target" \
  $(for s in "${seeds[@]}"; do case "$s" in /*) echo "$s" ;; *) echo "$OLDPWD/$s" ;; esac; done)
