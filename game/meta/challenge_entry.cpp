#include "game/meta/challenge_entry.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/prefs.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/menus/main_screen.h"
#include "game/meta/archive_text.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"
#include "game/run/camera_move.h"

namespace game::challenge_entry {
namespace {

// A whole number in a cell of the tables, or nothing.
std::optional<int32_t> CellNumber(const std::string& cell) {
  int32_t value = 0;
  if (!engine::numbers::TryParseInt32(cell, value)) return std::nullopt;
  return value;
}

// The basic attack the hero fights with (its unit's "attackSkill"), or nothing when the hero cannot be a boss:
// without a boss form or a basic attack in the tables a record of it would spawn no boss.
std::optional<int32_t> RecordBasicAttack(const std::string& hero) {
  const GameManager& config = GameManager::config();
  const std::optional<int32_t> bossForm = CellNumber(MyReadCSV::FindInList(config.talentList, hero, "bossID"));
  const std::optional<int32_t> unit = CellNumber(MyReadCSV::FindInList(config.talentList, hero, "id"));
  if (!bossForm || !unit || !MyReadCSV::FindInDictionary(config.npcList, *bossForm)) return std::nullopt;
  const DictionaryRow* row = MyReadCSV::FindInDictionary(config.npcList, *unit);
  const std::optional<int32_t> attack = row ? CellNumber(MyReadCSV::FindInList(row, "attackSkill")) : std::nullopt;
  if (!attack || !MyReadCSV::FindInDictionary(config.skillsList, *attack)) return std::nullopt;
  return attack;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The boss records of an archive text as slot store pairs, and how many records they make.
PlayerPrefEx::SaveData ArchiveRecords(std::string_view archiveText, int32_t& records) {
  PlayerPrefEx::SaveData pairs;
  const auto add = [&pairs](std::string key, std::string value) {
    pairs.key_List.push_back(std::move(key));
    pairs.value_List.push_back(std::move(value));
  };
  records = 0;
  for (const archive_text::Entry& entry : archive_text::Read(archiveText)) {
    if (entry.hero.empty()) continue;  // a layer without a record
    const std::optional<int32_t> attack = RecordBasicAttack(entry.hero);
    if (!attack) {
      engine::Debug::LogWarning("Challenge: the record of layer " + std::to_string(entry.layer) + " is skipped, hero " +
                                entry.hero + " cannot be a boss");
      continue;
    }
    add(pref_keys::BossPlayerKey(entry.layer), entry.hero);
    add(pref_keys::BossSkillKey(entry.layer, 0), std::to_string(*attack));
    // The archive lists the cards last first; the record holds them from skill 1 up.
    const auto count = static_cast<int32_t>(entry.cards.size());
    for (int32_t i = 1; i <= count; ++i)
      add(pref_keys::BossSkillKey(entry.layer, i), std::to_string(entry.cards[static_cast<std::size_t>(count - i)]));
    ++records;
  }
  return pairs;
}

void Replace(PlayerPrefEx& store, const PlayerPrefEx::SaveData& pairs) {
  store.m_key_List.clear();
  store.m_value_List.clear();
  store.LoadData(pairs);
}

}  // namespace

int32_t FillSlotStore(PlayerPrefEx& store, std::string_view archiveText) {
  int32_t records = 0;
  Replace(store, ArchiveRecords(archiveText, records));
  return records;
}

bool EnterChallenge(MainScreen& mainScreen, uint64_t itemId, std::string_view archiveText) {
  const auto refuse = [itemId](const std::string& why) {
    engine::Debug::LogError("Challenge of item " + std::to_string(itemId) + " not entered: " + why);
    return false;
  };
  if (itemId == 0) return refuse("no item");
  StartInterface* screen = mainScreen.startScreen();
  if (!screen) return refuse("there is no start screen");
  engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig");
  PlayerPrefEx* store = shop ? shop->GetComponent<PlayerPrefEx>() : nullptr;
  if (!store) return refuse("there is no save slot store");

  // Read before the store is touched, so that a refused archive leaves the player's records in memory.
  int32_t records = 0;
  const PlayerPrefEx::SaveData pairs = ArchiveRecords(archiveText, records);
  if (records == 0) return refuse("its archive holds no boss record of a hero of the game");
  Replace(*store, pairs);

  engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeChallenge);
  engine::PlayerPrefs::SetString(pref_keys::kFileId, std::to_string(itemId));
  engine::PlayerPrefs::SetString(pref_keys::kFileIdMetadata, std::string(archiveText));

  // The start screen in place of the browser, as for the other modes; its way back returns to the details.
  if (mainScreen.cameraMove) mainScreen.cameraMove->StartCameraMoveToB();
  mainScreen.HideAll();
  Show(mainScreen.challengeMode, false);
  Show(mainScreen.light, false);
  for (const auto& button : mainScreen.archveButtonList) Show(button, false);
  // Shown afresh when it was open already, so that its hero list is rebuilt for the challenge's records.
  Show(mainScreen.startInterface, false);
  Show(mainScreen.startInterface, true);
  return true;
}

}  // namespace game::challenge_entry
