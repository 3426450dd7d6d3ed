#!/usr/bin/env bash
# The program itself, given bad options or a bad environment: each case must
# exit with a non-zero status after exactly one line on the standard error
# that contains the expected words. Only the last case, under a virtual X
# server, opens a window: the dialog a game started from the desktop shows.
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
  err=$(cd "$scratch" && env "${with_env[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 "$game" "$@" \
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
check "--lang needs a language code such as ja or en, not '../en'" --lang ../en
check "--lang xx: the game has no such language (it has ja, en)" --data-dir "$data" --lang xx --headless --until-ms 100
check "--data-dir needs a value" --data-dir
check "the data folder '$scratch/none' given with --data-dir does not exist" --data-dir "$scratch/none"
check "the data folder $scratch/empty holds none of the game's pictures, maps or music" --data-dir "$scratch/empty"
check "the SoundFont '$scratch/gm.sf2' given with --soundfont does not exist" --data-dir "$data" --soundfont "$scratch/gm.sf2"
check "--until-ms needs a whole number of milliseconds above 0, not '0'" --until-ms 0
check "--until-ms needs a whole number of milliseconds above 0, not 'soon'" --until-ms soon
check "--headless needs --replay FILE or --until-ms N" --headless
check "--record and --replay cannot be used together" --record "$scratch/a.zvr" --replay "$scratch/b.zvr"
check "--replay needs a value" --replay
check "the folder '$scratch/none/' of the file given with --frame-out does not exist" --data-dir "$data" \
  --headless --until-ms 100 --frame-out "$scratch/none/last.png"
check "'$scratch/empty' given with --state-out is a folder, not a file" --data-dir "$data" --headless --until-ms 100 \
  --state-out "$scratch/empty"
check "the recording '$scratch/gone.zvr' is missing" --data-dir "$data" --headless --replay "$scratch/gone.zvr"
printf 'PK\003\004 not a recording' >"$scratch/zip.zvr"
check "the recording '$scratch/zip.zvr' is not a ZORVANE recording" --data-dir "$data" --headless --replay "$scratch/zip.zvr"
# A real recording from a short headless run, then cut short or bumped to a
# newer format: both refused, neither played.
if (cd "$scratch" && "$game" --data-dir "$data" --headless --until-ms 3000 --record "$scratch/run.zvr" \
      --state-out "$scratch/run.json" --frame-out "$scratch/run.png" 2>/dev/null); then
  # The good file plays back to the same state and last frame.
  if (cd "$scratch" && "$game" --data-dir "$data" --headless --replay "$scratch/run.zvr" \
        --state-out "$scratch/back.json" --frame-out "$scratch/back.png" 2>/dev/null) &&
     cmp -s "$scratch/run.json" "$scratch/back.json" && cmp -s "$scratch/run.png" "$scratch/back.png"; then
    echo "ok:   a headless recording plays back to the same state and frame"
  else
    echo "FAIL: a headless recording did not play back to the same state and frame"
    fails=$((fails + 1))
  fi
  head -c -3 "$scratch/run.zvr" >"$scratch/cut.zvr"
  check "the recording '$scratch/cut.zvr' is cut short" --data-dir "$data" --headless --replay "$scratch/cut.zvr"
  { head -c 8 "$scratch/run.zvr"; printf '\011\000'; tail -c +11 "$scratch/run.zvr"; } >"$scratch/new.zvr"
  check "the recording '$scratch/new.zvr' was made by a newer version of the game (recording format 9" \
    --data-dir "$data" --headless --replay "$scratch/new.zvr"
  mkdir "$scratch/saves" && touch "$scratch/saves/data01.zv1"
  check "the save folder '$scratch/saves' already holds data01.zv1" --data-dir "$data" --headless \
    --replay "$scratch/run.zvr" --save-dir "$scratch/saves"
else
  echo "FAIL: zorvane --headless --until-ms 3000 --record did not succeed"
  fails=$((fails + 1))
fi
# Outputs that are not regular files are refused before the run, and left as
# they are: a FIFO nobody reads (which would hold the game at its end) and a
# device like /dev/full (made here where device files can be made).
mkfifo "$scratch/fifo"
for option in --state-out --frame-out --record; do
  check "'$scratch/fifo' given with $option is not a regular file" --data-dir "$data" --headless --until-ms 100 \
    "$option" "$scratch/fifo"
done
if mknod "$scratch/full" c 1 7 2>/dev/null; then
  check "'$scratch/full' given with --frame-out is not a regular file" --data-dir "$data" --headless --until-ms 100 \
    --frame-out "$scratch/full"
  [ -c "$scratch/full" ] || { echo "FAIL: the device given with --frame-out is gone"; fails=$((fails + 1)); }
else
  echo "skip: no device file can be made here"
fi
[ -p "$scratch/fifo" ] || { echo "FAIL: the FIFO given as an output is gone"; fails=$((fails + 1)); }

# Settings that cannot be written (here zorvane.ini, asked for by --scale,
# where a folder has its name) are told, and the game ends with status 1
# instead of 0.
mkdir -p "$scratch/nowin/zorvane.ini"
check "the settings were not saved: $scratch/nowin/zorvane.ini is not a regular file" --data-dir "$data" \
  --headless --until-ms 200 --scale 2 --save-dir "$scratch/nowin"

# SDL_SOUNDFONTS naming a FIFO: one line, and the game plays on without music.
err=$(cd "$scratch" && SDL_SOUNDFONTS="$scratch/fifo" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 \
        "$game" --data-dir "$data" --save-dir "$scratch/sf" --until-ms 300 2>&1 >/dev/null)
rc=$?
if [ "$rc" -eq 0 ] && [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] &&
   [[ "$err" == *"SDL_SOUNDFONTS names no SoundFont that can be used ($scratch/fifo is not a regular file)"* ]]; then
  echo "ok:   SDL_SOUNDFONTS naming a FIFO -> $rc: $err"
else
  echo "FAIL: SDL_SOUNDFONTS naming a FIFO -> status $rc: $err"
  fails=$((fails + 1))
fi

# A polite kill during a long recording ends the run as the close box does:
# the recording is put in place whole, with its end mark, and plays back.
(cd "$scratch" && exec "$game" --data-dir "$data" --headless --until-ms 2000000000 --record "$scratch/killed.zvr" \
   2>"$scratch/killed.err") &
run=$!
for _ in $(seq 300); do
  compgen -G "$scratch/killed.zvr.tmp.*" >/dev/null && [ -s "$(compgen -G "$scratch/killed.zvr.tmp.*" | head -1)" ] && break
  sleep 0.1
done
kill -TERM "$run"
for _ in $(seq 300); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$run" 2>/dev/null; then
  kill -KILL "$run"
  echo "FAIL: a polite kill did not end a recording run"
  fails=$((fails + 1))
fi
wait "$run"
rc=$?
if [ "$rc" -eq 0 ] && [ -f "$scratch/killed.zvr" ] && ! compgen -G "$scratch/killed.zvr.tmp.*" >/dev/null &&
   (cd "$scratch" && "$game" --data-dir "$data" --headless --replay "$scratch/killed.zvr" 2>/dev/null); then
  echo "ok:   a polite kill ends a recording with its end mark"
else
  echo "FAIL: after a polite kill: status $rc, $(ls "$scratch" | grep killed | tr '\n' ' ') $(cat "$scratch/killed.err")"
  fails=$((fails + 1))
fi

with_env=(-u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$scratch/no-home")
check "HOME is $scratch/no-home, which is not an existing folder" --data-dir "$data"

# Under a virtual X server: only a game started from its desktop entry
# (--desktop) tells a problem that stops it in a dialog, and ends with its
# error status once the dialog is answered. A game whose error output goes to
# a file or a pipe (a script, a test), or a mistake on the command line, never
# waits on a dialog. Every wait below is for an event, with a generous limit
# that a busy machine does not reach.
limit=1200  # tenths of a second
zorvane_window() {  # prints the id of a window titled ZORVANE, if any
  local w
  for w in $(xdotool search --class "" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = ZORVANE ] && { echo "$w"; return; }
  done
}
# no_dialog NAME ARGS...: the game must end with a non-zero status and no
# window of its own ever appearing.
no_dialog() {
  local name=$1
  shift
  rm -f "$scratch/nd.rc"
  (cd "$scratch" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$game" "$@" \
     </dev/null >/dev/null 2>"$scratch/nd.err"; echo $? >"$scratch/nd.rc") &
  local runner=$! seen=
  for _ in $(seq $limit); do
    [ -s "$scratch/nd.rc" ] && break
    seen=$(zorvane_window)
    [ -n "$seen" ] && break
    sleep 0.1
  done
  if [ -n "$seen" ]; then
    echo "FAIL: $name: a dialog appeared ($(cat "$scratch/nd.err"))"
    fails=$((fails + 1))
    pkill -f "$game $1" 2>/dev/null
  elif [ "$(cat "$scratch/nd.rc" 2>/dev/null)" = 0 ] || [ ! -s "$scratch/nd.rc" ]; then
    echo "FAIL: $name: the game did not end with an error status ($(cat "$scratch/nd.err"))"
    fails=$((fails + 1))
  else
    echo "ok:   $name: no dialog, status $(cat "$scratch/nd.rc"): $(cat "$scratch/nd.err")"
  fi
  wait "$runner" 2>/dev/null
}
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 4 -screen 0 1280x1024x24 4>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq $limit); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$scratch/display")"
  no_dialog "error output to a file, no terminal" --data-dir "$scratch/empty"
  no_dialog "a mistake on the command line with --desktop" --desktop --scale 0
  no_dialog "a missing file on the command line with --desktop" --desktop --soundfont "$scratch/gm.sf2"
  dialog() {  # dialog "what" "words expected on stderr" args...
    local what=$1 want=$2
    shift 2
    rm -f "$scratch/dialog.rc"
    (cd "$scratch" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$game" "$@" \
       </dev/null >/dev/null 2>"$scratch/dialog.err"; echo $? >"$scratch/dialog.rc") &
    local window= w
    for _ in $(seq $limit); do
      for w in $(xdotool search --class "" 2>/dev/null); do
        # The dialog has the game's name too, but is narrower than its window
        # (enlarged twice where the game's window shows first).
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = ZORVANE ] &&
          [ "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')" -lt 600 ] && window=$w
      done
      [ -n "$window" ] && break
      sleep 0.1
    done
    if [ -z "$window" ]; then
      echo "FAIL: no dialog appeared when $what"
      fails=$((fails + 1))
      return
    fi
    # Its OK button sits in the middle of its foot.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT - 28)) click 1 2>/dev/null
    for _ in $(seq $limit); do [ -s "$scratch/dialog.rc" ] && break; sleep 0.1; done
    local rc
    rc=$(cat "$scratch/dialog.rc" 2>/dev/null)
    if [ "$rc" = 1 ] && grep -q "$want" "$scratch/dialog.err"; then
      echo "ok:   $what, the problem shows in a dialog and the game ends with status 1 after it"
    else
      echo "FAIL: $what, after the dialog the game ended with status '$rc': $(cat "$scratch/dialog.err")"
      fails=$((fails + 1))
    fi
  }
  dialog "a game started from the desktop cannot start" "holds none of the game's pictures" \
    --desktop --data-dir "$scratch/empty"
  # At the end of a game: the settings file could not be written.
  dialog "a game started from the desktop cannot keep its settings" "the settings were not saved" \
    --desktop --data-dir "$data" --save-dir "$scratch/nowin" --scale 2 --until-ms 300
  pkill -f "$game --desktop --data-dir $scratch/" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
fi
exit $((fails > 0))
