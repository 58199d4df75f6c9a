/*
 * Turns preferences into storefront settings, then opens the storefront from them.
 * StorefrontSettingsFromPrefs only picks values; OpenStorefront does the disk work and either
 * returns the folder with the player's profile or logs the reason for having none.
 */
#include "engine/services/storefront_folder.h"

#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"

namespace engine {

StorefrontSettings StorefrontSettingsFromPrefs(const std::filesystem::path& dataFolder) {
  StorefrontSettings settings;
  const std::string folder = PlayerPrefs::GetString(kStorefrontFolderKey);
  if (!folder.empty())
    settings.folder = folder;
  else if (!dataFolder.empty())
    settings.folder = dataFolder / "storefront";
  // Only the exact value 1 switches it off; any other number leaves it on.
  settings.forcedOff = PlayerPrefs::GetInt(kStorefrontOffKey) == 1;
  return settings;
}

std::optional<Storefront> OpenStorefront(const StorefrontSettings& settings, const std::filesystem::path& dataFolder) {
  // Tested before the disk is touched, so a storefront switched off makes no folder.
  if (settings.forcedOff) {
    Debug::Log("The storefront is switched off by the setting \"" + std::string(kStorefrontOffKey) + "\".");
    return std::nullopt;
  }
  if (settings.folder.empty()) {
    Debug::LogError("The storefront has no folder: there is no data folder and \"" +
                    std::string(kStorefrontFolderKey) + "\" is not set.");
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::create_directories(settings.folder, error);
  // A path that exists as something other than a folder is turned into an error here, so both
  // failures share the log below.
  if (!error && !std::filesystem::is_directory(settings.folder, error))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    Debug::LogError(PrintableText("The storefront's folder " + settings.folder.string() +
                                  " cannot be opened: " + error.message()));
    return std::nullopt;
  }
  return Storefront{settings.folder, LoadLocalProfile(dataFolder)};
}

}  // namespace engine
