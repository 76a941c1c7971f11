#!/bin/sh
# Starts vantlor on the X11 backend of the tests' private X server, lets it save a picture of its
# main window and end; passes when it ends with status 0 and the picture is a PNG.
set -eu
vantlor=$1
display_file=$2
shot=$3
rm -f "$shot"
DISPLAY=":$(cat "$display_file")" VANTLOR_BACKEND=x11 "$vantlor" --screenshot "$shot"
head -c 8 "$shot" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
