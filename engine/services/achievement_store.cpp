/*
 * Holds a profile's unlocks in memory and mirrors them to a JSON file. The constructor reads the
 * file once through Load, and lookups are then answered from the list without touching the disk.
 * Unlock adds to the list and has Save write the whole of it again. When Load meets a problem it
 * calls KeepAside; if the move fails, a flag makes every later Save refuse, so new unlocks fail
 * while the ones already read can still be looked up.
 */
#include "engine/services/achievement_store.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/json.h"
#include "engine/io/printable_text.h"

namespace engine {

namespace {
// Twenty-odd ids with their times fill about a kilobyte; anything far larger is not this file.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
}  // namespace

std::filesystem::path AchievementStore::FileOf(const std::filesystem::path& storefrontFolder, uint64_t userId) {
  return storefrontFolder / "achievements" / (std::to_string(userId) + ".json");
}

AchievementStore::AchievementStore(const std::filesystem::path& storefrontFolder, uint64_t userId,
                                   std::span<const std::string_view> knownIds)
    : file_(FileOf(storefrontFolder, userId)), knownIds_(knownIds) {
  Load();
}

bool AchievementStore::Known(std::string_view id) const {
  return std::find(knownIds_.begin(), knownIds_.end(), id) != knownIds_.end();
}

std::optional<int64_t> AchievementStore::UnlockedAt(std::string_view id) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return std::nullopt;
  return it->unlockedAt;
}

bool AchievementStore::Unlock(std::string_view id, int64_t nowMs) {
  if (!Known(id)) {
    Debug::LogError(PrintableText("Unknown achievement \"" + std::string(id) + "\" refused."));
    return false;
  }
  // A repeat succeeds without a write and ignores nowMs: unlocked at 1000 and again at 5000, the
  // id keeps 1000.
  if (UnlockedAt(id)) return true;
  // The entry goes in first because Save writes what entries_ holds; being last, it is the one
  // pop_back takes out again.
  entries_.push_back({std::string(id), nowMs});
  if (Save()) return true;
  entries_.pop_back();
  return false;
}

void AchievementStore::Load() {
  std::error_code missing;
  // symlink_status does not follow links, so a link to nowhere counts as present and goes on to
  // the read instead of passing for a first run.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, missing))) return;
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(file_, kMaxFileBytes, why);
  if (!text) return KeepAside("cannot be read (" + why + ")");
  std::string parseError;
  const std::optional<JsonValue> root = JsonValue::Parse(*text, &parseError);
  if (!root) return KeepAside("is not JSON (" + parseError + ")");
  if (!root->IsObject()) return KeepAside("is not a JSON object");
  std::string problem;
  // A bad member does not stop the loop, so valid ones after it are still collected; problem ends
  // up naming the last bad one.
  for (const auto& [id, value] : root->members()) {
    const int64_t at = value.AsInt64(-1);
    if (!Known(id))
      problem = "holds the unknown achievement \"" + id + "\"";
    else if (!value.IsNumber() || at < 0)
      problem = "holds no time for \"" + id + "\"";
    else
      entries_.push_back({id, at});
  }
  if (problem.empty()) return;
  // The move has to come before the Save, which would otherwise replace the very file to be kept.
  // With no valid entry left, no new file is made.
  KeepAside(problem);
  if (!keepFileAsItIs_ && !entries_.empty()) Save();
}

void AchievementStore::KeepAside(const std::string& problem) {
  std::string why;
  const std::filesystem::path aside = MoveFileAside(file_, why);
  if (aside.empty()) {
    keepFileAsItIs_ = true;
    Debug::LogError(PrintableText("Achievements file " + file_.string() + " " + problem +
                                  " and cannot be moved aside (" + why + "); no achievement is written over it"));
    return;
  }
  Debug::LogWarning(PrintableText("Achievements file " + file_.string() + " " + problem + "; kept as " +
                                  aside.string()));
}

bool AchievementStore::Save() const {
  if (keepFileAsItIs_) {
    Debug::LogError(PrintableText("Achievements file " + file_.string() + " is kept as it is; not written."));
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    Debug::LogError(PrintableText("Achievements folder " + file_.parent_path().string() +
                                  " cannot be made: " + error.message()));
    return false;
  }
  JsonValue root = JsonValue::MakeObject();
  for (const Entry& entry : entries_) root.Set(entry.id, entry.unlockedAt);
  return WriteFileAtomic(file_, root.Dump() + "\n");
}

}  // namespace engine
