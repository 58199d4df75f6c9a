// File helpers for the save files in the data folder (the save slots, "save.VASK", "TutorialProgress.VASK").
//
// These files hold the player's progress, so a write or a bad file must never lose it:
// - a write goes to a temporary file that is flushed and renamed over the old one, and the old file, when it
//   still reads as a valid save, is first kept as "<name>.bak";
// - a file that cannot be taken in (not valid JSON, wrong shape, unreadable, too large) is moved aside to
//   "<name>.corrupt" (or ".corrupt.1", ".2", ...), logged, noted for the player (LastLoadProblem), and its
//   backup is read instead; if it cannot be moved aside, nothing is written over it this session.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"

namespace game {

class SaveSystem {
 public:
  // Takes in the text of a save file: returns what is wrong with it (empty when it was taken in). A reader
  // keeps what it read only when it succeeds, so a file that fails leaves the caller's data as it was.
  using Reader = std::function<std::string(std::string_view text)>;

  enum class LoadResult {
    kMissing,     // no file (and no backup): a first run
    kLoaded,      // the file was read
    kFromBackup,  // the file was bad and moved aside; its backup was read
    kFailed,      // neither the file nor a backup could be taken in; the bad file is kept aside
  };

  // The data folder + `fileName`; empty when there is no data folder.
  static std::filesystem::path PathOf(const std::string& fileName);

  // Writes `text` as the file `fileName` of the data folder, keeping the previous file as its backup when
  // `reader` accepts it. False (logged) when the write failed or is refused; the old file is then untouched.
  static bool SaveByJson(const std::string& fileName, std::string_view text, const Reader& reader);
  // The same for a full path.
  static bool SaveAt(const std::filesystem::path& fullPath, std::string_view text, const Reader& reader);

  // Reads the file at `fullPath` through `reader`, falling back to its backup as described above.
  static LoadResult LoadFromJson(const std::filesystem::path& fullPath, const Reader& reader);

  // Deletes the file and its backup (a missing file is no error); copies moved aside stay.
  static void DeleteSaveFile(const std::string& fileName);
  static void DeleteFileAt(const std::filesystem::path& fullPath);

  // Helpers of the file readers. The text as a JSON object, or nothing with `problem` set.
  static std::optional<engine::JsonValue> ParseObject(std::string_view text, std::string& problem);
  // Cuts two parallel lists of a file to the shorter one's length, as nothing can tell which list lost its
  // entries; the entries left without a partner are logged (naming `file`), so they are not lost unseen.
  template <class Key, class Value>
  static void PairUp(std::vector<Key>& keys, std::vector<Value>& values, std::string_view file) {
    std::vector<std::string> unpaired;
    for (std::size_t i = values.size(); i < keys.size(); ++i)
      unpaired.push_back(engine::JsonValue(Key(keys[i])).Dump());
    for (std::size_t i = keys.size(); i < values.size(); ++i)
      unpaired.push_back(engine::JsonValue(Value(values[i])).Dump());
    if (unpaired.empty()) return;
    LogUnpaired(file, keys.size(), values.size(), unpaired);
    const std::size_t paired = std::min(keys.size(), values.size());
    keys.resize(paired);
    values.resize(paired);
  }

  // What went wrong at the last load that had a problem, in words for the player; empty when none did.
  static const std::string& LastLoadProblem();
  static void ClearLastLoadProblem();

  // The largest save file read; anything bigger is not a save of this game.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  static std::filesystem::path BackupOf(const std::filesystem::path& file);

 private:
  static void LogUnpaired(std::string_view file, std::size_t keys, std::size_t values,
                          const std::vector<std::string>& unpaired);
};

}  // namespace game
