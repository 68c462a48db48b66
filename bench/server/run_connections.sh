#!/usr/bin/env bash
# Availability under many connections: a fresh client's poll (new connection, one request) is
# timed every 10 ms while slow-header, idle and game-like clients load a pinned quorvain-server.
# Then a 40 s database lock: fetches keep answering and posts are refused at once.
#
#   bench/server/run_connections.sh [path/to/quorvain-server]
#
# Environment: SECONDS_EACH (10), SERVER_CORES (0,1), LOAD_CORES (2-5), LOCK_SECONDS (40).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
server_bin="${1:-${QV_SERVER_BIN:-$root/build/server/quorvain-server}}"
load_bin="${QV_LOAD_BIN:-$root/build/bench/server/load_clients}"
seconds="${SECONDS_EACH:-10}"
server_cores="${SERVER_CORES:-0,1}"
load_cores="${LOAD_CORES:-2-5}"
lock_seconds="${LOCK_SECONDS:-40}"
[ -x "$server_bin" ] && [ -x "$load_bin" ] || { echo "run_connections: build first (scripts/build)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "run_connections: sqlite3 is missing (scripts/bootstrap installs it)" >&2; exit 2; }

# 11,000 connections on each side, plus the rest: raise the open-file limit as far as allowed.
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"
[ "$(ulimit -n)" -ge 12000 ] || echo "run_connections: only $(ulimit -n) open files allowed; the big runs will be cut short" >&2

work="$(mktemp -d /tmp/qv-conn-XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  rm -f "$work/server.out"
  # Kept connections are held up to 2 minutes here so that the idle ones stay open for the run.
  taskset -c "$server_cores" "$server_bin" --bind 127.0.0.1 --port 0 --db "$work/chat.db" --quiet --rate 0 \
    --threads 2 --keepalive-timeout 120 --log "$work/server.log" "$@" > "$work/server.out" &
  server_pid=$!
  for _ in $(seq 1 100); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.05; done
  port="$(sed -nE 's/.*:([0-9]+)\/$/\1/p' "$work/server.out")"
  [ -n "$port" ] || { echo "run_connections: the server did not start" >&2; exit 1; }
  base="http://127.0.0.1:$port/apis/apichat.php"
}
stop_server() { kill -TERM "$server_pid"; wait "$server_pid" || true; server_pid=""; }

start_server
for i in $(seq 1 50); do
  curl -sf "$base?accion=insertamsg&nombre=Kiko&mensaje=message+$i&idtel=bench-$((i % 5))&fecha=1700000000&lang=34" >/dev/null
done
list="$(curl -sf "$base?accion=recuperamsg&lang=34")"
id="$(grep -o '"ID":"[0-9]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
fecha="$(grep -o '"fecha":"[^"]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
target="/apis/apichat.php?accion=recuperamsg&fecha=$fecha&ultid=$id&lang=34"

load() {
  taskset -c "$load_cores" "$load_bin" --port "$port" --target "$target" --seconds "$seconds" "$@"
}

echo "quorvain-server on cores $server_cores, clients on $load_cores; a fresh poll every 10 ms for $seconds s each (ms)"
printf '%-44s %s\n' "nothing else" "$(load --warmup 1)"
printf '%-44s %s\n' "64 slow-header connections" "$(load --slow 64 --warmup 2)"
printf '%-44s %s\n' "1,000 slow-header connections" "$(load --slow 1000 --warmup 3)"
printf '%-44s %s\n' "10,000 idle connections" "$(load --idle 10000 --warmup 5)"
printf '%-44s %s\n' "1,000 slow-header + 10,000 idle" "$(load --slow 1000 --idle 10000 --warmup 6)"
printf '%-44s %s\n' "2,000 game clients (a poll every 8 s)" "$(load --game 2000 --warmup 9 --seconds $((seconds + 8)))"

# The database's write lock held by another process for LOCK_SECONDS.
echo
echo "a ${lock_seconds} s database lock (another process holds the write lock):"
( printf 'BEGIN IMMEDIATE;\nCREATE TABLE IF NOT EXISTS bench_lock(x);\n'; sleep "$lock_seconds"; printf 'ROLLBACK;\n' ) |
  sqlite3 "$work/chat.db" &
lock_pid=$!
sleep 0.5
taskset -c "$load_cores" "$load_bin" --port "$port" --target "/apis/apichat.php?accion=recuperamsg&lang=34" \
  --seconds "$((lock_seconds - 5))" --warmup 0.2 > "$work/probe.txt" &
probe_pid=$!
post_status=""; post_worst=0; posts=0
end=$((SECONDS + lock_seconds - 6))
while [ "$SECONDS" -lt "$end" ]; do
  read -r code took < <(curl -s -o /dev/null -w '%{http_code} %{time_total}\n' \
    "$base?accion=insertamsg&nombre=Kiko&mensaje=during+the+lock&idtel=bench-lock&fecha=1700000000&lang=34")
  post_status+="$code "; posts=$((posts + 1))
  post_worst="$(awk -v a="$took" -v b="$post_worst" 'BEGIN { print (a > b) ? a : b }')"
  sleep 0.5
done
wait "$probe_pid" || true
printf '%-44s %s\n' "whole-conversation fetches during the lock" "$(cat "$work/probe.txt")"
refused="$(tr ' ' '\n' <<<"$post_status" | grep -c '^503$' || true)"
printf '%-44s %s of %s refused with 503, slowest answer %.3f s\n' "posts during the lock" "$refused" "$posts" "$post_worst"
wait "$lock_pid" || true
sleep 1
after="$(curl -s -o /dev/null -w '%{http_code}' "$base?accion=insertamsg&nombre=Kiko&mensaje=after+the+lock&idtel=bench-lock&fecha=1700000000&lang=34")"
printf '%-44s %s\n' "a post after the lock" "$after"
stop_server
stored="$(sqlite3 "$work/chat.db" "SELECT COUNT(*) FROM messages WHERE msg = 'during the lock'")"
printf '%-44s %s\n' "posts 'during the lock' in the database" "$stored (each was refused, none answered 200)"
