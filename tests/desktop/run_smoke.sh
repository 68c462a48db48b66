#!/usr/bin/env bash
# The windowed smoke test: runs the walk script in a real window under Xvfb, then fails on a script error,
# a GL error in the log, or a screenshot that is blank or misses a UI element its probes expect.
# usage: run_smoke.sh QUORVAIN CHECKER SCRIPT [KEEP_DIR]
set -uo pipefail
game="$1"; checker="$2"; script="$3"; keep="${4:-}"
work="$(mktemp -d)"
trap '[ -z "$keep" ] && rm -rf "$work"' EXIT
cd "$work"
QV_SCREENSHOT_PROBES=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --data-dir "$work/data" --script "$script" > out.txt 2>&1
status=$?
cat out.txt
fail=0
[ "$status" -eq 0 ] || { echo "smoke: the walk exited with status $status"; fail=1; }
grep -q "^error:" out.txt && { echo "smoke: the walk reported an error"; fail=1; }
grep -q "GL error" out.txt && { echo "smoke: GL errors were logged"; fail=1; }
shots=(*.png)
[ -e "${shots[0]}" ] || { echo "smoke: no screenshots were written"; exit 1; }
"$checker" "${shots[@]}" || fail=1
if [ -n "$keep" ]; then mkdir -p "$keep" && cp ./*.png ./*.probes "$keep"/; fi
exit "$fail"
