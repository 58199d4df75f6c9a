// Pictures a material can show. A render target is drawn into by a camera (Camera::Render): it keeps that
// drawing as a DrawList in its own pixels, and the backend rasterises it before the frame that shows it. A
// picture holds pixels loaded from a file. Shared by the materials that show it and the command that draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };

  // A render target of width x height with a depth buffer of `depthBits`.
  static std::shared_ptr<Texture> CreateRenderTarget(std::string name, int width, int height, int depthBits);
  // A picture with the image's pixels and size.
  static std::shared_ptr<Texture> FromImage(std::string name, PixelBuffer image);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  bool isRenderTarget() const { return renderTarget_; }
  // Both sides a power of two.
  bool isPowerOfTwo() const;
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Clamp;

  // Render targets: what the last camera drew into it, in its pixels. A new drawing bumps the version.
  const DrawList& drawing() const { return drawing_; }
  void SetDrawing(DrawList list);
  // Pictures: their pixels.
  const PixelBuffer& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

 private:
  Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}

  std::string name_;
  int width_, height_;
  int depthBits_ = 0;
  bool renderTarget_ = false;
  DrawList drawing_;
  PixelBuffer pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
