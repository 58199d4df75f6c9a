// Render targets and the reflection camera: a camera mirrored in a plane sees the mirror image, its oblique
// clip plane keeps what is under the mirror out, a camera draws on demand into a texture, and a reflective
// floor shows that texture laid on in screen space, in a drawn frame too.
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/reflection_camera.h"
#include "engine/render/surface_render_backend.h"
#include "engine/render/texture.h"
#include "engine/world/camera.h"
#include "engine/world/reflective_surface.h"
#include "engine/world/world_visual.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;
// Checks reflections in steps, from the matrices up to finished pixels. MirrorOf derives a second
// camera from a viewer by overriding its view and projection, and the first tests compare where
// the two see the same points. Later ones render a camera into a texture, which keeps a draw list
// and not pixels, and look at the commands a reflective floor adds to a camera's list. The last
// test presents such a textured polygon through the surface backend and reads the colours.
constexpr Vector2 kScreen{1280, 720};

// The position is set before LookAt, since the direction to the target depends on where the camera
// stands.
Camera* MakeCamera(const char* name, Vector3 at, Vector3 lookAt) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->transform()->LookAt(lookAt);
  return go->AddComponent<Camera>();
}

// The viewer's mirror in the floor y = 0, set up the way a reflection does it.
Camera* MirrorOf(const Camera& viewer, Vector3 surface, float clipOffset) {
  // Where this camera stands does not matter, because both of its matrices are overridden below.
  Camera* mirror = MakeCamera("Mirror", {}, {0, 0, 1});
  mirror->set_enabled(false);
  const Vector3 n = Vector3::up();
  // A plane is its normal and a distance d with n . p + d = 0, so d is minus the surface's height
  // along the normal: 0 for the floor, -3 for a surface at y = 3.
  const Matrix4x4 reflect = PlaneReflection({n.x, n.y, n.z, -Vector3::Dot(n, surface)});
  // Vectors are multiplied from the right, so a point is reflected first and then seen through the
  // viewer's camera.
  mirror->worldToCameraOverride = viewer.worldToCameraMatrix() * reflect;
  // Needs the view override from the line above, as the plane has to be given in the mirror
  // camera's space. The offset lifts it off the surface along the normal.
  const Vector4 clip = CameraSpacePlane(*mirror->worldToCameraOverride, surface + n * clipOffset, n);
  // Starts from the viewer's projection at the screen's aspect and swaps the near plane for the
  // clip plane, so the image still lines up with what the viewer sees.
  mirror->projectionOverride = ObliqueProjection(viewer.projectionMatrix(kScreen.x / kScreen.y), clip);
  return mirror;
}

TEST_F(SceneTest, AMirroredCameraSeesEachPointWhereTheViewerSeesItsMirrorImage) {
  Camera* viewer = MakeCamera("Viewer", {2, 9, -14}, {0, 0, 0});
  Camera* mirror = MirrorOf(*viewer, Vector3::zero(), 0);
  // A reflection flips the sign of the determinant, which is how a mirrored view can be told from
  // an ordinary one.
  EXPECT_LT(mirror->worldToCameraMatrix().Determinant3x3(), 0) << "a mirrored view";
  // The points all lie above the floor, because the mirror's clip plane would cut the others and
  // give no screen point.
  for (const Vector3 p : {Vector3{0, 1, 0}, Vector3{-3, 2.5f, 4}, Vector3{5, 0.5f, -2}}) {
    const auto seen = mirror->WorldToScreenPoint(p, kScreen);
    // Mirroring in y = 0 only negates y: (-3, 2.5, 4) becomes (-3, -2.5, 4).
    const auto image = viewer->WorldToScreenPoint({p.x, -p.y, p.z}, kScreen);
    ASSERT_TRUE(seen && image);
    EXPECT_NEAR(seen->x, image->x, 0.05f);
    EXPECT_NEAR(seen->y, image->y, 0.05f);
    // Screen y grows downwards, so lower on the screen is the larger value.
    EXPECT_GT(seen->y, viewer->WorldToScreenPoint(p, kScreen)->y) << "the image lies below the point on screen";
  }
}

TEST_F(SceneTest, TheObliqueClipPlaneKeepsWhatIsAboveTheSurfaceAndCutsWhatIsUnder) {
  Camera* viewer = MakeCamera("Viewer", {0, 10, -15}, {0, 0, 0});
  const float offset = 0.07f;
  Camera* mirror = MirrorOf(*viewer, Vector3::zero(), offset);
  // A point on the clip plane lies on the near plane of clip space.
  const Matrix4x4 toClip = *mirror->projectionOverride * mirror->worldToCameraMatrix();
  for (const Vector3 onPlane : {Vector3{0, offset, 0}, Vector3{4, offset, 3}, Vector3{-6, offset, -2}}) {
    const Vector4 c = toClip * Vector4(onPlane.x, onPlane.y, onPlane.z, 1);
    // After the division by w, depth -1 is the near plane. All three points reach it although they
    // lie at different distances, which an ordinary near plane would not give.
    EXPECT_NEAR(c.z / c.w, -1, 1e-3) << onPlane.x;
  }
  EXPECT_TRUE(mirror->WorldToScreenPoint({1, 0.5f, 2}, kScreen)) << "above the clip plane";
  EXPECT_FALSE(mirror->WorldToScreenPoint({1, -0.5f, 2}, kScreen)) << "under the surface";
  // At 0.03 the point is above the floor but below the plane at 0.07, so it is cut too.
  EXPECT_FALSE(mirror->WorldToScreenPoint({1, 0.03f, 2}, kScreen)) << "between the surface and the clip plane";
}

TEST_F(SceneTest, ObliqueProjectionLeavesAPlaneTheCameraStandsOnTheKeptSideOfAlone) {
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
  // In camera space the camera is the origin, so this plane gives it a distance of +2, the kept
  // side. A near plane there would lie behind the camera, so the projection comes back unchanged.
  EXPECT_EQ(ObliqueProjection(projection, {0, 1, 0, 2}), projection);
}

TEST_F(SceneTest, ACameraRendersOnDemandIntoItsTargetTextureAtTheTexturesSize) {
  Camera* camera = MakeCamera("Eye", {0, 5, -10}, {0, 0, 0});
  // Disabled, yet the explicit Render calls below must still draw.
  camera->set_enabled(false);
  camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  auto* box = GameObject::Create("Box")->AddComponent<WorldVisual>();
  box->color = Color::red();
  camera->targetTexture = Texture::CreateRenderTarget("rt", 256, 128, 16);
  EXPECT_TRUE(camera->targetTexture->isRenderTarget());
  EXPECT_TRUE(camera->targetTexture->isPowerOfTwo());
  // Both sides have to be powers of two; 64 is, 100 is not.
  EXPECT_FALSE(Texture::CreateRenderTarget("odd", 100, 64, 16)->isPowerOfTwo());
  camera->Render();
  const DrawList& drawn = camera->targetTexture->drawing();
  EXPECT_EQ(drawn.clearColor, camera->backgroundColor) << "the texture is cleared to the background";
  // Only the box: the background arrives as the clear colour and not as a command of its own.
  ASSERT_EQ(drawn.commands.size(), 1u);
  EXPECT_EQ(drawn.commands[0].color, Color::red());
  // The box stands where the camera looks, so it lands at 256 / 2 = 128, the middle of the texture
  // and not of the screen.
  EXPECT_NEAR(drawn.commands[0].rect.x + drawn.commands[0].rect.w / 2, 128, 1e-3) << "centred in the texture";
  const auto first = camera->targetTexture->version();
  camera->Render();
  // The version goes up with each render, even if the scene stayed the same, so a holder of the
  // texture can tell it was redrawn.
  EXPECT_GT(camera->targetTexture->version(), first);
}

TEST_F(SceneTest, AReflectiveFloorShowsItsTextureInScreenSpaceOnlyWhileActivated) {
  Camera* camera = MakeCamera("Eye", {0, 8, -10}, {0, 0, 0});
  auto* floor = GameObject::Create("Water")->AddComponent<WorldVisual>();
  floor->shape = WorldVisual::Shape::Ground;
  floor->size = {6, 4};
  floor->sharedMaterial = std::make_shared<Material>(kReflectiveShader);
  // The texture is set from the start, so the first draw shows that this alone does not bring up
  // the reflection.
  floor->sharedMaterial->SetTexture("_TextureSnap", Texture::CreateRenderTarget("rt", 64, 64, 16));
  const auto draw = [&] {
    DrawList list;
    camera->Draw(list, kScreen);
    return list;
  };
  EXPECT_EQ(draw().commands.size(), 2u) << "background and surface: not activated";
  floor->sharedMaterial->SetInt("_Activated", 1);
  const DrawList list = draw();
  ASSERT_EQ(list.commands.size(), 3u);
  // The reflection follows the surface in the list and is therefore painted over it.
  const DrawCommand& surface = list.commands[1];
  const DrawCommand& reflection = list.commands[2];
  EXPECT_FALSE(surface.texture);
  ASSERT_TRUE(reflection.texture);
  // One texture coordinate per corner, checked before the loop indexes both lists together.
  ASSERT_EQ(reflection.texCoords.size(), reflection.points.size());
  for (std::size_t i = 0; i < reflection.points.size(); ++i) {
    // A corner's coordinate is its place on the screen as a fraction: (640, 180) on 1280 x 720
    // gives (0.5, 0.25).
    EXPECT_NEAR(reflection.texCoords[i].x, reflection.points[i].x / kScreen.x, 1e-5);
    EXPECT_NEAR(reflection.texCoords[i].y, reflection.points[i].y / kScreen.y, 1e-5);
  }
  EXPECT_NEAR(reflection.color.a, kReflectionOpacity, 1e-6);
}

TEST_F(SceneTest, APolygonCutToARectangleKeepsOnlyWhatIsInside) {
  const std::vector<Vector2> square{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  // The rect spans x 0 to 5 and y 0 to 20 but the square ends at y = 10, so what is left is 5 x 10
  // with four corners.
  const std::vector<Vector2> cut = ClipToRect(square, {0, 0, 5, 20});
  ASSERT_EQ(cut.size(), 4u);
  for (const Vector2& p : cut) {
    EXPECT_TRUE(p.x >= 0 && p.x <= 5 && p.y >= 0 && p.y <= 10) << p.x << "," << p.y;
  }
  // No overlap leaves fewer than three points, too few to form a polygon.
  EXPECT_LT(ClipToRect(square, {20, 20, 5, 5}).size(), 3u);
}

TEST(RenderTarget, AFrameShowsARenderTargetOrAPictureThroughItsTexturedPolygon) {
  auto target = Texture::CreateRenderTarget("rt", 32, 32, 16);
  DrawList inside;
  inside.clearColor = Color::red();
  target->SetDrawing(inside);
  const auto picture = Texture::FromImage("green", PixelBuffer(4, 4, Rgba8{0, 255, 0, 255}));
  // The number picks the channel that must be bright: 0 for the red render target, 1 for the green
  // picture. Both pointers are converted to one type so that the pairs fit in a single list.
  for (const auto& [texture, lit] : {std::pair{std::shared_ptr<const Texture>(target), 0},
                                     std::pair{std::shared_ptr<const Texture>(picture), 1}}) {
    SCOPED_TRACE(texture->name());
    DrawList frame;
    frame.clearColor = Color::black();
    DrawCommand quad;
    quad.shape = DrawShape::Polygon;
    quad.points = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};
    // The corners run in the same order as the points, so the whole texture is stretched over the
    // 50 x 40 quad.
    quad.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.texture = texture;
    frame.Add(quad);
    SurfaceRenderBackend backend(100, 40);
    backend.Present(frame);
    PixelBuffer shot;
    ASSERT_TRUE(backend.CaptureFrame(shot)) << backend.LastError();
    const Rgba8 p = shot.at(20, 20);
    EXPECT_GT(lit == 0 ? p.r : p.g, 200) << "the texture's colour";
    EXPECT_LT(lit == 0 ? p.g : p.r, 40);
    // The quad ends at x = 50, so this pixel at x = 80 shows the frame's clear colour.
    EXPECT_LT(shot.at(80, 20).r + shot.at(80, 20).g, 40) << "outside the polygon the frame's own black";
  }
}

}  // namespace
}  // namespace engine
