#!/usr/bin/env bash
# The program itself, given bad options or a bad environment: each case must
# exit with a non-zero status after exactly one line on the standard error
# that contains the expected words. Nothing here opens a window.
# usage: cli_errors.sh PATH/TO/zorvane DATA_DIR
set -u
game=$(realpath "$1")
data=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fails=0
check() {  # check "words expected" args...
  local want=$1
  shift
  local err rc
  err=$(cd "$scratch" && env "${with_env[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$game" "$@" \
          2>&1 >/dev/null)
  rc=$?
  local lines
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ] || [ "$lines" -ne 1 ] || [[ "$err" != *"$want"* ]]; then
    echo "FAIL: zorvane $* -> status $rc, $lines lines: $err (wanted: $want)"
    fails=$((fails + 1))
  else
    echo "ok:   zorvane $* -> $rc: $err"
  fi
}
with_env=()
mkdir "$scratch/empty"
check "--scale needs a whole number from 1 to 8, not '0'" --scale 0
check "--scale needs a whole number from 1 to 8, not '99999'" --scale 99999
check "--map needs a map that exists" --map -1
check "--map needs a map that exists" --map 999
check "--flags needs items like 16=2" --flags garbage
check "unknown option '--frobnicate'" --frobnicate
check "--data-dir needs a value" --data-dir
check "the data folder '$scratch/none' given with --data-dir does not exist" --data-dir "$scratch/none"
check "the data folder $scratch/empty holds none of the game's pictures, maps or music" --data-dir "$scratch/empty"
check "the SoundFont '$scratch/gm.sf2' given with --soundfont does not exist" --data-dir "$data" --soundfont "$scratch/gm.sf2"
with_env=(-u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$scratch/no-home")
check "HOME is $scratch/no-home, which is not an existing folder" --data-dir "$data"
exit $((fails > 0))
