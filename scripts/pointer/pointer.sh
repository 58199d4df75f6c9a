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
