#!/usr/bin/env bash
# The desktop figures: a scene at 1280x720 under Xvfb with Mesa's llvmpipe on two threads, several runs,
# each run's line and then the medians.
# usage: run_bench.sh BUILD_DIR [SCENE] [RUNS]
set -euo pipefail
build="${1:?usage: run_bench.sh BUILD_DIR [SCENE] [RUNS]}"; scene="${2:-showcase}"; runs="${3:-3}"
bin="$build/bench/desktop/desktop-bench"
export LP_NUM_THREADS=2
lines=()
for _ in $(seq "$runs"); do
  line="$(xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene "$scene" --seconds 5 --width 1280 --height 720)"
  echo "$line"
  lines+=("$line")
done
printf '%s\n' "${lines[@]}" | awk '
  { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[2] ~ /^[0-9.]+$/) { v[kv[1]] = v[kv[1]] " " kv[2] } } }
  END {
    printf "medians over %d runs:", NR
    n = split("first_frame_s fps_median frame_ms_median rss_mb", keys, " ")
    for (k = 1; k <= n; k++) {
      m = split(v[keys[k]], xs, " "); asort(xs); printf " %s=%s", keys[k], xs[int((m + 1) / 2)]
    }
    printf "\n"
  }'
