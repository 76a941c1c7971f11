#!/usr/bin/env bash
# Video conversion speed: a ten-minute DVD title converted with each shipped profile of the codec
# library's families (MP4 H.264 and MPEG-4, AVI, MOV, 3GP, FLV, MPEG-1 and MPEG-2), once through the
# DVD engine, the format's encoder object and the codec library (tools/dvdvideoconvert) and once with
# ffmpeg at the same settings from the same VOB files; the MP4 H.264 profile also against
# HandBrakeCLI at the same size, rate and buffer where it is installed (nothing is installed here).
# Prints the medians of RUNS interleaved runs of each side (wall and CPU time), the ratios ours/peer,
# the output sizes and the peak resident memory of each.
#
# Usage: bench/video_convert_bench.sh [BUILD_FOLDER] [RUNS] [FAMILY...]
# FAMILY picks some of: mp4-h264 handbrake mp4-mpeg4 avi mov 3gp flv mpeg1 mpeg2 (all by default).
# The bench DVD is made under BUILD_FOLDER/dvd/bench the first time (it is not part of the build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck disable=SC2034 # read by compare
runs=${2:-3}
shift $(($# > 2 ? 2 : $#))
families=("$@")
[ ${#families[@]} -gt 0 ] || families=(mp4-h264 handbrake mp4-mpeg4 avi mov 3gp flv mpeg1 mpeg2)
source "$root/bench/convert_common.sh"
bench_dvd dvdvideoconvert vantlor_data
profiles="$build/bin/profiles"

# ffmpeg_family TITLE PROFILE EXTENSION FFMPEG_OPTIONS...: our run of the profile against ffmpeg
# with the options that stand for the profile's settings, from the same VOB files.
ffmpeg_family() {
  local title=$1 profile=$2 extension=$3
  shift 3
  echo
  echo "$title: engine + encoder object against ffmpeg"
  compare "$work/ours.$extension" "$work/ffmpeg.$extension" \
    "$build/bin/dvdvideoconvert" "$dvd/bench" 1 1 "$profiles/$profile" "$work/ours.$extension" -- \
    ffmpeg -nostdin -v error -y -i "concat:$vobs" -map 0:v:0 -map 0:a:0 "$@" \
    -flags +bitexact -fflags +bitexact "$work/ffmpeg.$extension"
}

# The profiles' settings for ffmpeg: the picture scaled (bicubic) to the profile's size at its frame
# rate, the profile's bit rate held between its minimum and maximum in a buffer of the maximum
# (constant rate: all three are the bit rate), the profile's audio codec, rate, channels and bit rate.
cbr768=(-b:v 768k -maxrate 768k -minrate 768k -bufsize 768k)
qvga=(-vf scale=320:240:flags=bicubic -r 2397/100 -pix_fmt yuv420p)
for family in "${families[@]}"; do
  case $family in
  mp4-h264)
    ffmpeg_family "MP4 H.264 + AAC" MP4_H264.pf mp4 "${qvga[@]}" -c:v libx264 "${cbr768[@]}" \
      -c:a aac -b:a 96k -ar 48000 -ac 2 -f mp4
    ;;
  handbrake)
    if ! command -v HandBrakeCLI >/dev/null; then
      echo
      echo "MP4 H.264 + AAC against HandBrakeCLI: skipped, HandBrakeCLI is not installed"
      continue
    fi
    echo
    echo "MP4 H.264 + AAC: engine + MP4 encoder object against HandBrakeCLI (x264 at the same size, rate and buffer)"
    peer=HandBrakeCLI compare "$work/ours.mp4" "$work/handbrake.mp4" \
      "$build/bin/dvdvideoconvert" "$dvd/bench" 1 1 "$profiles/MP4_H264.pf" "$work/ours.mp4" -- \
      HandBrakeCLI -i "$dvd/bench" -t 1 -o "$work/handbrake.mp4" -e x264 -b 768 -w 320 -l 240 \
      -r 23.976 --cfr -E av_aac -B 96 -R 48 --mixdown stereo -x vbv-maxrate=768:vbv-bufsize=768
    ;;
  mp4-mpeg4)
    ffmpeg_family "MP4 MPEG-4 + AAC" MP4_MPEG4.pf mp4 "${qvga[@]}" -c:v mpeg4 "${cbr768[@]}" \
      -c:a aac -b:a 96k -ar 48000 -ac 2 -f mp4
    ;;
  avi)
    ffmpeg_family "AVI MPEG-4 + MP3" AVI_MPEG4.pf avi "${qvga[@]}" -c:v mpeg4 "${cbr768[@]}" \
      -c:a libmp3lame -b:a 96k -ar 44100 -ac 2 -f avi
    ;;
  mov)
    ffmpeg_family "MOV MPEG-4 + AAC" MOV_MPEG4.pf mov "${qvga[@]}" -c:v mpeg4 -b:v 768k \
      -c:a aac -b:a 96k -ar 48000 -ac 2 -f mov
    ;;
  3gp)
    ffmpeg_family "3GP MPEG-4 + AAC" 3GP_Mobile.pf 3gp -vf scale=176:144:flags=bicubic -r 15 \
      -pix_fmt yuv420p -c:v mpeg4 -b:v 120k -bt 60000 -c:a aac -b:a 48k -ar 16000 -ac 1 -f 3gp
    ;;
  flv)
    ffmpeg_family "FLV + MP3" FLV_Standard.pf flv -vf scale=320:240:flags=bicubic -r 24 -pix_fmt yuv420p \
      -c:v flv -b:v 768k -c:a libmp3lame -b:a 96k -ar 44100 -ac 2 -f flv
    ;;
  mpeg1)
    ffmpeg_family "MPEG-1 Video CD" MPEG1_VCD.pf mpg -vf scale=352:240:flags=bicubic -r 30000/1001 \
      -pix_fmt yuv420p -c:v mpeg1video -b:v 1150k -maxrate 1150k -minrate 1150k -bufsize 1150k \
      -c:a mp2 -b:a 224k -ar 44100 -ac 2 -f mpeg
    ;;
  mpeg2)
    ffmpeg_family "MPEG-2 DVD" MPEG2_DVD.pf mpg -vf scale=720:480:flags=bicubic -r 30000/1001 \
      -pix_fmt yuv420p -c:v mpeg2video -b:v 6000k -maxrate 8000k -minrate 0 -bufsize 8000k \
      -c:a mp2 -b:a 224k -ar 48000 -ac 2 -f dvd
    ;;
  *)
    echo "unknown family $family" >&2
    exit 2
    ;;
  esac
done
