// The toast, the no-internet dialog's retry and the text colour effect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_factory.h"
#include "game/sdk/no_internet_dialog.h"
#include "game/sdk/text_effect.h"
#include "game/sdk/zelto_utils.h"
#include "support/canvas_shot.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

using SmallServicesTest = engine::testing::SceneTest;

// Both requests come before the first frame, so the second has to wait its turn. toastString
// already holds the newest text while the label still shows the first, which proves that each
// queued toast keeps its own copy of the reused `text` variable.
TEST_F(SmallServicesTest, ToastsAskedForInARowShowOneAfterAnotherWithTheirOwnTexts) {
  std::string text = "No ad available!";
  ZeltoUtils::showToastOnUiThread(text);
  text = "Reward received";
  ZeltoUtils::showToastOnUiThread(text);
  EXPECT_EQ(ZeltoUtils::toastString, "Reward received");
  ASSERT_TRUE(ZeltoUtils::currentActivity);
  Step();
  EXPECT_EQ(ZeltoUtils::currentActivity->Showing(), "No ad available!");
  testing::ShotOfFrame("toast");
  RunFor(ToastLabel::kShortSeconds - 0.25);
  EXPECT_EQ(ZeltoUtils::currentActivity->Showing(), "No ad available!");
  // Moves from 0.25 s before the first toast's end to 0.25 s after it, so the second has been up
  // for about 0.25 s and another kShortSeconds is enough to empty the label.
  RunFor(0.5);
  EXPECT_EQ(ZeltoUtils::currentActivity->Showing(), "Reward received");
  RunFor(ToastLabel::kShortSeconds);
  EXPECT_EQ(ZeltoUtils::currentActivity->Showing(), "");
}

TEST_F(SmallServicesTest, TheToastLivesOnAnObjectKeptAcrossSceneLoads) {
  ZeltoUtils::showToastOnUiThread("No ad available!");
  Step();
  EXPECT_EQ(ZeltoUtils::currentActivity->gameObject()->scene(), engine::Runtime::Get().PersistentScene());
}

class NoInternetDialogTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    panel_ = ui::MakeNode("NoInternet", canvas->transform(), ui::Place::Centered({0, 0}, {600, 400}));
    dialog_ = panel_->AddComponent<NoInternetDialog>();
    dialog_->retryBtn = ui::MakeButton("Retry", panel_->transform(), ui::Place::Centered({0, -100}, {240, 80}), "Retry",
                                       ui::palette::kButton);
    // The list is read through `this` at each call, so a test can change interfaces_ between two
    // presses.
    dialog_->interfaces = [this] { return interfaces_; };
    Step();
  }
  // The ASSERT ends only this helper, not the calling test, which would go on to its own checks.
  // The four frames give the click time to take effect.
  void PressRetry() {
    auto* events = GameObject::Find("EventSystem")->GetComponent<engine::EventSystem>();
    ASSERT_TRUE(events->SimulateClick(dialog_->retryBtn->gameObject()));
    Step(4);
  }

  GameObject* panel_ = nullptr;
  NoInternetDialog* dialog_ = nullptr;
  std::vector<engine::NetworkInterface> interfaces_;
};

// Neither entry counts as a network: "lo" is up but is the loopback, and "eth0" is a real
// interface that is down.
TEST_F(NoInternetDialogTest, RetryKeepsTheDialogOpenWhileOnlyLoopbackIsUp) {
  interfaces_ = {{"lo", true, true}, {"eth0", false, false}};
  PressRetry();
  EXPECT_TRUE(panel_->activeSelf());
}

// The first press finds only the loopback, so this also covers a retry that succeeds after a
// failed one.
TEST_F(NoInternetDialogTest, RetryClosesTheDialogOnceANetworkIsUp) {
  interfaces_ = {{"lo", true, true}};
  PressRetry();
  interfaces_.push_back({"wlan0", true, false});
  PressRetry();
  EXPECT_FALSE(panel_->activeSelf());
}

// The fold has a period of 2: 2.75 is 0.75 into its second period and rising, while 1.5 is on the
// way back and gives 2 - 1.5 = 0.5.
TEST(TextEffectColour, PingPongFoldsTimeForthAndBack) {
  struct Case {
    float t, folded;
  };
  for (const Case c : {Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 0.5f}, Case{2, 0}, Case{2.75f, 0.75f},
                       Case{5.5f, 0.5f}})
    EXPECT_FLOAT_EQ(PingPong01(c.t), c.folded) << c.t;
}

// 0.5 lies halfway between the keys at 0.25 and 0.75, hence equal parts of red and blue. A
// gradient without keys gives white.
TEST(TextEffectColour, AGradientBlendsBetweenItsKeysAndHoldsPastTheEnds) {
  const Gradient gradient{{{0.25f, Color::red()}, {0.75f, Color::blue()}}};
  EXPECT_EQ(gradient.Evaluate(0), Color::red());
  EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f));
  EXPECT_EQ(gradient.Evaluate(1), Color::blue());
  EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color::white());
}

TEST_F(SmallServicesTest, TheTextSwingsOverTheGradientWithTheGameClock) {
  GameObject* go = ui::MakeNode("Title", ui::MakeCanvas("Canvas")->transform(), ui::Place::Fill());
  auto* label = go->AddComponent<engine::Text>();
  auto* effect = go->AddComponent<TextEffect>();
  effect->ColorTransition = Gradient{{{0, Color::red()}, {1, Color::blue()}}};
  effect->speed = 32;  // half the gradient a frame of 1/64 s
  // The scaled time runs 0.5, 1, 1.5, 2 and folds to 0.5, 1, 0.5, 0, so the colour reaches blue
  // and comes back to red.
  const Color expected[] = {Color(0.5f, 0, 0.5f), Color::blue(), Color(0.5f, 0, 0.5f), Color::red()};
  for (const Color& colour : expected) {
    Step();
    EXPECT_EQ(label->color, colour) << engine::Time::time();
  }
  go->SetActive(false);
  // White is no colour of this gradient, so a single update of the hidden effect would show. No
  // frame runs after the object is shown again, since that would repaint the label.
  label->color = Color::white();
  Step();
  go->SetActive(true);
  EXPECT_EQ(label->color, Color::white());  // it stood still while hidden
}

}  // namespace
}  // namespace game
