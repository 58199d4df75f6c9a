// The save slot store: a text key/value store for the current save slot, held in memory in insertion order
// and written as one JSON file per slot in the data folder ("PlayerData.VASK" for slot 0, "PlayerData_<n>.VASK"
// for slot n). It is written only in mode "normal" and read back whenever the normal-mode start screen opens; in
// mode "challenge" it is neither read nor written. A component of the shop object.
//
// The slot file goes through SaveSystem: a write keeps the previous file as "<name>.bak", and a file that does
// not read as a slot (bad JSON, wrong shape) is moved aside and its backup read instead, so a broken file never
// turns into an empty store written over the player's records. Key and value lists of unequal length pair up
// to the shorter one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace game {

class PlayerPrefEx : public engine::Component {
 public:
  // The slot file's shape: pair i is (key_List[i], value_List[i]).
  struct SaveData {
    std::vector<std::string> key_List;
    std::vector<std::string> value_List;
  };

  std::vector<std::string> m_key_List;
  std::vector<std::string> m_value_List;
  std::string PLAYER_DATA_FILE_NAME = "PlayerData.VASK";

  // "PlayerData.VASK" for slot 0, "PlayerData_<n>.VASK" for slot n.
  static std::string SlotFileName(int32_t slot);
  // Parses the text of a slot file into `out`: the problem, or empty when it is a slot file (`out` is then set).
  static std::string ReadSlotFile(std::string_view text, SaveData& out);
  // The text of a slot file holding `data`.
  static std::string WriteSlotFile(const SaveData& data);

  void Start() override;

  void GetPlayerDataFileName();
  void LoadFromJson();
  bool HasKey(const std::string& key) const;
  // Nothing when the key is absent.
  std::optional<std::string> GetString(const std::string& key) const;
  // 0 when the key is absent or its value is not decimal text (logged).
  int32_t GetInt(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SaveByJson();
  SaveData SavingData() const;
  void LoadData(const SaveData& data);
  // Deletes the current slot's file and its backup.
  void DeletePlayerDataSaveFile();

 private:
  // Position of the first equal key; m_key_List.size() when absent.
  std::size_t IndexOf(const std::string& key) const;
};

}  // namespace game
