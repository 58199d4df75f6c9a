/*
 * Keeps the list of finished item ids in memory and mirrors it as JSON through SaveSystem. Loading
 * and saving both hand ReadItemsFile to SaveSystem as the judge of a readable file, so
 * WriteItemsFile has to produce exactly the shape that function accepts. AddItemId is where a new
 * id enters, and it writes the whole list out again.
 */
#include "game/meta/workshop_item_manager.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "game/meta/save_system.h"

namespace game {
namespace {

constexpr std::string_view kItemIdList = "itemIdList";

// Parses the finished-items file into `out`; the problem, or empty when it is one. An entry that is not text
// refuses the whole file, as the file is then not one this game wrote.
std::string ReadItemsFile(std::string_view text, WorkshopItemManager::SaveData& out) {
  std::string problem;
  const std::optional<engine::JsonValue> root = SaveSystem::ParseObject(text, problem);
  if (!root) return problem;
  const engine::JsonValue* ids = root->Find(kItemIdList);
  if (!ids || !ids->IsArray()) return "has no itemIdList array";
  // Collected apart from `out`, so a bad entry halfway through the array leaves the caller's data
  // untouched.
  WorkshopItemManager::SaveData read;
  for (const engine::JsonValue& id : ids->items()) {
    if (!id.IsString()) return "holds an itemIdList entry that is not text";
    read.itemIdList.push_back(id.AsString());
  }
  out = std::move(read);
  return {};
}

std::string WriteItemsFile(const std::vector<std::string>& ids) {
  engine::JsonValue list = engine::JsonValue::MakeArray();
  for (const std::string& id : ids) list.Push(id);
  engine::JsonValue root = engine::JsonValue::MakeObject();
  root.Set(kItemIdList, std::move(list));
  return root.Dump();
}

}  // namespace

void WorkshopItemManager::Start() { LoadFromJson(); }

void WorkshopItemManager::LoadFromJson() {
  SaveData read;
  const SaveSystem::LoadResult result =
      SaveSystem::LoadFromJson(SaveSystem::PathOf(PLAYER_DATA_FILE_NAME),
                               [&read](std::string_view text) { return ReadItemsFile(text, read); });
  // On either of these results `read` was filled by text that parsed. Any other result must not
  // reach LoadData, which would replace the list with an empty one.
  if (result == SaveSystem::LoadResult::kLoaded || result == SaveSystem::LoadResult::kFromBackup) LoadData(read);
}

void WorkshopItemManager::SaveByJson() {
  // Only there to receive the parse; what counts is the problem text ReadItemsFile returns.
  SaveData check;
  SaveSystem::SaveByJson(PLAYER_DATA_FILE_NAME, WriteItemsFile(m_itemIdList),
                         [&check](std::string_view text) { return ReadItemsFile(text, check); });
}

void WorkshopItemManager::LoadData(const SaveData& saveData) { m_itemIdList = saveData.itemIdList; }

void WorkshopItemManager::DeleteWorkshopItemsSaveFile() { SaveSystem::DeleteSaveFile(PLAYER_DATA_FILE_NAME); }

bool WorkshopItemManager::HasItemId(const std::string& itemId) const {
  return std::find(m_itemIdList.begin(), m_itemIdList.end(), itemId) != m_itemIdList.end();
}

void WorkshopItemManager::AddItemId(const std::string& itemId) {
  if (itemId.empty()) {
    engine::Debug::LogWarning("Finished workshop item not recorded: the run has no item id");
    return;
  }
  if (HasItemId(itemId)) return;
  // The append comes before the save because SaveByJson takes its ids from m_itemIdList.
  m_itemIdList.push_back(itemId);
  SaveByJson();
}

}  // namespace game
