/*
 * Reads an Iconify JSON file into memory and turns single icons into white square images on
 * request. The constructor's one call of Read fills the icon and alias tables, which stay
 * unchanged afterwards. Lookups go through Find, so an alias gives the same result as its parent,
 * and Rasterize decodes the document that Svg builds. The shared set is created on the first
 * question from a directory stored beside it; switching the directory destroys that set, so
 * references to it must not be kept across the switch.
 */
#include "engine/render/icon_set.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "engine/io/bounded_read.h"
#include "engine/io/json.h"
#include "engine/render/sdl_texture.h"

namespace engine {

namespace {

constexpr int kDefaultIconSide = 16;  // Iconify's default when a set names no size

// A side outside 1 to 4096 counts as not given: 5000 with a fallback of 16 gives 16. Svg relies on
// this bound for its fixed-size text buffer.
int SideOf(const JsonValue* value, int fallback) {
  const int32_t side = value ? value->AsInt32(fallback) : fallback;
  return side > 0 && side <= 4096 ? side : fallback;
}

// The SVG's own colour word and the renderer's tint: icons are rasterised white and tinted when drawn.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched word
  // cannot loop forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The default directory is worked out when this object is first built, even if UseDirectory
// replaces it at once.
struct SharedSet {
  std::filesystem::path directory = DefaultIconDirectory();
  std::unique_ptr<IconSet> set;
};

SharedSet& Shared() {
  static SharedSet shared;
  return shared;
}

}  // namespace

std::string IconSpriteName(std::string_view iconName) {
  std::string name(kIconSpritePrefix);
  name += iconName;
  return name;
}

std::optional<std::string_view> IconNameOf(std::string_view spriteName) {
  // The bare prefix yields an empty name rather than nothing. The result is a view into spriteName
  // and lives only as long as its characters do.
  if (!spriteName.starts_with(kIconSpritePrefix)) return std::nullopt;
  return spriteName.substr(kIconSpritePrefix.size());
}

std::filesystem::path DefaultIconDirectory(const std::function<const char*(const char*)>& getenv) {
  const auto absolute = [&](const char* variable) -> std::filesystem::path {
    const char* value = getenv(variable);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
  };
  // Taken as given, so unlike the two cache variables this one may be a relative path.
  if (const char* chosen = getenv("BRAWNEL_ICON_DIR"); chosen && *chosen) return chosen;
  if (auto cache = absolute("XDG_CACHE_HOME"); !cache.empty()) return cache / "brawnel" / "game-icons";
  if (auto home = absolute("HOME"); !home.empty()) return home / ".cache" / "brawnel" / "game-icons";
  return {};
}

// Each round tries the halfway step before doubling: for 40 pixels, 16 and 24 are too small, 32 is
// too small, and 48 is returned. Zero or negative input gives 16, and 2000 stops at 1024.
int IconRasterSize(float drawnPixels) {
  int size = 16;
  while (size < IconSet::kMaxRasterSize && static_cast<float>(size) < drawnPixels) {
    const int between = size + size / 2;
    if (static_cast<float>(between) >= drawnPixels) return between;
    size *= 2;
  }
  return size;
}

IconSet::IconSet(const std::filesystem::path& directory) { Read(directory); }

// Each early return leaves the tables empty and sets problem_, which available() and the log
// message in Shared() depend on.
void IconSet::Read(const std::filesystem::path& directory) {
  if (directory.empty()) {
    problem_ = "no cache folder (neither BRAWNEL_ICON_DIR, XDG_CACHE_HOME nor HOME is set)";
    return;
  }
  const std::filesystem::path file = directory / "icons.json";
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(file, kMaxFileBytes, why);
  if (!text) {
    problem_ = "'" + file.string() + "' " + why;
    return;
  }
  const std::optional<JsonValue> root = JsonValue::Parse(*text, &why);
  const JsonValue* icons = root ? root->Find("icons") : nullptr;
  if (!icons || !icons->IsObject()) {
    // The parser's reason is added only when parsing failed; a valid document without an "icons"
    // object has none to add.
    problem_ = "'" + file.string() + "' is not an icon set" + (root ? std::string() : ": " + why);
    return;
  }
  const int width = SideOf(root->Find("width"), kDefaultIconSide);
  // A missing height follows the set's width, not the default of 16: a set giving only width 512
  // has icons of 512 by 512.
  const int height = SideOf(root->Find("height"), width);
  for (const auto& [name, icon] : icons->members()) {
    const JsonValue* body = icon.Find("body");
    // An unusable body drops just this icon; the rest of the set still loads.
    if (!body || !body->IsString() || body->AsString().size() > kMaxBodyBytes) continue;
    // Icons are drawn white and tinted, so a paint server (a gradient or pattern named by url(...)) has no
    // use here, and the rasteriser's gradient path reads outside its colour table on extreme coordinates.
    if (body->AsString().find("url(") != std::string::npos) continue;
    icons_.emplace(name, Icon{body->AsString(), SideOf(icon.Find("width"), width), SideOf(icon.Find("height"), height)});
  }
  // Parents are not checked here, so an alias of a dropped icon is stored but Find returns nothing
  // for it.
  if (const JsonValue* aliases = root->Find("aliases"))
    for (const auto& [name, alias] : aliases->members())
      if (const JsonValue* parent = alias.Find("parent"); parent && parent->IsString())
        aliases_.emplace(name, parent->AsString());
  if (icons_.empty()) problem_ = "'" + file.string() + "' holds no icons";
}

IconSet& IconSet::Shared() {
  // The qualifier is needed: a plain Shared() here would name this member function and recurse.
  SharedSet& shared = engine::Shared();
  if (!shared.set) {
    // The set is kept even when it came out empty, so a failed read is neither retried nor logged
    // again until UseDirectory resets it.
    shared.set.reset(new IconSet(shared.directory));
    if (!shared.set->available())
      Debug::LogWarning("Icon set not found: " + shared.set->problem() +
                        ". Drawing generated shapes instead (scripts/setup fetches the icons).");
  }
  return *shared.set;
}

void IconSet::UseDirectory(const std::filesystem::path& directory) {
  engine::Shared().directory = directory;
  engine::Shared().set.reset();
}

const IconSet::Icon* IconSet::Find(std::string_view name) const {
  const std::string key(name);
  // Real icons are tried first, so they win over an alias of the same name.
  if (auto it = icons_.find(key); it != icons_.end()) return &it->second;
  if (auto alias = aliases_.find(key); alias != aliases_.end())
    if (auto it = icons_.find(alias->second); it != icons_.end()) return &it->second;  // one step: no loops
  return nullptr;
}

bool IconSet::Has(std::string_view name) const { return Find(name) != nullptr; }

std::optional<std::string> IconSet::Svg(std::string_view name) const {
  const Icon* icon = Find(name);
  if (!icon) return std::nullopt;
  std::string body = icon->body;
  ReplaceAll(body, "currentColor", "#ffffff");
  // A square box around the icon's own, so that every icon rasterises to the square it is drawn in, a narrow
  // one centred rather than stretched.
  const int side = std::max(icon->width, icon->height);
  char box[96];
  // For an icon 512 wide and 256 high the side is 512 and the box starts at 0, -128, which leaves
  // 128 units free above and below it.
  std::snprintf(box, sizeof box, "width=\"%d\" height=\"%d\" viewBox=\"%g %g %d %d\"", side, side,
                0.5 * (icon->width - side), 0.5 * (icon->height - side), side, side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(box) + ">" + body + "</svg>";
}

PixelBuffer IconSet::Rasterize(std::string_view name, int size) const {
  const std::optional<std::string> svg = Svg(name);
  if (!svg) return {};
  size = std::clamp(size, 1, kMaxRasterSize);
  // The stream borrows the bytes of svg, which must outlive it. Loading does not close the stream,
  // so that is done separately.
  SDL_RWops* stream = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, size, size);
  SDL_RWclose(stream);
  PixelBuffer image;
  std::string error;
  if (!surface || !CopySurface(surface, image, &error))
    Debug::LogWarning("icon '" + std::string(name) + "' does not rasterise: " + (surface ? error : IMG_GetError()));
  if (surface) SDL_FreeSurface(surface);
  // SDL_image keeps an SVG's proportions when scaling, so the result is checked: callers can count
  // on a non-empty image being exactly size by size.
  if (!image.empty() && (image.width != size || image.height != size)) {
    Debug::LogWarning("icon '" + std::string(name) + "' rasterised to " + std::to_string(image.width) + "x" +
                      std::to_string(image.height) + ", not the square asked for");
    return {};
  }
  return image;
}

}  // namespace engine
