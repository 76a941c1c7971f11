#!/usr/bin/env bash
# APE and Musepack speed and size: a ten-minute DVD title's AC-3 stream to APE at the normal level
# (our own frame coder) and to Musepack at quality 5 (the system's encoder program, fed through a
# pipe), each once through the DVD engine and the plug-in (tools/dvdconvert) and once with ffmpeg
# writing FLAC at level 5 from the same VOB files, as a yardstick of a lossless and a whole
# conversion. Prints the medians of RUNS interleaved runs of each, the ratios ours/ffmpeg, the peak
# resident memory and the size of the files.
#
# Usage: bench/convert_ape_mpc_bench.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdconvert Encoder_APE Encoder_Musepack

flac=(ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:a:0 -vn -c:a flac -compression_level 5 -sample_fmt s16
  -ac 2 "$work/ffmpeg.flac")

echo "APE normal: engine + Encoder_APE against ffmpeg's flac encoder"
compare "$work/ours.ape" "$work/ffmpeg.flac" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_APE.dll "$work/ours.ape" 1=2000 -- "${flac[@]}"

echo
echo "Musepack quality 5: engine + Encoder_Musepack against ffmpeg's flac encoder"
compare "$work/ours.mpc" "$work/ffmpeg.flac" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_Musepack.dll "$work/ours.mpc" 0=500 -- "${flac[@]}"
