/*
 * Holds the slot as two parallel vectors, the value of key i at index i, and moves them to and
 * from a JSON file through SaveSystem. Start loads them; lookups and SetString work in memory
 * alone, so a change reaches the disk only when SaveByJson runs. Loading and saving both look at
 * the mode first and then refresh the file name from the slot number, so a switched slot takes
 * effect at the next load or save.
 */
#include "game/meta/player_pref_ex.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_system.h"

namespace game {
namespace {

// These names are part of the file format: ReadSlotFile rejects a file lacking either, so renaming
// one would make existing slot files unreadable.
constexpr std::string_view kKeyList = "key_List";
constexpr std::string_view kValueList = "value_List";

// One member of a slot file: an array of strings, or nothing with `problem` set.
std::optional<std::vector<std::string>> TextList(const engine::JsonValue& root, std::string_view name,
                                                 std::string& problem) {
  const engine::JsonValue* list = root.Find(name);
  if (!list || !list->IsArray()) {
    problem = "has no " + std::string(name) + " array";
    return std::nullopt;
  }
  std::vector<std::string> texts;
  texts.reserve(list->size());
  for (const engine::JsonValue& item : list->items()) {
    // One entry that is not text fails the whole list, because dropping it would shift every later
    // entry against the other list.
    if (!item.IsString()) {
      problem = "holds a " + std::string(name) + " entry that is not text";
      return std::nullopt;
    }
    texts.push_back(item.AsString());
  }
  return texts;
}

// An absent slot number is stored as 0, so a first start uses "PlayerData.VASK".
void EnsureSlotNumber() {
  if (!engine::PlayerPrefs::HasKey(pref_keys::kPlayerDataNum))
    engine::PlayerPrefs::SetInt(pref_keys::kPlayerDataNum, 0);
}

}  // namespace

std::string PlayerPrefEx::WriteSlotFile(const SaveData& data) {
  engine::JsonValue keys = engine::JsonValue::MakeArray();
  for (const std::string& key : data.key_List) keys.Push(key);
  engine::JsonValue values = engine::JsonValue::MakeArray();
  for (const std::string& value : data.value_List) values.Push(value);
  engine::JsonValue root = engine::JsonValue::MakeObject();
  root.Set(kKeyList, std::move(keys));
  root.Set(kValueList, std::move(values));
  return root.Dump();
}

// Lists of unequal length pair up to the shorter one (logged), as nothing can tell which side lost its entries.
std::string PlayerPrefEx::ReadSlotFile(std::string_view text, SaveData& out) {
  std::string problem;
  const std::optional<engine::JsonValue> root = SaveSystem::ParseObject(text, problem);
  if (!root) return problem;
  std::optional<std::vector<std::string>> keys = TextList(*root, kKeyList, problem);
  if (!keys) return problem;
  std::optional<std::vector<std::string>> values = TextList(*root, kValueList, problem);
  if (!values) return problem;
  SaveSystem::PairUp(*keys, *values, "Save slot file");
  // Assigned only after every check has passed, so a text with a problem leaves `out` as it was.
  out.key_List = std::move(*keys);
  out.value_List = std::move(*values);
  return {};
}

std::string PlayerPrefEx::SlotFileName(int32_t slot) {
  return slot == 0 ? "PlayerData.VASK" : "PlayerData_" + std::to_string(slot) + ".VASK";
}

void PlayerPrefEx::Start() {
  EnsureSlotNumber();
  LoadFromJson();
}

void PlayerPrefEx::GetPlayerDataFileName() {
  EnsureSlotNumber();
  PLAYER_DATA_FILE_NAME = SlotFileName(engine::PlayerPrefs::GetInt(pref_keys::kPlayerDataNum));
}

void PlayerPrefEx::LoadFromJson() {
  engine::Debug::Log("LoadFromJson");
  // Returns before the lists are cleared, so the boss records put into the store for a challenge
  // survive this call.
  if (engine::PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeChallenge) return;
  GetPlayerDataFileName();
  SaveData read;
  SaveSystem::LoadFromJson(SaveSystem::PathOf(PLAYER_DATA_FILE_NAME),
                           [&read](std::string_view text) { return ReadSlotFile(text, read); });
  // LoadData appends, so the old slot's pairs must go first. If no text was accepted, `read` is
  // still empty and so is the store afterwards.
  m_key_List.clear();
  m_value_List.clear();
  LoadData(read);
}

// The search is linear and nothing merges equal keys on loading, so when a file repeats a key,
// reads and writes both use the earlier pair.
std::size_t PlayerPrefEx::IndexOf(const std::string& key) const {
  return static_cast<std::size_t>(std::find(m_key_List.begin(), m_key_List.end(), key) - m_key_List.begin());
}

bool PlayerPrefEx::HasKey(const std::string& key) const { return IndexOf(key) < m_key_List.size(); }

std::optional<std::string> PlayerPrefEx::GetString(const std::string& key) const {
  const std::size_t index = IndexOf(key);
  if (index >= m_key_List.size()) return std::nullopt;
  // Relies on both lists having the same length. They are public, so code that changes one
  // directly must change the other with it.
  return m_value_List[index];
}

int32_t PlayerPrefEx::GetInt(const std::string& key) const {
  const std::optional<std::string> text = GetString(key);
  if (!text) return 0;
  int32_t value = 0;
  if (engine::numbers::TryParseInt32(*text, value)) return value;
  engine::Debug::LogWarning(
      engine::PrintableText("Save slot value of \"" + key + "\" is not a whole number: \"" + *text + "\"; reading 0"));
  return 0;
}

void PlayerPrefEx::SetString(const std::string& key, const std::string& value) {
  const std::size_t index = IndexOf(key);
  // A known key keeps its position, so updating a value does not reorder the file.
  if (index < m_key_List.size()) {
    m_value_List[index] = value;
    return;
  }
  m_key_List.push_back(key);
  m_value_List.push_back(value);
}

void PlayerPrefEx::SetInt(const std::string& key, int32_t value) { SetString(key, std::to_string(value)); }

void PlayerPrefEx::SaveByJson() {
  // The test is for "normal" itself, so nothing is written between runs either, when the mode is
  // empty.
  if (engine::PlayerPrefs::GetString(pref_keys::kMode) != pref_keys::kModeNormal) return;
  GetPlayerDataFileName();
  // Scratch space for the reader: its content is dropped, and only the verdict on the text counts.
  SaveData check;
  SaveSystem::SaveByJson(PLAYER_DATA_FILE_NAME, WriteSlotFile(SavingData()),
                         [&check](std::string_view text) { return ReadSlotFile(text, check); });
}

PlayerPrefEx::SaveData PlayerPrefEx::SavingData() const { return SaveData{m_key_List, m_value_List}; }

void PlayerPrefEx::LoadData(const SaveData& data) {
  // Taking the shorter length keeps the two lists in step: 3 keys with 2 values add 2 pairs, and
  // the third key is dropped.
  const std::size_t paired = std::min(data.key_List.size(), data.value_List.size());
  m_key_List.insert(m_key_List.end(), data.key_List.begin(),
                    data.key_List.begin() + static_cast<std::ptrdiff_t>(paired));
  m_value_List.insert(m_value_List.end(), data.value_List.begin(),
                      data.value_List.begin() + static_cast<std::ptrdiff_t>(paired));
}

void PlayerPrefEx::DeletePlayerDataSaveFile() {
  // The name is refreshed first, or a slot switched since the last load or save would lose the
  // wrong file. The pairs in memory stay, so a later SaveByJson in mode "normal" writes the file
  // again.
  GetPlayerDataFileName();
  SaveSystem::DeleteSaveFile(PLAYER_DATA_FILE_NAME);
}

}  // namespace game
