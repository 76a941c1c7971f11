#!/usr/bin/env bash
# The least bitrate of each channel that FFmpeg's AAC encoder keeps, by sample rate and bandwidth: the
# table SettingsTogether.cpp carries (kAacLeast). Below it the encoder writes more than it is asked
# for, whatever the setting says, as its rate control can code the bands it keeps no coarser. For each
# of the AAC plug-in's rates, its own bandwidth (the cutoff it derives from the bitrate) and every
# BANDWIDTH_STEP Hz up to half the rate (or the setting's 24000 Hz), it looks for the least bitrate, in steps of 500 bit/s, at
# which a stereo stream of each of three sounds (a tone, pink noise, white noise; SECONDS long) carries
# at most 5 % above the bitrate asked, counting the AAC frames' own bytes (no container: an MP4 file
# whose packets are the frames alone). The plug-in
# always encodes two channels; CHANNELS measures another count (a mono channel needs more).
#
# Usage: bench/aac_floor_bench.sh [SECONDS] [BANDWIDTH_STEP] [CHANNELS] [RATES...]
set -euo pipefail

seconds=${1:-6}
step=${2:-2000}
channels=${3:-2}
shift $(($# < 3 ? $# : 3))
rates=("$@")
[ ${#rates[@]} -gt 0 ] || rates=(7350 8000 11025 12000 16000 22050 24000 32000 44100 48000 64000 88200 96000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# The bitrate (bit/s of each channel) the frames of a SECONDS long encoding carry.
carried() {
  local sound=$1 rate=$2 asked=$3 cutoff=$4 out
  out=$(mktemp "$work/XXXXXX.m4a")
  ffmpeg -nostdin -v error -y -f lavfi -i "$sound" -t "$seconds" -ac "$channels" -ar "$rate" \
    -c:a aac -b:a $((asked * channels)) -cutoff "$cutoff" "$out"
  ffprobe -v error -show_entries packet=size -of csv=p=0 "$out" |
    awk -v s="$seconds" -v c="$channels" '{ b += $1 } END { printf "%d", b * 8 / s / c }'
  rm -f "$out"
}

held() {
  local rate=$1 asked=$2 cutoff=$3 sound
  for sound in "sine=f=660:r=$rate" "anoisesrc=r=$rate:c=pink:a=0.5" "anoisesrc=r=$rate:c=white:a=0.5"; do
    [ "$(carried "$sound" "$rate" "$asked" "$cutoff")" -le $((asked * 105 / 100)) ] || return 1
  done
}

# The least bitrate held at RATE and CUTOFF (0: the encoder's own), by halving.
least() {
  local rate=$1 cutoff=$2 low=0 high=8000 mid
  while ! held "$rate" "$high" "$cutoff"; do
    low=$high
    high=$((high * 2))
  done
  while [ $((high - low)) -gt 500 ]; do
    mid=$(((low + high) / 1000 * 500))
    [ "$mid" -gt "$low" ] || mid=$((low + 500))
    if held "$rate" "$mid" "$cutoff"; then high=$mid; else low=$mid; fi
  done
  echo "$rate $cutoff $high"
}
export -f carried held least
export seconds channels work

# The bandwidth setting goes up to 24000 Hz; the encoder keeps at most half the rate.
top=24000
for rate in "${rates[@]}"; do
  last=$((rate / 2 < top ? rate / 2 : top))
  echo "$rate 0"
  for ((cutoff = step; cutoff < last; cutoff += step)); do echo "$rate $cutoff"; done
  echo "$rate $last"
done | xargs -P "$jobs" -n 2 bash -c 'least "$0" "$1"' | sort -n -k1,1 -k2,2 |
  awk 'BEGIN { print "rate Hz, bandwidth Hz (0: the encoder'"'"'s own), least bit/s of a channel" } { print }'
