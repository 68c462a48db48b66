#!/usr/bin/env bash
# SIGTERM in the middle of a windowed script: the script stops at the line it is on (the query after the wait
# never prints), the store keeps what the script wrote, and the exit status is 143 (128 + SIGTERM).
# usage: run_sigterm.sh BINARY   (run under xvfb-run)
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'set before int 7\nscene\nwait 86400\nscene\n' > "$work/long.txt"
printf 'get before\n' > "$work/after.txt"
SDL_AUDIODRIVER=dummy "$bin" --data-dir "$work/data" --script "$work/long.txt" > "$work/out" 2> "$work/err" &
pid=$!
for _ in $(seq 200); do grep -q "^scene=" "$work/out" && break; sleep 0.05; done
sleep 0.3  # well inside the day-long wait
kill -TERM "$pid"
wait "$pid"; status=$?
fail() { echo "FAIL: $1"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; tail -20 "$work/err"; exit 1; }
[ "$status" -eq 143 ] || fail "exit status $status, expected 143"
[ "$(grep -c '^scene=' "$work/out")" -eq 1 ] || fail "the lines after the wait ran"
grep -q "^error: line 3: stopped: SIGTERM$" "$work/out" || fail "no stop line"
kept="$("$bin" --headless --data-dir "$work/data" --script "$work/after.txt")"
[ "$kept" = "get before=7" ] || fail "the store lost the script's write: $kept"
echo "ok: stopped with status $status"
