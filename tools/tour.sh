#!/usr/bin/env bash
# The main job: a short tour of the system on the virtual controller.
set -euo pipefail
build=${1:-build/default}
"$build/tools/d2xx_tour/d2xx_tour"
