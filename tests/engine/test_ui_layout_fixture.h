// A 1920x1080 screen under the default reference canvas: one canvas unit is one pixel, so the rectangles the
// layout tests read are the numbers they set.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "support/scene_fixture.h"

namespace engine::testing {

class LayoutTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Screen::SetSize(1920, 1080);
    canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    SceneTest::TearDown();
    Screen::SetSize(1280, 720);
  }

  static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
  static GameObject* MakeUi(const std::string& name, GameObject* parent, Vector2 size, Vector2 position = {}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    Rect(go)->set_sizeDelta(size);
    Rect(go)->set_anchoredPosition(position);
    return go;
  }
  static Vector2 CentreOf(GameObject* go) {
    const RectF r = Rect(go)->GetScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  EventSystem* MakeEventSystem() {
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    return events;
  }
  // Steps until every queued simulated pointer frame has been taken.
  void StepPointer() {
    while (events && events->queuedPointerFrames() > 0) Step();
  }
  // `child`'s rectangle from `box`'s upper left corner, y down, in canvas units.
  static RectF Within(GameObject* child, GameObject* box) {
    const RectF c = Rect(child)->GetWorldRect();
    const RectF b = Rect(box)->GetWorldRect();
    return {c.x - b.x, (b.y + b.h) - (c.y + c.h), c.w, c.h};
  }
  static void ExpectRect(RectF actual, RectF expected, const std::string& what) {
    constexpr float kTol = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTol) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, kTol) << what << " y";
    EXPECT_NEAR(actual.w, expected.w, kTol) << what << " w";
    EXPECT_NEAR(actual.h, expected.h, kTol) << what << " h";
  }

  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::testing
