#!/bin/sh
# Runs a command with a private X server of its own, on a free display number that DISPLAY names; the
# server ends with the command, whose status is the script's. VANTLOR_X11_TEST_SERVER tells the X11
# tests that a server was promised: one that does not answer fails them rather than skips them.
#   xvfb-run.sh COMMAND [ARGUMENT...]
set -eu
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "xvfb-run: Xvfb is not installed (scripts/setup installs it)" >&2
  exit 1
fi
state=$(mktemp -d "${TMPDIR:-/tmp}/vantlor-xvfb-XXXXXX")
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$state"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# A screen like a small desktop's, with the 24-bit depth the windows use, on a black desktop. Xvfb
# writes the number it chose once it accepts connections.
mkfifo "$state/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$state/displayfd" >"$state/log" 2>&1 &
server=$!
# Read until the server writes its number or ends (closing the pipe): no clock to wait on.
number=$(head -n 1 "$state/displayfd" | tr -d '[:space:]')
if [ -z "$number" ]; then
  echo "xvfb-run: Xvfb did not start:" >&2
  cat "$state/log" >&2
  exit 1
fi
DISPLAY=":$number" VANTLOR_X11_TEST_SERVER=":$number" "$@"
