#!/usr/bin/env bash
# Both programs start in a real window and end with status 0 on Esc, writing
# nothing of their own to standard error; when the operating system's random
# source fails they print the reason, "error: Unexpected" and a trace, status 1;
# without a display they end with raylib's fatal line and status 1, before any
# of the game has run.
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
# A display number with no server behind it.
no_server=99
while [ -e "/tmp/.X11-unix/X$no_server" ] || [ -e "/tmp/.X$no_server-lock" ]; do no_server=$((no_server + 1)); done
for program in "$game" "$game_alt"; do
  for display in unset ":$no_server"; do
    if [ "$display" = unset ]; then
      env -u DISPLAY "$program" >"$tmp/out" 2>"$tmp/err" & game_pid=$!
    else
      start_game "$program" "$tmp/out" "$tmp/err" DISPLAY="$display"
    fi
    wait_exit 30 || fail "$program kept running with DISPLAY $display"
    [ "$game_status" = 1 ] || fail "$program ended with status $game_status with DISPLAY $display"
    grep -q '^FATAL: WINDOW: The window or its graphics context could not be set up' "$tmp/out" \
      || fail "no fatal line with DISPLAY $display: $(cat "$tmp/out")"
    ! grep -q 'TEXTURE' "$tmp/out" || fail "$program loaded pictures without a window"
    [ ! -s "$tmp/err" ] || fail "$program wrote to standard error with DISPLAY $display: $(head -c 500 "$tmp/err")"
  done
done
echo "ok"
