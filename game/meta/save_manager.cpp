/*
 * Keeps each hero's difficulty in memory and rewrites the whole file at every update. Start sets
 * the path and loads the map; UpdateCharacterProgress changes it and calls SaveProgress, while the
 * two getters read memory only. Loading has to come before the first update, because a save
 * replaces the file with just what the map holds.
 */
#include "game/meta/save_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/printable_text.h"
#include "game/meta/save_system.h"

namespace game {
namespace {

// Parses "save.VASK" into `out`; the problem, or empty when every member is a hero with a whole number.
std::string ReadProgressFile(std::string_view text, SaveManager::ProgressMap& out) {
  std::string problem;
  const std::optional<engine::JsonValue> root = SaveSystem::ParseObject(text, problem);
  if (!root) return problem;
  // Filled apart from `out` and moved over only at the end, so one bad value leaves the caller's
  // map untouched.
  SaveManager::ProgressMap read;
  for (const auto& [hero, value] : root->members()) {
    int32_t difficulty = 0;
    // {"Hero": 3} passes while {"Hero": "3"} is refused, since a string is no number even when it
    // holds digits. The message starts with a verb because SaveSystem puts it after the file's
    // name.
    if (!value.IsNumber() || !engine::numbers::TryParseInt32(value.NumberText(), difficulty))
      return "holds a value for \"" + hero + "\" that is not a whole number";
    read.emplace_back(hero, difficulty);
  }
  out = std::move(read);
  return {};
}

std::string WriteProgressFile(const SaveManager::ProgressMap& progress) {
  engine::JsonValue root = engine::JsonValue::MakeObject();
  for (const auto& [hero, difficulty] : progress) root.Set(hero, difficulty);
  return root.Dump(2);
}

}  // namespace

void SaveManager::Start() {
  savePath = SaveSystem::PathOf(kFileName);
  LoadProgress();
}

void SaveManager::LoadProgress() {
  ProgressMap read;
  // When the main file is refused, `read` is still empty as the backup goes through the same
  // reader, so the two never mix.
  const SaveSystem::LoadResult result =
      SaveSystem::LoadFromJson(savePath, [&read](std::string_view text) { return ReadProgressFile(text, read); });
  switch (result) {
    case SaveSystem::LoadResult::kMissing:
      engine::Debug::Log("Archive file not found");
      return;
    case SaveSystem::LoadResult::kFailed:
      return;  // logged and noted for the player; the map stays absent
    case SaveSystem::LoadResult::kLoaded:
    case SaveSystem::LoadResult::kFromBackup:
      characterProgress = std::move(read);
      engine::Debug::Log(engine::PrintableText("Game progress has changed from " + savePath.string() + " load"));
      return;
  }
}

void SaveManager::UpdateCharacterProgress(const std::string& characterName, int32_t difficulty) {
  if (!characterProgress) characterProgress.emplace();
  const auto found = std::find_if(characterProgress->begin(), characterProgress->end(),
                                  [&](const auto& entry) { return entry.first == characterName; });
  if (found != characterProgress->end())
    found->second = difficulty;
  else
    characterProgress->emplace_back(characterName, difficulty);
  SaveProgress();
}

void SaveManager::SaveProgress() {
  if (!characterProgress) return;
  if (savePath.empty()) savePath = SaveSystem::PathOf(kFileName);
  // Only there because the reader needs a target: SaveAt uses it to judge whether the file on disk
  // is fit to become the backup, and the result is dropped.
  ProgressMap check;
  if (SaveSystem::SaveAt(savePath, WriteProgressFile(*characterProgress),
                         [&check](std::string_view text) { return ReadProgressFile(text, check); }))
    engine::Debug::Log(engine::PrintableText("Game progress saved to: " + savePath.string()));
}

int32_t SaveManager::GetCharacterProgress(const std::string& characterName) const {
  if (characterProgress) {
    for (const auto& [hero, difficulty] : *characterProgress)
      if (hero == characterName) return difficulty;
  }
  engine::Debug::LogWarning(engine::PrintableText("Role " + characterName + " The progress does not exist"));
  return 0;
}

int32_t SaveManager::GetHighestProgress() const {
  if (!characterProgress || characterProgress->empty()) {
    engine::Debug::LogWarning("No game progress");
    return 0;
  }
  // Starting at 0 sets the floor: 3 and 7 give 7, while -2 alone gives 0.
  int32_t highest = 0;
  for (const auto& entry : *characterProgress) highest = std::max(highest, entry.second);
  return highest;
}

void SaveManager::ClearProgress() {
  std::error_code error;
  if (!savePath.empty() && std::filesystem::exists(savePath, error)) {
    // Takes the backup along; left behind, it would bring the old progress back at the next load.
    SaveSystem::DeleteFileAt(savePath);
    engine::Debug::Log(engine::PrintableText("Deleted archive files：" + savePath.string()));
  }
  characterProgress.reset();
}

}  // namespace game
