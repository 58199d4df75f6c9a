/*
 * Fills the advert settings from a JSON file in the data folder, taking each value only if it has
 * the expected form. EnsureLoaded reads that file at most once until Reset, and a direct Load
 * counts as that read. A missing, unreadable or malformed file leaves the settings as they were,
 * while a single bad field is skipped and the rest are still taken.
 */
#include "game/sdk/z_global_config.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/bounded_read.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"

namespace game {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
bool loaded = false;

// Upper-case hexadecimal digits are refused, and so is an empty text; IsOptionalUnitId is the
// variant that lets a unit be left blank.
bool IsUnitId(std::string_view text) {
  return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}
bool IsOptionalUnitId(std::string_view text) { return text.empty() || IsUnitId(text); }
bool IsSdkKey(std::string_view text) {
  return text.empty() || (text.size() == 86 && std::all_of(text.begin(), text.end(), [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   c == '-' || c == '_';
                          }));
}
bool IsPlatformName(std::string_view text) {
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

struct Field {
  const char* name;
  std::string* value;
  bool (*valid)(std::string_view);
};

void Take(const engine::JsonValue& root, const Field& field, const std::filesystem::path& file) {
  const engine::JsonValue* v = root.Find(field.name);
  // A field absent from the file keeps its current value without a warning.
  if (!v) return;
  // The type is tested first, so AsString is called only on a string.
  if (v->IsString() && field.valid(v->AsString())) {
    *field.value = v->AsString();
    return;
  }
  // The value itself is left out of the line: it may be a key.
  engine::Debug::LogWarning("Advert settings: " + std::string(field.name) + " in " + file.string() +
                            " is not of its form; ignored");
}

}  // namespace

void ZGlobalConfig::EnsureLoaded() {
  if (loaded) return;
  // Set before the read, so a missing or broken file is not tried, and warned about, again on
  // every call.
  loaded = true;
  const std::filesystem::path folder = engine::DataFolder();
  if (!folder.empty()) Load(folder / kFileName);
}

void ZGlobalConfig::Load(const std::filesystem::path& file) {
  // Keeps a later EnsureLoaded from overwriting these values with those of the data folder's file.
  loaded = true;
  std::error_code ec;
  // Having no settings file is a normal case, so it passes without a warning.
  if (!std::filesystem::exists(file, ec)) return;
  std::string why;
  const auto text = engine::ReadBoundedFile(file, kMaxFileBytes, why);
  if (!text) {
    engine::Debug::LogWarning("Advert settings not read: " + why);
    return;
  }
  std::string error;
  const auto root = engine::JsonValue::Parse(*text, &error);
  if (!root || !root->IsObject()) {
    engine::Debug::LogWarning("Advert settings " + file.string() + " not read: " +
                              (root ? std::string("not a JSON object") : error));
    return;
  }
  // Pairs each key with the setting it fills and the test it must pass. An empty "ADS_BANNER" is
  // taken and blanks the setting, while an empty "ADS_INTER_ID" is warned about and ignored.
  const Field fields[] = {
      {"ADS_INTER_ID", &ADS_INTER_ID, IsUnitId},       {"ADS_RV_ID", &ADS_RV_ID, IsUnitId},
      {"ADS_BANNER", &ADS_BANNER, IsOptionalUnitId},   {"ADS_OAA", &ADS_OAA, IsOptionalUnitId},
      {"ADS_MAX_SDK_KEY", &ADS_MAX_SDK_KEY, IsSdkKey}, {"ADS_PLATFORM", &ADS_PLATFORM, IsPlatformName},
  };
  for (const Field& field : fields) Take(*root, field, file);
}

void ZGlobalConfig::Reset() {
  ADS_INTER_ID.clear();
  ADS_RV_ID.clear();
  ADS_BANNER.clear();
  ADS_OAA.clear();
  ADS_MAX_SDK_KEY.clear();
  // Not cleared like the others, in keeping with IsPlatformName, which refuses an empty name.
  ADS_PLATFORM = "Local";
  loaded = false;
}

}  // namespace game
