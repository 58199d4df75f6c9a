/*
 * Keeps numbered yes/no flags in two parallel vectors and stores them as JSON through SaveSystem.
 * Start loads the file, and SetBool changes memory and saves at once. An index found in m_key_List
 * is used directly in m_value_List, so both must keep the same length and order. ReadTutorialFile
 * serves both directions: it parses on load and is handed over as the reader of the new text on
 * save.
 */
#include "game/meta/tutorial_progress_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "game/meta/save_system.h"

namespace game {
namespace {

constexpr std::string_view kKeyList = "key_List";
constexpr std::string_view kValueList = "value_List";

// Parses the tutorial file into `out`; the problem, or empty when it is one. Lists of unequal length pair up
// to the shorter one (logged).
std::string ReadTutorialFile(std::string_view text, TutorialProgressManager::SaveData& out) {
  std::string problem;
  const std::optional<engine::JsonValue> root = SaveSystem::ParseObject(text, problem);
  if (!root) return problem;
  const engine::JsonValue* keys = root->Find(kKeyList);
  const engine::JsonValue* values = root->Find(kValueList);
  if (!keys || !keys->IsArray() || !values || !values->IsArray()) return "has no key_List and value_List arrays";
  // Collected in a local first, so a file refused halfway leaves `out` untouched.
  TutorialProgressManager::SaveData read;
  for (const engine::JsonValue& key : keys->items()) {
    int32_t id = 0;
    // The number's text must fit int32_t: 1.5 or 3000000000 refuses the whole file and is not
    // rounded or cut.
    if (!key.IsNumber() || !engine::numbers::TryParseInt32(key.NumberText(), id))
      return "holds a key_List entry that is not a whole number";
    read.key_List.push_back(id);
  }
  for (const engine::JsonValue& value : values->items()) {
    if (!value.IsBool()) return "holds a value_List entry that is not true or false";
    read.value_List.push_back(value.AsBool());
  }
  // Keys [0,1,2] with values [true] become [0] and [true]. Without this, GetBool(2) would index
  // past the end of the values.
  SaveSystem::PairUp(read.key_List, read.value_List, "Tutorial progress file");
  out = std::move(read);
  return {};
}

std::string WriteTutorialFile(const std::vector<int32_t>& keys, const std::vector<bool>& values) {
  engine::JsonValue keyList = engine::JsonValue::MakeArray();
  // Both arrays are written in list order, since position alone ties a key to its value.
  for (const int32_t key : keys) keyList.Push(key);
  engine::JsonValue valueList = engine::JsonValue::MakeArray();
  for (const bool value : values) valueList.Push(value);
  engine::JsonValue root = engine::JsonValue::MakeObject();
  root.Set(kKeyList, std::move(keyList));
  root.Set(kValueList, std::move(valueList));
  return root.Dump();
}

}  // namespace

void TutorialProgressManager::Start() { LoadFromJson(); }

void TutorialProgressManager::LoadFromJson() {
  SaveData read;
  const SaveSystem::LoadResult result =
      SaveSystem::LoadFromJson(SaveSystem::PathOf(PLAYER_DATA_FILE_NAME),
                               [&read](std::string_view text) { return ReadTutorialFile(text, read); });
  if (result != SaveSystem::LoadResult::kLoaded && result != SaveSystem::LoadResult::kFromBackup) return;
  // Both lists are replaced together, which keeps the pairs matched.
  m_key_List = std::move(read.key_List);
  m_value_List = std::move(read.value_List);
}

void TutorialProgressManager::SetBool(int32_t key, bool value) {
  const auto found = std::find(m_key_List.begin(), m_key_List.end(), key);
  // A known key is overwritten in place and a new one is appended to both lists, so keys set here
  // stay unique. With [0] and [true], SetBool(3, false) gives [0,3] and [true,false].
  if (found != m_key_List.end()) {
    m_value_List[static_cast<std::size_t>(found - m_key_List.begin())] = value;
  } else {
    m_key_List.push_back(key);
    m_value_List.push_back(value);
  }
  SaveByJson();
}

bool TutorialProgressManager::GetBool(int32_t key) const {
  const auto found = std::find(m_key_List.begin(), m_key_List.end(), key);
  // The `&&` stops before the index is used when the key is absent. A stored false looks the same
  // as a missing key here; HasKey tells them apart.
  return found != m_key_List.end() && m_value_List[static_cast<std::size_t>(found - m_key_List.begin())];
}

bool TutorialProgressManager::HasKey(int32_t key) const {
  return std::find(m_key_List.begin(), m_key_List.end(), key) != m_key_List.end();
}

// Removes only the file. The lists in memory stay, and the next SetBool writes them out again.
void TutorialProgressManager::DeleteTutorialProgressSaveFile() { SaveSystem::DeleteSaveFile(PLAYER_DATA_FILE_NAME); }

void TutorialProgressManager::SaveByJson() {
  // A scratch target for the reader; its content is dropped, and the member lists are not changed
  // by saving.
  SaveData check;
  SaveSystem::SaveByJson(PLAYER_DATA_FILE_NAME, WriteTutorialFile(m_key_List, m_value_List),
                         [&check](std::string_view text) { return ReadTutorialFile(text, check); });
}

}  // namespace game
