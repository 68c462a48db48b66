#!/usr/bin/env bash
# quorvain with no display and no --headless must fail with one clear line on stderr within two seconds,
# rather than run on SDL's off-screen driver where nobody sees it.
set -u
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" --data-dir "$dir" >"$dir/out" 2>"$dir/err"
rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
fail() { echo "FAIL: $*"; echo "--- stderr"; cat "$dir/err"; exit 1; }
[ "$rc" -ne 0 ] || fail "exit status 0"
[ "$rc" -ne 124 ] || fail "still running after 10 s"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "expected one line on stderr"
grep -q "no display" "$dir/err" || fail "the line does not say there is no display"
grep -q -- "--headless" "$dir/err" || fail "the line does not name --headless"
[ "$ms" -lt 2000 ] || fail "took ${ms} ms"
echo "ok: $(cat "$dir/err") (${ms} ms)"
