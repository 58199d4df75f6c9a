// Draws a DrawList with SDL2's renderer API: the one drawing path behind both the window and the offscreen
// surface backends, so a screenshot from either shows the same frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_texture_cache.h"
#include "engine/render/texture.h"

namespace engine {

class SdlFrameRenderer {
 public:
  explicit SdlFrameRenderer(SDL_Renderer* renderer);

  // Draws the render targets and pictures the list shows into their textures, then clears with the list's
  // clear colour and draws every command in order.
  void Draw(const DrawList& list);

  const FontLibrary& fonts() const { return fonts_; }

 private:
  // The SDL texture of a picture or render target, made or redrawn when it changed (none when SDL refuses).
  struct TextureEntry {
    std::weak_ptr<const Texture> owner;
    TexturePtr texture;
    std::uint64_t version = 0;
  };
  void PrepareTextures(const DrawList& list);
  void Prepare(const std::shared_ptr<const Texture>& texture);
  void Paint(const DrawList& list);
  void SetClip(const RectF& clip);
  void DrawShapeOf(const DrawCommand& cmd);
  void FillRect(const RectF& r, Color c);
  void DrawOutline(const DrawCommand& cmd);
  void DrawEllipse(const DrawCommand& cmd);
  void DrawLine(const DrawCommand& cmd);
  void DrawSprite(const DrawCommand& cmd);
  void DrawText(const DrawCommand& cmd);
  void DrawPolygon(const DrawCommand& cmd);

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;  // the shared one, so labels measure with the fonts drawn here
  SpriteCache sprites_;
  TextTextureCache texts_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
};

}  // namespace engine
