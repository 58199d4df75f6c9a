// The feedback widgets: the hint line that fades over its last 0.8 s, the two pulsing scalers, the hover
// tooltip with the hero's values, and the tutorial explanation the shop's button fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/hints/hint.h"
#include "game/run/hints/hint_templates.h"
#include "game/run/hints/prompt.h"
#include "game/run/hints/pulse_hint.h"
#include "game/scenes/ui_factory.h"
#include "support/saved_config.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using engine::GameObject;

// Puts each widget on a bare canvas, runs frames for set times and reads back its alpha, scale,
// text or position. HintsTest adds the canvas to the shop fixture; PulseTest records the scale
// frame by frame, and PromptTest links a trigger image to a tooltip and moves a simulated pointer
// over it. Expected tooltip texts come from the loaded language table in the configured language,
// so the tests hold no copy of the wording. Times and speeds are checked within small ranges,
// because the widgets advance in whole frames.
std::string Row(int32_t row) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, row, config.language);
}

class HintsTest : public testing::ShopRowsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the canvas is created in the world it sets up.
    ShopRowsTest::SetUp();
    canvas_ = ui::MakeCanvas("Canvas");
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(HintsTest, AHintStaysFullyVisibleThenFadesOverItsLastSecondsAndHides) {
  struct Sample {
    double at;  // seconds after the hint was shown
    bool shown;
    // A range, not one value, because a sample falls on a frame and not exactly on its time.
    float alphaAtLeast, alphaAtMost;
  };
  struct Case {
    float seconds;
    std::vector<Sample> samples;
  };
  // Alpha falls by 1/0.8 per second once the fade starts. With 1.6 s the fade starts at 0.8, so at
  // 1.2 alpha is 1 - 0.4 / 0.8 = 0.5. With 0.5 s it starts at once, so at 0.25 alpha is 1 - 0.25 /
  // 0.8 = 0.6875, and when the box hides at 0.5 it is still 0.375.
  const Case cases[] = {
      {1.6f, {{0.75, true, 1, 1}, {1.2, true, 0.45f, 0.55f}, {1.58, true, 0, 0.05f}, {1.61, false, 0, 0.05f}}},
      // Shorter than the fade: it fades from the start and is gone at about 0.375.
      {0.5f, {{0.25, true, 0.68f, 0.7f}, {0.484, true, 0.39f, 0.4f}, {0.5, false, 0.374f, 0.376f}}},
  };
  // One box serves both cases. The first leaves it hidden and nearly transparent, so the second
  // also shows that ShowTint switches it on again and starts from full alpha.
  GameObject* box = BuildHintBox(canvas_->transform(), {0, 60});
  auto* hint = box->GetComponent<Hint>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    hint->ShowTint("Not enough gold", c.seconds);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(hint->text->text(), "Not enough gold");
    double elapsed = 0;
    for (const Sample& s : c.samples) {
      // Sample times count from ShowTint, so only the difference to the previous sample is run.
      // The samples must therefore be listed in rising order.
      RunFor(s.at - elapsed);
      elapsed = s.at;
      EXPECT_EQ(box->activeSelf(), s.shown) << "at " << s.at;
      const float alpha = box->GetComponent<engine::CanvasGroup>()->alpha;
      EXPECT_GE(alpha, s.alphaAtLeast) << "at " << s.at;
      EXPECT_LE(alpha, s.alphaAtMost) << "at " << s.at;
    }
  }
}

TEST_F(HintsTest, TheShopsHintGoesThroughTheBoxAndANewOneRestartsTheTime) {
  shop->hint = BuildHintBox(canvas_->transform(), {0, 60});
  shop->ShowHint("first", 1.6f);
  // At 1.25 s the first hint is well into its fade, with an alpha of about 1 - 0.45 / 0.8 = 0.44.
  // The full alpha checked below can only come from the second call.
  RunFor(1.25);
  shop->ShowHint("second", 1.6f);
  const auto* group = shop->hint->GetComponent<engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(shop->hint->GetComponent<Hint>()->text->text(), "second");
  // This is 2.75 s after the first hint, which would have ended at 1.6; the second is still up at
  // 1.5 of its own 1.6 s.
  RunFor(1.5);
  EXPECT_TRUE(shop->hint->activeSelf());
  // Together 1.625 s, just past the second hint's end.
  RunFor(0.125);
  EXPECT_FALSE(shop->hint->activeSelf());
  // The box fits its one line of text.
  shop->ShowHint("a much longer hint than the first one", 1.6f);
  const float wide = ui::RectOf(shop->hint.get())->sizeDelta().x;
  shop->ShowHint("short", 1.6f);
  EXPECT_LT(ui::RectOf(shop->hint.get())->sizeDelta().x, wide);
}

// The frames at which the scale turns from growing to shrinking or back (a frame that holds it still between
// the two counts for neither).
std::vector<size_t> Turns(const std::vector<float>& scales) {
  std::vector<size_t> turns;
  // Holds the last change that was not zero; 0 means that no movement has been seen yet, so the
  // first movement is not a turn.
  float direction = 0;
  for (size_t i = 1; i < scales.size(); ++i) {
    const float now = scales[i] - scales[i - 1];
    // A still frame leaves the direction as it was. For 1, 1.1, 1.1, 1.05 the growth is remembered
    // across the pause and the turn is reported at index 3.
    if (now == 0) continue;
    if (direction != 0 && (now > 0) != (direction > 0)) turns.push_back(i);
    direction = now;
  }
  return turns;
}

class PulseTest : public HintsTest {
 public:
  // Takes one sample after each frame, so the first entry already contains one frame of movement.
  // Only x is recorded.
  std::vector<float> Record(GameObject* go, double seconds) {
    std::vector<float> scales;
    for (int i = 0; i < static_cast<int>(seconds / engine::testing::kStep); ++i) {
      Step();
      scales.push_back(go->transform()->localScale().x);
    }
    return scales;
  }
};

TEST_F(PulseTest, ANewHintPulsesBetweenOneAndOnePointTwoForever) {
  GameObject* button = ui::MakeNode("Button", canvas_->transform(), ui::Place::Centered({0, 0}, {100, 40}));
  button->AddComponent<New_Hint>();
  const std::vector<float> scales = Record(button, 4);
  const auto top = std::max_element(scales.begin(), scales.end());
  EXPECT_GT(*top, 1.2f);
  // The scale may pass 1.2 by part of a frame before it turns. Growing 0.2 in 0.4 s is 0.5 per
  // second, so the margin is the growth of 1/32 s, about 0.016.
  EXPECT_LT(*top, 1.2f + 0.5f / 32);
  // It takes about 0.4 s to grow from 1 to 1.2.
  EXPECT_NEAR(static_cast<double>(top - scales.begin()) * engine::testing::kStep, 0.4, 0.05);
  // Searched from the peak onwards, so the low point belongs to the shrinking that follows and not
  // to the start.
  EXPECT_LT(*std::min_element(scales.begin() + (top - scales.begin()), scales.end()), 1.0f);
  EXPECT_GE(Turns(scales).size(), 4u) << "it keeps turning";
  const engine::Vector3 scale = button->transform()->localScale();
  EXPECT_FLOAT_EQ(scale.x, scale.y);
}

TEST_F(PulseTest, AnOnClickHintWaitsForItsStartThenShrinksFirst) {
  GameObject* button = ui::MakeNode("Button", canvas_->transform(), ui::Place::Centered({0, 0}, {100, 40}));
  auto* pulse = button->AddComponent<OnClick_Hint>();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1) << "still until started";
  pulse->ShowHint(0.9f, 1.1f, 1);
  // ShowHint sets the upper bound at once, before a frame has run, which is why the first movement
  // is a shrinking one.
  EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.1f);
  const std::vector<float> scales = Record(button, 1.5);
  EXPECT_LT(scales.front(), 1.1f) << "it shrinks first";
  // The lower bound is passed slightly before the turn, as the upper one is in the test above.
  EXPECT_LT(*std::min_element(scales.begin(), scales.end()), 0.9f);
  EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.0f);
  // At least one turn from shrinking to growing and one back.
  EXPECT_GE(Turns(scales).size(), 2u);
}

class PromptTest : public HintsTest {
 protected:
  void SetUp() override {
    HintsTest::SetUp();
    prompt_ = BuildPrompt(canvas_->transform(), 400);
    trigger_ = ui::MakeImage("Portrait", canvas_->transform(), ui::Place::Centered({-300, -100}, {80, 80}),
                             engine::Color::white())
                   ->gameObject();
    use_ = trigger_->AddComponent<Prompt_Use>();
    use_->prompt = prompt_;
    // The language row the tooltip shows, hence Row(1) in the tests below.
    use_->languageID = 1;
    use_->v3_right = 100;
    use_->v3_up = 50;
  }
  engine::Text* PromptText() const {
    // The prompt's first child is the box and the box's first child is the text.
    return prompt_->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  }
  // Hiding switches off the box, not the prompt object itself, so the box is the one to ask.
  bool PromptShown() const { return prompt_->transform()->GetChild(0)->gameObject()->activeSelf(); }
  // The pointer onto the trigger, then away from it.
  void Hover(bool onto) {
    auto* events = engine::EventSystem::current();
    // Aims at the middle of the trigger's screen rectangle; the other target is a point near the
    // screen's corner, outside the trigger.
    const engine::RectF r = ui::RectOf(trigger_)->GetScreenRect();
    // Pointer moves are queued and handled in later frames, so frames are run until the queue is
    // empty. Without that, a check after Hover would see the old state.
    events->SimulatePointer(onto ? engine::Vector2{r.x + r.w / 2, r.y + r.h / 2} : engine::Vector2{1, 1}, false);
    while (events->queuedPointerFrames() > 0) Step();
  }

  GameObject* prompt_ = nullptr;
  GameObject* trigger_ = nullptr;
  Prompt_Use* use_ = nullptr;
  testing::SavedConfig config_;
};

TEST_F(PromptTest, HoveringShowsTheRowBesideTheTriggerAndLeavingHidesIt) {
  Hover(true);
  ASSERT_TRUE(PromptShown());
  EXPECT_EQ(PromptText()->text(), Row(1));
  // Placed by the offsets in the trigger's own units, which the canvas scales.
  const engine::Vector3 from = trigger_->transform()->position(), to = prompt_->transform()->position();
  // The offsets 100 and 50 are canvas units while positions are world units, so both are
  // multiplied by the trigger's overall scale.
  const float scale = trigger_->transform()->lossyScale().x;
  EXPECT_NEAR(to.x - from.x, 100 * scale, 0.01f);
  EXPECT_NEAR(to.y - from.y, 50 * scale, 0.01f);
  // The box is as tall as its wrapped text.
  EXPECT_GT(ui::RectOf(prompt_->transform()->GetChild(0)->gameObject())->sizeDelta().y,
            PromptText()->preferredHeight());
  Hover(false);
  EXPECT_FALSE(PromptShown());
}

TEST_F(PromptTest, TheHerosValuesStandAboveTheTextWithHealthPerOnlineFactor) {
  StatusInfo& hero = Hero(100);
  hero.atk = 120;
  hero.def = 35;
  hero.maxHP = 1500;
  use_->attribute = true;
  // Health is divided by the factor and cut to a whole number: 1500 / 2 = 750, and 1500 / 0.7 =
  // 2142.86 shows as 2142.
  const std::pair<float, std::string> cases[] = {{2, "750"}, {1, "1500"}, {0.7f, "2142"}};
  for (const auto& [factor, health] : cases) {
    SCOPED_TRACE(factor);
    config_.Set(&GameManager::pvp_HP_Mul, factor);
    Hover(true);
    // Rows 138 to 140 are the labels of attack, defence and health. A blank line separates the
    // values from the trigger's own text.
    EXPECT_EQ(PromptText()->text(), Row(138) + "120\n" + Row(139) + "35\n" + Row(140) + health + "\n\n" + Row(1));
    // Leaving closes the tooltip, so the next pass opens it anew and reads the changed factor.
    Hover(false);
  }
}

TEST_F(PromptTest, WithoutAHeroTheValuesAreLeftOut) {
  // The values are still asked for, but there is no hero to read them from; the tooltip must fall
  // back to its plain row.
  shop->player = nullptr;
  use_->attribute = true;
  Hover(true);
  EXPECT_EQ(PromptText()->text(), Row(1));
}

}  // namespace
}  // namespace game
