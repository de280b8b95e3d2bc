#!/usr/bin/env bash
# `make run`'s script end to end: it starts the local server, runs the game against it (headless, a few
# frames here), and stops the server afterwards, also when the game fails to start.
#   tests/app/run-local-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pillowick-run-local.XXXXXX")
trap 'rm -rf "$work"' EXIT

server_is_up() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

check_run() {
  local expect_status=$1
  shift
  local status=0
  timeout 60 bash "$source_dir/scripts/run-local.sh" "$build_dir" --data-dir "$work/data" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  local wrong=0
  case "$expect_status" in
    nonzero) [[ "$status" -ne 0 ]] || wrong=1 ;;
    *) [[ "$status" -eq "$expect_status" ]] || wrong=1 ;;
  esac
  if [[ "$wrong" -eq 1 ]]; then
    echo "run-local exited $status, expected $expect_status"; cat "$work/err"; exit 1
  fi
  local url
  url=$(sed -n 's/^run-local: server at \(http:[^ ]*\).*/\1/p' "$work/err")
  [[ -n "$url" ]] || { echo "no server address reported"; cat "$work/err"; exit 1; }
  local port=${url##*:}
  if server_is_up "$port"; then
    echo "the server on port $port still runs after the game ended"; exit 1
  fi
}

check_run 0 --headless --frames 30 --seed 1 --device-id run-local-test-device
[[ -f "$work/data/prefs.db" && -f "$work/data/server.db" ]] || { echo "data files missing"; ls -la "$work/data"; exit 1; }
[[ $(stat -c %a "$work/data") == 700 ]] || { echo "data directory is not private"; exit 1; }
# Without a display the windowed game refuses to start; the server goes all the same.
DISPLAY= WAYLAND_DISPLAY= check_run nonzero
grep -q -- "--headless" "$work/err" || { echo "the refusal does not name --headless"; cat "$work/err"; exit 1; }
echo "run-local: ok"
