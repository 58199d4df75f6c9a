#include "engine/render/text_texture_cache.h"

#include <cmath>
#include <functional>

#include "engine/render/font_library.h"

namespace engine {

std::size_t TextTextureKeyHash::operator()(const TextTextureKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  for (int part : {k.pixelSize, k.cjkFace, k.wrapWidth, k.horizontalAlign})
    h = h * 1000003u ^ std::hash<int>{}(part);
  return h;
}

const TextTexture& TextTextureCache::Get(const DrawCommand& cmd) {
  const float wrapWidth = cmd.wrap ? cmd.rect.w : 0;
  TextTextureKey key{cmd.text, static_cast<int>(std::lround(cmd.fontSize)), CjkFaceForLanguage(cmd.language),
                     static_cast<int>(std::lround(wrapWidth)), static_cast<int>(HorizontalAnchor(cmd.align) * 2)};
  if (const TextTexture* hit = cache_.Find(key)) return *hit;

  const TextLayout layout = fonts_.Layout(cmd.text, cmd.fontSize, cmd.language, wrapWidth);
  const PixelBuffer pixels = fonts_.Rasterize(layout, cmd.align);
  TextTexture entry{MakeTexture(renderer_, pixels), pixels.width, pixels.height};
  const std::size_t cost = pixels.pixels.size() * sizeof(Rgba8) + key.text.size() + 64;
  return cache_.Insert(key, std::move(entry), cost);
}

}  // namespace engine
