// The scenery components: the reflection on a water surface, bobbing, swaying, steady turns, the lagging
// follow camera; and the menu stage that carries them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/render/material.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/texture.h"
#include "engine/world/camera.h"
#include "engine/world/reflective_surface.h"
#include "engine/world/world_visual.h"
#include "game/dressing/float_on_water.h"
#include "game/dressing/reflection_pass.h"
#include "game/dressing/steady_rotation.h"
#include "game/dressing/tree_swinger.h"
#include "game/dressing/vechile_cam.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::Camera;
using engine::Color;
using engine::DrawList;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::WorldVisual;
using engine::testing::kStep;
using engine::testing::SceneTest;
// Handed to both Draw and WorldToScreenPoint, so the sight check in the culling test uses the same
// frame as the drawings.
constexpr engine::Vector2 kScreen{1280, 720};

// Compares whole messages, not parts of them, so a search for "2" is not met by a longer line that
// happens to contain a 2.
bool LoggedLine(const engine::LogCapture& log, const std::string& line) {
  for (const engine::LogEntry& e : log.entries())
    if (e.message == line) return true;
  return false;
}

// The position is set before LookAt, because the turn towards the origin depends on where the
// object stands. A viewer that must look elsewhere is turned again by its test.
Camera* Viewer(const char* name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->transform()->LookAt(Vector3::zero());
  return go->AddComponent<Camera>();
}

// The tests recognise a thing in a draw list by its colour, so each one in a scene needs a colour
// of its own. Its position is its foot: with a height of 2, a thing at y 20 reaches up to y 22.
WorldVisual* Standing(const char* name, Vector3 at, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* look = go->AddComponent<WorldVisual>();
  look->size = {1, 2};
  look->color = color;
  return look;
}

// Builds a 20 by 20 pond at the origin and a camera above and behind it that looks at its middle.
// A Step lets the pass set the material's values; the reflection itself comes about while a camera
// draws, so tests step first and then call DrawFrom.
class ReflectionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The flag is static and outlives a test. Left true, it would make the pass refuse each
    // reflection in the next one.
    Reflection_pass::s_InsideWater = false;
    GameObject* go = GameObject::Create("Water");
    // The reflection cameras leave this layer out of their culling mask, which keeps the pond out
    // of its own picture.
    go->layer = Reflection_pass::kWaterLayer;
    water_ = go->AddComponent<WorldVisual>();
    water_->shape = WorldVisual::Shape::Ground;
    water_->size = {20, 20};
    // A fresh material for each test, so values read back from it were set by this test's pass and
    // not by an earlier one.
    water_->sharedMaterial = std::make_shared<engine::Material>(engine::kReflectiveShader);
    pass_ = go->AddComponent<Reflection_pass>();
    viewer_ = Viewer("Viewer", {0, 8, -14});
  }
  // Starts from an empty list each time, so counts cover one draw of one camera. Drawing is also
  // what makes the pass create its reflection camera and texture.
  DrawList DrawFrom(Camera& camera) {
    DrawList list;
    camera.Draw(list, kScreen);
    return list;
  }
  // Counts the commands that carry a texture. That equals the number of reflections because the
  // things made by Standing get a size and a colour but no texture.
  static int Reflections(const DrawList& list) {
    int n = 0;
    for (const auto& c : list.commands) n += c.texture ? 1 : 0;
    return n;
  }

  WorldVisual* water_ = nullptr;
  Reflection_pass* pass_ = nullptr;
  Camera* viewer_ = nullptr;
};

TEST_F(ReflectionTest, SwitchedOffItOnlyClearsTheSwitchAndDrawsNoReflection) {
  // Set before the first Step, so the pass has had no active frame that could leave wave values or
  // a texture behind.
  pass_->activated = false;
  Step();
  EXPECT_EQ(water_->sharedMaterial->GetInt("_Activated"), 0);
  EXPECT_EQ(water_->sharedMaterial->GetVector("_WaveScale4"), engine::Vector4{}) << "no wave values set";
  EXPECT_EQ(Reflections(DrawFrom(*viewer_)), 0);
  EXPECT_TRUE(pass_->m_ReflectionCameras.empty());
  EXPECT_FALSE(pass_->m_ReflectionTexture);
}

TEST_F(ReflectionTest, OnItSetsTheWavesAndTheSurfaceShowsTheMirroredSceneAboveIt) {
  // One thing on each side of the water plane at y 0, both near the middle of the view: red stands
  // above it, green spans y -3 to -1 and stays below.
  Standing("Above", {0, 0.5f, 3}, Color::red());
  Standing("Under", {2, -3, 3}, Color::green());
  Step();
  EXPECT_EQ(water_->sharedMaterial->GetInt("_Activated"), 1);
  // The last two scales are 0.4 and 0.45 times the first two, 0.1 * 0.4 = 0.04 and 0.1 * 0.45 =
  // 0.045.
  EXPECT_EQ(water_->sharedMaterial->GetVector("_WaveScale4"), (engine::Vector4{0.1f, 0.1f, 0.04f, 0.045f}));
  const DrawList frame = DrawFrom(*viewer_);
  EXPECT_EQ(Reflections(frame), 1);
  ASSERT_TRUE(pass_->m_ReflectionTexture);
  EXPECT_EQ(water_->sharedMaterial->GetTexture("_TextureSnap"), pass_->m_ReflectionTexture);
  EXPECT_EQ(pass_->m_ReflectionTexture->width(), 256);
  EXPECT_EQ(pass_->m_ReflectionTexture->depthBits(), 16);
  // The texture keeps the draw commands of what was rendered into it, so the reflection can be
  // checked without reading pixels.
  const DrawList& mirrored = pass_->m_ReflectionTexture->drawing();
  // Points into the texture's own command list, so the camera must not draw again before the last
  // use of it.
  const engine::DrawCommand* above = nullptr;
  bool under = false;
  for (const auto& c : mirrored.commands) {
    if (c.color == Color::red()) above = &c;
    if (c.color == Color::green()) under = true;
  }
  ASSERT_NE(above, nullptr) << "what stands above the water is in its reflection";
  EXPECT_FALSE(under) << "what is under the water is cut by the clip plane";
  EXPECT_TRUE(above->flipVertical) << "mirrored";
  EXPECT_FALSE(Reflection_pass::s_InsideWater);
  for (const auto& c : mirrored.commands) EXPECT_FALSE(c.texture) << "the water is not in its own reflection";
}

TEST_F(ReflectionTest, TheTextureIsKeptWhileItsSizeStaysAndReplacedWhenItChanges) {
  Step();
  DrawFrom(*viewer_);
  // Holding the first texture keeps it alive, so a replacement cannot be given the same address
  // and pass for the old one.
  const std::shared_ptr<engine::Texture> first = pass_->m_ReflectionTexture;
  DrawFrom(*viewer_);
  EXPECT_EQ(pass_->m_ReflectionTexture, first);
  // No Step follows the change: the size is compared during the draw itself.
  pass_->textureSize = 128;
  DrawFrom(*viewer_);
  ASSERT_NE(pass_->m_ReflectionTexture, first);
  EXPECT_EQ(pass_->m_ReflectionTexture->width(), 128);
  EXPECT_EQ(pass_->m_OldReflectionTextureSize, 128);
}

TEST_F(ReflectionTest, EachViewingCameraGetsItsOwnReflectionCameraOnce) {
  Camera* second = Viewer("Second", {6, 10, -10});
  Step();
  // Six draws from two cameras must still leave two reflection cameras, one for each viewer and
  // none added by the later rounds.
  for (int i = 0; i < 3; ++i) {
    DrawFrom(*viewer_);
    DrawFrom(*second);
  }
  ASSERT_EQ(pass_->m_ReflectionCameras.size(), 2u);
  // The name joins the ids of the pass and of the viewing camera, so two ponds or two viewers do
  // not share a name.
  const std::string name = "Water Refl Camera id" + std::to_string(pass_->GetInstanceID()) + " for " +
                           std::to_string(second->GetInstanceID());
  ASSERT_NE(GameObject::Find(name), nullptr) << name;
  // The map's key is the id of the viewing camera, not that of the reflection camera stored under
  // it.
  const Camera* mirror = pass_->m_ReflectionCameras.at(second->GetInstanceID()).get();
  EXPECT_FALSE(mirror->enabled()) << "drawn on demand only";
  EXPECT_EQ(mirror->cullingMask & (1u << Reflection_pass::kWaterLayer), 0u);
  EXPECT_EQ(mirror->layerCullDistances[7], pass_->Distance);
}

TEST_F(ReflectionTest, ADrawAskedForWhileAReflectionIsDrawnIsRefused) {
  Step();
  // Set by hand to stand for a reflection in progress. Without this refusal, a reflection camera
  // that met a reflective surface could start another reflection inside its own.
  Reflection_pass::s_InsideWater = true;
  DrawFrom(*viewer_);
  EXPECT_TRUE(pass_->m_ReflectionCameras.empty());
  // Put back at once, since the tests on the plain SceneTest fixture do not reset it and would see
  // nothing drawn for the wrong reason.
  Reflection_pass::s_InsideWater = false;
}

// High above the viewer's view, so only its mirror image is in sight.
TEST_F(ReflectionTest, CullingByTheViewersViewAndTheDistanceKeepThingsOutOfTheReflection) {
  // One row for each way the thing can be kept out, and one between them where neither applies and
  // it must show.
  struct Case {
    bool culling;
    float distance;
    bool reflected;
  };
  Standing("High", {0, 20, 10}, Color::red());
  // Checks the height on the screen alone: viewer and thing both have x 0, so the thing is never
  // off to one side. An empty result from WorldToScreenPoint also counts as out of sight.
  const auto inSight = [&](Vector3 p) {
    const auto seen = viewer_->WorldToScreenPoint(p, kScreen);
    return seen && seen->y >= 0 && seen->y <= kScreen.y;
  };
  ASSERT_FALSE(inSight({0, 20, 10}) || inSight({0, 22, 10})) << "foot and head out of the viewer's sight";
  Step();
  // The thing is about 26.8 from the viewer at {0, 8, -14} and about 36.9 from its mirror image at
  // {0, -8, -14}. Both lie between 5 and 50, so distance 50 lets it in and 5 cuts it. The first
  // row keeps 50, so there culling alone hides it.
  for (const Case c : {Case{true, 50, false}, Case{false, 50, true}, Case{false, 5, false}}) {
    pass_->Culling = c.culling;
    pass_->Distance = c.distance;
    DrawFrom(*viewer_);
    const auto& mirrored = pass_->m_ReflectionTexture->drawing().commands;
    const bool seen = std::any_of(mirrored.begin(), mirrored.end(),
                                  [](const engine::DrawCommand& d) { return d.color == Color::red(); });
    EXPECT_EQ(seen, c.reflected) << "culling " << c.culling << ", distance " << c.distance;
  }
}

TEST_F(ReflectionTest, ASurfaceOutOfViewDrawsNoReflection) {
  Camera* away = Viewer("Away", {0, 8, -14});
  // Replaces the aim Viewer gave it: from the same spot it now looks level along negative z, with
  // the pond behind its back.
  away->transform()->LookAt(Vector3{0, 8, -100});
  Step();
  DrawFrom(*away);
  EXPECT_TRUE(pass_->m_ReflectionCameras.empty());
  // The counterpart: the same pond seen by the other camera does get a reflection, so the empty
  // map above came from the view and not from a pass that never works.
  DrawFrom(*viewer_);
  EXPECT_EQ(pass_->m_ReflectionCameras.size(), 1u);
}

// Covers two gaps: a pass on an object with no WorldVisual, and one whose ground surface has no
// material. Both must get through their frames and a draw without creating anything.
TEST_F(SceneTest, AReflectionWithoutASurfaceOrMaterialDoesNothing) {
  GameObject* bare = GameObject::Create("Bare");
  auto* pass = bare->AddComponent<Reflection_pass>();
  auto* plain = GameObject::Create("Plain")->AddComponent<WorldVisual>();
  plain->shape = WorldVisual::Shape::Ground;
  auto* unshaded = plain->gameObject()->AddComponent<Reflection_pass>();
  Camera* viewer = Viewer("Viewer", {0, 8, -14});
  Step(2);
  DrawList list;
  viewer->Draw(list, kScreen);
  EXPECT_TRUE(pass->m_ReflectionCameras.empty());
  EXPECT_TRUE(unshaded->m_ReflectionCameras.empty());
  EXPECT_FALSE(unshaded->m_ReflectionTexture);
}

TEST_F(ReflectionTest, SetTextureShowsThePictureOfTheSettingFittedByItsAspect) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "dressing_tall.png";
  std::string error;
  ASSERT_TRUE(engine::SavePng(engine::PixelBuffer(20, 40, {9, 9, 9, 255}), file.string(), &error)) << error;
  // The missing file comes first, while no picture is loaded yet, so any texture found afterwards
  // could only have come from this call.
  engine::PlayerPrefs::SetString(Reflection_pass::kPicturePathKey, (file.string() + ".missing"));
  pass_->SetTexture();
  EXPECT_FALSE(pass_->tex) << "a missing file changes nothing";
  EXPECT_FALSE(water_->sharedMaterial->GetTexture("_TextureSnap"));

  engine::PlayerPrefs::SetString(Reflection_pass::kPicturePathKey, file.string());
  pass_->SetTexture();
  ASSERT_TRUE(pass_->tex);
  EXPECT_EQ(water_->sharedMaterial->GetTexture("_TextureSnap"), pass_->tex);
  EXPECT_EQ(pass_->tex->filter, engine::Texture::Filter::Point);
  // The picture is 20 wide and 40 high, so x is scaled by 40 / 20 = 2 and y stays 1. The offset (1
  // - 2) / 2 = -0.5 centres the picture across the surface.
  EXPECT_EQ(water_->sharedMaterial->GetTextureScale("_TextureSnap"), (engine::Vector2{2, 1}));
  EXPECT_EQ(water_->sharedMaterial->GetTextureOffset("_TextureSnap"), (engine::Vector2{-0.5f, 0}));
  // The setting and the file are not part of the scene, so resetting the scene would not remove
  // them.
  engine::PlayerPrefs::DeleteKey(Reflection_pass::kPicturePathKey);
  std::filesystem::remove(file);
}

TEST_F(SceneTest, FloatOnWaterBobsEachChildByItsPhaseOncePerFrame) {
  engine::LogCapture log;
  GameObject* raft = GameObject::Create("Raft");
  auto* bob = raft->AddComponent<Float_on_water>();
  bob->Speed = 2;
  bob->Range = 50;
  GameObject* a = GameObject::Create("A", raft->transform());
  GameObject* b = GameObject::Create("B", raft->transform());
  // Must be in place before Step, because the phases are drawn when the component starts. One
  // value for each child, in child order.
  engine::ScopedRandomScript phases({0.5f, 0.95f});
  Step();  // start, then the first bob
  // Both phases equal ninety times the drawn value with the fraction dropped: 0.5 gives 45, and
  // 0.95 gives 85.5 and so 85.
  ASSERT_EQ(bob->Randoms, (std::vector<float>{45, 85}));
  EXPECT_TRUE(LoggedLine(log, "2")) << "the number of children";
  const float t = engine::Time::time();
  // The phase is added inside the sine as radians. Range 50 over 5000 makes the highest lift 0.01,
  // which is why the tolerance is as small as 1e-6.
  EXPECT_NEAR(a->transform()->position().y, std::sin(2 * t + 45) / 5000 * 50, 1e-6);
  EXPECT_NEAR(b->transform()->position().y, std::sin(2 * t + 85) / 5000 * 50, 1e-6);
  EXPECT_EQ(a->transform()->position().x, 0);
}

TEST_F(SceneTest, FloatOnWaterWithoutChildrenLogsZeroAndMovesNothing) {
  engine::LogCapture log;
  GameObject* raft = GameObject::Create("Raft");
  raft->AddComponent<Float_on_water>();
  Step(3);
  EXPECT_TRUE(LoggedLine(log, "0"));
  EXPECT_EQ(raft->transform()->position(), Vector3::zero());
}

// Reads each tree's drawn speed, angle and direction back from the component and works out the
// rotation they should give, so the test does not depend on which random numbers came up.
TEST_F(SceneTest, TreeSwingerSwaysEveryTreeByItsDrawnValues) {
  struct Case {
    bool swingY;
    float spread;
  };
  for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 2}}) {
    // Clears the grove of the case before, and seeding after it gives each case the same draws.
    engine::Runtime::Reset();
    engine::Random::InitState(3);
    GameObject* grove = GameObject::Create("Grove");
    auto* sway = grove->AddComponent<TreeSwinger>();
    sway->swingSpeedX = 1.5f;
    sway->swingMaxAngleX = 10;
    sway->swingSpeedY = 0.7f;
    sway->swingMaxAngleY = 6;
    sway->direction = 90;
    sway->enableYAxisSwinging = c.swingY;
    // One spread goes to the three random ranges; with 0 both trees get the same values, with 2
    // they come apart.
    sway->swingSpeedRandomnessX = sway->swingMaxAngleRandomnessX = sway->directionRandomness = c.spread;
    GameObject* first = GameObject::Create("T0", grove->transform());
    GameObject* second = GameObject::Create("T1", grove->transform());
    Step(20);
    ASSERT_EQ(sway->trees.size(), 2u);
    const float t = engine::Time::time();
    const SwingingTree& e = sway->trees[0];
    // With the Y swing on, the sine takes the place of the fixed direction; otherwise the tree
    // keeps facing its drawn direction, 90 degrees when there is no spread.
    const float y = c.swingY ? e.maxAngleY * std::sin(t * e.speedY) : e.direction;
    // The lean follows the running time and not a sum over frames. At t = 0.3125, a speed of 1.5
    // and an angle of 10 give 10 * sin(0.469), about 4.5 degrees.
    EXPECT_LT(Quaternion::Angle(first->transform()->rotation(),
                                Quaternion::Euler(e.maxAngleX * std::sin(t * e.speedX), y, 0)),
              0.01f);
    const float apart = Quaternion::Angle(first->transform()->rotation(), second->transform()->rotation());
    if (c.spread == 0) EXPECT_LT(apart, 0.01f) << "no spread: every tree moves alike";
    else EXPECT_GT(apart, 0.01f) << "each tree its own sway";
  }
}

TEST_F(SceneTest, TreeSwingerStandsTheTreesStraightWhenItsSettingsChange) {
  GameObject* grove = GameObject::Create("Grove");
  auto* sway = grove->AddComponent<TreeSwinger>();
  sway->swingSpeedX = 2;
  sway->swingMaxAngleX = 20;
  GameObject* tree = GameObject::Create("T0", grove->transform());
  Step(10);
  // The tree must be leaning first, or standing straight afterwards would prove nothing.
  ASSERT_GT(Quaternion::Angle(tree->transform()->rotation(), Quaternion::identity()), 1);
  sway->swingMaxAngleX = 3;
  // Called directly and checked without another Step, since the next frame would sway the tree
  // again with the new angle.
  sway->OnValidate();
  EXPECT_EQ(tree->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(sway->trees[0].maxAngleX, 3);
}

TEST_F(SceneTest, SteadyRotationsTurnByTheirRateTimesTheFrame) {
  GameObject* spinner = GameObject::Create("Spinner");
  spinner->AddComponent<RotateThisGO>()->speed = 32;
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->AddComponent<RotatorZ>();
  Step(16);  // a quarter of a second
  // 32 degrees a second for 16 frames of 1/64 second is 32 * 0.25 = 8 degrees about the up axis.
  EXPECT_NEAR(Quaternion::Angle(spinner->transform()->rotation(), Quaternion::AngleAxis(8, Vector3::up())), 0, 0.02f);
  // AngleAxis takes degrees, so over the same quarter second the wheel turns about 1.57 degrees,
  // not a quarter of a circle.
  const float perSecond = 6.2831855f;
  EXPECT_NEAR(Quaternion::Angle(wheel->transform()->rotation(),
                                Quaternion::AngleAxis(perSecond * 16 * static_cast<float>(kStep), Vector3::forward())),
              0, 0.02f);
}

TEST_F(SceneTest, VechileCamCoversItsShareOfTheWayAndLooksAtTheTarget) {
  struct Case {
    float lag;
    float share;  // of the way covered in one frame
  };
  // In these rows the share is 1 - lag, with a lag below 0 treated as 0: 0.1 covers 0.9 of the
  // way, 1 stays put, and -2 arrives at once without overshooting.
  for (const Case c : {Case{0.1f, 0.9f}, Case{1, 0}, Case{0, 1}, Case{-2, 1}}) {
    engine::Runtime::Reset();
    GameObject* target = GameObject::Create("Target");
    target->transform()->set_position({10, 0, 5});
    GameObject* eye = GameObject::Create("Eye");
    auto* follow = eye->AddComponent<VechileCam>();
    follow->target = engine::Ref<engine::Transform>(target->transform());
    follow->lag = c.lag;
    Step();
    const Vector3 wanted = Vector3{10, 0, 5} + follow->offset;
    const Vector3 at = eye->transform()->position();
    // The eye starts at the origin, so the share of the way covered is simply the wanted position
    // times that share.
    EXPECT_LT(Vector3::Distance(at, wanted * c.share), 1e-3f) << "lag " << c.lag;
    // An eye exactly on its target has no direction to look in, so the aim is checked when the two
    // differ.
    if (at != target->transform()->position()) {
      // The dot product of two unit vectors above 0.999 allows an error of about 2.6 degrees.
      EXPECT_GT(Vector3::Dot(eye->transform()->forward(), (target->transform()->position() - at).normalized()),
                0.999f);
    }
  }
}

}  // namespace
}  // namespace game
