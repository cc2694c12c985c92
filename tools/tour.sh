#!/usr/bin/env bash
# The main job: starts a simulator (velmo sim) that logs its axes, runs the
# console's tour against it, opens the dialog demo on it (under Xvfb, with a
# screenshot, when there is no display), stops the simulator and draws the
# motion log of the tour's moves as SVG. Everything goes to BUILD/tour/.
#   tools/tour.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
build=$(cd "${1:-build/default}" && pwd)
cd "$(dirname "$0")/.."
velmo="$build/tools/velmo/velmo"
work="$build/tour"
mkdir -p "$work"
# A socket of the job's own, and no in-process controller: every program
# below finds the simulator's controller and nothing else.
export VELMO_SIM="$work/sim.sock"
unset VELMO_VIRTUAL

"$velmo" sim --socket "$VELMO_SIM" --log "$work/tour.csv" >/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for i in $(seq 100); do
  "$velmo" list 2>/dev/null | grep -q VV000001 && break
  kill -0 "$sim" 2>/dev/null || { echo "tour.sh: velmo sim ended early" >&2; exit 1; }
  sleep 0.05
done

bash tools/velmo/console_tour.sh "$build"
if [ -f dlgdemo/run_demo.sh ]; then
  echo
  bash dlgdemo/run_demo.sh "$build"
fi

kill -TERM "$sim"
wait "$sim"
trap - EXIT
echo
echo "\$ velmo plot $work/tour.csv -o $work/tour.svg"
"$velmo" plot "$work/tour.csv" -o "$work/tour.svg"
