#!/usr/bin/env bash
# scripts/run's dev-server start (scripts/lib/devserver.sh) with its port held
# by another dev server: a chosen port (QM_RUN_PORT) stops the run at once with
# a clear message; the default port gives way to a free one, said in one line.
#   busy-port.sh QM_DEVSERVER DATA_DIR   (from the repository root)
set -euo pipefail
server_binary=$1
data=$2
source scripts/lib/devserver.sh
server_args=(--data "$data" --seed 1)
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The program that holds the port: a dev server on a free port of its own.
devserver_start "$server_binary" 0 0 "${server_args[@]}" >/dev/null || { echo "the holder did not start" >&2; exit 1; }
held=$DEVSERVER_PORT
trap devserver_stop EXIT

# Each case in a subshell of its own: its server is its own, the holder stays.
chosen_rc=0
# A server a case leaves running is stopped with its subshell, so a wrong start cannot hold the case open.
chosen=$( (
  trap devserver_stop EXIT
  devserver_start "$server_binary" "$held" 1 "${server_args[@]}" || exit $?
  echo "port=$DEVSERVER_PORT"
) 2>&1) || chosen_rc=$?
[ "$chosen_rc" -ne 0 ] || fail "a chosen port that is taken must stop the run (exit $chosen_rc): $chosen"
[[ $chosen == *"127.0.0.1:$held is taken by another program, and QM_RUN_PORT asks for that port: stopping"* ]] ||
  fail "the chosen port's message: $chosen"
[[ $chosen != *"port="* ]] || fail "no server may be left serving for a chosen port: $chosen"

default_rc=0
default=$( (
  trap devserver_stop EXIT
  devserver_start "$server_binary" "$held" 0 "${server_args[@]}" || exit 1
  echo "port=$DEVSERVER_PORT"
  # The new server is the one that answers there.
  (exec 3<>"/dev/tcp/127.0.0.1/$DEVSERVER_PORT") || echo "nothing answers on $DEVSERVER_PORT"
) 2>&1) || default_rc=$?
[ "$default_rc" -eq 0 ] || fail "the default port gives way to a free one (exit $default_rc): $default"
taken_lines=$(grep -c "is taken by another program" <<<"$default" || true)
[ "$taken_lines" -eq 1 ] || fail "one line says the port is taken ($taken_lines): $default"
[[ $default == *"127.0.0.1:$held is taken by another program: the road is played against a free port instead"* ]] ||
  fail "the default port's message: $default"
[[ $default =~ port=([0-9]+) ]] || fail "no port reported: $default"
[ "${BASH_REMATCH[1]:-$held}" != "$held" ] || fail "the run must not use the taken port: $default"
[[ $default != *"nothing answers"* ]] || fail "$default"

# The holder was left alone.
(exec 3<>"/dev/tcp/127.0.0.1/$held") || fail "the holder of the port stopped"
[ "$failures" -eq 0 ]
