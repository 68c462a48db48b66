#!/usr/bin/env bash
# Runs one automation script on a fresh data folder and compares what it prints with the expected file.
# usage: run_scenario.sh BINARY SCRIPT EXPECTED [EXIT_STATUS [FLAG...]]
set -uo pipefail
bin="$1"; script="$2"; expected="$3"; want_status="${4:-0}"
shift 4 2>/dev/null || shift $#
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
actual="$("$bin" --headless --data-dir "$data" "$@" --script "$script")"
status=$?
if [ "$status" -ne "$want_status" ]; then
  echo "exit status $status, expected $want_status"; echo "$actual"; exit 1
fi
diff -u "$expected" <(printf '%s\n' "$actual") || exit 1
