#!/usr/bin/env bash
# Makes video DVDs from generated pictures and tones, with ffmpeg and dvdauthor:
#   sample   a DVD folder for people to try the application on (two titles of a few minutes,
#            chapters, English and French AC-3 audio) and the same DVD as an image file;
#   tests    small DVDs that the engine tests read (AC-3, MPEG audio, LPCM and DTS streams,
#            several title sets, a title shorter than 5 seconds, several chapters, an image
#            file and a loose VOB set; a title of a little over a minute and one of two cells
#            whose time stamps start again), a DVD and a VOB set whose title shows its own
#            time, for the tests that seek, and a DVD of such titles over noise, for the tests of
#            copies that lost parts;
#   bench    a DVD with one ten-minute title of AC-3 stereo, for the conversion benchmark only
#            (not part of "all");
#   long     DVDs with one title of 1, 10, 30 and 120 minutes (long1 ... long120) that shows its
#            own time, for the benchmarks of opening and seeking only (not part of "all").
# Every DVD gets a manifest (<name>.manifest) that lists what was put in, so that tests can
# compare what the engine reports with it. Every audio stream is a sine tone of its own
# frequency, so that decoded audio can be checked later. A tone alone decodes and compresses far
# more easily than real sound, so the bench title's left channel is pink noise instead (the
# right one keeps the tone): timing a pure tone hides the cost of the decoder and the encoders.
#
# Usage: make-test-dvds.sh OUTPUT_FOLDER sample|tests|bench|long|all
set -euo pipefail

out=${1:?output folder}
what=${2:-all}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work="$out/.work"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Picture: 352x288 PAL MPEG-2 at 25 frames per second; one GOP every 5 frames puts a GOP start on
# every 0.2 seconds, so chapter marks on such times fall exactly where they were asked for.
FPS=25
VIDEO=(-c:v mpeg2video -pix_fmt yuv420p -b:v 600k -maxrate 1500k -bufsize 1835k -g 5 -aspect 4:3)

# English names of the language codes used below (as the engine names them).
declare -A LANG_NAME=([en]=English [fr]=French [de]=German [it]=Italian [ja]=Japanese
  [es]=Spanish [nl]=Dutch [qq]=qq)
# Codec kinds as the engine reports them.
declare -A CODEC_KIND=([ac3]=0 [mp2]=2 [pcm_dvd]=4 [dts]=6)
declare -A AUDIO_EXT=([normal]=1 [impaired]=2 [comments1]=3 [comments2]=4)
declare -A SUBP_KIND=([normal]=1 [large]=2 [children]=3 [normal_cc]=5 [large_cc]=6
  [children_cc]=7 [forced]=9 [director]=13 [large_director]=14 [children_director]=15)

dvd_name=""
dvd_dir=""
xml=""
manifest=""
title_no=0
vts_no=0
vts_audio=()
vts_subp=()
jobs_pids=()

# encode OUTPUT DURATION AUDIO... where each AUDIO is codec:channels:rate:frequency; a frequency
# written as F/pink puts pink noise on the left channel and the tone F on the right (stereo only).
encode() {
  local file=$1 duration=$2
  shift 2
  local inputs=(-f lavfi -i "testsrc=size=352x288:rate=$FPS:duration=$duration")
  local maps=(-map 0:v)
  local codecs=()
  local i=0
  for spec in "$@"; do
    IFS=: read -r codec channels rate freq <<<"$spec"
    if [[ $freq == */pink ]]; then
      local noise="anoisesrc=color=pink:amplitude=0.5:seed=23:sample_rate=$rate:duration=$duration[n]"
      local tone="sine=frequency=${freq%/pink}:sample_rate=$rate:duration=$duration[t]"
      inputs+=(-f lavfi -i "$noise;$tone;[n][t]amerge=inputs=2[out0]")
    else
      inputs+=(-f lavfi -i "sine=frequency=$freq:sample_rate=$rate:duration=$duration")
    fi
    maps+=(-map "$((i + 1)):a")
    codecs+=("-c:a:$i" "$codec" "-ac:a:$i" "$channels" "-ar:a:$i" "$rate")
    case $codec in
      ac3 | mp2) codecs+=("-b:a:$i" 192k) ;;
      dts) codecs+=("-strict" "-2" "-b:a:$i" 768k) ;;
    esac
    i=$((i + 1))
  done
  ffmpeg -nostdin -hide_banner -loglevel error -y "${inputs[@]}" "${maps[@]}" "${VIDEO[@]}" \
    "${codecs[@]}" -f dvd "$file"
  # Sub-picture streams: one bar shown from 0.5 to 1.5 seconds in each; a title of 10 seconds or
  # more shows a second bar, higher up, from 4 to 9 seconds.
  local s spus="$work/subtitle.xml"
  awk "BEGIN { exit !($duration >= 10) }" && spus="$work/subtitle-long.xml"
  for ((s = 0; s < ${SUBPICTURES:-0}; s++)); do
    spumux -m dvd -s "$s" "$spus" <"$file" >"$file.sub" 2>"$file.spumux.log" ||
      { cat "$file.spumux.log" >&2; return 1; }
    mv "$file.sub" "$file"
  done
}

# The pictures the sub-picture streams show: a white bar on a transparent ground, at y 240-255 and,
# for the second bar of long titles, higher up at y 160-175 (both at x 100-249).
make_subtitle_picture() {
  # The bar is drawn by its alpha: a box drawn on an RGBA picture would keep the ground's alpha of 0
  # and be as transparent as the ground.
  local name top
  for name in subtitle:240 subtitle-high:160; do
    top=${name#*:}
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "color=c=black@0.0:s=352x288,format=rgba" \
      -vf "geq=r=255:g=255:b=255:a='255*between(X\,100\,249)*between(Y\,$top\,$((top + 15)))'" \
      -frames:v 1 "$work/${name%:*}.png"
  done
  local first="<spu start=\"00:00:00.50\" end=\"00:00:01.50\" image=\"$work/subtitle.png\"/>"
  local second="<spu start=\"00:00:04.00\" end=\"00:00:09.00\" image=\"$work/subtitle-high.png\"/>"
  echo "<subpictures><stream>$first</stream></subpictures>" >"$work/subtitle.xml"
  echo "<subpictures><stream>$first$second</stream></subpictures>" >"$work/subtitle-long.xml"
}

# dvd_begin NAME LABEL: starts a DVD folder.
dvd_begin() {
  dvd_name=$1
  dvd_dir="$out/$1"
  rm -rf "$dvd_dir" "$out/$1.iso" "$out/$1.manifest"
  xml="$work/$1.xml"
  manifest="$work/$1.manifest"
  title_no=0
  vts_no=0
  echo "<dvdauthor dest=\"$dvd_dir\"><vmgm/>" >"$xml"
  {
    echo "# What the generator put on the DVD $1; times in seconds."
    echo "label $2"
  } >"$manifest"
}

# titleset_begin AUDIO... [-- SUBPICTURE...]: every title of a title set shares its streams.
# AUDIO is codec:channels:rate:lang:content; SUBPICTURE is lang:content (declared, no pictures).
titleset_begin() {
  vts_no=$((vts_no + 1))
  vts_audio=()
  vts_subp=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vts_audio+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  vts_subp=("$@")
  echo "<titleset><titles><video format=\"pal\" resolution=\"352x288\" aspect=\"4:3\"/>" >>"$xml"
  for a in "${vts_audio[@]}"; do
    IFS=: read -r codec channels rate lang content <<<"$a"
    echo "<audio lang=\"$lang\" content=\"$content\"/>" >>"$xml"
  done
  for s in "${vts_subp[@]}"; do
    IFS=: read -r lang content <<<"$s"
    echo "<subpicture lang=\"$lang\" content=\"$content\"/>" >>"$xml"
  done
}

# audio_specs FREQUENCY...: the encode specs of the title set's audio streams, one tone each (into
# the array specs).
audio_specs() {
  local freqs=("$@") i=0 a codec channels rate lang content
  specs=()
  for a in "${vts_audio[@]}"; do
    IFS=: read -r codec channels rate lang content <<<"$a"
    specs+=("$codec:$channels:$rate:${freqs[$i]}")
    i=$((i + 1))
  done
}

# manifest_title DURATION "CHAPTER LENGTHS" FREQUENCY...: the manifest's lines of the title just added.
manifest_title() {
  local duration=$1 lengths=$2
  shift 2
  local freqs=("$@") i=0 a s codec channels rate lang content
  {
    echo "title $title_no vts $vts_no duration $duration angles 1 chapters $lengths"
    for a in "${vts_audio[@]}"; do
      IFS=: read -r codec channels rate lang content <<<"$a"
      echo "audio $title_no $i codec ${CODEC_KIND[$codec]} lang ${LANG_NAME[$lang]} ext ${AUDIO_EXT[$content]} rate $rate channels $channels tone ${freqs[$i]%/pink}"
      i=$((i + 1))
    done
    i=0
    for s in "${vts_subp[@]}"; do
      IFS=: read -r lang content <<<"$s"
      echo "subtitle $title_no $i lang ${LANG_NAME[$lang]} kind ${SUBP_KIND[$content]}"
      i=$((i + 1))
    done
  } >>"$manifest"
}

# title DURATION "CHAPTER STARTS" FREQUENCY...: one title with one tone per audio stream.
title() {
  local duration=$1 starts=$2
  shift 2
  title_no=$((title_no + 1))
  local file="$work/${dvd_name}_t$title_no.mpg"
  local specs
  audio_specs "$@"
  SUBPICTURES=${#vts_subp[@]} encode "$file" "$duration" "${specs[@]}" &
  jobs_pids+=($!)
  echo "<pgc><vob file=\"$file\" chapters=\"${starts// /,}\"/></pgc>" >>"$xml"

  # Chapter lengths from the chapter starts and the duration.
  local lengths=() prev="" s
  for s in $starts $duration; do
    [ -n "$prev" ] && lengths+=("$(awk "BEGIN{print $s - $prev}")")
    prev=$s
  done
  manifest_title "$duration" "${lengths[*]}" "$@"
}

# joined_title DURATION FREQUENCY...: one title of two program streams of DURATION seconds each, a
# cell (and chapter) each; the second stream's time stamps start again where the first one's did.
joined_title() {
  local duration=$1
  shift
  title_no=$((title_no + 1))
  local specs part files=""
  audio_specs "$@"
  for part in 1 2; do
    local file="$work/${dvd_name}_t${title_no}_$part.mpg"
    SUBPICTURES=${#vts_subp[@]} encode "$file" "$duration" "${specs[@]}" &
    jobs_pids+=($!)
    files+="<vob file=\"$file\" chapters=\"0\"/>"
  done
  echo "<pgc>$files</pgc>" >>"$xml"
  manifest_title "$(awk "BEGIN{print 2 * $duration}")" "$duration $duration" "$@"
}

titleset_end() {
  echo "</titles></titleset>" >>"$xml"
}

# dvd_end [iso]: authors the DVD once every title is encoded; "iso" also writes an image file.
dvd_end() {
  echo "</dvdauthor>" >>"$xml"
  for p in "${jobs_pids[@]}"; do wait "$p"; done
  jobs_pids=()
  VIDEO_FORMAT=${VIDEO_FORMAT:-PAL} dvdauthor -x "$xml" >"$work/$dvd_name.log" 2>&1 ||
    { cat "$work/$dvd_name.log" >&2; exit 1; }
  if [ "${1:-}" = iso ]; then
    local label
    label=$(awk '$1 == "label" { print $2 }' "$manifest")
    genisoimage -quiet -dvd-video -V "$label" -o "$out/$dvd_name.iso" "$dvd_dir"
  fi
  mv "$manifest" "$out/$dvd_name.manifest"
}

# A loose set of VOB files (no IFO): vob_set NAME DURATION... with the same streams in each file.
vob_set() {
  local name=$1
  shift
  rm -rf "${out:?}/$name"
  mkdir -p "$out/$name"
  local n=0 total=0 d
  local lengths=()
  for d in "$@"; do
    n=$((n + 1))
    encode "$out/$name/PART_$n.VOB" "$d" ac3:2:48000:440 mp2:2:48000:660 &
    jobs_pids+=($!)
    lengths+=("$d")
    total=$(awk "BEGIN{print $total + $d}")
  done
  for p in "${jobs_pids[@]}"; do wait "$p"; done
  jobs_pids=()
  {
    echo "# What the generator put in the VOB set $name; times in seconds."
    echo "files $n"
    echo "title 1 vts 0 duration $total angles 1 chapters ${lengths[*]}"
    echo "audio 1 0 codec 0 lang - ext 0 rate 48000 channels 2 tone 440"
    echo "audio 1 1 codec 2 lang - ext 0 rate 48000 channels 2 tone 660"
  } >"$out/$name.manifest"
}

# A stretch of a title that shows its own time, for the tests that seek: clock_encode OUTPUT
# FIRST_SECOND DURATION. A band of 16 cells of 22 x 32 pixels across the top of the picture holds
# the picture's number in the title (FIRST_SECOND x 25 for the first; modulo 65536 in titles longer
# than 43 minutes), least significant bit first, a white cell for a set bit; the AC-3 stereo tone steps every whole second of the title, to
# CLOCK_TONE + CLOCK_STEP x (second modulo CLOCK_CYCLE) Hz. The groups of pictures are those of a
# film's DVD: 12 pictures (0.48 s), each opening with two pictures shown before its first and
# predicted from the group before. CLOCK_NTSC=1 makes the picture NTSC instead (720 x 480 at
# 30000/1001 pictures a second, groups of 15 pictures), numbered from the title's start (FIRST_SECOND
# 0 only); CLOCK_GOP=N makes PAL groups of N pictures instead. CLOCK_NOISE=SEED puts pink noise of
# that seed on the left channel instead (the right one keeps the steps): a stretch of it shifted by
# any number of samples differs from the stretch there, as a tone's shifted by its period would not.
CLOCK_TONE=400
CLOCK_STEP=50
CLOCK_CYCLE=16
clock_encode() {
  local file=$1 first=$2 duration=$3
  local size=352x288 rate=$FPS gop=${CLOCK_GOP:-12} bits=(-b:v 600k -maxrate 1500k)
  if [ "${CLOCK_NTSC:-0}" = 1 ]; then
    size=720x480 rate=30000/1001 gop=15 bits=(-b:v 1500k -maxrate 3000k)
  fi
  local band="color=black:size=352x32:rate=$rate:duration=$duration,format=yuv420p"
  band+=",geq=lum='255*mod(floor((N+$((first * FPS)))/pow(2\,floor(X/22)))\,2)':cb=128:cr=128"
  local tone="$CLOCK_TONE+$CLOCK_STEP*mod(floor(t+$first)\,$CLOCK_CYCLE)"
  local sound="aevalsrc='0.5*sin(2*PI*($tone)*t)':s=48000:d=$duration"
  if [ -n "${CLOCK_NOISE:-}" ]; then
    sound="anoisesrc=color=pink:amplitude=0.5:seed=$CLOCK_NOISE:sample_rate=48000:duration=$duration[n];"
    sound+="aevalsrc='0.5*sin(2*PI*($tone)*t)':s=48000:d=$duration[s];[n][s]amerge=inputs=2"
  fi
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=$size:rate=$rate:duration=$duration[t];$band[b];[t][b]overlay=0:0" \
    -f lavfi -i "$sound" \
    -map 0:v -map 1:a -c:v mpeg2video -pix_fmt yuv420p "${bits[@]}" -bufsize 1835k \
    -g $gop -bf 2 -sc_threshold 1000000000 -aspect 4:3 -c:a ac3 -ac 2 -ar 48000 -b:a 192k -f dvd "$file"
}

# The DVD "seek": one title of 22 seconds in four cells. The first VOB holds 0-16 s: a chapter at
# 7.6 s and a cell (no chapter) at 11.44 s, times at which its units start (0.08 s before each
# multiple of 0.48 s); the second VOB holds 16-22 s, a chapter whose time stamps start again.
make_seek_dvd() {
  dvd_begin seek VANTLOR_SEEK
  titleset_begin ac3:2:48000:en:normal
  clock_encode "$work/seek_a.mpg" 0 16 &
  jobs_pids+=($!)
  clock_encode "$work/seek_b.mpg" 16 6 &
  jobs_pids+=($!)
  {
    echo "<pgc><vob file=\"$work/seek_a.mpg\"><cell start=\"0\" end=\"7.6\" chapter=\"1\"/>"
    echo "<cell start=\"7.6\" end=\"11.44\" chapter=\"1\"/><cell start=\"11.44\" chapter=\"0\"/></vob>"
    echo "<vob file=\"$work/seek_b.mpg\" chapters=\"0\"/></pgc>"
  } >>"$xml"
  titleset_end
  {
    echo "title 1 vts 1 duration 22 angles 1 chapters 7.6 8.4 6"
    echo "audio 1 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "cells 1 7.6 11.44 16"
    echo "clock 1 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
  } >>"$manifest"
  dvd_end
}

# The VOB set "seekset": the same kind of title, 20 seconds in two files; the second file is two
# streams one after the other, so its time stamps start again at 15 s.
make_seek_vob_set() {
  local dir="$out/seekset"
  rm -rf "$dir"
  mkdir -p "$dir"
  clock_encode "$dir/PART_1.VOB" 0 10 &
  local p1=$!
  clock_encode "$work/seekset_b.mpg" 10 5 &
  local p2=$!
  clock_encode "$work/seekset_c.mpg" 15 5
  wait $p1 $p2
  cat "$work/seekset_b.mpg" "$work/seekset_c.mpg" >"$dir/PART_2.VOB"
  {
    echo "# What the generator put in the VOB set seekset; times in seconds."
    echo "files 2"
    echo "title 1 vts 0 duration 20 angles 1 chapters 10 10"
    echo "audio 1 0 codec 0 lang - ext 0 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "cells 1 10 15"
    echo "clock 1 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
  } >"$out/seekset.manifest"
}

# The DVD "parts", for the tests of copies that lost parts of their title VOBs: the first title set holds
# title 1 (8 s, three cells and chapters) and title 2 (2 s), the second title 3 (2 s); each shows its
# own time (pictures numbered from 0, 200 and 500) over pink noise of a seed of its own, so that a
# picture or a stretch of sound of one title, or of another moment of it, tells where it came from.
# Title 3's groups of pictures are longer: its units are laid out otherwise than the first set's.
make_parts_dvd() {
  dvd_begin parts VANTLOR_PARTS
  CLOCK_NOISE=1 clock_encode "$work/parts_1.mpg" 0 8 &
  jobs_pids+=($!)
  CLOCK_NOISE=2 clock_encode "$work/parts_2.mpg" 8 2 &
  jobs_pids+=($!)
  CLOCK_NOISE=3 CLOCK_GOP=15 clock_encode "$work/parts_3.mpg" 20 2 &
  jobs_pids+=($!)
  # Chapters where units start: two pictures before a group of pictures' first.
  titleset_begin ac3:2:48000:en:normal
  echo "<pgc><vob file=\"$work/parts_1.mpg\" chapters=\"0,2.32,5.20\"/></pgc>" >>"$xml"
  echo "<pgc><vob file=\"$work/parts_2.mpg\" chapters=\"0\"/></pgc>" >>"$xml"
  titleset_end
  titleset_begin ac3:2:48000:en:normal
  echo "<pgc><vob file=\"$work/parts_3.mpg\" chapters=\"0\"/></pgc>" >>"$xml"
  titleset_end
  {
    echo "title 1 vts 1 duration 8 angles 1 chapters 2.32 2.88 2.8"
    echo "audio 1 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "clock 1 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
    echo "title 2 vts 1 duration 2 angles 1 chapters 2"
    echo "audio 2 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "clock 2 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
    echo "title 3 vts 2 duration 2 angles 1 chapters 2"
    echo "audio 3 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "clock 3 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
  } >>"$manifest"
  dvd_end
}

# clock_dvd NAME LABEL STANDARD FRAMES GOPS_PER_CHAPTER: a DVD of one title of FRAMES pictures that shows
# its own time (clock_encode; STANDARD pal or ntsc), a chapter every GOPS_PER_CHAPTER groups of pictures.
# A chapter starts where a navigation unit does: two pictures before a group's first, the first one at
# the title's start.
clock_dvd() {
  local name=$1 label=$2 standard=$3 frames=$4 gops=$5
  local num=25 den=1 gop=12 size=352x288
  if [ "$standard" = ntsc ]; then
    num=30000 den=1001 gop=15 size=720x480
  fi
  local duration
  duration=$(awk "BEGIN{printf \"%.6f\", $frames * $den / $num}")
  CLOCK_NTSC=$([ "$standard" = ntsc ] && echo 1 || echo 0) clock_encode "$work/$name.mpg" 0 "$duration"
  local starts="0" lengths=() prev=0 at
  for ((at = gops * gop - 2; at < frames - gops * gop / 2; at += gops * gop)); do
    starts+=",$(awk "BEGIN{printf \"%.6f\", $at * $den / $num}")"
    lengths+=("$(awk "BEGIN{printf \"%.6f\", ($at - $prev) * $den / $num}")")
    prev=$at
  done
  lengths+=("$(awk "BEGIN{printf \"%.6f\", ($frames - $prev) * $den / $num}")")
  dvd_begin "$name" "$label"
  vts_no=$((vts_no + 1))
  echo "<titleset><titles><video format=\"$standard\" resolution=\"$size\" aspect=\"4:3\"/>" >>"$xml"
  echo "<audio lang=\"en\" content=\"normal\"/>" >>"$xml"
  echo "<pgc><vob file=\"$work/$name.mpg\" chapters=\"$starts\"/></pgc>" >>"$xml"
  titleset_end
  {
    echo "title 1 vts 1 duration $duration angles 1 chapters ${lengths[*]}"
    echo "audio 1 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
    echo "clock 1 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE $num $den"
  } >>"$manifest"
  VIDEO_FORMAT=$(echo "$standard" | tr a-z A-Z) dvd_end
}

# The VOB set "clockset": the NTSC clock DVD's title cut into three files at blocks that fall inside
# groups of pictures, as a disc's title set is cut into files of a gigabyte; its stamps run on over
# each join.
make_clock_vob_set() {
  local dir="$out/clockset" vob="$out/clockntsc/VIDEO_TS/VTS_01_1.VOB"
  rm -rf "$dir"
  mkdir -p "$dir"
  local blocks=$(($(stat -c %s "$vob") / 2048))
  local cut1=$((blocks * 37 / 100)) cut2=$((blocks * 71 / 100))
  dd if="$vob" of="$dir/VTS_01_1.VOB" bs=2048 count=$cut1 status=none
  dd if="$vob" of="$dir/VTS_01_2.VOB" bs=2048 skip=$cut1 count=$((cut2 - cut1)) status=none
  dd if="$vob" of="$dir/VTS_01_3.VOB" bs=2048 skip=$cut2 status=none
  {
    echo "# What the generator put in the VOB set clockset: the NTSC clock DVD's title in three files,"
    echo "# a chapter each, wherever their first pictures fall."
    echo "files 3"
    echo "title 1 vts 0 duration $(awk '$1 == "title" { print $6 }' "$out/clockntsc.manifest") angles 1 chapters"
    echo "audio 1 0 codec 0 lang - ext 0 rate 48000 channels 2 tone $CLOCK_TONE"
    awk '$1 == "clock"' "$out/clockntsc.manifest"
  } >"$out/clockset.manifest"
}

# The long DVDs: their pictures and tones encoded side by side, then each authored, with a chapter
# every five minutes.
make_long() {
  local minutes pids=()
  for minutes in 1 10 30 120; do
    clock_encode "$work/long$minutes.mpg" 0 $((minutes * 60)) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p"; done
  for minutes in 1 10 30 120; do
    local starts="0" lengths=() s
    for ((s = 300; s < minutes * 60; s += 300)); do
      starts+=",$s"
      lengths+=(300)
    done
    lengths+=($((minutes * 60 - ${#lengths[@]} * 300)))
    dvd_begin "long$minutes" "LONG_$minutes"
    titleset_begin ac3:2:48000:en:normal
    echo "<pgc><vob file=\"$work/long$minutes.mpg\" chapters=\"$starts\"/></pgc>" >>"$xml"
    titleset_end
    {
      echo "title 1 vts 1 duration $((minutes * 60)) angles 1 chapters ${lengths[*]}"
      echo "audio 1 0 codec 0 lang English ext 1 rate 48000 channels 2 tone $CLOCK_TONE"
      echo "clock 1 $CLOCK_TONE $CLOCK_STEP $CLOCK_CYCLE"
    } >>"$manifest"
    dvd_end
  done
}

make_sample() {
  dvd_begin sample SAMPLE_DVD
  titleset_begin ac3:2:48000:en:normal ac3:2:48000:fr:normal -- en:normal fr:normal
  title 150 "0 30 60 90 120" 440 660
  title 90 "0 30 60" 550 770
  titleset_end
  dvd_end iso
}

# A loose VOB file whose one audio stream is mono AC-3: mono_vob_set NAME DURATION FREQUENCY.
mono_vob_set() {
  local name=$1 duration=$2 freq=$3
  rm -rf "${out:?}/$name"
  mkdir -p "$out/$name"
  encode "$out/$name/PART_1.VOB" "$duration" "ac3:1:48000:$freq"
  {
    echo "# What the generator put in the VOB set $name; times in seconds."
    echo "files 1"
    echo "title 1 vts 0 duration $duration angles 1 chapters $duration"
    echo "audio 1 0 codec 0 lang - ext 0 rate 48000 channels 1 tone $freq"
  } >"$out/$name.manifest"
}

make_tests() {
  # Several title sets, one codec family per title set.
  dvd_begin multi VANTLOR_TEST
  titleset_begin ac3:2:48000:en:normal ac3:6:48000:fr:comments1 -- en:normal de:large
  title 12 "0 4 8" 440 660
  title 3 "0" 550 770
  titleset_end
  titleset_begin mp2:2:48000:de:normal mp2:2:48000:it:impaired
  title 6 "0 2" 330 990
  titleset_end
  titleset_begin pcm_dvd:2:48000:ja:normal pcm_dvd:2:96000:qq:normal -- nl:forced
  title 5.6 "0 1.2 3.2" 880 1320
  titleset_end
  titleset_begin dts:6:48000:es:normal
  title 4 "0" 1100
  titleset_end
  dvd_end iso

  vob_set vobset 4 3
  mono_vob_set monoset 3 550

  # A title a little over a minute long, alone in its title set (its VOB file is its stream and
  # nothing else), so that pieces of a minute split it; and a title of two cells whose time stamps
  # start again in the second.
  dvd_begin cells VANTLOR_CELLS
  titleset_begin ac3:2:48000:en:normal
  title 64 "0 16 32 48" 440
  titleset_end
  titleset_begin ac3:2:48000:en:normal
  joined_title 3 660
  titleset_end
  dvd_end

  make_seek_dvd
  make_seek_vob_set
  make_parts_dvd

  # Titles that show their own time with a chapter every few seconds: NTSC (whose information files
  # count their times in frames, 30 to a second) and PAL; and the NTSC title as a set of VOB files.
  clock_dvd clockntsc VANTLOR_NTSC ntsc 3600 6
  clock_dvd clockpal VANTLOR_PAL pal 2500 6
  make_clock_vob_set
}

make_bench() {
  dvd_begin bench BENCH_DVD
  titleset_begin ac3:2:48000:en:normal
  title 600 "0 120 240 360 480" 440/pink
  titleset_end
  dvd_end
}

make_subtitle_picture

case $what in
  sample) make_sample ;;
  tests) make_tests ;;
  bench) make_bench ;;
  long) make_long ;;
  all) make_tests; make_sample ;;
  *) echo "usage: $0 OUTPUT_FOLDER sample|tests|bench|long|all" >&2; exit 2 ;;
esac
