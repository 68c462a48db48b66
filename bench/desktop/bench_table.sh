#!/usr/bin/env bash
# One table of the desktop figures for every scene: the medians of run_bench.sh (1280x720, Xvfb, llvmpipe on
# two threads, vsync off), one scene a row.
# usage: bench_table.sh BUILD_DIR [RUNS]    (QV_BENCH_CPUS and QV_BENCH_SECONDS as for run_bench.sh)
# Add a scene here when it lands: a label, the scene's name, then automation commands run after the load.
set -euo pipefail
build="${1:?usage: bench_table.sh BUILD_DIR [RUNS]}"; runs="${2:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
scenes=(
  "title|intro|"
  "room|ActionCheck|"
  "room+shop|ActionCheck|click PulsaBotonTienda; wait 1"
  "room+games|ActionCheck|click PulsaJuegos; wait 1"
  "chat|chatmain|wait 1"
)
# The title again, held to 60 frames a second: how much of the machine a capped menu keeps busy.
capped="title@60|intro||--max-fps 60"
figure() { grep -o " $1=[0-9.-]*" <<<"$2" | cut -d= -f2; }
# ui_each: retained-UI items drawn every frame; ui_layer: those shown from the settled layer instead.
printf '%-11s %7s %8s %8s %9s %6s %9s %7s %8s %7s %8s %7s %7s\n' scene fps ms/frame cpu_ms cpu_cores draws triangles \
  ui_each ui_layer gpu_ms overdraw first_s rss_mb
for row in "${scenes[@]}" "$capped"; do
  IFS='|' read -r label scene setup extra <<<"$row"
  flags=()
  [[ -n "$setup" ]] && flags+=(--setup "$setup")
  [[ -n "${extra:-}" ]] && read -r -a more <<<"$extra" && flags+=("${more[@]}")
  m="$("$here/run_bench.sh" "$build" "$scene" "$runs" "${flags[@]}" | tail -1)"
  printf '%-11s %7s %8s %8s %9s %6s %9s %7s %8s %7s %8s %7s %7s\n' "$label" "$(figure fps_median "$m")" \
    "$(figure frame_ms_median "$m")" "$(figure cpu_ms_per_frame "$m")" "$(figure cpu_cores "$m")" \
    "$(figure draw_calls "$m")" "$(figure triangles "$m")" "$(figure ui_items "$m")" "$(figure ui_layer "$m")" \
    "$(figure gpu_ms "$m")" "$(figure overdraw "$m")" \
    "$(figure first_frame_s "$m")" "$(figure rss_mb "$m")"
done
