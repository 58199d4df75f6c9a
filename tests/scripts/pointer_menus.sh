#!/usr/bin/env bash
# The menus played by a scripted pointer in the real game's window: from launch through the main screen, the
# settings, the mode list and the start screen (hero, start layer typed) to the first layer's shop (an offer
# dragged into the row), its fight, the death window and back to the main screen's menu. Skipped (77) without
# xvfb-run or xdotool.
#   tests/scripts/pointer_menus.sh path/to/brawnel
exec python3 "$(dirname "$0")/../../scripts/demo_run" "$1" --short
