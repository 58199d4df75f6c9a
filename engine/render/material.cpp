/*
 * Stores and looks up a material's named values; reading an unset name returns a default and adds
 * no entry.
 */
#include "engine/render/material.h"

namespace engine {

Vector4 Material::GetVector(const std::string& name) const {
  const auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4{} : it->second;
}

// An unset name and a stored 0 look alike here; HasInt tells them apart.
int Material::GetInt(const std::string& name) const {
  const auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

// Replaces only the texture: a scale or offset set earlier under this name stays, so the setters
// can run in any order.
void Material::SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
  slots_[name].texture = std::move(texture);
}

const Material::Slot* Material::SlotOf(const std::string& name) const {
  const auto it = slots_.find(name);
  return it == slots_.end() ? nullptr : &it->second;
}

std::shared_ptr<const Texture> Material::GetTexture(const std::string& name) const {
  const Slot* slot = SlotOf(name);
  return slot ? slot->texture : nullptr;
}

// The fallback matches a new Slot's scale.
Vector2 Material::GetTextureScale(const std::string& name) const {
  const Slot* slot = SlotOf(name);
  return slot ? slot->scale : Vector2{1, 1};
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
  const Slot* slot = SlotOf(name);
  return slot ? slot->offset : Vector2{};
}

}  // namespace engine
