#!/usr/bin/env bash
# Starts velmo_dlgdemo on the first device listed (in the main job, the
# simulator's controller). With a display the program runs there until it is
# closed. Without one it runs under Xvfb, a screenshot of the screen goes to
# <build>/dlgdemo/dlgdemo.png, and the program is closed again.
#   dlgdemo/run_demo.sh [build-dir]     (default build/default)
set -euo pipefail
build=$(cd "${1:-build/default}" && pwd)
program="$build/dlgdemo/velmo_dlgdemo"
shot="$build/dlgdemo/dlgdemo.png"
[ -x "$program" ] || { echo "run_demo.sh: $program not built" >&2; exit 1; }

if [ "${VELMO_DEMO_UNDER_XVFB:-}" != 1 ]; then
  [ -n "${DISPLAY:-}" ] && exec "$program"
  VELMO_DEMO_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 800x500x24" "$0" "$build"
fi

# Under Xvfb: wait for the main dialog, photograph the screen, close it.
velmo="$build/tools/velmo/velmo"
clicks=""
if command -v xdotool >/dev/null && [ -x "$velmo" ]; then
  clicks=1
  # X home needs an X axis that has found its origin: the console brings X
  # to 0, above the origin switch, has it search downwards, and then sends X
  # off to 4000, so that the click below brings it back.
  prepare() { "$velmo" "$@" >/dev/null || { echo "run_demo.sh: velmo $* failed" >&2; exit 1; }; }
  prepare exec "wr tgpos 0 0" "wr mov 1 0"
  prepare wait -t 30 -i 50 pos 0 0
  prepare exec "wr homeseq 8000h 0" "wr home 1 0"
  prepare wait -t 30 -i 50 -m 8h status 0 8h
  home=$("$velmo" exec "rd hmposp 0" | sed -n 's/.*= \(-\{0,1\}[0-9]*\) .*/\1/p')
  prepare exec "wr tgpos 4000 0" "wr mov 1 0"
  prepare wait -t 30 -i 50 pos 0 4000
fi
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
shown() {   # the main dialog is on the screen (xwininfo: x11-utils)
  if command -v xwininfo >/dev/null; then
    xwininfo -root -tree 2>/dev/null | grep -q '"Dlg_Example_VELMO"'
  else
    [ "$1" -ge 30 ]   # without xwininfo: give it three seconds
  fi
}
for i in $(seq 100); do
  shown "$i" && break
  kill -0 "$pid" 2>/dev/null || { echo "run_demo.sh: velmo_dlgdemo ended early" >&2; exit 1; }
  sleep 0.1
done
sleep 0.5   # let the first paint finish
# With xdotool: press 搜索设备 (search), 连接设备 (connect) and X轴回零 (X
# home), at the centres of their dialog-unit rectangles in pixels (1.5 px a
# horizontal, 2 px a vertical unit with the dialog's font), so the picture
# shows the device connected and no message: X is on its way home.
if [ -n "$clicks" ] && window=$(xdotool search --name Dlg_Example_VELMO | head -1); then
  for place in "418 46" "314 46" "164 377"; do
    xdotool mousemove --window "$window" $place click 1
    sleep 0.5
  done
  sleep 1
fi
import -window root "$shot"
echo "velmo_dlgdemo ran under Xvfb; screenshot: $shot"
if [ -n "$clicks" ]; then
  # The program holds the device while it runs; X goes on without it.
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if "$velmo" wait -t 30 -i 50 pos 0 "$home" >/dev/null; then
    echo "X home: X went from 4000 back to its origin, $home"
  else
    echo "run_demo.sh: X did not come home to $home" >&2
    exit 1
  fi
fi
