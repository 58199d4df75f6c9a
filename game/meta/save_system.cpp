#include "game/meta/save_system.h"

#include <optional>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/data_folder.h"
#include "engine/io/printable_text.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct SaveFilesState {
  std::string lastLoadProblem;
  // Files that could not be taken in nor moved aside: writing them would destroy what they hold.
  std::set<fs::path> keepAsTheyAre;
};

SaveFilesState& State() {
  static SaveFilesState state;
  return state;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string Shown(const fs::path& path) { return engine::PrintableText(path.filename().string()); }

// The file's text when `reader` takes it in; otherwise nothing, with `problem` saying why.
std::optional<std::string> ReadValid(const fs::path& path, const SaveSystem::Reader& reader, std::string& problem) {
  std::optional<std::string> text = engine::ReadBoundedFile(path, SaveSystem::kMaxFileBytes, problem);
  if (!text) return std::nullopt;
  problem = reader(*text);
  if (!problem.empty()) return std::nullopt;
  return text;
}

// Moves a file that cannot be taken in out of the way, so nothing written later can replace it. Returns the
// name it now has, or empty (logged) when it could not be moved: it is then kept from being written over.
fs::path MoveAside(const fs::path& file, const std::string& problem) {
  std::string why;
  const fs::path aside = engine::MoveFileAside(file, why);
  if (aside.empty()) {
    State().keepAsTheyAre.insert(file);
    engine::Debug::LogError(engine::PrintableText("Save file " + file.string() + " " + problem +
                                                  " and cannot be moved aside (" + why +
                                                  "); it is not written this session"));
    return {};
  }
  engine::Debug::LogWarning(
      engine::PrintableText("Save file " + file.string() + " " + problem + "; kept as " + aside.string()));
  return aside;
}

void NoteForPlayer(std::string text) {
  engine::Debug::LogWarning(engine::PrintableText(text));
  State().lastLoadProblem = std::move(text);
}

}  // namespace

fs::path SaveSystem::PathOf(const std::string& fileName) {
  const fs::path folder = engine::DataFolder();
  return folder.empty() ? folder : folder / fileName;
}

fs::path SaveSystem::BackupOf(const fs::path& file) {
  fs::path backup = file;
  backup += ".bak";
  return backup;
}

bool SaveSystem::SaveByJson(const std::string& fileName, std::string_view text, const Reader& reader) {
  const fs::path path = PathOf(fileName);
  if (path.empty()) {
    engine::Debug::LogError(engine::PrintableText("No data folder: " + fileName + " is not saved"));
    return false;
  }
  return SaveAt(path, text, reader);
}

bool SaveSystem::SaveAt(const fs::path& path, std::string_view text, const Reader& reader) {
  if (path.empty()) return false;  // no data folder, already reported
  if (State().keepAsTheyAre.contains(path)) {
    engine::Debug::LogWarning(engine::PrintableText("Not saving " + path.string() +
                                                    ": it could not be read at the start and is kept as it is"));
    return false;
  }
  if (Exists(path)) {
    std::string problem;
    if (const std::optional<std::string> previous = ReadValid(path, reader, problem)) {
      // A backup that fails to be written only loses the second copy; the write below is still whole.
      engine::WriteFileAtomic(BackupOf(path), *previous);
    } else if (MoveAside(path, problem).empty()) {
      return false;
    }
  }
  return engine::WriteFileAtomic(path, text);
}

SaveSystem::LoadResult SaveSystem::LoadFromJson(const fs::path& fullPath, const Reader& reader) {
  if (fullPath.empty()) return LoadResult::kMissing;  // no data folder, already reported
  const fs::path backup = BackupOf(fullPath);
  std::string problem;
  fs::path aside;
  if (Exists(fullPath)) {
    if (ReadValid(fullPath, reader, problem)) {
      State().keepAsTheyAre.erase(fullPath);
      return LoadResult::kLoaded;
    }
    aside = MoveAside(fullPath, problem);
  } else if (!Exists(backup)) {
    return LoadResult::kMissing;
  }
  // The file is bad, or gone while its backup is there (moved aside at an earlier start and not saved since).
  const std::string what = "The save file " + Shown(fullPath) +
                           (problem.empty() ? std::string(" was missing") : " could not be read (" + problem + ")");
  const std::string keptAs = aside.empty() ? std::string() : "; it was kept as " + Shown(aside);
  std::string backupProblem;
  if (Exists(backup) && ReadValid(backup, reader, backupProblem)) {
    NoteForPlayer(what + keptAs + ". The copy from the save before it was loaded instead.");
    return LoadResult::kFromBackup;
  }
  if (!backupProblem.empty()) MoveAside(backup, backupProblem);
  NoteForPlayer(what + keptAs + ". No readable earlier copy was found; starting without it.");
  return LoadResult::kFailed;
}

void SaveSystem::DeleteFileAt(const fs::path& fullPath) {
  if (fullPath.empty()) return;
  for (const fs::path& file : {fullPath, BackupOf(fullPath)}) {
    std::error_code error;
    fs::remove(file, error);
    if (error)
      engine::Debug::LogError(engine::PrintableText("Cannot delete " + file.string() + ": " + error.message()));
  }
  State().keepAsTheyAre.erase(fullPath);
}

void SaveSystem::DeleteSaveFile(const std::string& fileName) { DeleteFileAt(PathOf(fileName)); }

std::optional<engine::JsonValue> SaveSystem::ParseObject(std::string_view text, std::string& problem) {
  std::string error;
  std::optional<engine::JsonValue> root = engine::JsonValue::Parse(text, &error);
  if (!root) {
    problem = "is not valid JSON (" + error + ")";
    return std::nullopt;
  }
  if (!root->IsObject()) {
    problem = "does not hold a JSON object";
    return std::nullopt;
  }
  return root;
}

void SaveSystem::LogUnpaired(std::string_view file, std::size_t keys, std::size_t values,
                             const std::vector<std::string>& unpaired) {
  std::string dropped;
  for (const std::string& entry : unpaired) dropped += (dropped.empty() ? "" : ", ") + entry;
  engine::Debug::LogWarning(engine::PrintableText(
      std::string(file) + " holds " + std::to_string(keys) + " keys and " + std::to_string(values) +
      " values; reading the first " + std::to_string(std::min(keys, values)) + " pairs and dropping " + dropped));
}

const std::string& SaveSystem::LastLoadProblem() { return State().lastLoadProblem; }

void SaveSystem::ClearLastLoadProblem() { State().lastLoadProblem.clear(); }

}  // namespace game
