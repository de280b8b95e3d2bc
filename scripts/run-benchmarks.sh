#!/usr/bin/env bash
# `make bench`: runs every bench_* program of the build, five repetitions each, and prints the medians.
#   scripts/run-benchmarks.sh BUILD_DIR [extra Google Benchmark options...]
# bench_server_scale runs each of its scenarios once (each is a long bounded load on a server
# process) and prints them all. Set PILLOWICK_BASELINE_SERVER to another build's pillowick-server
# to measure it beside this build's durable writes.
set -euo pipefail

build_dir=${1:?usage: scripts/run-benchmarks.sh BUILD_DIR}
shift

mapfile -t programs < <(find "$build_dir" -type f -name 'bench_*' -perm -u+x | sort)
if [[ ${#programs[@]} -eq 0 ]]; then
  echo "run-benchmarks: no bench_* programs under $build_dir; build first (make build)" >&2
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  if [[ $(basename "$program") == bench_server_scale ]]; then
    "$program" "$@" 2>/dev/null | awk '/^Benchmark/ || /^-+$/ || /manual_time|iterations:1/' || status=1
    continue
  fi
  output=$("$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" 2>/dev/null) || status=1
  # Keep the header line and the medians.
  printf '%s\n' "$output" | awk '/^Benchmark/ || /^-+$/ || /_median/'
done
exit "$status"
