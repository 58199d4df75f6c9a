/*
 * Turns one DrawList into SDL renderer calls in two passes. The first brings the SDL textures of
 * the pictures and render targets that commands refer to up to date; the second clears and paints
 * the commands in order. The order matters because painting only looks textures up in textures_,
 * and filling a render target redirects the renderer for a while. A render target's own drawing
 * goes through the same painting code as the frame. Sprites and text come from their own caches
 * instead.
 */
#include "engine/render/sdl_frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/icon_set.h"

namespace engine {

namespace {

// Clamping before scaling makes out-of-range colours saturate instead of wrapping: 1.2 becomes
// 255, and 0.5 becomes 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The modulation is state stored on the texture, and cached textures are shared by many commands,
// so colour and alpha are both set before a copy; otherwise the previous user's tint would carry
// over.
void Tint(SDL_Texture* texture, Color c) {
  const SDL_Color tint = ToSdl(c);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
}

}  // namespace

// sprites_ and texts_ receive fonts_, so fonts_ must stay declared before them in the class. The
// renderer is borrowed, and must outlive this object because the cached textures belong to it.
SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(SharedFontLibrary()), sprites_(renderer, fonts_), texts_(renderer, fonts_) {}

void SdlFrameRenderer::Draw(const DrawList& list) {
  PrepareTextures(list);
  Paint(list);
}

void SdlFrameRenderer::PrepareTextures(const DrawList& list) {
  // Entries are keyed by address, and a new Texture can be allocated where a dead one was.
  // Dropping expired owners first keeps it from inheriting the old SDL texture when the versions
  // happen to match.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.owner.expired(); });
  for (const DrawCommand& cmd : list.commands)
    if (cmd.texture) Prepare(cmd.texture);
}

// A render target's drawing is painted into its texture (textures it shows itself are not prepared again:
// no drawing shows itself); a picture's pixels are uploaded once per version.
void SdlFrameRenderer::Prepare(const std::shared_ptr<const Texture>& texture) {
  // A first meeting creates an empty entry with version 0, so the test below also checks the
  // texture pointer; a picture that is itself at version 0 still gets uploaded.
  TextureEntry& entry = textures_[texture.get()];
  if (entry.texture && entry.version == texture->version()) return;
  entry.owner = texture;
  // Recording the version before the texture exists does not block a retry: if SDL refuses, the
  // pointer stays null and the next frame tries again.
  entry.version = texture->version();
  if (!texture->isRenderTarget()) {
    entry.texture = MakeTexture(renderer_, texture->pixels());
  } else if (!entry.texture) {
    entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                          texture->width(), texture->height()));
  }
  if (!entry.texture) return;
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  // Has to follow MakeTexture, which sets linear scaling, so that a Point texture ends up with
  // nearest sampling.
  SDL_SetTextureScaleMode(entry.texture.get(),
                          texture->filter == Texture::Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // Paint adds nothing to textures_, so the entry reference stays valid during the nested
  // painting. Passing null afterwards returns to the default target, where the frame itself is
  // drawn.
  if (texture->isRenderTarget() && SDL_SetRenderTarget(renderer_, entry.texture.get()) == 0) {
    Paint(texture->drawing());
    SDL_SetRenderTarget(renderer_, nullptr);
  }
}

void SdlFrameRenderer::Paint(const DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // Plain fills and untextured geometry use the renderer's blend mode, which SDL starts as none;
  // without this, translucent shapes would overwrite what lies beneath.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawCommand& cmd : list.commands) {
    // SetClip reads a width of 0 as "no clip", so only a positive width with no height means an
    // empty area: {5, 5, 10, 0} skips the command, {0, 0, 0, 0} draws it unclipped.
    if (cmd.clip.w > 0 && cmd.clip.h <= 0) continue;  // clipped away entirely
    SetClip(cmd.clip);
    DrawShapeOf(cmd);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// DrawSprite can call back into this with a fallback shape. The recursion ends there, because it
// does so only when that shape is not Sprite.
void SdlFrameRenderer::DrawShapeOf(const DrawCommand& cmd) {
  switch (cmd.shape) {
    case DrawShape::Rect: FillRect(cmd.rect, cmd.color); break;
    case DrawShape::RectOutline: DrawOutline(cmd); break;
    case DrawShape::Ellipse: DrawEllipse(cmd); break;
    case DrawShape::Line: DrawLine(cmd); break;
    case DrawShape::Sprite: DrawSprite(cmd); break;
    case DrawShape::Text: DrawText(cmd); break;
    case DrawShape::Polygon: DrawPolygon(cmd); break;
  }
}

void SdlFrameRenderer::SetClip(const RectF& clip) {
  if (clip.w <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Rounds outward so partly covered pixels stay visible: x 10.4 with width 5.2 gives left 10 and
  // right 16, a width of 6.
  const int left = static_cast<int>(std::floor(clip.x)), top = static_cast<int>(std::floor(clip.y));
  const SDL_Rect r{left, top, static_cast<int>(std::ceil(clip.x + clip.w)) - left,
                   static_cast<int>(std::ceil(clip.y + clip.h)) - top};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlFrameRenderer::FillRect(const RectF& r, Color c) {
  // DrawOutline counts on this check to drop strips that have shrunk to nothing.
  if (r.w <= 0 || r.h <= 0) return;
  const SDL_Color color = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &rect);
}

// The border lies inside the rectangle; the four strips do not overlap, so translucent outlines stay even.
void SdlFrameRenderer::DrawOutline(const DrawCommand& cmd) {
  const RectF& r = cmd.rect;
  // At least one pixel, but at most half the shorter side. A 10 by 4 rectangle with thickness 3
  // gets 2: the top and bottom strips fill it, and the side strips have height 0 and vanish.
  const float t = std::min({std::max(cmd.thickness, 1.0f), r.w / 2, r.h / 2});
  FillRect({r.x, r.y, r.w, t}, cmd.color);
  FillRect({r.x, r.y + r.h - t, r.w, t}, cmd.color);
  FillRect({r.x, r.y + t, t, r.h - 2 * t}, cmd.color);
  FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, cmd.color);
}

// One span per pixel row, sampled at the row's centre: exact pixels, and no overlap for translucent fills.
void SdlFrameRenderer::DrawEllipse(const DrawCommand& cmd) {
  const RectF& r = cmd.rect;
  if (r.w <= 0 || r.h <= 0) return;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rx = r.w / 2, ry = r.h / 2;
  std::vector<SDL_Rect> rows;
  const int first = static_cast<int>(std::floor(r.y)), last = static_cast<int>(std::ceil(r.y + r.h));
  for (int row = first; row < last; ++row) {
    const float dy = (static_cast<float>(row) + 0.5f - cy) / ry;
    // A row whose centre misses the ellipse has no span; skipping it also keeps the square root's
    // argument positive. For a 4 by 4 circle at the origin, row 0 has dy -0.75 and half 1.32,
    // giving pixels 1 and 2, while row 1 covers all four.
    if (std::fabs(dy) >= 1) continue;
    const float half = rx * std::sqrt(1 - dy * dy);
    const int left = static_cast<int>(std::lround(cx - half)), right = static_cast<int>(std::lround(cx + half));
    if (right > left) rows.push_back({left, row, right - left, 1});
  }
  if (rows.empty()) return;
  const SDL_Color color = ToSdl(cmd.color);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRects(renderer_, rows.data(), static_cast<int>(rows.size()));
}

// A quad of the line's thickness centred on the segment.
void SdlFrameRenderer::DrawLine(const DrawCommand& cmd) {
  // For a line, w and h are the offset from start to end and may be negative, so only the length
  // is tested.
  const float dx = cmd.rect.w, dy = cmd.rect.h;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return;
  const float half = std::max(cmd.thickness, 1.0f) / 2;
  // The segment's unit normal scaled to half the thickness: an offset of (10, 0) with thickness 4
  // gives (0, 2), so the quad reaches 2 pixels to either side.
  const float nx = -dy / length * half, ny = dx / length * half;
  const float ax = cmd.rect.x, ay = cmd.rect.y, bx = ax + dx, by = ay + dy;
  const SDL_Color color = ToSdl(cmd.color);
  const SDL_Vertex quad[4] = {{{ax + nx, ay + ny}, color, {0, 0}}, {{ax - nx, ay - ny}, color, {0, 0}},
                              {{bx + nx, by + ny}, color, {0, 0}}, {{bx - nx, by - ny}, color, {0, 0}}};
  // The two triangles share the diagonal from vertex 1 to vertex 2 and do not overlap, so a
  // translucent line blends evenly.
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(renderer_, nullptr, quad, 4, indices, 6);
}

// A triangle fan from the first point: right for the convex polygons the world camera emits. A textured one
// whose texture is not ready is not drawn.
void SdlFrameRenderer::DrawPolygon(const DrawCommand& cmd) {
  if (cmd.points.size() < 3) return;
  SDL_Texture* texture = nullptr;
  if (cmd.texture) {
    const auto it = textures_.find(cmd.texture.get());
    // Texture coordinates are read by point index below, so the counts must match.
    if (it == textures_.end() || !it->second.texture || cmd.texCoords.size() != cmd.points.size()) return;
    texture = it->second.texture.get();
  }
  // The tint travels in the vertices, since SDL_RenderGeometry ignores the texture's colour and
  // alpha modulation.
  const SDL_Color color = ToSdl(cmd.color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(cmd.points.size());
  for (size_t i = 0; i < cmd.points.size(); ++i) {
    const SDL_FPoint uv = texture ? SDL_FPoint{cmd.texCoords[i].x, cmd.texCoords[i].y} : SDL_FPoint{0, 0};
    vertices.push_back({{cmd.points[i].x, cmd.points[i].y}, color, uv});
  }
  std::vector<int> indices;
  // n points give n - 2 triangles: five points give (0,1,2), (0,2,3) and (0,3,4).
  for (size_t i = 1; i + 1 < cmd.points.size(); ++i) {
    indices.push_back(0);
    indices.push_back(static_cast<int>(i));
    indices.push_back(static_cast<int>(i + 1));
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// uv picks the part of the image to draw, in [0, 1] with (0, 0) at the image's top left, as fill amounts
// do: a horizontal fill of 0.4 is uv {0, 0, 0.4, 1} drawn into a rect 0.4 times as wide. An image without
// a sprite name is a plain rectangle of its tint.
void SdlFrameRenderer::DrawSprite(const DrawCommand& cmd) {
  if (cmd.rect.w <= 0 || cmd.rect.h <= 0) return;
  if (cmd.sprite.empty()) {
    FillRect(cmd.rect, cmd.color);
    return;
  }
  SDL_Texture* texture = nullptr;
  if (const std::optional<std::string_view> icon = IconNameOf(cmd.sprite)) {
    texture = sprites_.Icon(*icon, std::max(cmd.rect.w, cmd.rect.h));
    // An icon the set cannot draw: a figure shows its plain shape, any other sprite the generated badge.
    if (!texture && cmd.iconFallback != DrawShape::Sprite) {
      DrawCommand fallback;
      fallback.shape = cmd.iconFallback;
      fallback.rect = cmd.fallbackRect;
      fallback.color = cmd.fallbackColor;
      DrawShapeOf(fallback);
      return;
    }
  }
  // Reached by names that are not icons, and by undrawable icons whose fallback is Sprite; the
  // latter are looked up under their full sprite name.
  if (!texture) texture = sprites_.Named(cmd.sprite);
  int tw = 0, th = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
  // Both edges go through the same rounding, so adjoining parts meet without a gap: on a 64 pixel
  // image 0.4 is pixel 26, whether a part ends or starts there.
  auto edge = [](float uv, int size) {
    return static_cast<int>(std::lround(std::clamp(uv, 0.0f, 1.0f) * static_cast<float>(size)));
  };
  const int left = edge(cmd.uv.x, tw), right = edge(cmd.uv.x + cmd.uv.w, tw);
  const int top = edge(cmd.uv.y, th), bottom = edge(cmd.uv.y + cmd.uv.h, th);
  // A sliver can round to no pixels, such as 0.005 of 64, and is then not drawn.
  if (right <= left || bottom <= top) return;
  const SDL_Rect source{left, top, right - left, bottom - top};
  const SDL_FRect target{cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h};
  Tint(texture, cmd.color);
  SDL_RenderCopyExF(renderer_, texture, &source, &target, 0, nullptr, cmd.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlFrameRenderer::DrawText(const DrawCommand& cmd) {
  if (cmd.text.empty()) return;
  const TextTexture& text = texts_.Get(cmd);
  if (!text.texture) return;
  // Whole pixels keep glyphs crisp.
  const float x = std::round(cmd.rect.x + (cmd.rect.w - static_cast<float>(text.width)) * HorizontalAnchor(cmd.align));
  const float y = std::round(cmd.rect.y + (cmd.rect.h - static_cast<float>(text.height)) * VerticalAnchor(cmd.align));
  // The target has the texture's own size, so text is never scaled; text larger than its rectangle
  // spills over unless the clip cuts it.
  const SDL_Rect target{static_cast<int>(x), static_cast<int>(y), text.width, text.height};
  // When tinted is false, white leaves the texture's own colours alone and only the command's
  // alpha applies.
  Tint(text.texture.get(), text.tinted ? cmd.color : Color::white().WithAlpha(cmd.color.a));
  SDL_RenderCopy(renderer_, text.texture.get(), nullptr, &target);
}

}  // namespace engine
