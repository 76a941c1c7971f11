#!/usr/bin/env bash
# APE and Musepack speed and size: a ten-minute DVD title's AC-3 stream to APE at each level (our
# own frame coder) and to Musepack at quality 5 (the system's encoder program, fed through a pipe),
# each once through the DVD engine and the plug-in (tools/dvdconvert) and once with ffmpeg writing
# FLAC at level 5 from the same VOB files, as a yardstick of a lossless and a whole conversion; the
# normal level also against the flac tool at -5 and -8 (ffmpeg decoding into its input), when the
# tool is installed. Prints the medians of RUNS interleaved runs of each, the ratios ours/peer, the
# peak resident memory and the size of the files.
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

for level in 1000 2000 3000 4000; do
  echo "APE level $level: engine + Encoder_APE against ffmpeg's flac encoder"
  compare "$work/ours-$level.ape" "$work/ffmpeg.flac" \
    "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_APE.dll "$work/ours-$level.ape" 1=$level -- "${flac[@]}"
  echo
done

if command -v flac >/dev/null; then
  for setting in -5 -8; do
    echo "APE level 2000 against ffmpeg decoding into the flac tool at $setting"
    peer="flac $setting" compare "$work/ours-2000.ape" "$work/tool.flac" \
      "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_APE.dll "$work/ours-2000.ape" 1=2000 -- \
      bash -c "ffmpeg -nostdin -v error -i 'concat:$vobs' -map 0:a:0 -vn -ac 2 -f wav - |
        flac --silent --force $setting -o '$work/tool.flac' -"
    echo
  done
else
  echo "the flac tool is not installed: no comparison with it"
  echo
fi

echo
echo "Musepack quality 5: engine + Encoder_Musepack against ffmpeg's flac encoder"
compare "$work/ours.mpc" "$work/ffmpeg.flac" \
  "$build/bin/dvdconvert" "$dvd/bench" 1 1 Encoder_Musepack.dll "$work/ours.mpc" 0=500 -- "${flac[@]}"
