# shellcheck shell=bash disable=SC2154,SC2034
# Shared by the conversion benchmarks (sourced, not run): the bench DVD, and one comparison of a
# whole conversion through the DVD engine and a plug-in (tools/dvdconvert) with ffmpeg doing the
# same from the same VOB files.
#
# The machine these run on is usually shared, so one run of each side follows the other (ours,
# ffmpeg, ours, ffmpeg, ...) and the medians are compared: a burst of load then hits both sides
# alike instead of one of them. The load average is printed with the figures.
#
# The caller sets root, build and runs, and calls bench_dvd once.

# bench_dvd TARGET...: builds the targets and makes the bench DVD (again when its generator
# changed); sets dvd (the DVD folder) and vobs (the title's VOB files for ffmpeg's concat input).
bench_dvd() {
  cmake --build "$build" --target "$@" >/dev/null
  dvd="$build/dvd/bench"
  if [ ! -f "$dvd/bench.manifest" ] || [ "$root/tools/make-test-dvds.sh" -nt "$dvd/bench.manifest" ]; then
    "$root/tools/make-test-dvds.sh" "$dvd" bench
  fi
  vobs=$(ls "$dvd"/bench/VIDEO_TS/VTS_01_[1-9].VOB | paste -sd '|')
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# median FILE COLUMN: the median of one column of numbers.
median() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# timed NAME COMMAND...: one run; appends "wall cpu peak_kb wall/cpu" to $work/NAME (cpu: user + sys;
# wall/cpu above 1 is time the run waited on something other than its own work, or on a busy machine).
timed() {
  local name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { echo "$name failed:" >&2; cat "$work/err" >&2; exit 1; }
  awk '{ c = $2 + $3; printf "%s %.2f %s %.3f\n", $1, c, $4, (c > 0 ? $1 / c : 0) }' "$work/time" \
    >>"$work/$name"
}

# compare OUR_OUTPUT THEIR_OUTPUT OUR_COMMAND... -- THEIR_COMMAND...: runs both commands $runs times
# in turn and prints the medians of wall and CPU seconds and of each run's wall/CPU, their ratios
# ours/peer, the peak resident memory of each and the size of each output. The peer is named by $peer
# (ffmpeg unless set).
compare() {
  local peer=${peer:-ffmpeg}
  local ours_file=$1 theirs_file=$2
  shift 2
  local ours=() theirs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    ours+=("$1")
    shift
  done
  shift
  theirs=("$@")
  rm -f "$work/ours" "$work/theirs"
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  for ((i = 0; i < runs; i++)); do
    timed ours "${ours[@]}"
    timed theirs "${theirs[@]}"
  done
  echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
  local side wall cpu waits kb
  for side in ours theirs; do
    wall=$(median "$work/$side" 1)
    cpu=$(median "$work/$side" 2)
    waits=$(median "$work/$side" 4)
    kb=$(awk 'BEGIN { m = 0 } $3 > m { m = $3 } END { print m }' "$work/$side")
    printf "%-7s wall %6.2f s  cpu %6.2f s  wall/cpu %5.2f  peak %4d MiB  (runs: %s)\n" \
      "$([ $side = ours ] && echo ours || echo "$peer")" "$wall" "$cpu" "$waits" $((kb / 1024)) \
      "$(awk '{ printf "%s%s", sep, $1; sep = " " }' "$work/$side")"
    eval "${side}_wall=$wall ${side}_cpu=$cpu"
  done
  local ours_size theirs_size
  ours_size=$(stat -c %s "$ours_file")
  theirs_size=$(stat -c %s "$theirs_file")
  awk -v ow="$ours_wall" -v fw="$theirs_wall" -v oc="$ours_cpu" -v fc="$theirs_cpu" \
    -v os="$ours_size" -v fs="$theirs_size" -v peer="$peer" 'BEGIN {
    printf "ratio ours/%s: wall %.2f  cpu %.2f  output size %.3f (%d / %d bytes)\n", peer,
      ow / fw, oc / fc, os / fs, os, fs }'
}
