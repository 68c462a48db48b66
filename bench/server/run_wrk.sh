#!/usr/bin/env bash
# Load test of quorvain-server with wrk on loopback, against nginx serving a static 1 KB JSON file
# in the same run. Prints the medians of 3 rounds; "vs nginx" is the median of the per-round ratios.
#
#   bench/server/run_wrk.sh [path/to/quorvain-server]
#
# Environment: CONNECTIONS (64), DURATION (5s), WRK_THREADS (4), ROUNDS (3), SERVER_ARGS (extra flags).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
server_bin="${1:-${QV_SERVER_BIN:-$root/build/server/quorvain-server}}"
connections="${CONNECTIONS:-64}"
duration="${DURATION:-5s}"
wrk_threads="${WRK_THREADS:-4}"
rounds="${ROUNDS:-3}"

for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "run_wrk: $tool is missing (scripts/bootstrap installs it)" >&2; exit 2; }
done
[ -x "$server_bin" ] || { echo "run_wrk: no server at $server_bin (build it first: scripts/build)" >&2; exit 2; }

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

# --- nginx with a static 1 KB JSON file --------------------------------------------------------
mkdir -p "$work/www" "$work/nginx"
head -c 1024 < <(yes '{"ID":"1","msg":"hola"},' | tr -d '\n') > "$work/www/static.json"
nginx_port="$(free_port)"
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$work/nginx/nginx.conf" <<EOF
$user_line
worker_processes auto;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { application/json json; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
EOF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!

# --- quorvain-server ---------------------------------------------------------------------------
# Request logging stays on (to a file), as in production; posts are not rate-limited here.
"$server_bin" --bind 127.0.0.1 --port 0 --db "$work/chat.db" --log "$work/server.log" --rate 0 \
  ${SERVER_ARGS:-} > "$work/server.out" &
server_pid=$!
for _ in $(seq 1 100); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.05; done
server_port="$(sed -nE 's/.*:([0-9]+)\/$/\1/p' "$work/server.out")"
[ -n "$server_port" ] || { echo "run_wrk: the server did not start" >&2; exit 1; }
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$nginx_port/static.json" >/dev/null && break; sleep 0.05; done

base="http://127.0.0.1:$server_port/apis/apichat.php"
for i in $(seq 1 100); do
  curl -sf "$base?accion=insertamsg&nombre=Red+Fox&mensaje=message+number+$i+with+some+words&idtel=bench-$((i % 7))&fecha=1700000000&lang=34" >/dev/null
done

# The since-point of the newest message, as a client holds it after drawing the list.
poll_url() {
  local list id fecha
  list="$(curl -sf "$base?accion=recuperamsg&lang=34")"
  id="$(grep -o '"ID":"[0-9]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
  fecha="$(grep -o '"fecha":"[^"]*"' <<<"$list" | tail -1 | cut -d'"' -f4)"
  echo "$base?accion=recuperamsg&fecha=$fecha&ultid=$id&lang=34"
}

# Prints "requests_per_second p99_ms" of one wrk run.
run() {
  local out
  out="$(wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency "$1")"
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

declare -A rps p99 ratios
for kind in nginx poll fetch post; do rps[$kind]=""; p99[$kind]=""; ratios[$kind]=""; done
nginx_now=1
# Ratios are taken within a round, against the nginx run just before, so load that drifts
# between rounds (a shared machine) does not skew them.
record() {
  rps[$1]+="$2"$'\n'; p99[$1]+="$3"$'\n'
  [ "$1" = nginx ] && nginx_now="$2"
  ratios[$1]+="$(awk -v a="$2" -v b="$nginx_now" 'BEGIN { printf "%.4f", a / b }')"$'\n'
}

echo "quorvain-server vs nginx: $connections connections, $duration per run, $rounds rounds, wrk -t$wrk_threads"
for round in $(seq 1 "$rounds"); do
  read -r r p < <(run "http://127.0.0.1:$nginx_port/static.json"); record nginx "$r" "$p"
  read -r r p < <(run "$(poll_url)"); record poll "$r" "$p"
  read -r r p < <(run "$base?accion=recuperamsg&lang=34"); record fetch "$r" "$p"
  read -r r p < <(run "$base?accion=insertamsg&nombre=Red+Fox&mensaje=hola%21&idtel=bench-post&fecha=1700000000&lang=34")
  record post "$r" "$p"
  printf '  round %s: requests/s nginx %s, poll %s, whole %s, post %s\n' "$round" \
    "$(tail -n1 <<<"${rps[nginx]%$'\n'}")" "$(tail -n1 <<<"${rps[poll]%$'\n'}")" \
    "$(tail -n1 <<<"${rps[fetch]%$'\n'}")" "$(tail -n1 <<<"${rps[post]%$'\n'}")"
done

fetch_bytes="$(curl -sf "$base?accion=recuperamsg&lang=34" | wc -c)"
declare -A med_rps med_p99 med_ratio
printf '\n%-44s %14s %10s %8s\n' "median of $rounds" "requests/s" "p99 ms" "vs nginx"
for kind in nginx poll fetch post; do
  med_rps[$kind]="$(printf '%s' "${rps[$kind]}" | median)"
  med_p99[$kind]="$(printf '%s' "${p99[$kind]}" | median)"
  med_ratio[$kind]="$(printf '%s' "${ratios[$kind]}" | median)"
done
label_nginx="nginx, static 1 KB JSON"
label_poll="poll, recuperamsg since the newest (no news)"
label_fetch="whole conversation, 100 messages ($fetch_bytes B)"
label_post="post, insertamsg"
for kind in nginx poll fetch post; do
  label_var="label_$kind"
  printf '%-44s %14.0f %10.3f %8.2f\n' "${!label_var}" "${med_rps[$kind]}" "${med_p99[$kind]}" "${med_ratio[$kind]}"
done

ratio="${med_ratio[poll]}"
ok_ratio="$(awk -v r="$ratio" 'BEGIN { print (r >= 0.5) ? "yes" : "NO" }')"
ok_p99="$(awk -v p="${med_p99[poll]}" 'BEGIN { print (p <= 10) ? "yes" : "NO" }')"
printf '\npoll at least half of nginx: %s (%.2f); poll p99 at most 10 ms: %s (%s ms)\n' \
  "$ok_ratio" "$ratio" "$ok_p99" "${med_p99[poll]}"
[ "$ok_ratio" = yes ] && [ "$ok_p99" = yes ]
