#!/usr/bin/env bash
# The command line from outside: usage errors exit 2, unreadable scripts exit 1, an unknown language is said once
# and the system's is used, and a termination signal stops a running script with 128 + its number.
# usage: command_line.sh BINARY
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGS...   (patterns are grep -E; empty: anything)
expect() {
  local name="$1" want="$2" out_pat="$3" err_pat="$4"; shift 5
  local out err status
  out="$("$bin" "$@" 2>"$work/err" < "${STDIN_FILE:-/dev/null}")"; status=$?
  err="$(cat "$work/err")"
  local bad=""
  [ "$status" -eq "$want" ] || bad="exit status $status, expected $want"
  if [ -z "$bad" ] && [ -n "$out_pat" ] && ! grep -qE -- "$out_pat" <<<"$out"; then bad="stdout lacks /$out_pat/"; fi
  if [ -z "$bad" ] && [ -n "$err_pat" ] && ! grep -qE -- "$err_pat" <<<"$err"; then bad="stderr lacks /$err_pat/"; fi
  if [ -n "$bad" ]; then
    echo "FAIL $name: $bad"; echo "  stdout: $out"; echo "  stderr: $err"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

d="$work/data"; mkdir -p "$d"
expect "unknown flag"          2 "" "not expected" -- --bogus
expect "frames negative"       2 "" "-1 or a positive" -- --headless --data-dir "$d" --frames -5
expect "frames zero"           2 "" "-1 or a positive" -- --headless --data-dir "$d" --frames 0
expect "frames positive"       0 "" "" -- --headless --data-dir "$d" --frames 3
expect "max-fps below one"     2 "" "0 \(no cap\) or 1 to 1000" -- --max-fps 0.5 --help-script
expect "max-fps of one"        0 "wallclock" "" -- --max-fps 1 --help-script
expect "epoch in a window"     2 "" "--epoch needs --headless" -- --epoch 5
expect "epoch not a number"    2 "" "" -- --headless --epoch soon
expect "cameras out of range"  2 "" "" -- --headless --cameras 9
expect "script is a folder"    1 "^error: cannot read script .*: it is a folder$" "" -- --headless --data-dir "$d" --script "$work"
expect "script is missing"     1 "^error: cannot read script .*: there is no such file$" "" -- --headless --data-dir "$d" --script "$work/none.txt"

printf 'language\n' > "$work/language.txt"
STDIN_FILE="$work/language.txt" expect "known language" 0 "^language=Spanish$" "" -- --headless --data-dir "$d" --lang es --script -
STDIN_FILE="$work/language.txt" expect "unknown language" 0 "^language=English$" "unknown language 'xx' for --lang" -- --headless --data-dir "$d" --lang xx --script -
said="$(grep -c "unknown language" "$work/err")"
if [ "$said" -ne 1 ]; then echo "FAIL unknown language said $said times"; failures=$((failures + 1)); fi

# SIGTERM in the middle of a day-long wait: the script stops there (the query after it never prints).
printf 'scene\nwait 86400\nscene\n' > "$work/long.txt"
"$bin" --headless --data-dir "$d" --script "$work/long.txt" > "$work/long.out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "scene=" "$work/long.out" && break; sleep 0.05; done
sleep 0.2
kill -TERM "$pid"
wait "$pid"; status=$?
if [ "$status" -ne 143 ] || [ "$(grep -c '^scene=' "$work/long.out")" -ne 1 ] ||
   ! grep -q "^error: line 2: stopped: SIGTERM$" "$work/long.out"; then
  echo "FAIL sigterm: exit status $status"; cat "$work/long.out"; failures=$((failures + 1))
else
  echo "ok   sigterm during a script"
fi

[ "$failures" -eq 0 ]
