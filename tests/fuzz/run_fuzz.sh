#!/bin/sh
# Runs one fuzz target for a fixed time over a fresh copy of its seed corpus.
#   run_fuzz.sh TARGET SEEDS DICTIONARY WORKDIR SECONDS
# VELMO_FUZZ_SECONDS in the environment overrides SECONDS (longer runs).
set -eu
target=$1 seeds=$2 dict=$3 work=$4
seconds=${VELMO_FUZZ_SECONDS:-$5}
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$seeds"/* "$work/corpus/"
exec "$target" -max_total_time="$seconds" -timeout=5 -max_len=4096 -dict="$dict" -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
