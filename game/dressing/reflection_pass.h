// A planar reflection on a water or floor surface: its object's floor shape (a WorldVisual with a "Reflective"
// material, on the water layer) shows what a second camera, mirrored in the surface, draws into a texture.
// One reflection camera per viewing camera, made when that camera first draws the surface; the texture is
// made again when its size changes. `SetTexture` shows a picture instead (a developer's look at a shader);
// its file is the setting "reflectionPicturePath".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class Material;
class Texture;
class WorldVisual;
}  // namespace engine

namespace game {

class Reflection_pass : public engine::Component {
 public:
  static constexpr int kWaterLayer = 4;  // the surfaces themselves: never in a reflection
  static constexpr const char* kPicturePathKey = "reflectionPicturePath";

  float clipPlaneOffset = 0.07f;
  int textureSize = 256;
  bool activated = true;
  bool Culling = true;  // the reflection is culled by the viewer's frustum
  float Distance = 50;  // cull distance of every layer for the reflection camera
  // Viewing camera's instance id -> its reflection camera.
  std::map<std::uint64_t, engine::Ref<engine::Camera>> m_ReflectionCameras;
  std::shared_ptr<engine::Texture> m_ReflectionTexture;
  std::shared_ptr<engine::Texture> tex;  // the picture SetTexture loaded last
  int m_OldReflectionTextureSize = 0;
  std::uint32_t reflectLayers = 0xFFFFFFFFu;
  // A reflection is being drawn: one inside another is refused.
  static inline bool s_InsideWater = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The material's wave and switch values.
  void Update() override;
  // `current` is about to draw the surface into an output of `outputSize`.
  void OnWillRenderObject(engine::Camera& current, engine::Vector2 outputSize);
  // Shows the picture of the setting on the surface, fitted by its aspect ratio; nothing when it does not load.
  void SetTexture();
  // The picture in a PNG file, point-filtered and clamped; none when the file does not exist or does not load.
  static std::shared_ptr<engine::Texture> LoadPNG(const std::string& filePath);

 private:
  engine::Material* SharedMaterial() const;
  engine::Camera* PrepareReflectionObjects(const engine::Camera& current);
};

}  // namespace game
