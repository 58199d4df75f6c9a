// The local stand-in for the storefront's user: who this player is to other players. A random nonzero 64-bit id
// and a display name, made on first use and kept in "profile.txt" in the data folder (the id in decimal on the
// first line, the name on the second). One process can be someone else, so that two players can run on one
// machine: BRAWNEL_PROFILE_ID (a decimal id, not 0) and BRAWNEL_PROFILE_NAME override the kept values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct LocalProfile {
  uint64_t userId = 0;
  std::string displayName;
};

inline constexpr std::size_t kMaxProfileNameBytes = 64;

// The profile kept in `folder` (made and saved there when it is missing or unreadable), with the environment's
// overrides, read through `getenv`. A bad override is logged and ignored. The name is 1 to 64 bytes of printable
// UTF-8, so that it can travel in a hello; whoever shows another player's name still cleans it first.
LocalProfile LoadLocalProfile(const std::filesystem::path& folder,
                              const std::function<const char*(const char*)>& getenv = &std::getenv);

}  // namespace engine
