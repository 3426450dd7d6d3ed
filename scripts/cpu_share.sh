#!/usr/bin/env bash
# How much of one CPU core the game uses under a virtual X server (Xvfb):
# on the title screen, standing on the overworld, and walking to and fro in
# a town, SECONDS_EACH (20) seconds each after a short settling time.
#
# The share is the CPU time the game's process spent (user + system, every
# thread, read from /proc/PID/stat) divided by the wall time of the sample,
# so other load on the machine does not count against the game. The X
# server's own share is shown beside it (it does the copying of every
# presented picture).
#
# usage: scripts/cpu_share.sh [BUILD_DIR] [-- extra game options]
#   SECONDS_EACH=20  length of each sample in seconds
#   SCALE=2          window scale
#   AUDIO=1          play with audio (default: --no-audio)
# Needs Xvfb and xdotool (scripts/deps.sh installs both).
set -euo pipefail

build=build
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$1; shift; fi
[ "${1:-}" = "--" ] && shift
extra=("$@")
secs=${SECONDS_EACH:-20}
scale=${SCALE:-2}
game=$build/zorvane
[ -x "$game" ] || { echo "cpu_share: no game at $game (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "cpu_share: $tool is missing (run scripts/deps.sh)" >&2; exit 1; }
done
audio=(--no-audio)
[ "${AUDIO:-0}" = 1 ] && audio=()

scratch=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A free display number, written by the server once it accepts clients.
exec {dfd}<> <(:)
Xvfb -displayfd "$dfd" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$dfd" dnum || { echo "cpu_share: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$dnum
# Saves and settings go to the scratch folder, never to the player's.
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config HOME=$scratch

ticks() {  # user + system clock ticks of a process
  awk '{print $14 + $15}' "/proc/$1/stat"
}
now_ns() { date +%s%N; }

# share PID SECONDS: prints the game's and the X server's share in percent.
sample() {
  local pid=$1 t0 x0 w0 t1 x1 w1 hz
  hz=$(getconf CLK_TCK)
  t0=$(ticks "$pid"); x0=$(ticks "$xvfb_pid"); w0=$(now_ns)
  sleep "$2"
  t1=$(ticks "$pid"); x1=$(ticks "$xvfb_pid"); w1=$(now_ns)
  awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v w="$((w1 - w0))" -v hz="$hz" \
    'BEGIN { printf "%6.1f %% game  %6.1f %% X server\n", 100 * t / hz / (w / 1e9), 100 * x / hz / (w / 1e9) }'
}

start_game() {
  "$game" --window --scale "$scale" "${audio[@]}" "$@" "${extra[@]}" >"$scratch/game.log" 2>&1 &
  game_pid=$!
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
window_of() {
  local id="" i
  for i in $(seq 50); do
    id=$(xdotool search --pid "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

echo "game: $game, window scale $scale, ${secs} s each, audio ${AUDIO:-0}"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"

start_game
sleep 5  # the logo walks in and hands over to the title
printf '%-10s' title; sample "$game_pid" "$secs"
stop_game

start_game --map 0
sleep 3
printf '%-10s' standing; sample "$game_pid" "$secs"
stop_game

# Walking: the right and left arrows held in turn, so the hero keeps going.
start_game --map 2
win=$(window_of "$game_pid")
sleep 3
xdotool windowfocus --sync "$win" 2>/dev/null || true
(
  while :; do
    xdotool keydown Right; sleep 1.3; xdotool keyup Right
    xdotool keydown Left; sleep 1.3; xdotool keyup Left
  done
) &
walker=$!
sleep 0.5
printf '%-10s' walking; sample "$game_pid" "$secs"
kill "$walker" 2>/dev/null; wait "$walker" 2>/dev/null || true
xdotool keyup Right keyup Left 2>/dev/null || true
stop_game
