# Starting the development game server for scripts/run (sourced; bash).
#
#   devserver_start BINARY PORT FIXED [SERVER ARGUMENTS...]
#
# Starts BINARY --port PORT with the arguments and returns once the server
# itself says it serves: its own "serving ... on HOST:PORT" line is the sign,
# since a connection to the port would also succeed against another program
# that holds it. Sets DEVSERVER_PID and DEVSERVER_PORT. When PORT is taken:
# with FIXED=1 (the user chose the port) it says so and returns 1; otherwise
# it says so in one line and starts the server on a free port instead. Any
# other failure prints the server's own lines and returns 1. The server's later
# lines go on to standard error. devserver_stop ends it.

DEVSERVER_PID=""
DEVSERVER_PORT=""
_devserver_drain=""
_devserver_dir=""

# One attempt; 0 when it serves, 1 when it ended first (its lines in _devserver_said).
_devserver_try() {
  local binary=$1 port=$2
  shift 2
  local fifo="$_devserver_dir/stderr"
  rm -f "$fifo"
  mkfifo "$fifo"
  # The serving line is an information line: it must not be held back by the caller's log level.
  QM_LOG_LEVEL=info "$binary" --port "$port" "$@" 2>"$fifo" &
  DEVSERVER_PID=$!
  local fd line
  exec {fd}<"$fifo"
  _devserver_said=""
  while IFS= read -r line <&"$fd"; do
    if [[ $line =~ devserver:\ serving\ .*\ on\ [^\ ]*:([0-9]+), ]]; then
      DEVSERVER_PORT=${BASH_REMATCH[1]}
      # Whatever it says from now on reaches the user, and its pipe never fills.
      cat <&"$fd" >&2 &
      _devserver_drain=$!
      exec {fd}<&-
      return 0
    fi
    _devserver_said+="$line"$'\n'
  done
  exec {fd}<&-
  wait "$DEVSERVER_PID" 2>/dev/null || true
  DEVSERVER_PID=""
  return 1
}

devserver_start() {
  local binary=$1 port=$2 fixed=$3
  shift 3
  _devserver_dir="$(mktemp -d)"
  if _devserver_try "$binary" "$port" "$@"; then return 0; fi
  if [[ $_devserver_said != *"cannot listen on"* ]]; then
    printf '%s' "$_devserver_said" >&2
    echo "run: the dev server did not start" >&2
    return 1
  fi
  if [ "$fixed" = 1 ]; then
    echo "run: 127.0.0.1:$port is taken by another program, and QM_RUN_PORT asks for that port: stopping (free it, or choose another QM_RUN_PORT)" >&2
    return 1
  fi
  echo "run: 127.0.0.1:$port is taken by another program: the road is played against a free port instead"
  if _devserver_try "$binary" 0 "$@"; then return 0; fi
  printf '%s' "$_devserver_said" >&2
  echo "run: the dev server did not start on a free port either" >&2
  return 1
}

devserver_stop() {
  if [ -n "$DEVSERVER_PID" ]; then
    kill "$DEVSERVER_PID" 2>/dev/null || true
    wait "$DEVSERVER_PID" 2>/dev/null || true
  fi
  if [ -n "$_devserver_drain" ]; then wait "$_devserver_drain" 2>/dev/null || true; fi
  if [ -n "$_devserver_dir" ]; then rm -rf "$_devserver_dir"; fi
  DEVSERVER_PID="" DEVSERVER_PORT="" _devserver_drain="" _devserver_dir=""
}
