#!/usr/bin/env bash
# Memory and start time of the windowed game, under Xvfb with SDL's software renderer.
#   scripts/measure-window-memory.sh BUILD_DIR [STARTS] [SECONDS_PER_SCENE]
# Starts Xvfb on a free display and a pillowick-server on loopback (a fresh data directory), then:
#  - STARTS runs (default 9) that each open the window and stop at the game's log line "first frame
#    presented (unix time T)"; the start time of a run is T minus the moment just before the program
#    was started. Prints each and the median, in ms.
#  - one run with --scene-tour SECONDS_PER_SCENE (default 2): the start-up scene and then every game
#    scene in turn, the music of each playing on SDL's dummy audio device (so clips are converted and
#    held as with a sound card). /proc/PID/status and /proc/PID/smaps are read every 0.2 s; prints
#    the peak resident set (VmHWM) and what the largest sampled resident set was made of: the
#    program and its libraries (file mappings), the window's shared surface (SysV/shm mappings),
#    the heap and anonymous mappings, and the stack; then the game's own "memory held" log lines
#    (sprite bitmaps, textures, text textures, audio clips, compressed music, mixer chunks), which say what of the heap
#    is art, text and sound.
# Needs xvfb (Debian package). The numbers are for this machine: compare builds side by side.
set -euo pipefail

build_dir=$(cd "${1:?usage: scripts/measure-window-memory.sh BUILD_DIR [STARTS] [SECONDS_PER_SCENE]}" && pwd)
starts=${2:-9}
per_scene=${3:-2}
game="$build_dir/app/pillowick"
server="$build_dir/server/pillowick-server"
for program in "$game" "$server"; do
  [[ -x "$program" ]] || { echo "measure: $program is missing; build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "measure: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pillowick-measure.XXXXXX")
xvfb_pid="" server_pid=""
cleanup() {
  for pid in $server_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n "${KEEP_MEASURE_DIR:-}" ]] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "measure: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY="$display"

"$server" serve --db "$work/server.db" --host 127.0.0.1 --port 0 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=""
for _ in $(seq 1 100); do
  if [[ "$(head -n 1 "$work/server.out" 2>/dev/null)" =~ ^listening\ on\ (http://[^[:space:]]+) ]]; then
    url="${BASH_REMATCH[1]}"; break
  fi
  sleep 0.1
done
[[ -n "$url" ]] || { echo "measure: the server did not start" >&2; exit 1; }
game_args=(--server-url "$url" --connectivity-url "$url/ping" --data-dir "$work/data" --device-id measure-device-0001 --seed 7)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A first run creates the data directory and the account, so every measured start finds them.
SDL_AUDIODRIVER=dummy "$game" "${game_args[@]}" --scene-tour 0.5 >/dev/null 2>"$work/warm.log" || true

echo "start to first presented frame (ms):"
: >"$work/starts"
for run in $(seq 1 "$starts"); do
  log="$work/start$run.log"
  launched=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$game" "${game_args[@]}" 2>"$log" >/dev/null &
  pid=$!
  shown=""
  for _ in $(seq 1 500); do
    shown=$(sed -n 's/.*first frame presented (unix time \([0-9.]*\)).*/\1/p' "$log")
    [[ -n "$shown" ]] && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "$shown" ]] || { echo "measure: run $run showed no frame (log: $(tail -n 3 "$log"))" >&2; exit 1; }
  awk -v a="$launched" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' | tee -a "$work/starts"
done
echo "median: $(median <"$work/starts") ms"

echo
echo "scene tour, $per_scene s a scene:"
SDL_AUDIODRIVER=dummy "$game" "${game_args[@]}" --scene-tour "$per_scene" 2>"$work/tour.log" >/dev/null &
pid=$!
best_rss=0 hwm=0
while kill -0 "$pid" 2>/dev/null; do
  status=$(cat "/proc/$pid/status" 2>/dev/null) || break
  now_hwm=$(awk '/^VmHWM:/ { print $2 }' <<<"$status")
  now_rss=$(awk '/^VmRSS:/ { print $2 }' <<<"$status")
  [[ -n "$now_hwm" ]] && hwm=$now_hwm
  if [[ -n "$now_rss" && "$now_rss" -gt "$best_rss" ]]; then
    if cp "/proc/$pid/smaps" "$work/smaps.tmp" 2>/dev/null; then
      best_rss=$now_rss
      mv "$work/smaps.tmp" "$work/smaps"
    fi
  fi
  sleep 0.2
done
wait "$pid" || { echo "measure: the tour ended with an error (log: $(tail -n 3 "$work/tour.log"))" >&2; exit 1; }
grep -q "every game scene shown" "$work/tour.log" || { echo "measure: the tour did not finish" >&2; exit 1; }
echo "peak resident set (VmHWM): $((hwm / 1024)) MB ($hwm kB)"
echo "largest sampled resident set: $((best_rss / 1024)) MB, made of (kB):"
awk -v exe="$game" '
  /^[0-9a-f]+-[0-9a-f]+ / { name = $6; for (i = 7; i <= NF; ++i) name = name " " $i
    if (name == "[heap]") kind = "heap"
    else if (name == "[stack]") kind = "stack"
    else if (name ~ /SYSV|^\/dev\/shm|^\/memfd:/) kind = "window surface (shared)"
    else if (name ~ /^\//) kind = (name ~ /\.(ttf|otf)$/ ? "font files" : "program and libraries")
    else if (name ~ /^\[/) kind = "kernel ([vdso], [vvar])"
    else kind = "anonymous mappings"
    next }
  /^Rss:/ { total[kind] += $2 }
  END { for (k in total) printf "  %-28s %8d\n", k, total[k] }' "$work/smaps" | sort -k1,1
echo "the game's own counters at the end of the tour:"
grep "memory held" "$work/tour.log" | sed 's/^/  /' || echo "  (this build logs none)"
