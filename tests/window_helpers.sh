# Shared by the scripted window tests: start a program, find its window, stop it.

# start_game PROGRAM OUT ERR [ENV...]: starts PROGRAM in the background with its
# output in OUT and ERR; sets game_pid.
start_game() {
  local program=$1 out=$2 err=$3
  shift 3
  env "$@" "$program" >"$out" 2>"$err" &
  game_pid=$!
}

# wait_window: prints the id of game_pid's window once it is shown (60 s at most).
wait_window() {
  local wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --onlyvisible --pid "$game_pid" --name '^tollgrove$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_exit SECONDS: waits for game_pid to end and sets game_status; fails
# (and kills the game) when it runs longer.
wait_exit() {
  for _ in $(seq $(( $1 * 10 ))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      game_status=0
      wait "$game_pid" || game_status=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$game_pid" 2>/dev/null || true
  return 1
}

# press_key WID KEY: holds KEY for a moment, so that one of the game's input
# polls sees it down however the frames fall.
press_key() {
  xdotool keydown --window "$1" "$2"
  sleep 0.3
  xdotool keyup --window "$1" "$2"
}

fail() { echo "FAIL: $*" >&2; exit 1; }
