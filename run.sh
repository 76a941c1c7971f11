#!/usr/bin/env bash
# Installs what building and running need and is missing (scripts/setup; the tests' packages are
# test.sh's), builds vantlor, its tools, the demo programs and the sample DVD (drive D: of
# build/bin/Drives.ini) and starts the application on the X display. Without a display (DISPLAY
# unset, or no server answers) it starts a private Xvfb, saves a picture of the main window to
# build/run-screenshot.png, stops the server and prints the picture's path.
#   ./run.sh --info [SOURCE]   lists a source's titles and streams through the DVD engine instead:
#                              a drive root ("E:\"), a DVD folder, an image file, an IFO file or
#                              "--vob FILE..." (drive D: without SOURCE).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup

# Configured when there is no build yet, and again when packages were installed or removed since
# (what the configuration found may have changed). A changed CMakeLists or cmake file needs nothing
# here: the build configures itself again first. Without the tests and benchmarks, whose packages
# only test.sh installs.
configured=build/run-configured.stamp
if [ ! -f build/build.ninja ] || [ ! -f "$configured" ] || [ /var/lib/dpkg/status -nt "$configured" ]; then
  cmake -S . -B build -G Ninja -DVANTLOR_TESTS=OFF -DVANTLOR_BENCH=OFF
  touch "$configured"
fi
# As many jobs as the machine has processors, unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [ "${1:-}" = "--info" ]; then
  shift
  cmake --build build -j "$jobs" --target dvdinfo sample_dvd
  if [ $# -gt 0 ]; then
    exec build/bin/dvdinfo "$@"
  fi
  exec build/bin/dvdinfo 'D:\'
fi
# With every program the README's first steps run (the tools, the demo programs): run_programs.
cmake --build build -j "$jobs" --target run_programs

display_answers() {
  [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1 && return 0
  # Without xdpyinfo, a display whose socket exists is taken as answering.
  [ -n "${DISPLAY:-}" ] && ! command -v xdpyinfo >/dev/null 2>&1 && [ -S "/tmp/.X11-unix/X${DISPLAY#*:}" ]
}

if display_answers; then
  exec build/bin/vantlor
fi

shot="$PWD/build/run-screenshot.png"
rm -f "$shot"
VANTLOR_BACKEND=x11 sh tests/platform/win/x11/xvfb-run.sh build/bin/vantlor --screenshot "$shot"
echo "$shot"
