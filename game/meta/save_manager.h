// Character progress: per hero, the fast-mode difficulty of the hero's latest win of layer 30, kept in
// "save.VASK" in the data folder (an indented JSON object of hero name -> integer, "{}" when empty). A
// component of the shop object. The file goes through SaveSystem (backup kept, a bad file moved aside); a
// file whose values are not all whole numbers is refused as a whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace game {

class SaveManager : public engine::Component {
 public:
  // Hero name -> difficulty, in the order the heroes were first written.
  using ProgressMap = std::vector<std::pair<std::string, int32_t>>;

  // Absent until the file is read or a first value is written.
  std::optional<ProgressMap> characterProgress;
  std::filesystem::path savePath;

  static constexpr const char* kFileName = "save.VASK";

  void Start() override;

  void LoadProgress();
  // Stores `difficulty` for the hero, also when it is lower than before, and writes the file.
  void UpdateCharacterProgress(const std::string& characterName, int32_t difficulty);
  void SaveProgress();
  // The stored value; 0 with a warning when the hero has none.
  int32_t GetCharacterProgress(const std::string& characterName) const;
  // The largest stored value, at least 0; 0 with a warning when nothing is stored.
  int32_t GetHighestProgress() const;
  void ClearProgress();
};

}  // namespace game
