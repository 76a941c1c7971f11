#!/usr/bin/env bash
# Conversion speed: a ten-minute DVD title's AC-3 stream to MP3 at 128 kbit/s CBR (joint stereo,
# algorithm quality 2), once through the DVD engine and the MP3 plug-in (tools/dvdconvert) and once
# with ffmpeg's libmp3lame at the same settings from the same VOB files. Prints the medians of
# RUNS interleaved runs of each (wall and CPU time), the ratios ours/ffmpeg and the peak resident
# memory of each.
#
# Usage: bench/convert_bench.sh [BUILD_FOLDER] [RUNS]
# The bench DVD is made under BUILD_FOLDER/dvd/bench the first time (it is not part of the build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdconvert Encoder_lame

# Parameter pairs of the MP3 plug-in: 0 mode (0 CBR), 1 CBR kbit/s, 6 channel mode (1 joint
# stereo), 7 algorithm quality.
echo "MP3 128 kbit/s: engine + Encoder_lame against ffmpeg + libmp3lame"
compare "$work/ours.mp3" "$work/ffmpeg.mp3" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_lame.dll "$work/ours.mp3" 0=0 1=128 6=1 7=2 -- \
  ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:a:0 -vn -c:a libmp3lame -b:a 128k \
  -joint_stereo 1 -compression_level 2 -ac 2 "$work/ffmpeg.mp3"
