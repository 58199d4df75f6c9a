// The workshop item window as far as the challenge records screen reads it: the item open in it, if any, and
// that item's archive text (archive_text.h). The item browser fills it; until an item is chosen it holds none.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// An item of the browser's list.
class SaveFile : public engine::Component {
 public:
  std::string metadata;  // the item's archive text
  bool takesUpdates() const override { return false; }
};

class SaveFile_Window : public engine::Component {
 public:
  engine::Ref<SaveFile> saveFile;  // the item whose details are shown; none before the first choice
  bool takesUpdates() const override { return false; }
};

}  // namespace game
