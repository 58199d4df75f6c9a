// The scenery where the game places it: the main screen's stage with its reflecting pond, and the map scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/draw_sources.h"
#include "engine/core/input.h"
#include "engine/render/texture.h"
#include "engine/ui/screen.h"
#include "game/dressing/float_on_water.h"
#include "game/dressing/player_light.h"
#include "game/dressing/reflection_pass.h"
#include "game/dressing/tree_swinger.h"
#include "game/menus/main_screen.h"
#include "game/run/map_config.h"
#include "support/canvas_shot.h"
#include "support/run_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// An empty texture gives false. Without that test it would equal the empty texture of any plain
// command, and a missing reflection would count as shown.
bool ShowsTexture(const engine::DrawList& list, const std::shared_ptr<engine::Texture>& texture) {
  return std::any_of(list.commands.begin(), list.commands.end(),
                     [&](const engine::DrawCommand& c) { return texture && c.texture == texture; });
}

class DressedScenesTest : public testing::RunTest {
 protected:
  // The menu itself, the start screen it opens on closed by the Escape key.
  void OpenMenu() {
    BootToMainScreen();
    // The press and the release each get a frame of their own, so the menu sees a whole key stroke
    // and the key is not left held down for the rest of the test.
    for (const bool down : {true, false}) {
      engine::Input::BeginFrame();
      engine::Input::FeedKey(engine::keys::Escape, down);
      Step();
    }
  }
};

TEST_F(DressedScenesTest, TheMainScreensPondMirrorsTheSwayingTreesBehindIt) {
  OpenMenu();
  // Gives the menu some frames to run before its objects are looked up by name.
  Step(30);
  GameObject* water = GameObject::Find("Water");
  ASSERT_NE(water, nullptr);
  auto* pass = water->GetComponent<Reflection_pass>();
  ASSERT_NE(pass, nullptr);
  GameObject* trees = GameObject::Find("TreesBehindPond");
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(trees->GetComponent<TreeSwinger>()->trees.size(), 6u);
  const engine::Ref<GameObject> light = GameObject::FindWithTag(MainScreen::kTag)->GetComponent<MainScreen>()->light;
  ASSERT_TRUE(light && light->activeInHierarchy());
  EXPECT_NE(light->GetComponent<PlayerLight>(), nullptr);

  engine::DrawList frame;
  // Draws through the registered sources as a real frame does, not through one chosen camera. The
  // pond's texture is filled during this call, so its commands are read afterwards.
  engine::DrawSources::DrawAll(frame, engine::Screen::size());
  // Also fails when the pass has no texture at all, which must stop the test before the texture is
  // read below.
  ASSERT_TRUE(ShowsTexture(frame, pass->m_ReflectionTexture)) << "the pond shows its reflection";
  // The trees' crowns stand in the reflection, hanging down from their mirrored feet.
  const auto& mirrored = pass->m_ReflectionTexture->drawing().commands;
  // One flipped ellipse for each of the six trees. It asks for at least six, since other things in
  // the stage may be mirrored ellipses too.
  EXPECT_GE(std::count_if(mirrored.begin(), mirrored.end(),
                          [](const engine::DrawCommand& c) { return c.shape == engine::DrawShape::Ellipse && c.flipVertical; }),
            6);
  testing::ShotOfFrame("main_screen_backdrop");
}

TEST_F(DressedScenesTest, AMapSceneHasItsSwayingTreesAndItsPond) {
  AutoplaySetup setup;
  setup.hero = "knight";
  StartBot(setup);
  // The scene is loaded in the course of the run, so the test waits for both the camera and the
  // trees instead of counting on a fixed number of frames.
  ASSERT_TRUE(StepUntil([] { return GameObject::FindWithTag("MainCamera") && GameObject::Find("TreesWest"); }, 60));
  Step(120);
  // The component's own list is counted, not the children, so this also shows that it started and
  // took up its trees.
  EXPECT_EQ(GameObject::Find("TreesWest")->GetComponent<TreeSwinger>()->trees.size(), 9u);
  EXPECT_NE(GameObject::Find("Floating")->GetComponent<Float_on_water>(), nullptr);
  EXPECT_NE(GameObject::Find("Water")->GetComponent<Reflection_pass>(), nullptr);
  testing::ShotOfFrame("map_dressing", {{1280, 720}});
}

}  // namespace
}  // namespace game
