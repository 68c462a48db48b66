#!/usr/bin/env bash
# A purchase survives kill -9 right after the press: the shop flushes the store as it buys. The game reads
# its script from a pipe and is killed as soon as it has printed the balance after the press.
# usage: shop_kill.sh BINARY
set -uo pipefail
bin="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fifo="$data/script"
mkfifo "$fifo"
"$bin" --headless --data-dir "$data" --set ads.fill=never --script - <"$fifo" >"$data/out" 2>&1 &
pid=$!
exec 3>"$fifo"
printf 'load ActionCheck\nframes 1\nclick PulsaBotonTienda\nwait 0.5\nclick 4\nget puntos\n' >&3
for _ in $(seq 1 300); do
  grep -q '^get puntos=' "$data/out" && break
  sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
exec 3>&-
if ! grep -q '^get puntos=2000$' "$data/out"; then echo "no purchase before the kill:"; cat "$data/out"; exit 1; fi
after="$(printf 'get puntos\nget Sombreros\n' | "$bin" --headless --data-dir "$data" --script -)"
want=$'get puntos=2000\nget Sombreros=2'
if [ "$after" != "$want" ]; then echo "after kill -9:"; echo "$after"; exit 1; fi
