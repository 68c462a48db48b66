#!/usr/bin/env bash
# Runs one automation script on a fresh data folder and compares what it prints with the expected file.
# The script runs inside the data folder, so the files it writes (screenshots) go with it; the folder's path
# prints as $DATA.
# usage: run_scenario.sh BINARY SCRIPT EXPECTED [EXIT_STATUS [stdin] [FLAG...]]
#   stdin: the script is fed on standard input (--script -) instead of named
set -uo pipefail
bin="$1"; script="$2"; expected="$3"; want_status="${4:-0}"
shift $(( $# < 4 ? $# : 4 ))
from_stdin=0
if [ "${1:-}" = stdin ]; then from_stdin=1; shift; fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cd "$data" || exit 1
if [ "$from_stdin" = 1 ]; then
  actual="$("$bin" --headless --data-dir "$data" "$@" --script - < "$script")"
else
  actual="$("$bin" --headless --data-dir "$data" "$@" --script "$script")"
fi
status=$?
# Paths under the fresh data folder print as $DATA, so log lines that name a written file compare.
actual="${actual//$data/\$DATA}"
if [ "$status" -ne "$want_status" ]; then
  echo "exit status $status, expected $want_status"; echo "$actual"; exit 1
fi
diff -u "$expected" <(printf '%s\n' "$actual") || exit 1
