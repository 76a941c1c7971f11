#!/bin/sh
# Starts vantlor with --screenshot on the named backend (x11: on the display DISPLAY names, a private
# X server of the test's own) and passes when it ends with status 0 and leaves a PNG.
#   screenshot-run.sh BACKEND VANTLOR SHOT
set -eu
backend=$1
vantlor=$2
shot=$3
# The folder of the shot is made here: run alone, no other test has made it before.
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
if [ "$backend" = x11 ]; then
  VANTLOR_BACKEND=x11 "$vantlor" --screenshot "$shot"
else
  VANTLOR_BACKEND=headless "$vantlor" --screenshot "$shot"
fi
head -c 8 "$shot" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
