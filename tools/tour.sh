#!/usr/bin/env bash
# The main job on the virtual controller: the console's tour of the library,
# then the dialog demo (under Xvfb, with a screenshot, when there is no display).
set -euo pipefail
build=${1:-build/default}
cd "$(dirname "$0")/.."
bash tools/velmo/tour.sh "$build"
if [ -f dlgdemo/run_demo.sh ]; then
  echo
  bash dlgdemo/run_demo.sh "$build"
fi
