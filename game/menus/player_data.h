// The save-slot list: PlayerDataConfig is the list panel, its PlayerDataes children the slot entries. An entry
// shows its slot's name in a field that is editable while the slot is the current one; selecting an entry
// switches the save slot store to that slot and rebuilds the start screen's hero list. A slot without a name of
// its own is called Language row 73 + "_" + its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class InputField;
}

namespace game {

class PlayerPrefEx;
class PlayerDataes;
class StartInterface;

// The display name of a slot without a name of its own, in the display language.
std::string DefaultSlotName(int32_t slot);

// The characters a slot's name field takes.
inline constexpr int32_t kMaxSlotNameCharacters = 16;

class PlayerDataConfig : public engine::Component {
 public:
  engine::Ref<PlayerPrefEx> playerPrefEx;

  // Marks the current slot's entry, reads every slot once for its name and ends on the current slot.
  void Start() override;
  // Loads the current slot and writes its name to its preference and into its entry's field.
  void GetPlayerName();
  std::vector<PlayerDataes*> Entries() const;
};

class PlayerDataes : public engine::Component {
 public:
  int32_t playerData_Num = 0;  // the slot number
  std::string playerData_Name;
  engine::Ref<engine::InputField> playerData_Name_Text;
  engine::Ref<engine::GameObject> active_Overlay;  // shown on the current slot
  engine::Ref<engine::GameObject> button_Image;    // the select button, hidden on the current slot
  engine::Ref<StartInterface> startInterface;
  engine::Ref<PlayerPrefEx> playerPrefEx;

  void Start() override;
  // The end of editing the name field: the typed name becomes the slot's name and is saved.
  void GetPlayerData_Name();
  // Makes this slot the current one.
  void OnClickSelect();
  // Shows this entry as the current slot (overlay, editable name) or as another one.
  void MarkCurrent(bool current);
};

}  // namespace game
