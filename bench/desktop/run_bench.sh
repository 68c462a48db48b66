#!/usr/bin/env bash
# The desktop figures: a scene at 1280x720 under Xvfb with Mesa's llvmpipe on two threads, several runs,
# each run's line and then the medians. rss_mb is the resident memory after the warm-up second, before the
# frame profiler (which times the measured seconds) makes its GL queries: the game as played has none.
# usage: run_bench.sh BUILD_DIR [SCENE] [RUNS] [desktop-bench flags...]
#   QV_BENCH_CPUS=12,13  pins the game and its X server to those cores (taskset), as on a two-core machine
#   QV_BENCH_SECONDS=5   measured seconds a run (after one second of warming up)
set -euo pipefail
build="${1:?usage: run_bench.sh BUILD_DIR [SCENE] [RUNS] [flags...]}"; scene="${2:-showcase}"; runs="${3:-3}"
shift $(( $# < 3 ? $# : 3 ))
bin="$build/bench/desktop/desktop-bench"
export LP_NUM_THREADS=2
pin=()
[[ -n "${QV_BENCH_CPUS:-}" ]] && pin=(taskset -c "$QV_BENCH_CPUS")
lines=()
for _ in $(seq "$runs"); do
  line="$("${pin[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene "$scene" \
          --seconds "${QV_BENCH_SECONDS:-5}" --width 1280 --height 720 "$@" | head -1)"
  echo "$line"
  lines+=("$line")
done
# The median of each figure across the runs (sort -n per key; no gawk needed).
median() { printf '%s\n' "${lines[@]}" | grep -o " $1=[0-9.-]*" | cut -d= -f2 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "medians over $runs runs: first_frame_s=$(median first_frame_s) fps_median=$(median fps_median)" \
     "frame_ms_median=$(median frame_ms_median) cpu_ms_per_frame=$(median cpu_ms_per_frame)" \
     "cpu_cores=$(median cpu_cores) rss_mb=$(median rss_mb) rss_profiled_mb=$(median rss_profiled_mb) draw_calls=$(median draw_calls)" \
     "triangles=$(median triangles) ui_items=$(median ui_items) ui_layer=$(median ui_layer)" \
     "layer_builds=$(median layer_builds) gpu_ms=$(median gpu_ms) overdraw=$(median overdraw)" \
     "render_scale=$(median render_scale) load_average=$(cut -d' ' -f1 /proc/loadavg)"
