#!/bin/sh
# Starts a private X server for the X11 backend's tests on a free display number and writes the
# number to STATE_DIR/display once the server accepts connections (Xvfb reports it through -displayfd
# only then). The process id goes to STATE_DIR/pid for xvfb-stop.sh.
set -eu
state_dir=$1
mkdir -p "$state_dir"
rm -f "$state_dir/display" "$state_dir/pid"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "xvfb-start: Xvfb is not installed (scripts/setup installs it)" >&2
  exit 1
fi
fifo="$state_dir/displayfd"
rm -f "$fifo"
: >"$fifo"
# A screen like a small desktop's, with the 24-bit depth the windows use, on a black desktop.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$fifo" >"$state_dir/xvfb.log" 2>&1 &
echo $! >"$state_dir/pid"
# Bounded wait, as long as the tests' deadline for any state (a loaded machine): 300 checks of 0.1 s.
i=0
while [ $i -lt 300 ]; do
  number=$(tr -d '[:space:]' <"$fifo" || true)
  if [ -n "$number" ]; then
    echo "$number" >"$state_dir/display"
    echo "xvfb-start: display :$number (pid $(cat "$state_dir/pid"))"
    exit 0
  fi
  if ! kill -0 "$(cat "$state_dir/pid")" 2>/dev/null; then
    echo "xvfb-start: Xvfb exited:" >&2
    cat "$state_dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done
echo "xvfb-start: Xvfb did not answer in 30 s" >&2
kill "$(cat "$state_dir/pid")" 2>/dev/null || true
exit 1
