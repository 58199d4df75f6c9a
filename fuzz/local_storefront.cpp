// The local storefront's files from outside: a kept profile and a room registry entry (the input split at its
// first NUL byte). A profile always loads with a nonzero id and a name that can travel in a hello, and is kept as
// loaded; an entry gives an address only when its text is exactly that address (with or without a line end).
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/services/local_profile.h"
#include "engine/services/room_registry.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietEngine(), true);
  (void)quiet;
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t split = input.find('\0');
  const std::string_view profileText = input.substr(0, split);
  const std::string_view entryText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const std::filesystem::path folder = fuzz::ScratchFolder() / "storefront";
  std::filesystem::create_directories(folder);
  fuzz::WriteScratchFile("storefront/profile.txt", profileText);
  const auto noEnvironment = [](const char*) -> const char* { return nullptr; };
  const engine::LocalProfile profile = engine::LoadLocalProfile(folder, noEnvironment);
  fuzz::Check(profile.userId != 0, "a profile with the id 0");
  fuzz::Check(!profile.displayName.empty() && profile.displayName.size() <= engine::kMaxProfileNameBytes,
              "a profile name outside 1 to 64 bytes");
  const engine::LocalProfile again = engine::LoadLocalProfile(folder, noEnvironment);
  fuzz::Check(again.userId == profile.userId && again.displayName == profile.displayName,
              "a loaded profile is not what is kept");

  const engine::RoomRegistry registry(folder / "rooms");
  std::filesystem::create_directories(registry.folder());
  fuzz::WriteScratchFile("storefront/rooms/7.room", entryText);
  if (const auto address = registry.Find(7)) {
    const std::string text = engine::FormatNetAddress(*address);
    fuzz::Check(entryText == text || entryText == text + "\n", "an address read from an entry that is not it");
  }
  return 0;
}
