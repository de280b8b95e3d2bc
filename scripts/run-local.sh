#!/usr/bin/env bash
# `make run`: starts a local pillowick-server on loopback with its own SQLite file in the data directory,
# runs the game against it, and stops the server when the game exits.
#   scripts/run-local.sh BUILD_DIR [game options...]
# The data directory is ${XDG_DATA_HOME:-$HOME/.local/share}/pillowick unless --data-dir DIR is given.
set -euo pipefail

build_dir=${1:?usage: scripts/run-local.sh BUILD_DIR [game options...]}
shift

game="$build_dir/app/pillowick"
server="$build_dir/server/pillowick-server"
for program in "$game" "$server"; do
  if [[ ! -x "$program" ]]; then
    echo "run-local: $program is missing; build first (make build)" >&2
    exit 1
  fi
done

# The game's --data-dir, if given, holds the server's database too.
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/pillowick"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --data-dir) data_dir="${args[i + 1]:-$data_dir}" ;;
    --data-dir=*) data_dir="${args[i]#--data-dir=}" ;;
  esac
done
mkdir -p -m 0700 "$data_dir"

server_out=$(mktemp "${TMPDIR:-/tmp}/pillowick-server.XXXXXX")
server_pid=""
stop_server() {
  if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$server_out"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

"$server" serve --db "$data_dir/server.db" --host 127.0.0.1 --port 0 >"$server_out" &
server_pid=$!

# The server's first line on standard output names its address: "listening on http://HOST:PORT".
url=""
for _ in $(seq 1 100); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run-local: the server stopped before it listened" >&2
    exit 1
  fi
  first_line=$(head -n 1 "$server_out" 2>/dev/null || true)
  if [[ "$first_line" =~ ^listening\ on\ (http://[^[:space:]]+) ]]; then
    url="${BASH_REMATCH[1]}"
    break
  fi
  sleep 0.1
done
if [[ -z "$url" ]]; then
  echo "run-local: the server did not report its address within 10 seconds" >&2
  exit 1
fi
echo "run-local: server at $url (database $data_dir/server.db)" >&2

set +e
"$game" --server-url "$url" --connectivity-url "$url/ping" "$@"
status=$?
set -e
exit "$status"
