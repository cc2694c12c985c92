#!/usr/bin/env bash
# Runs a command against a simulator of its own: starts `velmo sim` on a
# socket in WORK, points VELMO_SIM at it, runs the command and stops the
# simulator again, whatever the command's end.
# Usage: with_sim.sh VELMO WORK COMMAND [ARG...]
set -euo pipefail
velmo=$1 work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
export VELMO_SIM="$work/sim.sock"
unset VELMO_VIRTUAL
# Its messages go to a file, so that the output is the command's alone.
"$velmo" sim --socket "$VELMO_SIM" >/dev/null 2>"$work/sim.log" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  "$velmo" list 2>/dev/null | grep -q VV000001 && break
  kill -0 "$sim" 2>/dev/null || { echo "with_sim.sh: velmo sim ended early:" >&2; cat "$work/sim.log" >&2; exit 1; }
  sleep 0.05
done
"$@"
