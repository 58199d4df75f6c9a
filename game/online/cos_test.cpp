/*
 * Moves a whole save slot to and from the storefront's cloud as text. Export saves the current
 * slot, reads its file back, checks it and trades it for a code. ImportSlot goes the other way:
 * code to text, text to checked slot data, then a free slot, a cleaned name, the file and last the
 * name preference. Upload and Import wrap these two and report the outcome to the start screen, if
 * there is one; the work is done either way.
 */
#include "game/online/cos_test.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/bounded_read.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "engine/render/utf8.h"
#include "engine/services/cloud_store.h"
#include "game/menus/player_data.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/save_system.h"
#include "game/meta/start_interface.h"
#include "game/online/player.h"
#include "game/online/steam_manager.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The status is that of the path itself, so a dangling link counts as existing. So does a path
// whose status cannot be read, since the error type differs from not_found; FreeSlot then passes
// over a slot it cannot judge.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// The storefront's cloud; none (logged) while the storefront is not there.
std::optional<engine::CloudStore> Cloud(std::string_view what) {
  if (SteamManager::Initialized())
    if (const std::optional<engine::Storefront>& storefront = SteamManager::Instance()->storefront())
      return engine::CloudStore(engine::CloudStore::FolderOf(storefront->folder));
  engine::Debug::LogError("The save slot cannot be " + std::string(what) + ": the storefront is not there");
  return std::nullopt;
}

// The slot file `text` as the game reads one; false (logged, naming `where`) when it does not read as one.
bool IsSlotFile(const std::string& text, const std::string& where, PlayerPrefEx::SaveData& data) {
  // ReadSlotFile returns the problem as a phrase that continues "it", and an empty string on
  // success.
  const std::string problem = PlayerPrefEx::ReadSlotFile(text, data);
  if (problem.empty()) return true;
  engine::Debug::LogError(engine::PrintableText(where + " is not a save slot file: it " + problem));
  return false;
}

// The name an imported slot goes by: another player's text, so cleaned as their names are, and cut on whole
// characters to what the slot's name field takes.
std::string ImportedSlotName(std::string_view name) {
  std::string cleaned = SanitizePlayerName(name);
  const std::vector<engine::DecodedCodePoint> characters = engine::DecodeUtf8(cleaned);
  // The offset of the first character past the limit is the byte length of those kept. With a
  // limit of 2, "éab" has offsets 0, 2 and 3, so it is cut to 3 bytes, "éa".
  if (characters.size() > static_cast<std::size_t>(kMaxSlotNameCharacters))
    cleaned.resize(characters[static_cast<std::size_t>(kMaxSlotNameCharacters)].offset);
  return cleaned;
}

}  // namespace

void COSTest::Start() {
  if (engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig"))
    playerPrefEx = shop->GetComponent<PlayerPrefEx>();
  if (SteamManager::Initialized())
    if (const std::optional<engine::Storefront>& storefront = SteamManager::Instance()->storefront())
      personaName = storefront->profile.displayName;
}

void COSTest::Upload() {
  const std::optional<std::string> code = Export();
  if (!startInterface) return;
  if (code)
    startInterface->ExportArchive_true(*code);
  else
    startInterface->ExportArchive_false();
}

std::optional<std::string> COSTest::Export() const {
  const std::optional<engine::CloudStore> cloud = Cloud("exported");
  if (!cloud) return std::nullopt;
  // The file as the slot stands now (the store writes it only in mode "normal", the mode of this window).
  if (playerPrefEx) playerPrefEx->SaveByJson();
  const fs::path file = SaveGameManager::GetFileName();
  std::string why;
  // The same size limit applies to the cloud read in ImportSlot, so a file too large to import is
  // not exported either.
  const std::optional<std::string> text = engine::ReadBoundedFile(file, SaveSystem::kMaxFileBytes, why);
  if (!text) {
    engine::Debug::LogError(engine::PrintableText("The save slot file " + file.string() + " " + why));
    return std::nullopt;
  }
  PlayerPrefEx::SaveData data;
  // Checked before Put, so no code is handed out for a file that an import would refuse.
  if (!IsSlotFile(*text, "The save slot file " + file.string(), data)) return std::nullopt;
  std::optional<std::string> code = cloud->Put(*text);
  if (code) engine::Debug::Log("Save slot exported with the code " + *code);
  return code;
}

void COSTest::Import(std::string_view typed) {
  const std::optional<Imported> imported = ImportSlot(typed);
  if (!startInterface) return;
  if (imported)
    startInterface->ImportArchive_true(imported->slot, imported->name);
  else
    startInterface->ImportArchive_false();
}

std::optional<COSTest::Imported> COSTest::ImportSlot(std::string_view typed) const {
  const std::optional<engine::CloudStore> cloud = Cloud("imported");
  if (!cloud) return std::nullopt;
  const std::string code = TypedCode(typed);
  std::string why;
  const std::optional<std::string> text = cloud->Get(code, SaveSystem::kMaxFileBytes, why);
  // The typed text is shown cut to a code's length, so a pasted novel does not fill the log.
  const std::string shown = engine::PrintableText(code.substr(0, engine::CloudStore::kCodeLength));
  if (!text) {
    engine::Debug::LogError("No save is imported: the code \"" + shown + "\" " + why);
    return std::nullopt;
  }
  PlayerPrefEx::SaveData data;
  if (!IsSlotFile(*text, "The save under the code " + shown, data)) return std::nullopt;
  // Looked for only once the text has proved to be a slot file, so a bad code is reported as such
  // even when the slots are full.
  const std::optional<int32_t> slot = FreeSlot();
  if (!slot) {
    engine::Debug::LogError("No save is imported: every save slot is in use");
    return std::nullopt;
  }
  // The default name stands when the file carries no name entry; the file is then written without
  // one.
  Imported imported{*slot, DefaultSlotName(*slot)};
  // Keys and values are parallel lists: a name key found at position 3 has its text at
  // value_List[3].
  const auto named = std::find(data.key_List.begin(), data.key_List.end(), pref_keys::kPlayerDataName.name);
  if (named != data.key_List.end()) {
    // The file keeps the cleaned name too: the slot list reads every slot's name from its file.
    std::string& name = data.value_List[static_cast<std::size_t>(named - data.key_List.begin())];
    name = imported.name = ImportedSlotName(name);
  }
  PlayerPrefEx::SaveData check;
  // Writes the parsed data back out instead of the downloaded text, which is how the cleaned name
  // gets into the file. The callback gives SaveAt the slot reader as its check, and `check` itself
  // is discarded.
  if (!SaveSystem::SaveAt(SaveSystem::PathOf(PlayerPrefEx::SlotFileName(*slot)), PlayerPrefEx::WriteSlotFile(data),
                          [&check](std::string_view written) { return PlayerPrefEx::ReadSlotFile(written, check); }))
    return std::nullopt;
  // Set only after the file is written, so a failed save leaves no name behind for a slot without
  // a file.
  engine::PlayerPrefs::SetString(pref_keys::PlayerDataNameKey(*slot), imported.name);
  engine::Debug::Log("The save of code " + code + " is imported as save slot " + std::to_string(*slot));
  return imported;
}

std::optional<int32_t> COSTest::FreeSlot() const {
  if (!characters_Group) return std::nullopt;
  // The current slot is ruled out even when it has no file yet, because Export's SaveByJson shows
  // that the running game writes there.
  const int32_t current = engine::PlayerPrefs::GetInt(pref_keys::kPlayerDataNum);
  for (const PlayerDataes* entry : characters_Group->Entries()) {
    const fs::path file = SaveSystem::PathOf(PlayerPrefEx::SlotFileName(entry->playerData_Num));
    // A backup alone also marks a slot as taken: its main file may be missing while the save can
    // still be recovered.
    if (entry->playerData_Num != current && !Exists(file) && !Exists(SaveSystem::BackupOf(file)))
      return entry->playerData_Num;
  }
  return std::nullopt;
}

// For example, "  AB12 " becomes "ab12". White space inside the code is kept, and blank input
// gives an empty code.
std::string COSTest::TypedCode(std::string_view typed) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!typed.empty() && space(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && space(typed.back())) typed.remove_suffix(1);
  std::string code(typed);
  // The cast to unsigned char matters: tolower, like isspace above, is undefined for the negative
  // values a plain char can hold in non-ASCII input.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace game
