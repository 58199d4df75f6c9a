/*
 * Keeps save-slot names in step between two places: the slot's own save, reached through
 * PlayerPrefEx, and one preference per slot number, which an entry can read without loading a
 * slot. The current-slot preference decides which slot a load concerns, so it is set before every
 * switch. The list walks all slots at start to refresh the names; after that, entries handle
 * renaming and selection themselves.
 */
#include "game/menus/player_data.h"

#include "engine/io/prefs.h"
#include "engine/ui/input_field.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"

namespace game {

namespace {

using engine::PlayerPrefs;

constexpr int32_t kSlotNameRow = 73;

// Gives null when no object carries the tag. The methods that load or save look again when their
// cached reference is empty, so start order does not matter to them.
PlayerPrefEx* SlotStore() {
  engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig");
  return shop ? shop->GetComponent<PlayerPrefEx>() : nullptr;
}

int32_t CurrentSlot() {
  if (!PlayerPrefs::HasKey(pref_keys::kPlayerDataNum)) PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 0);
  return PlayerPrefs::GetInt(pref_keys::kPlayerDataNum);
}

// The field is filled without notifying, so showing a name does not count as the player editing
// it.
void ShowName(PlayerDataes& entry, const std::string& name) {
  entry.playerData_Name = name;
  if (entry.playerData_Name_Text) entry.playerData_Name_Text->SetTextWithoutNotify(name);
}

}  // namespace

// If row 73 reads "Slot" in the display language, slot 2 is called "Slot_2".
std::string DefaultSlotName(int32_t slot) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, kSlotNameRow, config.language) + "_" + std::to_string(slot);
}

std::vector<PlayerDataes*> PlayerDataConfig::Entries() const {
  std::vector<PlayerDataes*> entries;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* entry = transform()->GetChild(i)->gameObject()->GetComponent<PlayerDataes>()) entries.push_back(entry);
  return entries;
}

void PlayerDataConfig::Start() {
  playerPrefEx = SlotStore();
  const int32_t current = CurrentSlot();
  const std::vector<PlayerDataes*> entries = Entries();
  for (PlayerDataes* entry : entries) entry->MarkCurrent(entry->playerData_Num == current);
  // The loop index is used as the slot number, so n entries cover slots 0 to n-1, whatever
  // playerData_Num they carry.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, static_cast<int32_t>(i));
    GetPlayerName();
  }
  // Without restoring the number and loading again, the store would still hold the last slot
  // visited, and a rename would be saved from there.
  PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, current);
  GetPlayerName();
}

void PlayerDataConfig::GetPlayerName() {
  if (!playerPrefEx) playerPrefEx = SlotStore();
  if (!playerPrefEx) return;
  playerPrefEx->LoadFromJson();
  const int32_t slot = CurrentSlot();
  // Only a missing name falls back to the default. That default goes to the preference but not
  // into the save, so a later load in another language produces it afresh.
  const std::string name = playerPrefEx->GetString(pref_keys::kPlayerDataName).value_or(DefaultSlotName(slot));
  PlayerPrefs::SetString(pref_keys::PlayerDataNameKey(slot), name);
  for (PlayerDataes* entry : Entries())
    if (entry->playerData_Num == slot) ShowName(*entry, name);
}

void PlayerDataes::Start() {
  playerPrefEx = SlotStore();
  const std::string key = pref_keys::PlayerDataNameKey(playerData_Num);
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, DefaultSlotName(playerData_Num));
  ShowName(*this, PlayerPrefs::GetString(key));
}

// The preference is keyed by this entry's number while the save goes to the loaded slot; the two
// agree because only the current entry's field is editable. With no store, the preference alone
// keeps the name.
void PlayerDataes::GetPlayerData_Name() {
  if (!playerData_Name_Text) return;
  playerData_Name = playerData_Name_Text->text();
  PlayerPrefs::SetString(pref_keys::PlayerDataNameKey(playerData_Num), playerData_Name);
  if (!playerPrefEx) playerPrefEx = SlotStore();
  if (!playerPrefEx) return;
  playerPrefEx->SetString(pref_keys::kPlayerDataName, playerData_Name);
  playerPrefEx->SaveByJson();
}

void PlayerDataes::MarkCurrent(bool current) {
  if (active_Overlay) active_Overlay->SetActive(current);
  if (playerData_Name_Text) playerData_Name_Text->interactable = current;
  if (button_Image) button_Image->SetActive(!current);
}

void PlayerDataes::OnClickSelect() {
  for (int i = 0; i < transform()->parent()->childCount(); ++i)
    if (auto* other = transform()->parent()->GetChild(i)->gameObject()->GetComponent<PlayerDataes>())
      other->MarkCurrent(false);
  MarkCurrent(true);
  // The number has to change before the load, and the load has to come before ShowPlayer, which
  // would otherwise rebuild from the previous slot.
  PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, playerData_Num);
  if (!playerPrefEx) playerPrefEx = SlotStore();
  if (playerPrefEx) playerPrefEx->LoadFromJson();
  if (startInterface) startInterface->ShowPlayer();
}

}  // namespace game
