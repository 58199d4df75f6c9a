// The named values a surface's shader reads: vectors, integers and textures with their scale and offset.
// Shared between the visuals that show it, the way a scene's shared material is.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/matrix4x4.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  // The shader that draws with it; the world camera knows "Reflective" (reflective_surface.h).
  std::string shader;

  explicit Material(std::string shaderName = {}) : shader(std::move(shaderName)) {}

  void SetVector(const std::string& name, Vector4 value) { vectors_[name] = value; }
  Vector4 GetVector(const std::string& name) const;
  void SetInt(const std::string& name, int value) { ints_[name] = value; }
  int GetInt(const std::string& name) const;
  bool HasInt(const std::string& name) const { return ints_.contains(name); }

  void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture);
  std::shared_ptr<const Texture> GetTexture(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vector2 scale) { slots_[name].scale = scale; }
  void SetTextureOffset(const std::string& name, Vector2 offset) { slots_[name].offset = offset; }
  Vector2 GetTextureScale(const std::string& name) const;
  Vector2 GetTextureOffset(const std::string& name) const;

 private:
  struct Slot {
    std::shared_ptr<const Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
  };
  const Slot* SlotOf(const std::string& name) const;

  std::map<std::string, Vector4> vectors_;
  std::map<std::string, int> ints_;
  std::map<std::string, Slot> slots_;
};

}  // namespace engine
