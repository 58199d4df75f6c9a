/*
 * Loads the player's id and name, making and saving a new pair when the kept file gives none.
 * KeptProfile reads the file through ParseProfile, or falls back to NewUserId and DefaultName.
 * LoadLocalProfile then lays the environment's values over the returned copy, so an override never
 * reaches the file. UsableName judges both kept and overriding names.
 */
#include "engine/services/local_profile.h"

#include <random>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/printable_text.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

constexpr std::string_view kFileName = "profile.txt";
constexpr std::uintmax_t kMaxFileBytes = 1024;

// Not the game's seeded random source: every player must get a different id whatever the seed.
uint64_t NewUserId() {
  std::random_device device;
  // The range starts at 1 because 0 is refused as an id everywhere in this code.
  std::uniform_int_distribution<uint64_t> pick(1, UINT64_MAX);
  return pick(device);
}

// A name that can travel in a hello: 1 to 64 bytes of well-formed UTF-8 without control characters.
bool UsableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxProfileNameBytes) return false;
  // A sequence length of 0 marks malformed bytes. Refusing control characters also keeps line ends
  // out of the name, which the two-line file depends on.
  for (const DecodedCodePoint& c : DecodeUtf8(name))
    if (Utf8SequenceLength(name, c.offset) == 0 || c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0)) return false;
  return true;
}

// The last four decimal digits without padding: id 1234567890123 gives "Player 123".
std::string DefaultName(uint64_t userId) { return "Player " + std::to_string(userId % 10000); }

// "id\nname\n" with a nonzero id; anything else is no profile.
bool ParseProfile(std::string_view text, LocalProfile& out) {
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return false;
  std::string_view name = text.substr(firstEnd + 1);
  // One final line end is optional. In "42\nAnn\nx" the inner line end stays in the name, and
  // UsableName refuses it.
  if (name.ends_with('\n')) name.remove_suffix(1);
  uint64_t id = 0;
  if (!numbers::TryParseUInt64(text.substr(0, firstEnd), id) || id == 0) return false;
  if (!UsableName(name)) return false;
  // The result is filled in only after both parts have passed, so a failed parse leaves it
  // untouched.
  out.userId = id;
  out.displayName = std::string(name);
  return true;
}

LocalProfile KeptProfile(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  LocalProfile profile;
  std::string why;
  if (const auto text = ReadBoundedFile(file, kMaxFileBytes, why); text && ParseProfile(*text, profile))
    return profile;
  // A missing file is the normal first run and stays quiet; the warning is for a file that exists
  // but gave no profile.
  if (std::filesystem::exists(file)) Debug::LogWarning("Profile " + file.string() + " is unreadable; making a new one.");
  profile.userId = NewUserId();
  profile.displayName = DefaultName(profile.userId);
  if (!folder.empty()) WriteFileAtomic(file, std::to_string(profile.userId) + "\n" + profile.displayName + "\n");
  return profile;
}

}  // namespace

LocalProfile LoadLocalProfile(const std::filesystem::path& folder,
                              const std::function<const char*(const char*)>& getenv) {
  LocalProfile profile = KeptProfile(folder);
  // The two overrides are independent: with only the id set, the kept name stays, even a default
  // one made from the kept id.
  if (const char* id = getenv("BRAWNEL_PROFILE_ID")) {
    uint64_t value = 0;
    if (numbers::TryParseUInt64(id, value) && value != 0)
      profile.userId = value;
    else
      Debug::LogError("BRAWNEL_PROFILE_ID \"" + PrintableText(id) + "\" is not a decimal id above 0; ignored.");
  }
  if (const char* name = getenv("BRAWNEL_PROFILE_NAME")) {
    if (UsableName(name))
      profile.displayName = name;
    else
      Debug::LogError("BRAWNEL_PROFILE_NAME must be 1 to " + std::to_string(kMaxProfileNameBytes) +
                      " bytes of printable UTF-8; ignored.");
  }
  return profile;
}

}  // namespace engine
