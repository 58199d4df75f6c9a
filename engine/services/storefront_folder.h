// The local stand-in for the storefront's client: a folder shared by every profile that plays on this machine
// (or on one network share), where the stand-in keeps what a storefront's servers would keep, such as each
// profile's achievements. The client is there when that folder can be opened.
//
// Settings (the preferences store): "storefrontFolder" (the shared folder; "storefront" in the data folder,
// beside the room registry's "rooms", when unset), "storefrontOff" (1: act as if the storefront's client were
// missing, so the game's paths without it can be played).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/services/local_profile.h"

namespace engine {

inline constexpr std::string_view kStorefrontFolderKey = "storefrontFolder";
inline constexpr std::string_view kStorefrontOffKey = "storefrontOff";

struct StorefrontSettings {
  std::filesystem::path folder;  // empty: there is none (no data folder and no setting)
  bool forcedOff = false;
};

// The settings as the preferences give them, the default folder inside `dataFolder`.
StorefrontSettings StorefrontSettingsFromPrefs(const std::filesystem::path& dataFolder);

// The opened stand-in: its shared folder and who this player is there.
struct Storefront {
  std::filesystem::path folder;
  LocalProfile profile;
};

// Makes the shared folder when needed. None, with the reason logged, when the settings force the stand-in off,
// or the folder is missing, cannot be made or is not a folder. The profile is the one kept in `dataFolder`.
std::optional<Storefront> OpenStorefront(const StorefrontSettings& settings, const std::filesystem::path& dataFolder);

}  // namespace engine
