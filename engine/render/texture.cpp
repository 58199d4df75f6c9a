/*
 * Builds textures as render targets or pictures, and counts drawings so a holder can notice a new
 * one.
 */
#include "engine/render/texture.h"

namespace engine {

namespace {
// Clearing the lowest set bit leaves 0 only for powers of two: 8 & 7 is 0, 6 & 5 is 4.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace

std::shared_ptr<Texture> Texture::CreateRenderTarget(std::string name, int width, int height, int depthBits) {
  std::shared_ptr<Texture> t(new Texture(std::move(name), width, height));
  t->renderTarget_ = true;
  t->depthBits_ = depthBits;
  return t;
}

std::shared_ptr<Texture> Texture::FromImage(std::string name, PixelBuffer image) {
  std::shared_ptr<Texture> t(new Texture(std::move(name), image.width, image.height));
  t->pixels_ = std::move(image);
  return t;
}

bool Texture::isPowerOfTwo() const { return PowerOfTwo(width_) && PowerOfTwo(height_); }

void Texture::SetDrawing(DrawList list) {
  drawing_ = std::move(list);
  ++version_;
}

}  // namespace engine
