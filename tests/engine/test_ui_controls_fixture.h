// The controls' test scene: the layout tests' canvas (one canvas unit a pixel) with images, an event system,
// frames fed with keyboard input as the platform feeds them, and what a frame draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/core/input.h"
#include "engine/ui/image.h"
#include "test_ui_layout_fixture.h"

namespace engine::testing {

class ControlsScene : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    MakeEventSystem();
  }

  // An image whose sprite is its object's name, so what is drawn reads as names.
  static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = MakeUi(name, parent, size, pos);
    go->AddComponent<Image>()->sprite = name;
    return go;
  }
  static std::vector<std::string> DrawnSprites() {
    DrawList list;
    DrawSources::DrawAll(list, Screen::size());
    std::vector<std::string> names;
    for (const DrawCommand& c : list.commands) names.push_back(c.sprite);
    return names;
  }
  // One frame whose input is what `feed` gives (keys, typed text).
  void Frame(const std::function<void()>& feed = {}) {
    Input::BeginFrame();
    if (feed) feed();
    Step();
  }
  // Frames with no new input for `seconds`.
  void FramesFor(double seconds) {
    for (int i = static_cast<int>(seconds / kStep + 0.5); i > 0; --i) Frame();
  }
  // A key pressed in one frame and released in the next.
  void Tap(int key) {
    Frame([key] { Input::FeedKey(key, true); });
    Frame([key] { Input::FeedKey(key, false); });
  }
  void TakePointerFrames() {
    while (events->queuedPointerFrames() > 0) Frame();
  }
  void Click(GameObject* target) {
    ASSERT_TRUE(events->SimulateClick(target));
    TakePointerFrames();
  }
  // A press at one screen point, `moves` moves to another and a release there.
  void DragAcross(Vector2 from, Vector2 to, int moves = 4) {
    events->SimulatePointer(from, true);
    for (int i = 1; i <= moves; ++i)
      events->SimulatePointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), true);
    events->SimulatePointer(to, false);
    TakePointerFrames();
  }
};

}  // namespace engine::testing
