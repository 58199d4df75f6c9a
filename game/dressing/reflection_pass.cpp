/*
 * Draws a planar reflection for a water surface and hands it to the surface's shared material. The
 * visual calls back just before a camera draws it; the pass then mirrors that camera in the
 * surface plane, renders a private camera into a texture and sets that texture on the material.
 * Each viewing camera gets its own reflection camera, while the texture is shared and redrawn for
 * each. SetTexture puts a picture from disk into the same material slot, which the next reflection
 * drawn replaces.
 */
#include "game/dressing/reflection_pass.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/matrix4x4.h"
#include "engine/io/prefs.h"
#include "engine/render/material.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/reflection_camera.h"
#include "engine/render/texture.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"

namespace game {

namespace {

constexpr int kDepthBits = 16;

// Clears the guard however the drawing ends.
struct InsideWater {
  // The flag is static, so it covers every water surface: a reflection being rendered cannot start
  // another, which would otherwise recurse.
  InsideWater() { Reflection_pass::s_InsideWater = true; }
  ~InsideWater() { Reflection_pass::s_InsideWater = false; }
  InsideWater(const InsideWater&) = delete;
  InsideWater& operator=(const InsideWater&) = delete;
};

}  // namespace

void Reflection_pass::OnEnable() {
  if (auto* visual = GetComponent<engine::WorldVisual>()) {
    // The callback is stored in the visual, so it holds a Ref and tests it before use rather than
    // keeping a bare pointer to the pass.
    const engine::Ref<Reflection_pass> self(this);
    visual->willRender = [self](engine::Camera& current, engine::Vector2 outputSize) {
      if (self) self->OnWillRenderObject(current, outputSize);
    };
  }
}

void Reflection_pass::OnDisable() {
  if (auto* visual = GetComponent<engine::WorldVisual>()) visual->willRender = nullptr;
}

// The reflection cameras are root objects of their own and would stay in the scene if they were
// not destroyed here.
void Reflection_pass::OnDestroy() {
  for (auto& [viewer, camera] : m_ReflectionCameras)
    if (camera) engine::Object::Destroy(camera->gameObject());
  m_ReflectionCameras.clear();
  m_ReflectionTexture.reset();
}

engine::Material* Reflection_pass::SharedMaterial() const {
  const auto* visual = GetComponent<engine::WorldVisual>();
  return visual ? visual->sharedMaterial.get() : nullptr;
}

void Reflection_pass::Update() {
  engine::Material* material = SharedMaterial();
  if (!material) return;
  if (activated) {
    material->SetVector("_WaveOffset", {0, 0, 0, 0});
    material->SetVector("_WaveScale4", {0.1f, 0.1f, 0.04f, 0.045f});
  }
  // Written in both states, so the material learns of switching off too; the wave values above
  // then stay as last written. The material is shared, so this reaches every object that uses it.
  material->SetInt("_Activated", activated ? 1 : 0);
}

engine::Camera* Reflection_pass::PrepareReflectionObjects(const engine::Camera& current) {
  // A changed textureSize makes a new target; the caller then hands it to the reflection camera
  // and the material, so neither keeps the old one.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != textureSize) {
    m_ReflectionTexture = engine::Texture::CreateRenderTarget(
        "__WaterReflection" + std::to_string(GetInstanceID()), textureSize, textureSize, kDepthBits);
    m_OldReflectionTextureSize = textureSize;
  }
  // Indexing adds an empty entry for a viewer seen for the first time, which the block below
  // fills; later frames reuse the camera.
  engine::Ref<engine::Camera>& reflection = m_ReflectionCameras[current.GetInstanceID()];
  if (!reflection) {
    engine::GameObject* object = engine::GameObject::Create("Water Refl Camera id" + std::to_string(GetInstanceID()) +
                                                            " for " + std::to_string(current.GetInstanceID()));
    auto* camera = object->AddComponent<engine::Camera>();
    camera->set_enabled(false);  // drawn on demand only
    object->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    reflection = engine::Ref<engine::Camera>(camera);
  }
  return reflection.get();
}

void Reflection_pass::OnWillRenderObject(engine::Camera& current, engine::Vector2 outputSize) {
  if (!activated || s_InsideWater) return;
  engine::Material* material = SharedMaterial();
  if (!material) return;
  const InsideWater guard;
  engine::Camera* reflection = PrepareReflectionObjects(current);

  const engine::Vector3 p = transform()->position();
  const engine::Vector3 n = transform()->up();
  engine::CopyCameraModes(current, reflection);

  // The plane lies clipPlaneOffset above the surface along its normal. With n = (0, 1, 0), p.y = 2
  // and an offset of 0.05, d is -2.05, and a viewer at height 5 is mirrored to 2 * 2.05 - 5 =
  // -0.9.
  const float d = -engine::Vector3::Dot(n, p) - clipPlaneOffset;
  const engine::Matrix4x4 mirror = engine::PlaneReflection({n.x, n.y, n.z, d});
  const engine::Vector3 o = current.transform()->position();
  const engine::Vector3 r = mirror.MultiplyPoint3x4(o);
  const engine::Matrix4x4 viewerView = current.worldToCameraMatrix();
  // The height is held to at least 1 so that an empty output does not divide by zero.
  const engine::Matrix4x4 viewerProjection = current.projectionMatrix(outputSize.x / std::max(outputSize.y, 1.0f));
  // Read from right to left: a world point is mirrored first, then seen through the viewer's own
  // view.
  reflection->worldToCameraOverride = viewerView * mirror;

  // Needs the override set just above, since the plane must be given in the mirrored camera's
  // space. The oblique projection then uses it as the near plane, which cuts away what lies below
  // the surface.
  const engine::Vector4 clipPlane =
      engine::CameraSpacePlane(*reflection->worldToCameraOverride, p + n * clipPlaneOffset, n);
  reflection->projectionOverride = engine::ObliqueProjection(viewerProjection, clipPlane);
  // The camera is reused between frames, so switching Culling off must also clear the matrix left
  // by an earlier draw.
  if (Culling) reflection->cullingMatrix = viewerProjection * viewerView;
  else reflection->cullingMatrix.reset();
  reflection->layerCullDistances.fill(Distance);
  reflection->layerCullSpherical = true;
  // The water layer is taken out whatever reflectLayers holds, so that surfaces on it stay out of
  // the reflection.
  reflection->cullingMask = reflectLayers & ~(1u << kWaterLayer);
  reflection->targetTexture = m_ReflectionTexture;

  // The view is mirrored; the renderer has no back faces to flip, so only the camera is moved for the draw.
  const engine::Vector3 euler = current.transform()->eulerAngles();
  // Pitch changes sign in the mirror: a viewer looking down by 30 degrees becomes a camera looking
  // up by 30.
  reflection->transform()->SetPositionAndRotation(r, engine::Quaternion::Euler(-euler.x, euler.y, euler.z));
  reflection->Render();
  reflection->transform()->set_position(o);

  material->SetTexture("_TextureSnap", m_ReflectionTexture);
}

std::shared_ptr<engine::Texture> Reflection_pass::LoadPNG(const std::string& filePath) {
  // The error code form reports a path that cannot be examined as no file instead of throwing. An
  // empty path or a missing file gives null silently; a file that fails to load also logs a
  // warning.
  std::error_code error;
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, error)) return nullptr;
  engine::PixelBuffer image;
  std::string why;
  if (!engine::LoadImageFile(filePath, image, &why)) {
    engine::Debug::LogWarning("cannot load the picture " + filePath + ": " + why);
    return nullptr;
  }
  auto picture = engine::Texture::FromImage(filePath, std::move(image));
  picture->filter = engine::Texture::Filter::Point;
  picture->wrap = engine::Texture::Wrap::Clamp;
  return picture;
}

void Reflection_pass::SetTexture() {
  std::shared_ptr<engine::Texture> picture = LoadPNG(engine::PlayerPrefs::GetString(kPicturePathKey));
  engine::Material* material = SharedMaterial();
  // Without a picture or a material, the earlier texture and its scale stay as they are.
  if (!picture || !material) return;
  tex = picture;
  material->SetTexture("_TextureSnap", picture);
  const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
  // The longer side fills the surface and the shorter one is centred. A picture 100 wide and 200
  // high gets scale 2 and offset -0.5, so u runs from -0.5 to 1.5 and the picture takes the middle
  // half; clamping stretches its edge pixels over the rest. A square one gets scale 1 and offset
  // 0.
  if (w < h) {
    material->SetTextureScale("_TextureSnap", {h / w, 1});
    material->SetTextureOffset("_TextureSnap", {-(h / w - 1) / 2, 0});
  } else {
    material->SetTextureScale("_TextureSnap", {1, w / h});
    material->SetTextureOffset("_TextureSnap", {0, -(w / h - 1) / 2});
  }
}

}  // namespace game
