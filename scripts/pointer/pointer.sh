# Shell helpers for scripts that play the game with the real pointer. Source it:
#   . scripts/pointer/pointer.sh
#   pointer_require_tools || exit 77          # xdotool and a display (or xvfb-run) are there
#   pointer_start path/to/brawnel "$work" --data-dir "$work/data" --seed 1
#   ui click --caption "Normal"               # scripts/pointer/pointer.py with this game's map and window
#   ui drag "ShopCard[0]/Body/Widget" --to MyCards
#   ui type InitialLayer 5 --clear
#   ui shot "$shots/main.png"
#   pointer_stop
# pointer_start runs the game in the background with --ui-map "$work/ui.tsv" (and SDL on X11, muted), its output
# in "$work/game.log"; POINTER_PID and POINTER_MAP name them. Several games (several work folders) can run at
# once: set POINTER_PID and POINTER_MAP to the one to drive before calling ui.

POINTER_PY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pointer.py"

# Says what is missing (on stderr) and fails when the pointer cannot be driven here.
pointer_require_tools() {
  local tool
  for tool in xdotool python3 "$@"; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed" >&2; return 1; }
  done
}

pointer_start() {
  local game="$1" work="$2"
  shift 2
  POINTER_MAP="$work/ui.tsv"
  rm -f "$POINTER_MAP"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$game" --ui-map "$POINTER_MAP" "$@" > "$work/game.log" 2>&1 &
  POINTER_PID=$!
  export POINTER_MAP POINTER_PID
}

# Ends the game started last (or the one POINTER_PID names) and waits for it.
pointer_stop() {
  [ -n "${POINTER_PID:-}" ] || return 0
  kill "$POINTER_PID" 2> /dev/null && wait "$POINTER_PID" 2> /dev/null
  POINTER_PID=""
  return 0
}

ui() {
  python3 "$POINTER_PY" --map "$POINTER_MAP" ${POINTER_PID:+--pid "$POINTER_PID"} \
    ${POINTER_TIMEOUT:+--timeout "$POINTER_TIMEOUT"} "$@"
}

# Several games played together, each on a virtual X display of its own, so that each window has the keyboard
# and the clipboard of its own desktop as on several players' machines. WORK is the script's scratch folder; a
# side's map and log are in WORK/SIDE:
#   pointer_side_display "$work" host                 # its Xvfb (a free display number, picked by Xvfb)
#   pointer_side_start "$work" host path/to/brawnel --data-dir "$work/host/data"
#   side_ui host click Play                            # `ui` on that side's display, game and map
#   pointer_sides_stop                                 # every side's game, then its display
#   pointer_sides_report "$work" host guest            # each side's map and log end, for a failure message
declare -A POINTER_SIDE_PID=() POINTER_SIDE_MAP=() POINTER_SIDE_DISPLAY=() POINTER_SIDE_XVFB=()

pointer_side_display() {
  local work="$1" side="$2"
  mkdir -p "$work/$side"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$work/$side/display" > "$work/$side/xvfb.log" 2>&1 &
  POINTER_SIDE_XVFB[$side]=$!
  for _ in $(seq 1 100); do [ -s "$work/$side/display" ] && break; sleep 0.1; done
  [ -s "$work/$side/display" ] || { echo "Xvfb did not start: $(cat "$work/$side/xvfb.log")" >&2; return 1; }
  POINTER_SIDE_DISPLAY[$side]=":$(head -1 "$work/$side/display")"
}

pointer_side_start() {
  local work="$1" side="$2"
  shift 2
  DISPLAY="${POINTER_SIDE_DISPLAY[$side]}" pointer_start "$1" "$work/$side" "${@:2}"
  POINTER_SIDE_PID[$side]=$POINTER_PID
  POINTER_SIDE_MAP[$side]=$POINTER_MAP
}

side_ui() {
  DISPLAY="${POINTER_SIDE_DISPLAY[$1]}" POINTER_PID="${POINTER_SIDE_PID[$1]}" POINTER_MAP="${POINTER_SIDE_MAP[$1]}" \
    ui "${@:2}"
}

pointer_sides_stop() {
  local side
  for side in "${!POINTER_SIDE_PID[@]}"; do
    kill "${POINTER_SIDE_PID[$side]}" 2> /dev/null && wait "${POINTER_SIDE_PID[$side]}" 2> /dev/null
  done
  for side in "${!POINTER_SIDE_XVFB[@]}"; do
    kill "${POINTER_SIDE_XVFB[$side]}" 2> /dev/null && wait "${POINTER_SIDE_XVFB[$side]}" 2> /dev/null
  done
  return 0
}

pointer_sides_report() {
  local work="$1" side
  for side in "${@:2}"; do
    echo "--- $side's screen:"
    cat "$work/$side/ui.tsv" 2> /dev/null
    echo "--- $side's log (end):"
    tail -n 30 "$work/$side/game.log" 2> /dev/null
  done
}
