// The workshop items whose challenge the player has won, kept in "WorkshopItems.VASK" in the data folder as
// compact JSON {"itemIdList":["11","12"]}. A component of the shop object: the list is read once when it starts
// and the file rewritten on every new id. The run driver asks it and adds to it when a challenge run is won.
//
// The file goes through SaveSystem, so a finished item is never lost to a bad file: a write goes through a
// temporary file and a rename with the previous file kept as its backup, and a file that does not read (bad
// JSON, wrong shape) is moved aside and its backup read instead, never overwritten by the next id.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class WorkshopItemManager : public engine::Component {
 public:
  // The file's shape.
  struct SaveData {
    std::vector<std::string> itemIdList;
  };

  std::vector<std::string> m_itemIdList;  // empty until loaded
  std::string PLAYER_DATA_FILE_NAME = "WorkshopItems.VASK";

  bool takesUpdates() const override { return false; }
  void Start() override;

  // Replaces the list by the file's when it can be read; otherwise the list stays as it is.
  void LoadFromJson();
  void SaveByJson();
  void LoadData(const SaveData& saveData);
  // Deletes the file and its backup; the list in memory stays.
  void DeleteWorkshopItemsSaveFile();
  bool HasItemId(const std::string& itemId) const;
  // Appends a new id and saves at once; an id already there, or an empty one (no item), changes nothing.
  void AddItemId(const std::string& itemId);
};

}  // namespace game
