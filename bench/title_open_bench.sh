#!/usr/bin/env bash
# Opening and moving in titles of 1, 10, 30 and 120 minutes (the generator's "long" DVDs, made once
# into BUILD_FOLDER/dvd/long): per length, the DVD opened through the application's forms on the
# headless display (Open DVD, Next, OK until the title list is painted) against the engine's own
# open of it, RUNS times each, interleaved, compared by their medians; then 100 moves of the
# engine's preview to random moments and JUMPS moves through Jump to, each until the picture of
# the moment is there. Prints, the numbers in milliseconds:
#   open 120 min: 410 ms, engine 260 ms
#   seek 120 min: median 90 ms, worst 200 ms
#   jump 120 min: median 95 ms, worst 210 ms
# and, per length, the longest the main window went without taking its messages while the DVD
# opened ("step"). The machine is usually shared: the load average is printed with the figures.
#
# Usage: bench/title_open_bench.sh [BUILD_FOLDER] [RUNS] [JUMPS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
jumps=${3:-20}
seeks=100
minutes=(${LENGTHS:-1 10 30 120})

cmake --build "$build" --target title_open_driver >/dev/null
driver="$build/bench/title_open_driver"
dvds="$build/dvd/long"
if [ ! -f "$dvds/long120.manifest" ] || [ "$root/tools/make-test-dvds.sh" -nt "$dvds/long120.manifest" ]; then
  "$root/tools/make-test-dvds.sh" "$dvds" long
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median FILE: the median of the numbers in a file, one a line.
median() {
  sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# figure OUTPUT NAME: the numbers of the line "NAME ..." of a driver's output, one a line.
figure() {
  awk -v n="$2" '$1 == n { for (i = 2; i <= NF; ++i) print $i }' "$1"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for m in "${minutes[@]}"; do
  dvd="$dvds/long$m/long$m"
  [ -d "$dvd" ] || dvd="$dvds/long$m"
  rm -f "$work"/*
  for ((i = 0; i < runs; i++)); do
    "$driver" engine "$dvd" >"$work/engine.out"
    figure "$work/engine.out" engine >>"$work/engine"
    # The jumps once, with the last run.
    "$driver" app "$dvd" $((i + 1 == runs ? jumps : 0)) >"$work/app.out" 2>"$work/app.err" ||
      { cat "$work/app.err" >&2; exit 1; }
    figure "$work/app.out" open >>"$work/open"
    figure "$work/app.out" step >>"$work/step"
  done
  figure "$work/app.out" jump >"$work/jump"
  "$driver" seek "$dvd" "$seeks" >"$work/seek.out"
  figure "$work/seek.out" seek >"$work/seek"
  printf "open %s min: %.0f ms, engine %.0f ms\n" "$m" "$(median "$work/open")" "$(median "$work/engine")"
  printf "seek %s min: median %.0f ms, worst %.0f ms (%d moves)\n" "$m" "$(median "$work/seek")" \
    "$(sort -g "$work/seek" | tail -1)" "$(wc -l <"$work/seek")"
  printf "jump %s min: median %.0f ms, worst %.0f ms (%d moves)\n" "$m" "$(median "$work/jump")" \
    "$(sort -g "$work/jump" | tail -1)" "$(wc -l <"$work/jump")"
  printf "step %s min: median %.0f ms, worst %.0f ms\n" "$m" "$(median "$work/step")" "$(sort -g "$work/step" | tail -1)"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
