// Toggles and their groups, sliders and drop-down lists, driven by synthetic pointer frames.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "test_ui_controls_fixture.h"

namespace engine {
namespace {

// Base for the tests in this file: the scene itself comes from ControlsScene, and the toggle
// helpers below are inherited by the slider and dropdown fixtures too.
class ControlsTest : public testing::ControlsScene {
 protected:
  // The listener keeps the raw changes pointer, so that vector must live as long as the toggle can
  // still announce. Several toggles may share one vector, which then records the order of changes
  // across them, as the group test needs.
  Toggle* MakeToggle(const std::string& name, Vector2 pos, std::vector<std::string>* changes) {
    GameObject* go = MakeImage(name, canvas, {120, 120}, pos);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = MakeImage(name + " check", go, {80, 80})->GetComponent<Image>();
    // The check lies over the middle of the toggle, where clicks land, so it must not take the
    // pointer hit in place of the toggle.
    toggle->graphic->raycastTarget = false;
    toggle->onValueChanged.AddListener([changes, name](bool on) { changes->push_back(name + (on ? " on" : " off")); });
    return toggle;
  }
  // Works by sprite name, so it relies on MakeImage's name argument also naming the sprite that is
  // drawn.
  static bool Drawn(const std::string& sprite) { return std::ranges::count(DrawnSprites(), sprite) > 0; }
};

TEST_F(ControlsTest, AClickFlipsAToggleAndItsCheckmarkIsDrawnOnlyWhileItIsOn) {
  std::vector<std::string> changes;
  Toggle* music = MakeToggle("music", {}, &changes);
  Step();
  EXPECT_FALSE(Drawn("music check"));
  Click(music->gameObject());
  EXPECT_TRUE(music->isOn());
  EXPECT_TRUE(Drawn("music check"));
  Click(music->gameObject());
  EXPECT_FALSE(music->isOn());
  music->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(Drawn("music check")) << "shown from the settings without a callback";
  music->interactable = false;
  Click(music->gameObject());
  EXPECT_TRUE(music->isOn()) << "a toggle that is not interactable ignores clicks";
  // Two entries for four actions: neither the silent set nor the click on the disabled toggle may
  // add one.
  EXPECT_EQ(changes, (std::vector<std::string>{"music on", "music off"}));
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOnAndMaySwitchItOffOnlyWhenAllowed) {
  std::vector<std::string> changes;
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", {-200, 0}, &changes);
  Toggle* b = MakeToggle("b", {0, 0}, &changes);
  Toggle* c = MakeToggle("c", {200, 0}, &changes);
  // The toggles join while all are off, so joining leaves no entries in changes and the log starts
  // with "a on".
  for (Toggle* t : {a, b, c}) t->set_group(group);
  a->set_isOn(true);
  Click(b->gameObject());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
  Click(b->gameObject());
  EXPECT_TRUE(b->isOn()) << "the last toggle on stays on";
  group->allowSwitchOff = true;
  Click(b->gameObject());
  EXPECT_FALSE(group->AnyTogglesOn());
  // Deactivating c before it is set on is what lets a and c both be on for a while; the clash is
  // settled only when c is activated again.
  c->gameObject()->SetActive(false);
  c->set_isOn(true);
  Click(a->gameObject());
  EXPECT_TRUE(c->isOn()) << "an inactive toggle is not in its group until it is enabled again";
  c->gameObject()->SetActive(true);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c}) << "coming back on, it turns the others off";
  // The order matters: when b is clicked, a announces "off" before b announces "on". The second
  // click on b, which is refused, leaves no entry, and neither does reactivating c, whose own
  // value does not change; only a's "off" follows.
  EXPECT_EQ(changes, (std::vector<std::string>{"a on", "a off", "b on", "b off", "c on", "a on", "a off"}));
}

// MakeSlider must run before AlongTrack or PressAt are of use, because it fills in the track
// rectangle they measure from. A second slider overwrites track but adds to the same values.
class SliderTest : public ControlsTest {
 protected:
  // A slider with a fill area and a handle area over the whole track.
  Slider* MakeSlider(Slider::Direction direction, Vector2 size = {600, 40}) {
    GameObject* go = MakeImage("slider", canvas, size);
    auto* slider = go->AddComponent<Slider>();
    slider->direction = direction;
    GameObject* fillArea = MakeUi("fill area", go, {});
    Rect(fillArea)->Stretch();
    slider->fillRect = Rect(MakeImage("fill", fillArea, {}));
    GameObject* handleArea = MakeUi("handle area", go, {});
    Rect(handleArea)->Stretch();
    slider->handleRect = Rect(MakeImage("handle", handleArea, {30, 30}));
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    track = Rect(go)->GetScreenRect();
    return slider;
  }
  // Fractions run from the top left corner of the track on screen, so fy 0 is the upper edge and
  // fy 1 the lower. Values beyond 0 to 1 are not clamped.
  Vector2 AlongTrack(float fx, float fy = 0.5f) const { return {track.x + track.w * fx, track.y + track.h * fy}; }
  void PressAt(Vector2 p) {
    events->SimulatePointer(p, true);
    events->SimulatePointer(p, false);
    TakePointerFrames();
  }

  RectF track;
  std::vector<float> values;
};

TEST_F(SliderTest, APressOnTheTrackJumpsToThePointerInEachDirection) {
  struct Case {
    Slider::Direction direction;
    Vector2 size;
    float fx, fy;  // where the press lands, as fractions of the track on screen (y down)
    float expected;
  };
  // Only the fraction along the slider's own axis counts. A press 0.2 of the way down reads 0.2
  // for TopToBottom but 1 - 0.2 = 0.8 for BottomToTop; likewise 0.25 from the left reads 0.75 for
  // RightToLeft.
  const Case cases[] = {
      {Slider::Direction::LeftToRight, {600, 40}, 0.25f, 0.5f, 0.25f},
      {Slider::Direction::RightToLeft, {600, 40}, 0.25f, 0.5f, 0.75f},
      {Slider::Direction::BottomToTop, {40, 600}, 0.5f, 0.2f, 0.8f},
      {Slider::Direction::TopToBottom, {40, 600}, 0.5f, 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Slider* slider = MakeSlider(c.direction, c.size);
    slider->GetComponent<Image>()->raycastTarget = true;
    // A press on the handle does not jump, so the handle is taken out of hit testing and the track
    // gets the press wherever the handle happens to be.
    slider->handleRect->gameObject()->GetComponent<Image>()->raycastTarget = false;
    Step();
    PressAt(AlongTrack(c.fx, c.fy));
    EXPECT_NEAR(slider->value(), c.expected, 0.01f);
    Object::Destroy(slider->gameObject());
    // Lets a frame pass after Destroy before the next case builds its slider in the same place.
    Step();
  }
}

TEST_F(SliderTest, DraggingMovesTheValueInWholeNumbersAndTheFillAndHandleFollowIt) {
  Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
  slider->SetRange(0, 10);
  slider->set_wholeNumbers(true);
  Step();
  // 0.37 of the range 0 to 10 is 3.7, which rounds to 4; cutting off the fraction would give 3.
  PressAt(AlongTrack(0.37f));
  EXPECT_EQ(slider->value(), 4);
  DragAcross(AlongTrack(0.1f), AlongTrack(0.9f), 8);
  EXPECT_EQ(slider->value(), 9);
  EXPECT_EQ(values.front(), 4);
  EXPECT_EQ(values.back(), 9);
  for (float v : values) EXPECT_EQ(v, static_cast<float>(static_cast<int>(v))) << "whole numbers only";
  // Anchors hold the normalized value, not the value itself: 9 in the range 0 to 10 is 0.9.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.9f) << "the fill runs to the value";
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.9f);
  DragAcross(AlongTrack(0.5f), {track.x + track.w * 2, track.y});
  EXPECT_EQ(slider->value(), 10) << "past the end is the end";
  slider->SetValueWithoutNotify(3);
  // Counted after the silent change, so the comparison below measures the set_value call alone.
  const std::size_t announced = values.size();
  slider->set_value(3);
  EXPECT_EQ(values.size(), announced) << "no change, no announcement";
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreMovesItByTheDragWithoutAJump) {
  Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
  slider->set_value(0.5f);
  Step();
  const RectF handle = slider->handleRect->GetScreenRect();
  // On a track 600 wide the handle is 30 wide, so 0.9 across it is 12 to the right of its centre.
  // A jump to the pointer would read 0.5 + 12 / 600 = 0.52, which the exact check below would
  // catch.
  const Vector2 grab{handle.x + handle.w * 0.9f, handle.y + handle.h / 2};
  events->SimulatePointer(grab, true);
  TakePointerFrames();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a press on the handle does not jump";
  // The drag starts at the grab point and covers 0.2 of the track, so the value goes from 0.5 to
  // 0.7 with the off-centre distance kept; losing it would give about 0.72.
  DragAcross(grab, grab + Vector2{track.w * 0.2f, 0});
  EXPECT_NEAR(slider->value(), 0.7f, 1e-3f);

  // A held press follows the pointer from its first pixel, below the distance that makes it a drag.
  events->SimulatePointer(AlongTrack(0.5f), true);
  // Half the threshold is too short to count as a drag, yet the value must move. With a threshold
  // of 10 and a track 600 pixels wide, for example, the value would be 0.5 + 5 / 600, about 0.508,
  // well outside the tolerance of 0.001 if the slider had stayed at 0.5.
  events->SimulatePointer(AlongTrack(0.5f) + Vector2{events->pixelDragThreshold / 2, 0}, true);
  TakePointerFrames();
  Frame();
  EXPECT_NEAR(slider->value(), 0.5f + events->pixelDragThreshold / 2 / track.w, 1e-3f);
}

// picked collects the index of each announced choice, in order, so tests can tell a change of
// value from one that was announced.
class DropdownTest : public ControlsTest {
 protected:
  Dropdown* MakeDropdown(Vector2 pos) {
    GameObject* go = MakeImage("dropdown", canvas, {300, 50}, pos);
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->captionText = MakeUi("caption", go, {280, 50})->AddComponent<Text>();
    // The caption covers most of the control, so it must let pointer hits through to the dropdown
    // behind it.
    dropdown->captionText->raycastTarget = false;
    dropdown->AddOptions({"English", "\xE4\xB8\xAD\xE6\x96\x87", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"});
    dropdown->onValueChanged.AddListener([this](int i) { picked.push_back(i); });
    return dropdown;
  }
  std::vector<int> picked;
};

TEST_F(DropdownTest, AClickOpensTheListUnderTheControlAndAPickedOptionBecomesTheValue) {
  Dropdown* dropdown = MakeDropdown({0, 200});
  Step();
  EXPECT_EQ(dropdown->captionText->text(), "English");
  Click(dropdown->gameObject());
  ASSERT_TRUE(dropdown->isExpanded());
  const std::vector<GameObject*> items = dropdown->listItems();
  // An assertion that ends the test, because the code below indexes items up to 2.
  ASSERT_EQ(items.size(), 3u);
  const RectF control = Rect(dropdown->gameObject())->GetScreenRect();
  const RectF first = Rect(items[0])->GetScreenRect();
  EXPECT_NEAR(first.y, control.y + control.h, 0.01f) << "the list hangs from the control's lower edge";
  EXPECT_NEAR(first.w, control.w, 0.01f);
  EXPECT_LT(first.y, Rect(items[2])->GetScreenRect().y) << "options in order downwards";

  Click(items[2]);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->captionText->text(), "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2");
  // Exactly one announcement: opening and closing the list must not add any.
  EXPECT_EQ(picked, std::vector<int>{2});
}

TEST_F(DropdownTest, TheOpenListIsOnTopAndAClickBesideItClosesItWithoutReachingWhatIsThere) {
  int behind = 0;
  // Placed below the dropdown and clear of its list, so a click at its centre falls beside the
  // open list.
  GameObject* button = MakeImage("button", canvas, {300, 300}, {0, -100});
  button->AddComponent<Button>()->onClick.AddListener([&] { ++behind; });
  Dropdown* dropdown = MakeDropdown({0, 200});
  Step();
  Click(dropdown->gameObject());
  const std::vector<GameObject*> items = dropdown->listItems();
  ASSERT_FALSE(items.empty());
  // The front hit is the topmost object, the one that would receive a click at this point.
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(CentreOf(items[1]));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), items[1]) << "the list is on top";
  Click(button);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(behind, 0) << "the click that closes the list goes no further";
  EXPECT_TRUE(picked.empty());
  // With the list closed the same click gets through, which shows that the open list, not the
  // button's setup, held back the first one.
  Click(button);
  EXPECT_EQ(behind, 1);
}

TEST_F(DropdownTest, WithNoRoomBelowTheListOpensAboveAndTheValueStaysWithinTheOptions) {
  Dropdown* dropdown = MakeDropdown({0, -500});  // at the canvas's foot
  Step();
  dropdown->Show();
  const std::vector<GameObject*> items = dropdown->listItems();
  ASSERT_EQ(items.size(), 3u);
  const RectF control = Rect(dropdown->gameObject())->GetScreenRect();
  // Opening upwards keeps the options in order, so the last row is the one that touches the
  // control: its lower edge meets the control's upper edge.
  EXPECT_NEAR(Rect(items[2])->GetScreenRect().y + Rect(items[2])->GetScreenRect().h, control.y, 0.01f);
  dropdown->Hide();
  // With three options the highest index is 2, so 7 is clamped to 2. That is still a change and is
  // announced once; clearing the options afterwards announces nothing.
  dropdown->set_value(7);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->captionText->text(), "");
  EXPECT_EQ(picked, std::vector<int>{2});
}

TEST_F(DropdownTest, ALongListShowsTheRowsThatFitFromTheChosenOneAndScrollsToTheRest) {
  Dropdown* dropdown = MakeDropdown({0, 200});
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) many.push_back("card " + std::to_string(i));
  dropdown->ClearOptions();
  dropdown->AddOptions(many);
  dropdown->set_value(40);
  // Drops the announcement made by set_value(40), so the final check sees only the click.
  picked.clear();
  Step();
  Click(dropdown->gameObject());
  const std::vector<GameObject*> items = dropdown->listItems();
  // Every option has a row object, including those scrolled out of view, so an index in items is
  // also an option index.
  ASSERT_EQ(items.size(), 60u);
  const RectF control = Rect(dropdown->gameObject())->GetScreenRect();
  // A row counts as shown only if it is the topmost hit at its own centre; rows out of view still
  // have a rectangle, so their position alone would not tell.
  auto shown = [&](GameObject* item) {
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(CentreOf(item));
    return !hits.empty() && hits.front().gameObject.get() == item;
  };
  EXPECT_TRUE(shown(items[40])) << "the chosen row is in view";
  EXPECT_FALSE(shown(items[0]));
  // Two levels up from a row is the rectangle the rows are seen through; a change in how the list
  // nests its objects must be matched here.
  const RectF listRect = Rect(items[40]->transform()->parent()->parent()->gameObject())->GetScreenRect();
  EXPECT_LE(listRect.y + listRect.h, static_cast<float>(Screen::height()) + 0.01f) << "the list stays on the screen";
  EXPECT_NEAR(listRect.y, control.y + control.h, 0.01f);

  const float before = Rect(items[40])->GetScreenRect().y;
  // Three wheel steps of one unit with the button up, each moving the rows 40 pixels. Screen y
  // grows downwards, so row 40 ends 120 lower and earlier rows come into view.
  for (int step = 0; step < 3; ++step) events->SimulatePointer(CentreOf(items[40]), false, {0, 1});
  TakePointerFrames();
  EXPECT_NEAR(Rect(items[40])->GetScreenRect().y, before + 3 * 40, 0.01f) << "the wheel shows the rows above";
  // Row 38 can be clicked only because of the scrolling above, and its index shows that picking
  // goes by option, not by place in the visible part.
  Click(items[38]);
  EXPECT_EQ(dropdown->value(), 38);
  EXPECT_EQ(picked, std::vector<int>{38});
}

}  // namespace
}  // namespace engine
