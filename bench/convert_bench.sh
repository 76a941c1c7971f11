#!/usr/bin/env bash
# Conversion speed: a ten-minute DVD title's AC-3 stream to MP3 at 128 kbit/s CBR (joint stereo,
# algorithm quality 2), once through the DVD engine and the MP3 plug-in (tools/dvdconvert) and once
# with ffmpeg's libmp3lame at the same settings from the same VOB files. Prints the best wall time
# of each over RUNS runs, the ratio ours/ffmpeg, and the peak resident memory of each.
#
# Usage: bench/convert_bench.sh [BUILD_FOLDER] [RUNS]
# The bench DVD is made under BUILD_FOLDER/dvd/bench the first time (it is not part of the build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}

cmake --build "$build" --target dvdconvert Encoder_lame >/dev/null
dvd="$build/dvd/bench"
[ -f "$dvd/bench.manifest" ] || "$root/tools/make-test-dvds.sh" "$dvd" bench
vobs=$(ls "$dvd"/bench/VIDEO_TS/VTS_01_[1-9].VOB | paste -sd '|')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# best NAME COMMAND...: runs COMMAND $runs times; sets best_seconds and best_kb (peak memory).
best() {
  local name=$1
  shift
  best_seconds=""
  best_kb=0
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
      { echo "$name failed:" >&2; cat "$work/err" >&2; exit 1; }
    read -r seconds kb <"$work/time"
    if [ -z "$best_seconds" ] || awk "BEGIN{exit !($seconds < $best_seconds)}"; then best_seconds=$seconds; fi
    [ "$kb" -gt "$best_kb" ] && best_kb=$kb
  done
  echo "$name: $best_seconds s, peak $((best_kb / 1024)) MB"
}

# Parameter pairs of the MP3 plug-in: 0 mode (0 CBR), 1 CBR kbit/s, 6 channel mode (1 joint
# stereo), 7 algorithm quality.
best "engine + Encoder_lame" "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_lame.dll "$work/ours.mp3" \
  0=0 1=128 6=1 7=2
ours=$best_seconds
best "ffmpeg" ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:a:0 -vn -c:a libmp3lame -b:a 128k \
  -joint_stereo 1 -compression_level 2 -ac 2 "$work/ffmpeg.mp3"
theirs=$best_seconds
awk "BEGIN{printf \"ratio ours/ffmpeg: %.2f\n\", $ours / $theirs}"
