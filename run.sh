#!/usr/bin/env bash
# Installs what is missing, builds, makes the sample DVD and lists its titles and streams through
# the DVD engine (drive D: of build/bin/Drives.ini). Extra arguments name another source for the
# lister: a drive root ("E:\"), a DVD folder, an image file, an IFO file or "--vob FILE...".
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup

cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target dvdinfo sample_dvd

if [ $# -gt 0 ]; then
  exec build/bin/dvdinfo "$@"
fi
exec build/bin/dvdinfo 'D:\'
