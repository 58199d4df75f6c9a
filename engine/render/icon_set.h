// The one-colour icon set the game draws its cards, units, bonds and buffs with: an Iconify JSON file
// ("icons.json": a prefix, a default width and height, and per icon an SVG body drawn in "currentColor"),
// fetched by scripts/setup into a cache outside the repository. A sprite named "icon:<name>" is drawn from it.
//
// The set is read once, on the first question, and only up to kMaxFileBytes; an icon body is kept only up to
// kMaxBodyBytes. Without a readable set every icon sprite falls back to the generated images (or the shape its
// draw command names), and the game says so once in the log.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/pixel_buffer.h"

namespace engine {

// Sprite names that ask for an icon of the set: "icon:" + the icon's name ("icon:crossed-swords").
inline constexpr std::string_view kIconSpritePrefix = "icon:";
std::string IconSpriteName(std::string_view iconName);
// The icon's name of such a sprite name; nothing for any other sprite.
std::optional<std::string_view> IconNameOf(std::string_view spriteName);

// Where the set is looked for: $BRAWNEL_ICON_DIR when set; else "game-icons" in the cache folder,
// $XDG_CACHE_HOME/brawnel or $HOME/.cache/brawnel (XDG_CACHE_HOME and HOME count only when absolute). Empty
// when none of them is usable.
std::filesystem::path DefaultIconDirectory(const std::function<const char*(const char*)>& getenv = &std::getenv);

// The side an icon drawn `drawnPixels` wide is rasterised at: the next of 16, 24, 32, 48, 64, 96, ... (powers of
// two and the steps halfway between) at or above it, at most IconSet::kMaxRasterSize. A few sizes serve every
// zoom, and an icon is never stretched up by more than a pixel.
int IconRasterSize(float drawnPixels);

class IconSet {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;  // the whole set is about 6.5 MB
  static constexpr std::size_t kMaxBodyBytes = 64u << 10;      // the largest icon body is under 20 KB
  static constexpr int kMaxRasterSize = 1024;                  // pixels a side

  // Reads `directory`/icons.json; an unreadable or malformed file leaves the set empty and `problem()` says why.
  explicit IconSet(const std::filesystem::path& directory);

  // The set every renderer draws from, read from DefaultIconDirectory() on first use. Its absence is logged
  // once, when first asked for.
  static IconSet& Shared();
  // Makes the shared set the one in `directory` (tests, or a folder given on the command line). The next
  // question reads it.
  static void UseDirectory(const std::filesystem::path& directory);

  bool available() const { return !icons_.empty(); }
  const std::string& problem() const { return problem_; }
  bool Has(std::string_view name) const;
  std::size_t size() const { return icons_.size(); }

  // The icon as a standalone SVG document, drawn in white so that a texture tint colours it; nothing for an
  // unknown name.
  std::optional<std::string> Svg(std::string_view name) const;
  // The icon rasterised to a `size` x `size` RGBA image (size clamped to 1..kMaxRasterSize); empty for an
  // unknown name or when the SVG does not decode.
  PixelBuffer Rasterize(std::string_view name, int size) const;

 private:
  struct Icon {
    std::string body;
    int width = 0, height = 0;
  };
  IconSet() = default;
  void Read(const std::filesystem::path& directory);
  const Icon* Find(std::string_view name) const;

  std::unordered_map<std::string, Icon> icons_;
  std::unordered_map<std::string, std::string> aliases_;  // alias -> its parent icon
  std::string problem_;
};

}  // namespace engine
