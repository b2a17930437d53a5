#!/usr/bin/env bash
# Both programs start in a real window and end with status 0 on Esc, writing
# nothing of their own to standard error; when the operating system's random
# source fails they print the reason, "error: Unexpected" and a trace, status 1.
set -uo pipefail
game=$1 game_alt=$2 failing_getrandom=$3
. "$(dirname "$0")/window_helpers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for program in "$game" "$game_alt"; do
  start_game "$program" "$tmp/out" "$tmp/err"
  wid=$(wait_window) || fail "$program showed no window"
  sleep 1  # let it run some frames
  kill -0 "$game_pid" || fail "$program ended by itself"
  press_key "$wid" Escape
  wait_exit 90 || fail "$program did not end after Esc"
  [ "$game_status" = 0 ] || fail "$program ended with status $game_status after Esc"
  [ ! -s "$tmp/err" ] || fail "$program wrote to standard error: $(head -c 500 "$tmp/err")"
  grep -q 'INFO: DISPLAY' "$tmp/out" || fail "$program printed no raylib log"
done

for program in "$game" "$game_alt"; do
  start_game "$program" "$tmp/out" "$tmp/err" LD_PRELOAD="$failing_getrandom"
  wait_exit 90 || fail "$program kept running without a random source"
  [ "$game_status" = 1 ] || fail "$program ended with status $game_status without a random source"
  grep -q '^random source failed: errno 5: Input/output error$' "$tmp/err" || fail "no errno line: $(cat "$tmp/err")"
  grep -q '^error: Unexpected$' "$tmp/err" || fail "no error line: $(cat "$tmp/err")"
  grep -A1 '^error: Unexpected$' "$tmp/err" | grep -q 'initRandom' || fail "no trace after the error line: $(cat "$tmp/err")"
done
echo "ok"
