#!/bin/sh
# Stops the X server xvfb-start.sh started for the tests.
set -u
state_dir=$1
if [ -f "$state_dir/pid" ]; then
  pid=$(cat "$state_dir/pid")
  kill "$pid" 2>/dev/null || true
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
  done
fi
rm -f "$state_dir/pid" "$state_dir/display" "$state_dir/displayfd"
exit 0
