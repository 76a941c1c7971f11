#!/usr/bin/env bash
# A video run of two clips far apart in a long title (the generator's 120-minute "long" DVD, made
# once into BUILD_FOLDER/dvd/long, as bench/title_open_bench.sh makes it): the two clips of 60
# seconds 78 minutes apart, converted with the MP4 MPEG-4 profile through the DVD engine and the
# profile's encoder object (tools/dvdvideoconvert), against each clip alone, RUNS times each,
# interleaved. Prints the medians of the wall time and of the peak resident memory:
#   two clips: 5.2 s, 95 MB
#   first clip alone: 2.6 s, 90 MB
#   second clip alone: 2.7 s, 91 MB
# A run whose memory and time grow with what lies between its clips shows here. The machine is
# usually shared: the load average is printed with the figures.
#
# Usage: bench/title_open_clips_bench.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
first=600-660
second=5280-5340

cmake --build "$build" --target dvdvideoconvert vantlor_data >/dev/null
dvds="$build/dvd/long"
if [ ! -f "$dvds/long120.manifest" ] || [ "$root/tools/make-test-dvds.sh" -nt "$dvds/long120.manifest" ]; then
  "$root/tools/make-test-dvds.sh" "$dvds" long
fi
dvd="$dvds/long120/long120"
[ -d "$dvd" ] || dvd="$dvds/long120"
profile="$build/bin/profiles/MP4_MPEG4.pf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME CLIPS: one conversion; appends "wall peak_kb" to $work/NAME.
run() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$build/bin/dvdvideoconvert" "$dvd" 1 1 "$profile" \
    "$work/out.mp4" "$2" >/dev/null 2>"$work/err" || { echo "$1 failed:" >&2; cat "$work/err" >&2; exit 1; }
  cat "$work/time" >>"$work/$1"
  rm -f "$work"/out*.mp4
}

# median FILE COLUMN
median() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < runs; i++)); do
  run both "$first,$second"
  run first "$first"
  run second "$second"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
for name in both first second; do
  case $name in
    both) label="two clips" ;;
    first) label="first clip alone" ;;
    second) label="second clip alone" ;;
  esac
  printf "%s: %.1f s, %.0f MB\n" "$label" "$(median "$work/$name" 1)" "$(echo "$(median "$work/$name" 2) / 1024" | bc -l)"
done
