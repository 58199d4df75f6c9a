// Tutorial progress: int keys with bool values, kept in "TutorialProgress.VASK" in the data folder as compact
// JSON {"key_List":[0],"value_List":[true]}. Key 0 is the flag of the finished main tutorial. A component of
// the shop object; the file is written on every SetBool, in every mode. The file goes through SaveSystem
// (backup kept, a bad file moved aside); entries of the wrong type refuse the whole file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class TutorialProgressManager : public engine::Component {
 public:
  // The file's shape: pair i is (key_List[i], value_List[i]).
  struct SaveData {
    std::vector<int32_t> key_List;
    std::vector<bool> value_List;
  };

  static constexpr int32_t kMainTutorialDone = 0;

  std::vector<int32_t> m_key_List;
  std::vector<bool> m_value_List;
  std::string PLAYER_DATA_FILE_NAME = "TutorialProgress.VASK";

  void Start() override;

  // Replaces both lists by the file's when it can be read; otherwise they stay as they are.
  void LoadFromJson();
  void SetBool(int32_t key, bool value);
  // False when the key is absent.
  bool GetBool(int32_t key) const;
  bool HasKey(int32_t key) const;
  void DeleteTutorialProgressSaveFile();
  void SaveByJson();
};

}  // namespace game
