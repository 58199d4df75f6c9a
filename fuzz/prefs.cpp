// The preferences file. The first byte leaves beside it a stale temporary file of an earlier save, or one that
// is a folder, or a link to another file (or nothing); the rest is prefs.json. Any such folder opens without
// harm; saving works; a save followed by a fresh open gives the same values back, saving those again writes the
// same file, and the file a link points to is never written.
#include <bit>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "support/fuzz_support.h"

namespace {

using engine::PlayerPrefs;

// What every getter says about a key.
struct Reading {
  bool has = false;
  int32_t integer = 0;
  uint32_t floatBits = 0;  // NaN compared as one value
  std::string text;
  bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& key) {
  const float f = PlayerPrefs::GetFloat(key, -2.5f);
  return {PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7),
          std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f), PlayerPrefs::GetString(key, "\x01none")};
}

std::vector<Reading> ReadAll(const std::vector<std::string>& keys) {
  std::vector<Reading> readings;
  for (const std::string& key : keys) readings.push_back(Read(key));
  return readings;
}

// Marks the store changed without changing a value, so that Save writes the file.
bool SaveNow() {
  PlayerPrefs::SetInt("\x01 fuzz marker", 1);
  PlayerPrefs::DeleteKey("\x01 fuzz marker");
  return PlayerPrefs::Save();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz::ScratchFolder() / "prefs";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (size == 0) return 0;
  const std::filesystem::path file = folder / "prefs.json";
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  engine::WriteFileAtomic(file, bytes);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  const std::filesystem::path elsewhere = folder / "elsewhere";
  const std::string_view elsewhereText = "not the settings";
  switch (data[0] % 4) {
    case 1: engine::WriteFileAtomic(temporary, "{\"half\": {\"t\": \"int\""); break;
    case 2: std::filesystem::create_directory(temporary); break;
    case 3:
      engine::WriteFileAtomic(elsewhere, elsewhereText);
      std::filesystem::create_symlink(elsewhere, temporary);
      break;
    default: break;
  }

  // The keys the file names (when it parses at all), and two it does not.
  std::vector<std::string> keys = {"volume", "\x01 absent"};
  if (const auto root = engine::JsonValue::Parse(bytes))
    for (const auto& member : root->members())
      if (keys.size() < 64) keys.push_back(member.first);

  PlayerPrefs::Open(file);
  const std::vector<Reading> opened = ReadAll(keys);
  fuzz::Check(SaveNow(), "the settings could not be saved");
  const std::optional<std::string> saved = engine::ReadFile(file);
  fuzz::Check(saved.has_value(), "a saved prefs file cannot be read");
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  fuzz::Check(ReadAll(keys) == opened, "a saved prefs file reopens with other values");
  fuzz::Check(SaveNow() && engine::ReadFile(file) == saved, "saving the reopened values writes another file");
  PlayerPrefs::Close();
  if (data[0] % 4 == 3) fuzz::Check(engine::ReadFile(elsewhere) == elsewhereText, "a save wrote through a link");
  return 0;
}
