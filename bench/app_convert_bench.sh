#!/usr/bin/env bash
# The application's share of a conversion: the bench DVD's ten-minute title to MP3 at 128 kbit/s CBR
# (joint stereo, algorithm quality 2), once through the application's forms on the headless display
# (bench/app_convert_driver opens the DVD and presses Start) and once through tools/dvdconvert with the
# same engine, plug-in and settings. Runs interleaved; prints the medians and "app/engine wall ratio".
#
# Usage: bench/app_convert_bench.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdconvert app_convert_driver Encoder_lame

# Parameter pairs of the MP3 plug-in: 0 mode (0 CBR), 1 CBR kbit/s, 6 channel mode (1 joint
# stereo), 7 algorithm quality.
pairs=(0=0 1=128 6=1 7=2)
mkdir -p "$work/app"
echo "MP3 128 kbit/s: the application's forms against dvdconvert"
peer=engine compare "$work/app.mp3" "$work/engine.mp3" \
  bash -c 'rm -rf "$2" && mkdir -p "$2" && "$1" "$3" "$2" "${@:5}" && find "$2" -name "*.mp3" -exec mv {} "$4" \;' _ \
  "$build/bench/app_convert_driver" "$work/app" "$dvd/bench" "$work/app.mp3" "${pairs[@]}" -- \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_lame.dll "$work/engine.mp3" "${pairs[@]}"
awk -v a="$ours_wall" -v e="$theirs_wall" 'BEGIN { printf "app/engine wall ratio: %.3f\n", a / e }'
