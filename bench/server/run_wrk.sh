#!/usr/bin/env bash
# Load test of quorvain-server with wrk on loopback against nginx in the same run, both pinned to
# the same cores (wrk on others). For each kind of request nginx serves a static file of the same
# size as the server's reply, so the ratio compares the work around equal bytes. Prints the
# medians of the rounds; "vs nginx" is the median of the per-round ratios.
#
#   bench/server/run_wrk.sh [path/to/quorvain-server]
#
# Environment: CONNECTIONS (64), DURATION (5s), WRK_THREADS (2), ROUNDS (3), SERVER_CORES (0,1),
# WRK_CORES (2,3), SERVER_ARGS (extra flags).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
server_bin="${1:-${QV_SERVER_BIN:-$root/build/server/quorvain-server}}"
connections="${CONNECTIONS:-64}"
duration="${DURATION:-5s}"
wrk_threads="${WRK_THREADS:-2}"
rounds="${ROUNDS:-3}"
server_cores="${SERVER_CORES:-0,1}"
wrk_cores="${WRK_CORES:-2,3}"
core_count="$(awk -F, '{ print NF }' <<<"$server_cores")"

for tool in wrk nginx curl taskset; do
  command -v "$tool" >/dev/null || { echo "run_wrk: $tool is missing (scripts/bootstrap installs it)" >&2; exit 2; }
done
[ -x "$server_bin" ] || { echo "run_wrk: no server at $server_bin (build it first: scripts/build)" >&2; exit 2; }
ulimit -n 20000 2>/dev/null || true

work="$(mktemp -d /tmp/qv-wrk-XXXXXX)"
server_pid=""
nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null || true
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local p
  for _ in $(seq 1 100); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo "run_wrk: no free port" >&2; exit 2
}

# --- quorvain-server, seeded with 100 messages ---------------------------------------------------
# Request logging stays on (to a file), as in production; posts are not rate-limited here.
taskset -c "$server_cores" "$server_bin" --bind 127.0.0.1 --port 0 --db "$work/chat.db" --log "$work/server.log" \
  --rate 0 --threads "$core_count" ${SERVER_ARGS:-} > "$work/server.out" &
server_pid=$!
for _ in $(seq 1 100); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.05; done
server_port="$(sed -nE 's/.*:([0-9]+)\/$/\1/p' "$work/server.out")"
[ -n "$server_port" ] || { echo "run_wrk: the server did not start" >&2; exit 1; }
base="http://127.0.0.1:$server_port/apis/apichat.php"
for i in $(seq 1 100); do
  curl -sf "$base?accion=insertamsg&nombre=Red+Fox&mensaje=message+number+$i+with+some+words&idtel=bench-$((i % 7))&fecha=1700000000&lang=34" >/dev/null
done

# The since-point of the newest message, as a client holds it after drawing the list (taken again
# before each poll run: the post runs add messages).
poll_url() {
  local list id fecha
  list="$(curl -sf "$base?accion=recuperamsg&lang=34")"
  id="$(grep -o '"ID":"[0-9]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
  fecha="$(grep -o '"fecha":"[^"]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
  echo "$base?accion=recuperamsg&fecha=$fecha&ultid=$id&lang=34"
}
list="$(curl -sf "$base?accion=recuperamsg&lang=34")"
whole_url="$base?accion=recuperamsg&lang=34"
post_url="$base?accion=insertamsg&nombre=Red+Fox&mensaje=hola%21&idtel=bench-post&fecha=1700000000&lang=34"

# --- nginx on the same cores, with files the sizes of the three replies ---------------------------
mkdir -p "$work/www" "$work/nginx"
curl -sf "$(poll_url)" > "$work/www/poll.json"
printf '%s' "$list" > "$work/www/whole.json"
printf 'ok: message 1000000 stored' > "$work/www/post.txt"
nginx_port="$(free_port)"
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$work/nginx/nginx.conf" <<NGINX
$user_line
worker_processes $core_count;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  open_file_cache max=16;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { application/json json; text/plain txt; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
NGINX
taskset -c "$server_cores" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$nginx_port/poll.json" >/dev/null && break; sleep 0.05; done

# Prints "requests_per_second p99_ms" of one wrk run.
run() {
  local out
  out="$(taskset -c "$wrk_cores" wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency "$1")"
  if grep -q "Non-2xx" <<<"$out"; then echo "run_wrk: non-2xx replies from $1" >&2; echo "$out" >&2; exit 1; fi
  awk '
    /Requests\/sec:/ { rps = $2 }
    $1 == "99%" {
      v = $2
      if (v ~ /us$/) { sub(/us$/, "", v); v = v / 1000 }
      else if (v ~ /ms$/) { sub(/ms$/, "", v) }
      else if (v ~ /s$/) { sub(/s$/, "", v); v = v * 1000 }
      p99 = v
    }
    END { printf "%.0f %.3f\n", rps, p99 }' <<<"$out"
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

kinds="poll whole post"
declare -A rps p99 nrps np99 ratios url file
url[whole]="$whole_url"; url[post]="$post_url"
file[poll]=poll.json; file[whole]=whole.json; file[post]=post.txt
for kind in $kinds; do rps[$kind]=""; p99[$kind]=""; nrps[$kind]=""; np99[$kind]=""; ratios[$kind]=""; done

echo "quorvain-server vs nginx on cores $server_cores (wrk on $wrk_cores): $connections connections, $duration a run, $rounds rounds"
# Ratios are taken within a round, against the nginx run just before, so load that drifts between
# rounds (a shared machine) does not skew them.
for round in $(seq 1 "$rounds"); do
  line="  round $round:"
  for kind in $kinds; do
    [ "$kind" = poll ] && url[poll]="$(poll_url)"
    read -r nr np < <(run "http://127.0.0.1:$nginx_port/${file[$kind]}")
    read -r r p < <(run "${url[$kind]}")
    nrps[$kind]+="$nr"$'\n'; np99[$kind]+="$np"$'\n'; rps[$kind]+="$r"$'\n'; p99[$kind]+="$p"$'\n'
    ratios[$kind]+="$(awk -v a="$r" -v b="$nr" 'BEGIN { printf "%.4f", a / b }')"$'\n'
    line+=" $kind $r/s (nginx $nr/s)"
  done
  echo "$line"
done

printf '\n%-40s %8s %12s %10s %12s %10s %8s %6s\n' "median of $rounds" "bytes" "server req/s" "p99 ms" "nginx req/s" "p99 ms" \
  "vs nginx" "needs"
declare -A label need
label[poll]="poll, recuperamsg since the newest"; need[poll]=0.8
label[whole]="whole conversation, 100 messages"; need[whole]=0.7
label[post]="post, insertamsg"; need[post]=0.5
all_ok=yes
for kind in $kinds; do
  bytes="$(wc -c < "$work/www/${file[$kind]}")"
  r="$(printf '%s' "${rps[$kind]}" | median)"; p="$(printf '%s' "${p99[$kind]}" | median)"
  nr="$(printf '%s' "${nrps[$kind]}" | median)"; np="$(printf '%s' "${np99[$kind]}" | median)"
  ratio="$(printf '%s' "${ratios[$kind]}" | median)"
  ok="$(awk -v r="$ratio" -v n="${need[$kind]}" 'BEGIN { print (r >= n) ? "yes" : "NO" }')"
  [ "$ok" = yes ] || all_ok=no
  printf '%-40s %8s %12.0f %10.3f %12.0f %10.3f %8.2f %6s %s\n' "${label[$kind]}" "$bytes" "$r" "$p" "$nr" "$np" "$ratio" \
    "${need[$kind]}" "$ok"
done
[ "$all_ok" = yes ]
