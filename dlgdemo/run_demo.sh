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
# home), at their places in the dialog, so the picture shows the device
# connected and the readings of its axes.
if command -v xdotool >/dev/null && window=$(xdotool search --name Dlg_Example_VELMO | head -1); then
  for place in "418 46" "314 46" "64 377"; do
    xdotool mousemove --window "$window" $place click 1
    sleep 0.5
  done
  sleep 1
fi
import -window root "$shot"
echo "velmo_dlgdemo ran under Xvfb; screenshot: $shot"
