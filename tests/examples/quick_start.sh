#!/usr/bin/env bash
# Runs the README's quick start, as written, with the build's console first
# on PATH: every line but the one that starts the simulator, which
# with_sim.sh has started already.
# Usage: quick_start.sh LINES_FILE CONSOLE_DIR
set -euo pipefail
PATH="$2:$PATH"
while IFS= read -r line; do
  [[ $line == "velmo sim"* || -z $line ]] && continue
  bash -c "$line"
done <"$1"
