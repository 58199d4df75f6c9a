// The start screen's export and import of a whole save slot through the storefront's cloud
// (engine/services/cloud_store.h). The export copies the current slot's file there and reports its code to the
// start screen, which shows it and puts it on the clipboard. The import takes a typed code, reads the file kept
// under it as hostile input (bounded, and refused unless it reads as a save slot file) and writes it, its name
// cleaned, as a NEW save slot: the first slot of the save-slot list that is not the current one and has no file
// yet. A player's own slot is never written by an import. Every end, good or bad, goes to one of the start
// screen's result windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class PlayerDataConfig;
class PlayerPrefEx;
class StartInterface;

class COSTest : public engine::Component {
 public:
  std::string personaName;  // this player's name at the storefront, when it is there
  engine::Ref<PlayerPrefEx> playerPrefEx;
  engine::Ref<PlayerDataConfig> characters_Group;  // the save-slot list: the slots an import may fill
  engine::Ref<StartInterface> startInterface;

  bool takesUpdates() const override { return false; }
  // Takes the shop object's save slot store and, with the storefront there, this player's name.
  void Start() override;

  // Exports the current save slot: the start screen's ExportArchive_true(code), or ExportArchive_false.
  void Upload();
  // Imports the save kept under `typed` as a new slot: the start screen's ImportArchive_true, or
  // ImportArchive_false.
  void Import(std::string_view typed);

  // The slot an import would fill: the first of the list that is not the current slot and has neither a file
  // nor its backup; none when every one is taken.
  std::optional<int32_t> FreeSlot() const;
  // A typed code as it is looked up: without surrounding white space, in lowercase.
  static std::string TypedCode(std::string_view typed);

 private:
  std::optional<std::string> Export() const;
  struct Imported {
    int32_t slot = 0;
    std::string name;  // the slot's name as the list shows it
  };
  std::optional<Imported> ImportSlot(std::string_view typed) const;
};

}  // namespace game
