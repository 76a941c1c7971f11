#!/usr/bin/env bash
# Seeds for the DVD targets, cut from the generated test DVDs: each DVD folder's information files
# as one IFO input (records of a 4-byte little-endian length and the file: VIDEO_TS.IFO, then
# VTS_01_0.IFO, VTS_02_0.IFO..., each title set's followed by the start of its first VOB file, whose
# navigation packs the target's parts then carry), and the start of each title set's first VOB file,
# and of each loose VOB file, as VOB inputs.
# Usage: make-dvd-seeds.sh DVD_FOLDER OUTPUT_FOLDER
set -euo pipefail
dvds=${1:?folder of the generated DVDs}
out=${2:?output folder}
vob_seed_bytes=49152

# record FILE [MORE]: a record of FILE, followed by the first bytes of MORE where given.
record() {
  local size more=0
  [ -f "${2:-}" ] && more=$(($(stat -c %s "$2") < vob_seed_bytes ? $(stat -c %s "$2") : vob_seed_bytes))
  size=$(($(stat -c %s "$1") + more))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((size & 255)) $((size >> 8 & 255)) \
    $((size >> 16 & 255)) $((size >> 24 & 255)))"
  cat "$1"
  [ "$more" -eq 0 ] || head -c "$more" "$2"
}

rm -rf "$out/ifo" "$out/vob"
mkdir -p "$out/ifo" "$out/vob"
find "$dvds" -name VIDEO_TS.IFO | sort | while read -r vmg; do
  folder=$(dirname "$vmg")
  name=$(basename "$(dirname "$folder")")
  {
    record "$vmg"
    for vts in "$folder"/VTS_??_0.IFO; do
      [ -f "$vts" ] && record "$vts" "${vts%_0.IFO}_1.VOB"
    done
  } > "$out/ifo/$name"
  for vob in "$folder"/VTS_??_1.VOB; do
    [ -f "$vob" ] && head -c "$vob_seed_bytes" "$vob" > "$out/vob/$name-$(basename "$vob")"
  done
done
find "$dvds" -iname '*.vob' ! -path '*/VIDEO_TS/*' | sort | while read -r vob; do
  head -c "$vob_seed_bytes" "$vob" > "$out/vob/$(basename "$(dirname "$vob")")-$(basename "$vob")"
done
