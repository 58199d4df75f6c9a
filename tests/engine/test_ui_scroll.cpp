// A scroll view over a fitted list of ten rows: the wheel, dragging, the elastic edge, coasting and the
// normalized position, with what the viewport's mask lets be drawn and hit.
#include <string>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "test_ui_layout_fixture.h"

namespace engine {
namespace {

// Drives a ScrollRect with simulated pointer frames and checks where its content ends up. Build
// makes the view, the list and its rows and must run first in a test, since the fixture's pointers
// are null until then. DragBy leaves the button held, so a test can look at the list in mid-drag
// before Release ends it. Movement is read as the content's anchored y, and Drawn and HitAt check
// what the mask lets through.
constexpr int kRows = 10;
constexpr float kRowHeight = 100;
constexpr float kViewHeight = 300;
// 10 rows of 100 less the 300 in view leave 700.
constexpr float kHidden = kRows * kRowHeight - kViewHeight;  // how far the list can scroll

class ScrollTest : public testing::LayoutTest {
 protected:
  // A 400x300 view in the middle of the screen; the list's top starts at the view's top.
  void Build(ScrollRect::MovementType movement) {
    MakeEventSystem();
    view = MakeUi("view", canvas, {400, kViewHeight});
    view->AddComponent<Image>();  // so a press on empty space still reaches the scroll view
    view->AddComponent<RectMask2D>();
    // The height of 10 is a placeholder that the fitter replaces. A width of 0 relative to the
    // stretched anchors set below makes the list as wide as the view.
    GameObject* list = MakeUi("content", view, {0, 10});
    Rect(list)->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, a change of height grows the list downwards and leaves its
    // top in place.
    Rect(list)->set_pivot({0.5f, 1});
    Rect(list)->set_anchoredPosition({0, 0});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    // The rows keep their own height of 100, neither resized nor stretched by the group.
    column->childControlHeight = column->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < kRows; ++i)
      rows.push_back(MakeUi("row" + std::to_string(i), list, {400, kRowHeight}));
    // Each sprite carries its row's name, which is how Drawn finds a row among the draw commands.
    for (GameObject* row : rows) row->AddComponent<Image>()->sprite = row->name();
    rows[2]->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });

    scroll = view->AddComponent<ScrollRect>();
    scroll->content = Rect(list);
    scroll->horizontal = false;
    scroll->movementType = movement;
    content = Rect(list);
    // Lets the layout size the list before a test reads a position.
    Step();
  }
  // The list hangs from the view's top with y up, so 0 is the top and the value grows as later
  // rows come into view.
  float scrolled() const { return content->anchoredPosition().y; }
  // Presses at `from`, moves by `by` (screen pixels, y down) over `frames` frames and holds there.
  void DragBy(Vector2 from, Vector2 by, int frames = 5) {
    events->SimulatePointer(from, true);
    // The last frame lands exactly on `from + by`; a move of -150 over 5 frames goes by -30 a
    // frame.
    for (int i = 1; i <= frames; ++i)
      events->SimulatePointer(from + by * (static_cast<float>(i) / static_cast<float>(frames)), true);
    StepPointer();
  }
  void Release() {
    // Letting go where the pointer already is adds no movement of its own.
    events->SimulatePointer(events->pointer().position, false);
    StepPointer();
  }
  static bool Drawn(const std::string& sprite) {
    DrawList list;
    DrawSources::DrawAll(list, Screen::size());
    for (const DrawCommand& c : list.commands)
      if (c.sprite == sprite) return true;
    return false;
  }
  static GameObject* HitAt(Vector2 point) {
    // The first hit is taken as the topmost; no hit at all gives null.
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
  }

  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<GameObject*> rows;
  int clicks = 0;
};

TEST_F(ScrollTest, TheWheelScrollsAClampedListToItsEndAndNoFurtherShowingOnlyWhatIsInView) {
  Build(ScrollRect::MovementType::Clamped);
  EXPECT_EQ(content->rect().h, kRows * kRowHeight) << "the fitter sizes the list to its rows";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top is shown";
  EXPECT_TRUE(Drawn("row0"));
  EXPECT_FALSE(Drawn("row5")) << "below the view";

  const Vector2 centre = CentreOf(view);
  events->SimulatePointer(centre, false, {0, -1});  // one step towards the player: further down the list
  StepPointer();
  EXPECT_EQ(scrolled(), scroll->scrollSensitivity);
  // The position runs from 1 at the top to 0 at the bottom, so a step lowers it by its share of
  // the 700.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - scroll->scrollSensitivity / kHidden, 1e-4f);

  // With the step above this makes 31, enough to pass 700 as long as scrollSensitivity is at least
  // about 22.6.
  for (int i = 0; i < 30; ++i) events->SimulatePointer(centre, false, {0, -1});
  StepPointer();
  EXPECT_EQ(scrolled(), kHidden) << "the list's bottom stops at the view's bottom";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  EXPECT_TRUE(Drawn("row9"));
  EXPECT_FALSE(Drawn("row0"));
  // Scrolled by 700, the view's centre is at 700 + 150 = 850 in the list, inside row 8, which
  // spans 800 to 900.
  EXPECT_EQ(HitAt(centre), rows[8]);
  EXPECT_EQ(HitAt(CentreOf(rows[0])), nullptr) << "a row scrolled out of the view cannot be hit";

  events->SimulatePointer(centre, false, {0, 1});
  StepPointer();
  EXPECT_EQ(scrolled(), kHidden - scroll->scrollSensitivity) << "a step away goes back up";
}

TEST_F(ScrollTest, DraggingCarriesTheListWithThePointerAndTakesTheButtonsClickATapStillClicks) {
  Build(ScrollRect::MovementType::Clamped);
  // Without coasting the list stays at exactly 150 after the release, which the last check relies
  // on.
  scroll->inertia = false;
  DragBy(CentreOf(rows[2]), {0, -150});
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_EQ(scrolled(), 150) << "the list moved with the pointer from the press on";
  Release();
  EXPECT_EQ(clicks, 0) << "a press that became a drag is no click";
  EXPECT_FALSE(scroll->isDragging());

  // Row 2 now spans 50 to 150 in the view, so it can still be clicked.
  ASSERT_TRUE(events->SimulateClick(rows[2]));
  StepPointer();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scrolled(), 150);
}

TEST_F(ScrollTest, AnElasticListFollowsADragPastItsTopLessThanThePointerAndSpringsBack) {
  Build(ScrollRect::MovementType::Elastic);
  DragBy(CentreOf(view), {0, 200});  // pulls the top down into the view
  // A clamped list would stay at 0 here, and one that followed the pointer fully would reach -200.
  EXPECT_LT(scrolled(), -1);
  EXPECT_GT(scrolled(), -200) << "past the edge the list resists";
  Release();
  RunFor(1.0);
  EXPECT_NEAR(scrolled(), 0, 0.5f) << "back at its top edge";
}

TEST_F(ScrollTest, AFlickCoastsOnAndSlowsToAStopInsideTheEdges) {
  Build(ScrollRect::MovementType::Clamped);
  // A quick move of 80 pixels a frame, which leaves 460 of the 700 to coast through.
  DragBy(CentreOf(view), {0, -240}, 3);
  Release();
  const float released = scrolled();
  Step(10);
  EXPECT_GT(scrolled(), released) << "it goes on after the release";
  RunFor(5.0);
  // Exactly zero, not just small, so the position read next must hold in later frames.
  EXPECT_EQ(scroll->velocity(), Vector2{});
  const float stopped = scrolled();
  EXPECT_LE(stopped, kHidden);
  Step(5);
  EXPECT_EQ(scrolled(), stopped);
}

TEST_F(ScrollTest, TheNormalizedPositionPlacesTheListAndListenersHearOfTheMove) {
  Build(ScrollRect::MovementType::Clamped);
  std::vector<float> heard;
  scroll->onValueChanged.AddListener([&heard](Vector2 v) { heard.push_back(v.y); });
  Step();
  EXPECT_TRUE(heard.empty()) << "nothing moved";

  scroll->set_verticalNormalizedPosition(0);
  EXPECT_EQ(scrolled(), kHidden);
  scroll->set_verticalNormalizedPosition(0.5f);
  // Setting the position moves the content at once, with no step between.
  EXPECT_EQ(scrolled(), kHidden / 2);
  Step();
  // Two changes before one step are reported once, with the final value.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(heard[0], 0.5f);
  // At 350 the view shows 350 to 650, which holds the whole of row 4.
  EXPECT_TRUE(Drawn("row4"));
}

}  // namespace
}  // namespace engine
