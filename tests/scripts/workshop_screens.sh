#!/usr/bin/env bash
# Two players on one machine share a boss archive through the storefront's workshop, each game in its own window
# on a virtual X display of its own, driven by the real pointer and keyboard (xdotool). No bot runs: the script
# aims by the UI map each game keeps (--ui-map) and presses what a player would. The two profiles have data
# folders of their own (their own player id, name and save slots) whose settings name one shared storefront
# folder ("storefrontFolder").
#   uploader: a save slot that has beaten layer 100 against its record (written by this script: a boss record
#             on every boss layer and "GameOver"); the start screen's "Share bosses", the form's title and
#             description typed, Upload, the success window; the item is then in the shared folder
#   player:   its own slot on disk; Back to the menu, Play, Challenge mode: the workshop browser on its Hot list
#             shows the uploader's item; "dragon" searched; the item opened; Like pressed twice (one vote),
#             Subscribe; the item page shows the archive's records; back in the browser, the Subscribed tab
#             lists it; opened again, Start challenge opens the start screen of mode "challenge"; a hero picked
#             and layer 15 typed, Start: the run's shop, then its fight against the archive's boss of layer 15. The challenge played is the item ("fileId"), and the player's own
#             slot file is byte for byte what it was.
#   tests/scripts/workshop_screens.sh path/to/brawnel [--shots DIR]
# With --shots the screenshots (the upload form and its result, the browser, the details, the item page, the
# Subscribed tab, the challenge's start screen, shop and fight) go to DIR, with a short description of each in
# DIR/README.txt.
# Exits 77 (skipped) without Xvfb, xdotool or python3 (and, with --shots, xwd or ImageMagick).
set -euo pipefail
game="$(realpath "$1")"
shift
shots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --shots) shots="$(mkdir -p "$2" && realpath "$2")" ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/pointer/pointer.sh"
pointer_require_tools Xvfb ${shots:+xwd convert} || exit 77

work="$(mktemp -d)"
sides=(uploader player)
trap 'pointer_sides_stop; rm -rf "$work"' EXIT
fail() {
  { echo "FAILED: $1"; pointer_sides_report "$work" "${sides[@]}"; } >&2
  exit 1
}
for side in "${sides[@]}"; do pointer_side_display "$work" "$side" || fail "no display for the $side"; done

# The uploader's slot after a won run: on each boss layer a record of a hero and three cards of the tables
# (index 0 the basic attack), and "GameOver".
won_slot() {
  local keys='' values='' layer hero i=0 heroes=(knight ranger druid knight ranger druid knight)
  for layer in 15 30 45 60 75 90 100; do
    hero="${heroes[$i]}"
    i=$((i + 1))
    keys+="\"player$layer\",\"Boss_${layer}_skillsList_0\",\"Boss_${layer}_skillsList_1\","
    keys+="\"Boss_${layer}_skillsList_2\","
    values+="\"$hero\",\"10010\",\"10020\",\"10480\","
  done
  echo "{\"key_List\":[${keys}\"maxLayer\",\"GameOver\"],\"value_List\":[${values}\"100\",\"1\"]}"
}

# Each game has its own data folder (so its own player id and name), a player who has been here before (the
# tutorial done, so the menu opens), a window of 1280x720, and the storefront folder the two share.
mkdir -p "$work/storefront"
for side in "${sides[@]}"; do
  mkdir -p "$work/$side/data"
  cat > "$work/$side/data/prefs.json" << PREFS
{"Resolution": {"t": "string", "v": "1280*720"}, "language": {"t": "string", "v": "english"},
 "storefrontFolder": {"t": "string", "v": "$work/storefront"}}
PREFS
  echo '{"key_List":[0],"value_List":[true]}' > "$work/$side/data/TutorialProgress.VASK"
done
won_slot > "$work/uploader/data/PlayerData.VASK"
# The player's own slot, which a challenge must leave as it is.
echo '{"key_List":["player15","Boss_15_skillsList_0","maxLayer"],"value_List":["druid","10010","15"]}' \
  > "$work/player/data/PlayerData.VASK"
cp "$work/player/data/PlayerData.VASK" "$work/player-slot-before"
for side in "${sides[@]}"; do
  BRAWNEL_PROFILE_NAME="$side" pointer_side_start "$work" "$side" "$game" --data-dir "$work/$side/data" --seed 1
done

# `on SIDE cmd...`: the pointer helpers on that side's display, game and map; a failure ends the test.
on() { side_ui "$@" > /dev/null || fail "$1: ${*:2}"; }
# One side's window as a picture, with a line for it in the description file.
shot() {
  [ -n "$shots" ] || return 0
  on "$1" shot "$shots/$2.png"
  echo "$2.png: $3" >> "$shots/README.txt"
}
[ -n "$shots" ] && echo "Screens of tests/scripts/workshop_screens.sh, each of one player's window." > "$shots/README.txt"

# The uploader lands on the normal mode's start screen, with its won slot; its upload entry opens the form.
on uploader click --caption "Share bosses" --timeout 60
on uploader type ArchiveNameField "Dragon's den"
on uploader type ArchiveDescriptionField "Seven bosses, the knight last"
shot uploader 1_upload_form \
  "the uploader's form: its title and description typed, under the note that the whole save-slot file is published"
on uploader click --inside Upload_Windows --caption Upload
on uploader wait --inside Uploading_Succeeded --caption OK --timeout 10
shot uploader 2_uploaded "the uploader's success window"
item="$(ls "$work/storefront/workshop/items")"
[[ "$item" =~ ^[0-9]+$ ]] || fail "the storefront holds \"$item\", not the one item uploaded"

# The player goes from the start screen to the menu, the modes and the challenge mode's workshop browser, which
# opens on the Hot list; the keyword is typed and searched.
on player click Button_Return --timeout 60
on player click Play
on player click ChallengeMode
on player wait Content/SaveFile --caption "Dragon's den" --timeout 10
on player type Keyword "dragon"
on player click Search
sleep 0.5
shot player 3_browser "the player's workshop browser: the Hot tab, \"dragon\" searched, the uploader's item with\
 its title, author, description and stars"

# The item's details: liked twice (one vote), subscribed; the item page shows the archive's bosses.
on player click Content/SaveFile --caption "Dragon's den"
on player click Like
on player click Like
on player wait Like --caption 1 --timeout 5
on player click Subscribe
on player wait Subscribe --caption Unsubscribe --timeout 5
shot player 4_details "the item's details after two likes (one vote) and the subscription: title, description,\
 like 1, dislike 0, subscribed 1"
# The shared folder holds the player's one vote, a like, and its subscription.
marks="$(python3 -c 'import json, sys; item = json.load(open(sys.argv[1]))
print(sorted(item["votes"].values()), len(item["subscribers"]))' "$work/storefront/workshop/items/$item/item.json")"
[ "$marks" = "[1] 1" ] || fail "the item holds the votes and subscribers $marks, not one like and one subscriber"
on player click WorkshopPage
on player wait ViewArchive_Challenge/Close --timeout 5
shot player 5_item_page "the item page: the records window of the archive's boss heroes and their cards, the\
 pointer resting on a card opens it large"
on player click ViewArchive_Challenge/Close
# Back in the browser, the Subscribed tab lists the item, its one like lighting every star.
on player click SaveFile_Window/Back
on player click Tab_Subscribed
on player wait Content/SaveFile --caption "Dragon's den" --timeout 10
shot player 6_subscribed "the browser's Subscribed tab: the item, all five stars lit by its one like and no dislike"
on player click Content/SaveFile --caption "Dragon's den"

# The challenge: the start screen of mode "challenge", whose list has the archive's heroes in boss form; a hero
# picked and layer 15 typed, the run meets the uploader's knight there as its boss.
on player click StartGame --caption "Start challenge"
on player click Hero_pyromancer --timeout 10
shot player 7_challenge_start "the challenge's start screen: the heroes, the archive's records among them in boss form"
on player type InitialLayer 15 --clear
on player click Button_Play
on player wait Shop/Refresh --timeout 60
sleep 1
shot player 8_challenge_shop "the challenge run's shop of layer 15"
on player drag "ShopCards/ShopCard[0]/Body/Widget" --to MyCards --timeout 5
on player click StartGame --caption Fight --timeout 5
sleep 3
shot player 9_challenge_fight \
  "the fight of layer 15: the pyromancer against the archive's boss of that layer, the uploader's knight record"
played="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["fileId"]["v"])' "$work/player/data/prefs.json")"
[ "$played" = "$item" ] || fail "the player's settings do not name item $item as the challenge played"
cmp -s "$work/player/data/PlayerData.VASK" "$work/player-slot-before" ||
  fail "the player's own slot file changed in the challenge"
echo "PASS: the archive went from one profile to the other through the screens in $SECONDS s"
