#!/usr/bin/env bash
# The shop's captions under several system languages: the buy caption of a row not owned, the wear caption of
# the first dress and the name of item 16, each from a fresh data folder.
# usage: shop_languages.sh BINARY EXPECTED
set -uo pipefail
bin="$1"; expected="$2"
script='load ActionCheck
frames 1
click PulsaBotonTienda
wait 0.5
text 0
text 10
text Fila16'
actual=""
for lang in Spanish Polish Catalan Korean French Japanese; do
  data="$(mktemp -d)"
  out="$(printf '%s\n' "$script" | "$bin" --headless --data-dir "$data" --lang "$lang" --set ads.fill=never --script -)"
  status=$?
  rm -rf "$data"
  if [ "$status" -ne 0 ]; then echo "$lang: exit status $status"; echo "$out"; exit 1; fi
  actual+="# $lang"$'\n'"$out"$'\n'
done
diff -u "$expected" <(printf '%s' "$actual") || exit 1
