// One profile's achievements as the storefront stand-in keeps them: the ids unlocked, each with the time of its
// first unlock (milliseconds since 1970), in "achievements/<user id>.json" of the shared folder, one JSON object
// {"ID": time, ...}. Every new unlock rewrites the file through a temporary file and a rename.
//
// Only the ids the game declares are taken: an unknown id is refused. A file that is not wholly such an object
// (unreadable, malformed, an unknown id, a time that is not a whole number of milliseconds) is moved aside to
// its ".corrupt" name, so it is never lost, and whatever it held that is valid is written back; when it cannot be
// moved it is left as it is and nothing is written over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AchievementStore {
 public:
  // Reads the profile's file (none yet is no achievement); `knownIds` must outlive the store.
  AchievementStore(const std::filesystem::path& storefrontFolder, uint64_t userId,
                   std::span<const std::string_view> knownIds);

  // Unlocks a known id at `nowMs`, or keeps the first unlock's time. False (logged) when the id is unknown or
  // the new unlock could not be written (it is then not held either, so a later unlock tries again).
  bool Unlock(std::string_view id, int64_t nowMs);
  // When the id was first unlocked; none when it is not.
  std::optional<int64_t> UnlockedAt(std::string_view id) const;

  static std::filesystem::path FileOf(const std::filesystem::path& storefrontFolder, uint64_t userId);
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Entry {
    std::string id;
    int64_t unlockedAt = 0;
  };

  bool Known(std::string_view id) const;
  void Load();
  void KeepAside(const std::string& problem);
  bool Save() const;

  std::filesystem::path file_;
  std::span<const std::string_view> knownIds_;
  std::vector<Entry> entries_;  // in unlock order
  bool keepFileAsItIs_ = false;
};

}  // namespace engine
