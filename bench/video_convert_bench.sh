#!/usr/bin/env bash
# Video conversion speed: a ten-minute DVD title to MP4 (H.264 and AAC) with the shipped profile
# "MP4 - H.264 Video" (320 x 240, 23.97 frames a second, 768 kbit/s constant rate; AAC 96 kbit/s,
# 48 kHz stereo), once through the DVD engine, the MP4 encoder object and the codec library
# (tools/dvdvideoconvert) and once with ffmpeg at the same settings from the same VOB files. Prints
# the medians of RUNS interleaved runs of each (wall and CPU time), the ratios ours/ffmpeg and the
# peak resident memory of each.
#
# Usage: bench/video_convert_bench.sh [BUILD_FOLDER] [RUNS]
# The bench DVD is made under BUILD_FOLDER/dvd/bench the first time (it is not part of the build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdvideoconvert vantlor_data

# The profile's settings for ffmpeg: the picture scaled to 320 x 240 (bicubic), 2397/100 frames a
# second, H.264 at 768 kbit/s held between 768 and 768 kbit/s in a 768 kbit buffer; AAC.
echo "MP4 H.264 + AAC: engine + MP4 encoder object against ffmpeg"
compare "$work/ours.mp4" "$work/ffmpeg.mp4" \
  "$build/bin/dvdvideoconvert" "$dvd/bench" 1 1 "$build/bin/profiles/MP4_H264.pf" "$work/ours.mp4" -- \
  ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:v:0 -map 0:a:0 \
  -vf scale=320:240:flags=bicubic -r 2397/100 \
  -c:v libx264 -b:v 768k -maxrate 768k -minrate 768k -bufsize 768k -pix_fmt yuv420p \
  -c:a aac -b:a 96k -ar 48000 -ac 2 -flags +bitexact -fflags +bitexact -f mp4 "$work/ffmpeg.mp4"
