// The start screen: the panel of the main screen that a chosen mode opens. It carries the hero list, the start
// layer field, the start button with the fast-mode difficulty window, the hidden code field, the save-slot
// list, the language window, the save-slot reset confirmation, the archive export, import and records windows,
// the boss archive upload's form, hint and result windows and the way back to the main screen, all driven by its
// `StartInterface` (the upload by its `SaveGameManager`, the export and import by its `COSTest`). The sharing
// windows say what they do while the storefront is there, and that sharing is unavailable while it is not.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Transform;
}

namespace game {

class StartInterface;

struct StartScreen {
  // On the panel's root object, which starts hidden: showing it rebuilds the hero list (and, the first time,
  // finds the shop object). Escape goes to its OnClickOther while its window_BG is active, else OnClickReturn.
  // The main screen sets `StartInterface::showMainMenu` and `cameraMove` for the way back.
  StartInterface* startInterface = nullptr;
  // The archive buttons (records, export, import, upload): shown only for mode "normal" by the main screen.
  std::vector<engine::GameObject*> archiveButtons;
  // A root object of the scene where the selected hero's showcase model stands (at the origin until the main
  // screen puts it before its camera's start-screen station).
  engine::Transform* playerPoint = nullptr;
};

// Builds the start screen under `parent` (a full-size rect under the main screen's canvas), hidden.
StartScreen BuildStartScreen(engine::Transform* parent);

}  // namespace game
