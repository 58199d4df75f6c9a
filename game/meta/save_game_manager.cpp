#include "game/meta/save_game_manager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "engine/services/storefront_folder.h"
#include "engine/services/workshop_store.h"
#include "engine/ui/input_field.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_system.h"
#include "game/meta/start_interface.h"
#include "game/online/steam_manager.h"

namespace game {
namespace {

constexpr std::array<int32_t, 7> kBossLayers = {15, 30, 45, 60, 75, 90, 100};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The record's hero as the entry's name. A name holding a separator would shift every later entry to the wrong
// layer, so such a name (never one of the game's heroes) is left out and the entry reads as no record.
std::string EntryName(const PlayerPrefEx& store, int32_t layer) {
  std::string name = store.GetString(pref_keys::BossPlayerKey(layer)).value_or("");
  if (name.find_first_of(";:,") == std::string::npos) return name;
  engine::Debug::LogWarning("Archive entry of layer " + std::to_string(layer) +
                            " left empty: its hero name holds a separator");
  return {};
}

// The record's cards from skill 1 up to the first missing key, last first; skill 0, the basic attack, is not
// part of the archive.
std::string EntryCards(const PlayerPrefEx& store, int32_t layer) {
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= pref_keys::kMaxRecordIndex && store.HasKey(pref_keys::BossSkillKey(layer, i)); ++i)
    ids.push_back(store.GetInt(pref_keys::BossSkillKey(layer, i)));
  std::reverse(ids.begin(), ids.end());
  std::string text;
  for (const int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

}  // namespace

void SaveGameManager::Awake() {
  if (engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig"))
    playerPrefEx = shop->GetComponent<PlayerPrefEx>();
}

void SaveGameManager::OnClickUploadArchive() {
  if (!startInterface) return;
  SetShown(startInterface->window_BG, true);
  const bool beaten = playerPrefEx && playerPrefEx->HasKey(pref_keys::kGameOver);
  SetShown(beaten ? startInterface->upload_Windows : startInterface->upload_Hint, true);
}

void SaveGameManager::OnClickUploadArchive2() {
  if (!ArchiveNameField || ArchiveNameField->text().empty()) return;
  SetShown(load, true);
  const bool published = CreateWorkshopItem();
  SetShown(load, false);
  if (!startInterface) return;
  SetShown(startInterface->upload_Windows, false);  // the result takes the form's place (its fields keep their text)
  SetShown(published ? startInterface->uploading_succeeded : startInterface->uploading_failed, true);
}

bool SaveGameManager::CreateWorkshopItem() {
  if (!playerPrefEx) {
    engine::Debug::LogError("Archive upload: there is no save slot store");
    return false;
  }
  return CreateWorkshopItem(ArchiveText(*playerPrefEx));
}

bool SaveGameManager::CreateWorkshopItem(const std::string& m_metadata) {
  if (!SteamManager::Initialized()) {
    engine::Debug::LogError("Steam Manager尚未初始化。");
    return false;
  }
  const std::filesystem::path file = GetFileName();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    engine::Debug::LogError("文件 " + file.string() + " 不存在。");
    return false;
  }
  metadata = m_metadata;
  engine::Debug::Log(engine::PrintableText(metadata));  // the slot may be another player's, imported
  const std::optional<engine::Storefront>& storefront = SteamManager::Instance()->storefront();
  if (!storefront) return false;
  const std::string description = ArchiveDescriptionField ? ArchiveDescriptionField->text() : std::string();
  const std::optional<uint64_t> id =
      engine::WorkshopStore(WorkshopFolder(*storefront))
          .Create(storefront->profile, ArchiveNameField ? ArchiveNameField->text() : std::string(),
                  description, metadata, file);
  if (id) engine::Debug::Log("Archive published as workshop item " + std::to_string(*id));
  return id.has_value();
}

std::filesystem::path SaveGameManager::WorkshopFolder(const engine::Storefront& storefront) {
  return storefront.folder / "workshop";
}

std::filesystem::path SaveGameManager::GetFileName() {
  return SaveSystem::PathOf(PlayerPrefEx::SlotFileName(engine::PlayerPrefs::GetInt(pref_keys::kPlayerDataNum)));
}

std::string SaveGameManager::ArchiveText(const PlayerPrefEx& store) {
  std::string text;
  for (const int32_t layer : kBossLayers)
    text += (layer == kBossLayers.front() ? "" : ";") + EntryName(store, layer) + ":" + EntryCards(store, layer);
  return text;
}

}  // namespace game
