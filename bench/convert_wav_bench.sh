#!/usr/bin/env bash
# Decoding speed: a ten-minute DVD title's AC-3 stream to a 16-bit stereo WAVE file, which is
# reading, demultiplexing, decoding and downmixing with next to no encoding: once through the DVD
# engine and the WAVE plug-in (tools/dvdconvert), once with ffmpeg from the same VOB files. Prints
# the medians of RUNS interleaved runs of each (wall and CPU time), the ratios ours/ffmpeg and the
# peak resident memory of each.
#
# Usage: bench/convert_wav_bench.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
source "$root/bench/convert_common.sh"
bench_dvd dvdconvert Encoder_WAVE

# The WAVE plug-in's defaults: 16-bit PCM at the source's rate, stereo.
echo "WAVE 16-bit PCM: engine + Encoder_WAVE against ffmpeg"
compare "$work/ours.wav" "$work/ffmpeg.wav" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_WAVE.dll "$work/ours.wav" -- \
  ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:a:0 -vn -c:a pcm_s16le -ac 2 "$work/ffmpeg.wav"
