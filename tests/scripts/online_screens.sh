#!/usr/bin/env bash
# Two games on one machine play an online match through their screens, each driven by the real pointer and
# keyboard (xdotool) in its own window on a virtual X display of its own. No bot runs: the script aims by the
# UI map each game keeps (--ui-map) and presses what a player would.
#   host:  main screen, Play, Create room, the player count and preparation time typed, Create, Copy ID
#   guest: main screen, Play, Join room, the id read from the host's clipboard and typed, Join
#   host:  kicks the guest from its row; the guest joins again (the id still typed) and says it is ready
#   host:  Start; then each picks a hero on the start screen and starts; on every layer the fights run by
#          themselves at speed x4, now and then an offer is dragged into the deployed row, Fight is pressed or
#          the countdown sends the cards, until one is out (its end window) and the other sees the victory
#          banner; both go back to the main screen.
#   tests/scripts/online_screens.sh path/to/brawnel [--start-layer N] [--shots DIR]
# --start-layer N is typed into both start screens' start-layer field (default 1): a lost fight costs one health
# more for each layer above 10, so a match from layer 16 is over in about five layers rather than ten or more.
# With --shots the screenshots (the create and join pages, the kick, the room page on both sides, the heroes, a
# fight, the banner, the end windows, the menu after) go to DIR, each the host's window on the left and the
# guest's on the right, with a short description of each in DIR/README.txt. Exits 77 (skipped) without Xvfb,
# xdotool, xclip or python3 (and, with --shots, xwd or ImageMagick).
set -euo pipefail
game="$(realpath "$1")"
shift
shots="" start_layer=1
while [ $# -gt 0 ]; do
  case "$1" in
    --shots) shots="$(mkdir -p "$2" && realpath "$2")" ;;
    --start-layer) start_layer="$2" ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/pointer/pointer.sh"
source "$here/free_port.sh"
pointer_require_tools Xvfb xclip ${shots:+xwd convert} || exit 77

work="$(mktemp -d)"
sides=(host guest)
trap 'pointer_sides_stop; rm -rf "$work"' EXIT
fail() {
  { echo "FAILED: $1"; pointer_sides_report "$work" "${sides[@]}"; } >&2
  exit 1
}
for side in "${sides[@]}"; do pointer_side_display "$work" "$side" || fail "no display for the $side"; done

# Each game has its own data folder (so its own player id and name) and a player who has been here before (the
# tutorial done, so the menu opens), a window of 1280x720, and the room registry the two share. The host
# listens on a port no one else holds.
port="$(free_udp_port)" || fail "no free port for the host"
mkdir -p "$work/rooms"
for side in "${sides[@]}"; do
  mkdir -p "$work/$side/data"
  cat > "$work/$side/data/prefs.json" << PREFS
{"Resolution": {"t": "string", "v": "1280*720"}, "language": {"t": "string", "v": "english"},
 "onlinePort": {"t": "int", "v": $port}, "roomFolder": {"t": "string", "v": "$work/rooms"}}
PREFS
  echo '{"key_List":[0],"value_List":[true]}' > "$work/$side/data/TutorialProgress.VASK"
  BRAWNEL_PROFILE_NAME="$side" pointer_side_start "$work" "$side" "$game" --data-dir "$work/$side/data" --seed 1
done

# `on SIDE cmd...`: the pointer helpers on that side's display, game and map; a failure ends the test.
on() { side_ui "$@" > /dev/null || fail "$1: ${*:2}"; }
# The same, without failing the test when the control is not there.
try() { side_ui "$@" > /dev/null 2>&1; }
# Succeeds when SIDE's screen shows now a control whose path ends with $2 and that a press would reach (read
# straight from the map: the loop below asks this often).
shows() { awk -F'\t' -v tail="/$2" 'NF == 10 && $10 == 1 && substr("/" $3, length($3) + 2 - length(tail)) == tail { found = 1 }
  END { exit !found }' "${POINTER_SIDE_MAP[$1]}" 2> /dev/null; }
# The caption of SIDE's element whose path ends with $2 ("-" for none), hit or not.
caption_of() { awk -F'\t' -v tail="/$2" 'NF == 10 && substr("/" $3, length($3) + 2 - length(tail)) == tail { print $4; exit }' \
  "${POINTER_SIDE_MAP[$1]}" 2> /dev/null; }
# Both screens side by side in one picture, with a line for it in the description file.
shot() {
  [ -n "$shots" ] || return 0
  local side
  for side in "${sides[@]}"; do on "$side" shot "$work/$side.png"; done
  convert "$work/host.png" "$work/guest.png" +append "$shots/$1.png" || fail "screenshot $1"
  echo "$1.png: $2" >> "$shots/README.txt"
}
[ -n "$shots" ] &&
  echo "Screens of tests/scripts/online_screens.sh: the host's window on the left, the guest's on the right." \
    > "$shots/README.txt"

# A returning player lands on the normal mode's start screen; Back leads to the menu, Play to the modes.
for side in "${sides[@]}"; do
  on "$side" click Button_Return --timeout 120
  on "$side" click Play
done

# The host opens a room for two with 8 s to prepare each layer, and copies its id.
on host click CreateRoom
on host type InputPlayerCount 2
on host type InputPreparationTime 8
shot create_page "the host's create page with the room's size and preparation time typed; the guest at the modes"
on host click Create
on host click Copy --timeout 10
room="$(DISPLAY="${POINTER_SIDE_DISPLAY[host]}" xclip -o -selection clipboard 2> /dev/null)" ||
  fail "the clipboard holds nothing after Copy ID"
[[ "$room" =~ ^[0-9]+$ ]] || fail "the clipboard holds \"$room\", not a room id"
[ -e "$work/rooms/$room.room" ] || fail "the copied id $room is not the room the host published"

# The guest joins by that id, typed, and says it is ready; the host's start is armed then.
on guest click JoinRoom
on guest type SteamIdInputField "$room"
shot join_page "the host's room page; the guest's join page with the id from the host's clipboard typed"
on guest click Join
# The host kicks the guest from its row: the guest's room page closes to the modes, and it joins again.
on host click "PlayerShow[1]/Kick" --timeout 10
on guest wait JoinRoom --timeout 10
on host gone "PlayerShow[1]/Kick" --timeout 5
shot kicked "the host's room after its kick from the guest's row; the guest back at the modes"
on guest click JoinRoom
on guest click Join
on guest click Ready --timeout 10
on guest wait --caption Cancel --timeout 5
sleep 1
shot room_page "the room page on both sides: the room id and head count, both players listed, the guest ready"
on host click StartGame

# Both follow into the match: the start screen of the battle mode, every hero to choose from.
on host click Hero_pyromancer --timeout 30
on guest click Hero_druid --timeout 30
shot heroes "the battle mode's start screens: every hero to choose from, the host's pyromancer and the guest's druid"
for side in "${sides[@]}"; do
  on "$side" type InitialLayer "$start_layer" --clear
  on "$side" click Button_Play
done

# The layers. A side's shop is open while its Refresh button shows on a map scene; the speed button goes to x4
# at the first fight (it stays so for the program run). The host buys the first offer on odd layers and levels
# its shop on even ones, the guest buys one on its second layer; the guest lets the countdown send its cards on
# the first layer and presses Fight on the others, as the host always does. The match is over for a side once
# its end window shows.
declare -A layer=([host]=0 [guest]=0) shopping=([host]=0 [guest]=0) over=() fast=()
fight_shot="" banner=""
shop_open() { grep -q $'^scene\tMap' "${POINTER_SIDE_MAP[$1]}" && shows "$1" Shop/Refresh; }
deadline=$((SECONDS + 600))
while [ "${#over[@]}" -lt 2 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the match did not end within 10 minutes"
  for side in "${sides[@]}"; do
    [ -n "${over[$side]:-}" ] && continue
    kill -0 "${POINTER_SIDE_PID[$side]}" 2> /dev/null || fail "the $side's game ended mid-match"
    if shows "$side" "OverGame/Death/Main screen" || shows "$side" "OverGame/GameOver/Main screen"; then
      over[$side]="$(grep -o 'OverGame/[A-Za-z_]*' "${POINTER_SIDE_MAP[$side]}" | head -1)"
      echo "$side: ${over[$side]} after ${layer[$side]} layers, at ${SECONDS} s"
      continue
    fi
    if shop_open "$side"; then
      [ "${shopping[$side]}" = 1 ] && continue
      shopping[$side]=1
      layer[$side]=$((layer[$side] + 1))
      echo "$side: shop ${layer[$side]} open at ${SECONDS} s"
      # The survivor's next shop shows the victory banner until its countdown ends the match.
      if [ "${#over[@]}" = 1 ] && [ -z "$banner" ]; then
        sleep 1
        shot banner "the victory banner in the $side's last shop, the loser's end window on the other side"
        banner=1
      fi
      if [ "$side" = host ] && [ $((layer[$side] % 2)) = 0 ]; then
        on host click Shop/UpdateShop --timeout 3
      elif [ "$side" = host ] || [ "${layer[$side]}" = 2 ]; then
        on "$side" drag "ShopCards/ShopCard[0]/Body/Widget" --to MyCards --timeout 3
        # The first card bought goes into the empty deployed row.
        if [ "${layer[$side]}" -le 2 ]; then
          for _ in $(seq 1 20); do [ "$(caption_of "$side" MyCards)" != "-" ] && break; sleep 0.1; done
          [ "$(caption_of "$side" MyCards)" != "-" ] || fail "$side: the dragged offer did not reach the deployed row"
        fi
      fi
      # The countdown may send the cards first while the other side is being played.
      if [ "$side" = host ] || [ "${layer[$side]}" -gt 1 ]; then
        try "$side" click StartGame --caption Fight --timeout 3 || ! shop_open "$side" || fail "$side: no Fight to press"
      fi
    elif [ "${shopping[$side]}" = 1 ]; then
      # The fight is on.
      shopping[$side]=0
      if [ -z "${fast[$side]:-}" ]; then
        on "$side" click TimeScale
        on "$side" click TimeScale
        on "$side" wait TimeScale --caption "×4" --covered --timeout 5
        fast[$side]=1
      fi
      if [ -z "$fight_shot" ] && [ "$side" = guest ] && [ "${layer[$side]}" -ge 2 ]; then
        shot fight "a fight of layer ${layer[$side]} on both sides: each hero against a copy of the other's"
        fight_shot=1
      fi
    fi
  done
  sleep 0.3
done

case "${over[host]}/${over[guest]}" in
  OverGame/Death/OverGame/GameOver) winner=guest ;;
  OverGame/GameOver/OverGame/Death) winner=host ;;
  *) fail "the match ended with ${over[host]} for the host and ${over[guest]} for the guest" ;;
esac
sleep 1
shot end_windows "the end windows: \"Game over\" with the victory banner for the $winner, \"Defeated\" for the other"

# Both go back to the menu.
for side in "${sides[@]}"; do on "$side" click "Main screen"; done
for side in "${sides[@]}"; do on "$side" wait-scene "Main Screen" --timeout 60; done
sleep 2
shot back_in_menu "both back at the main screen after the match"
echo "PASS: the match played through the screens in $SECONDS s; the $winner won"
