// The challenge mode's page of the main screen: the workshop browser (tabs Hot, New, My and Subscribed, the
// search words, the list of shared boss archives with its pages) and the item's details window with its
// actions and the records window of its archive. Both are hidden windows under `root`; the main screen opens
// the browser from its mode list and closes them one level at a time.
#pragma once

#include "engine/core/game_object.h"

namespace game {

class MainScreen;

// The list entry's template ("Prefabs/SaveFile").
void RegisterSaveFilePrefab();

// Builds both windows under `root` and hands them, the browser and their loading overlays to `screen`.
void BuildWorkshopBrowser(MainScreen& screen, engine::Transform* root);

}  // namespace game
