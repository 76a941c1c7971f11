#!/usr/bin/env bash
# Windows Media conversion speed: a ten-minute DVD title to WMV with the shipped profile
# "WMV - Standard Video" (320 x 240, 23.97 frames a second, Windows Media Video 8 at 768 kbit/s;
# Windows Media Audio at 64 kbit/s, 44.1 kHz stereo), once through the DVD engine, the Windows Media
# encoder object and the stand-in vendor library (tools/dvdvideoconvert) and once with ffmpeg at the
# same settings from the same VOB files. Prints the medians of RUNS interleaved runs of each (wall and
# CPU time), the ratios ours/ffmpeg and the peak resident memory of each.
#
# Usage: bench/vendor_convert_bench.sh [BUILD_FOLDER] [RUNS]
# The bench DVD is made under BUILD_FOLDER/dvd/bench the first time (it is not part of the build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdvideoconvert vantlor_data Encoder_WindowsMediaV9

# The profile's settings for ffmpeg: the picture scaled to 320 x 240 (bicubic), 2397/100 frames a
# second, a key frame every 8 seconds.
echo "WMV (wmv2 + wmav2): engine + Windows Media encoder object + stand-in library against ffmpeg"
compare "$work/ours.wmv" "$work/ffmpeg.wmv" \
  "$build/bin/dvdvideoconvert" "$dvd/bench" 1 1 "$build/bin/profiles/WMV_Standard.pf" "$work/ours.wmv" -- \
  ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:v:0 -map 0:a:0 \
  -vf scale=320:240:flags=bicubic -r 2397/100 -g 192 \
  -c:v wmv2 -b:v 768k -c:a wmav2 -b:a 64k -ar 44100 -ac 2 -f asf "$work/ffmpeg.wmv"
