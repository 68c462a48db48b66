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
# The median of each figure across the runs (sort -n per key; no gawk needed).
median() { printf '%s\n' "${lines[@]}" | grep -o "$1=[0-9.]*" | cut -d= -f2 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "medians over $runs runs: first_frame_s=$(median first_frame_s) fps_median=$(median fps_median)" \
     "frame_ms_median=$(median frame_ms_median) cpu_ms_per_frame=$(median cpu_ms_per_frame) rss_mb=$(median rss_mb)" \
     "load_average=$(cut -d' ' -f1 /proc/loadavg)"
