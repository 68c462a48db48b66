#!/usr/bin/env bash
# The chat against a real quorvain-server process on loopback: two messages are on the server, the player
# enters and the script waits 13 s of virtual time. The poll after the first tick must carry the newest
# message's "fecha" and "ID", which it only can when the whole-conversation reply was applied before the next
# tick: headless runs hold the virtual clock while a request is in flight.
# usage: chat_real_server.sh GAME SERVER
set -uo pipefail
game="$1"; server="$2"
work="$(mktemp -d)"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $1"; [ -f "$work/client.out" ] && cat "$work/client.out"; exit 1; }

"$server" --bind 127.0.0.1 --port 0 --db "$work/chat.sqlite" > "$work/server.out" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|^quorvain-server listening on http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/server.out")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the server did not come up: $(cat "$work/server.out")"
base="http://127.0.0.1:$port/"

for text in hola otra; do
  curl -sf "${base}apis/apichat.php?accion=insertamsg&nombre=Ana&mensaje=$text&idtel=dev-seed&fecha=1699999000&lang=10" \
    > /dev/null || fail "the server did not take a message"
done
# The newest message as the server keeps it: its "fecha" is the server's own time of arrival.
newest="$(curl -sf "${base}apis/apichat.php?accion=recuperamsg&lang=10" | grep -o '"ID":"[^"]*","fecha":"[^"]*"' | tail -1)"
id="$(sed 's|"ID":"\([^"]*\)".*|\1|' <<<"$newest")"
fecha="$(sed 's|.*"fecha":"\([^"]*\)"|\1|' <<<"$newest")"
[ -n "$id" ] && [ -n "$fecha" ] || fail "no newest message in the server's reply"

printf 'set nombre text Bo\nload chatmain\nsend EntraChat BtnEntraChat\nwait 13\nlog\n' > "$work/chat.txt"
"$game" --headless --data-dir "$work/data" --epoch 1700000000 --device-id dev-scenario --lang English \
  --server "$base" --script "$work/chat.txt" > "$work/client.out" || fail "the script failed"

poll="$(grep -m1 'accion=recuperamsg&fecha=' "$work/client.out")"
[ -n "$poll" ] || fail "no poll after the first tick"
want="accion=recuperamsg&fecha=$fecha&ultid=$id&lang=10"
[[ "$poll" == *"$want" ]] || fail "the poll is '$poll', expected it to end in '$want'"
grep -q '^log: Numero de registros: 2$' "$work/client.out" || fail "the conversation was not read"
echo "ok: $poll"
