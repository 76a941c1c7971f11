#!/usr/bin/env bash
# FLAC speed and size: a ten-minute DVD title's AC-3 stream to FLAC at compression level 5 (the
# plug-in's level), once through the DVD engine and the FLAC plug-in (tools/dvdconvert), once with
# ffmpeg's FLAC encoder at the same level and sample size (16 bits; left to itself ffmpeg would
# keep the decoder's float samples as 24-bit FLAC) from the same VOB files. Prints the medians of RUNS
# interleaved runs of each (wall and CPU time), the ratios ours/ffmpeg, the peak resident memory
# and the size of both files.
#
# Usage: bench/convert_flac_bench.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdconvert Encoder_FLAC

echo "FLAC level 5: engine + Encoder_FLAC against ffmpeg's flac encoder"
compare "$work/ours.flac" "$work/ffmpeg.flac" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_FLAC.dll "$work/ours.flac" -- \
  ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:a:0 -vn -c:a flac -compression_level 5 -sample_fmt s16 -ac 2 \
  "$work/ffmpeg.flac"
