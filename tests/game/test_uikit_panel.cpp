// The kit's window: shown and hidden through its canvas group, closed by its buttons through the event system,
// with its tweeners playing along and its close callback run once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "game/scenes/ui_factory.h"
#include "game/uikit/panel.h"
#include "game/uikit/ui_tweener.h"
#include "support/journal.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::testing::Journal;

// Writes "<object> Show", "<object> Hide" or "<object> SetOff".
class RecordingTweener : public UITweener {
 public:
  // Must be set before the first call, since Write uses it unchecked. The tweeners of one test
  // share a journal, so its lines also show the order in which they were called.
  Journal* journal = nullptr;
  void Show() override { Write("Show"); }
  void Hide() override { Write("Hide"); }
  void SetOff() override { Write("SetOff"); }

 private:
  void Write(const std::string& what) { journal->lines.push_back(gameObject()->name() + " " + what); }
};

// A window with its own hide, to see that the close buttons go through it.
class CountingPanel : public Panel {
 public:
  int hides = 0;
  // Counts before handing on, so a call is counted even when the base then does nothing because
  // the panel is inactive.
  void Hide() override {
    ++hides;
    Panel::Hide();
  }
};

// Builds one window with three tweeners, two buttons inside it and a button of its own, and
// records what the panel does through `journal`, `hides` and `closed`.
class PanelTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetSize(1920, 1080);
    canvas = ui::MakeCanvas("Canvas");
    // The window's background is a button of its own (a press on it closes it); the close button sits in its
    // corner, the default choice in its middle.
    GameObject* window = ui::MakeImage("Window", canvas->transform(), ui::Place::Centered({0, 0}, {600, 400}),
                                       engine::Color::white())->gameObject();
    group = window->AddComponent<engine::CanvasGroup>();
    // Neither the 1 of a shown window nor the 0 of a hidden one, so a test can tell whether waking
    // the panel touched it.
    group->alpha = 0.5f;
    window->AddComponent<engine::Button>();
    closeButton = ui::MakeButton("Close", window->transform(), ui::At(ui::kTopRight, {-10, -10}, {80, 80}), "X",
                                 engine::Color::white());
    // Spans 80 to 160 units off the window's middle, which leaves the middle itself to the
    // window's own button.
    confirm = ui::MakeButton("Confirm", window->transform(), ui::Place::Centered({0, -120}, {200, 80}), "OK",
                             engine::Color::white());
    Tweener(window);
    Tweener(ui::MakeNode("Shown", window->transform(), ui::Place::Centered({0, 0}, {10, 10})));
    // An inactive child with a tweener. The tests compare the whole journal, so a call that
    // reached this one would add a line and fail them.
    GameObject* resting = ui::MakeNode("Resting", window->transform(), ui::Place::Centered({0, 0}, {10, 10}));
    Tweener(resting);
    resting->SetActive(false);

    panel = window->AddComponent<CountingPanel>();
    panel->OnAdded();
    // Assigned before the step below, because the buttons are bound when the panel starts.
    panel->closeButton = closeButton;
    panel->gamepadDefaultSelectable = confirm;
    panel->SetCloseCallBack([this] { ++closed; });
    Step();  // the panel starts, binding its buttons
  }
  void TearDown() override {
    engine::Screen::SetSize(1280, 720);
    SceneTest::TearDown();
  }
  void Tweener(GameObject* go) { go->AddComponent<RecordingTweener>()->journal = &journal; }
  // Clicks through the event system rather than calling the button, so the canvas group's blocking
  // has its effect. The click is spread over queued pointer frames, and stepping until none are
  // left delivers all of it. A failed ASSERT leaves just this helper; the calling test goes on.
  void Press(GameObject* target) {
    auto* events = engine::EventSystem::current();
    ASSERT_TRUE(events->SimulateClick(target));
    while (events->queuedPointerFrames() > 0) Step();
  }

  GameObject* canvas = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Button* confirm = nullptr;
  CountingPanel* panel = nullptr;
  Journal journal;
  int closed = 0;
};

// The same press is made before and after Show. That the second one hides the panel proves the
// button can be hit, so the first one failed because of the group and not because of its position.
TEST_F(PanelTest, AWokenPanelKeepsItsOpacityButTakesNoPressUntilShown) {
  EXPECT_EQ(panel->canvasGroup.get(), group);
  EXPECT_EQ(panel->defaultCloseBtn.get(), panel->GetComponent<engine::Button>()) << "its own button closes it";
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(panel->active()) << "half transparent is not shown";

  Press(closeButton->gameObject());
  EXPECT_EQ(panel->hides, 0) << "the pointer goes through a window that blocks nothing";

  panel->Show();
  EXPECT_TRUE(panel->active());
  Press(closeButton->gameObject());
  EXPECT_EQ(panel->hides, 1);
}

TEST_F(PanelTest, ShowAndHideDriveTheGroupAndTheActiveTweenersAndHideRunsTheCallbackOnce) {
  // Switched off first, so that Show has to activate the object itself.
  panel->gameObject()->SetActive(false);
  panel->Show();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(panel->interactable());
  // The window's own tweener comes before its child's, and the inactive "Resting" gets no call.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Window Show", "Shown Show"}));

  journal.lines.clear();
  panel->Hide();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Window Hide", "Shown Hide"}));
  EXPECT_EQ(closed, 1);

  panel->Show();
  panel->Hide();
  EXPECT_EQ(closed, 1) << "the callback was cleared when it ran";
}

// The object is switched off directly, not through Hide, so the group still stands at its shown
// values. An alpha still at 1 and an empty journal then show that both hides returned without
// touching anything.
TEST_F(PanelTest, HidingAnInactivePanelDoesNothingAndKeepsTheCallback) {
  panel->Show();
  panel->gameObject()->SetActive(false);
  journal.lines.clear();
  panel->Hide();
  panel->HideKeepAlive();
  EXPECT_EQ(closed, 0);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(journal.lines.empty());

  panel->Show();
  panel->Hide();
  EXPECT_EQ(closed, 1) << "the callback waited for a hide that happened";
}

// The tweeners are told to hide just as in Hide. What differs is that the object stays active and
// the close callback is not run.
TEST_F(PanelTest, HideKeepAliveConcealsWithoutSwitchingOffOrClosing) {
  panel->Show();
  journal.lines.clear();
  panel->HideKeepAlive();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(panel->active());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Window Hide", "Shown Hide"}));
  EXPECT_EQ(closed, 0);
}

TEST_F(PanelTest, EitherCloseButtonHidesThroughTheWindowsOwnHide) {
  struct Case {
    const char* what;
    GameObject* pressed;
  };
  // The close button lies on top of the window's own button, so a count of one also shows that a
  // press on it does not reach the button beneath.
  for (const Case& c : {Case{"the close button", closeButton->gameObject()},
                        Case{"the window's own button", panel->gameObject()}}) {
    SCOPED_TRACE(c.what);
    panel->hides = 0;
    closed = 0;
    // Set again in each round, because the hide of the round before used the callback up.
    panel->SetCloseCallBack([this] { ++closed; });
    panel->Show();
    Press(c.pressed);
    EXPECT_EQ(panel->hides, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(PanelTest, SettingInteractableSwitchesInputAndPointerBlockingTogether) {
  panel->Show();
  panel->set_interactable(false);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  // The window is still active and opaque here; the press has no effect because the group no
  // longer blocks the pointer.
  Press(closeButton->gameObject());
  EXPECT_EQ(panel->hides, 0);
  panel->set_interactable(true);
  EXPECT_TRUE(group->blocksRaycasts);
  Press(closeButton->gameObject());
  EXPECT_EQ(panel->hides, 1);
}

TEST_F(PanelTest, SelectDefaultSelectsTheGamepadChoiceWhenThereIsOne) {
  auto* events = engine::EventSystem::current();
  panel->SelectDefault();
  EXPECT_EQ(events->currentSelectedGameObject(), confirm->gameObject());

  // Moves the selection off the default choice first, otherwise a SelectDefault that wrongly
  // selected it again would go unnoticed.
  events->SetSelectedGameObject(closeButton->gameObject());
  panel->gamepadDefaultSelectable = nullptr;
  panel->SelectDefault();
  EXPECT_EQ(events->currentSelectedGameObject(), closeButton->gameObject()) << "nothing to select";
}

TEST_F(PanelTest, DelayStartSetsTheActiveTweenersOffOneFrameLater) {
  panel->Show();
  journal.lines.clear();
  // Starting the coroutine runs it up to its first wait, so the journal is still empty here. The
  // next step resumes it and sets off the two active tweeners, leaving out "Resting".
  panel->StartCoroutine(panel->DelayStartCR());
  EXPECT_TRUE(journal.lines.empty());
  Step();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Window SetOff", "Shown SetOff"}));
}

}  // namespace
}  // namespace game
