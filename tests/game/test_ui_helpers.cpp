// The small UI helpers the scenes place on their elements: a label that fits its size and counts its lines, a
// row spaced by how full it is, a pulsing image.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/scenes/ui_factory.h"
#include "game/uikit/auto_spacing_layout.h"
#include "game/uikit/new_text.h"
#include "game/uikit/scale_image.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Base of the three suites below. A suite with its own SetUp calls this one first, because it
// builds its nodes under `canvas`.
class UiHelpersTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetSize(1920, 1080);  // one output pixel per canvas unit
    canvas = ui::MakeCanvas("Canvas");
  }
  void TearDown() override {
    // The screen size is static and outlives the test, so it is put back before the next one runs.
    engine::Screen::SetSize(1280, 720);
    SceneTest::TearDown();
  }
  GameObject* canvas = nullptr;
};

// ---- NewText ----

struct FitCase {
  // Also the suffix of the generated test's name, so it must be unique and hold nothing but
  // letters, digits and underscores.
  const char* what;
  std::string text;
  engine::Vector2 box;
  bool bestFit;
  float drawnAt;     // the font size drawn; 0: strictly between the bounds
  int visibleLines;  // 0: more than one
};
// googletest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class NewTextTest : public UiHelpersTest, public ::testing::WithParamInterface<FitCase> {};

// Draws one label per case and reads the size from the draw command and the line count from the
// text generator. Truncation makes a wrong size visible: text that does not fit loses characters
// from the visible count.
TEST_P(NewTextTest, DrawsAtTheLargestSizeThatShowsTheWholeTextAndCountsItsLines) {
  const FitCase& c = GetParam();
  auto* label = ui::MakeNode("Label", canvas->transform(), ui::Place::Centered({0, 0}, c.box))->AddComponent<NewText>();
  label->set_text(c.text);
  label->fontSize = 30;
  label->resizeTextForBestFit = c.bestFit;
  label->resizeTextMinSize = 20;
  label->resizeTextMaxSize = 40;
  label->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;  // a line that does not fit is not shown
  EXPECT_EQ(label->VisibleLines(), 0) << "no lines before the first layout";

  engine::DrawList frame;
  engine::DrawSources::DrawAll(frame, engine::Screen::size());
  const engine::DrawCommand* drawn = nullptr;
  // Without a break the loop keeps the last text command, which is enough because the label is the
  // only text made here.
  for (const engine::DrawCommand& command : frame.commands)
    if (command.shape == engine::DrawShape::Text) drawn = &command;
  ASSERT_TRUE(drawn) << "the label drew nothing";
  const engine::TextGenerator& generated = label->cachedTextGenerator();
  if (c.drawnAt > 0) {
    EXPECT_EQ(drawn->fontSize, c.drawnAt);
  } else {
    EXPECT_GT(drawn->fontSize, 20);
    EXPECT_LT(drawn->fontSize, 40);
    EXPECT_EQ(generated.characterCountVisible(), generated.characterCount()) << "the size chosen shows it all";
    // One size up would not.
    label->resizeTextForBestFit = false;
    // With best fit off the label takes this size as it stands. If best fit drew at 27, say, then
    // 28 has to cut something off, which shows that 27 was the largest that fits. The generator is
    // asked for again so that its counts belong to the new size.
    label->fontSize = drawn->fontSize + 1;
    EXPECT_LT(label->cachedTextGenerator().characterCountVisible(), label->cachedTextGenerator().characterCount());
    return;
  }
  // How many lines the long text wraps to depends on glyph widths, so such a case asks for more
  // than one. A case with `drawnAt` 0 has already returned and its `visibleLines` is not read.
  if (c.visibleLines > 0)
    EXPECT_EQ(label->VisibleLines(), c.visibleLines);
  else
    EXPECT_GT(label->VisibleLines(), 1);
  EXPECT_EQ(label->VisibleLines(), generated.lineCount());
}

// Its length matters to the boxes below: too long for 160 by 40 even at size 20, and for 600 by
// 150 at size 40 but not at every smaller size. A change of wording can move a case to another
// outcome.
const std::string kLong =
    "Deploying cards with the same bonus effect activates additional bonuses, and the cards you deploy affect "
    "your character level.";

// When even the minimum does not fit, size 20 is kept and the 40-unit-high box shows a single
// line. In "Level\nup" the break must not count as a hidden character, or best fit would shrink a
// label that is shown whole.
INSTANTIATE_TEST_SUITE_P(
    Fits, NewTextTest,
    ::testing::Values(FitCase{"FitsAtTheMaximum", "Fight", {400, 100}, true, 40, 1},
                      FitCase{"NeverFitsSoTheMinimum", kLong, {160, 40}, true, 20, 1},
                      FitCase{"FitsBetween", kLong, {600, 150}, true, 0, 0},
                      FitCase{"LineBreaksAreNoCharactersToShow", "Level\nup", {400, 200}, true, 40, 2},
                      FitCase{"WithoutBestFitItsOwnSize", kLong, {400, 600}, false, 30, 0}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.what); });

// ---- AutoSpacingLayout ----

class AutoSpacingLayoutTest : public UiHelpersTest {
 protected:
  void SetUp() override {
    UiHelpersTest::SetUp();
    row = ui::MakeNode("Row", canvas->transform(), ui::Place::Centered({0, 0}, {1800, 100}));
    group = row->AddComponent<engine::HorizontalLayoutGroup>();
    // With both off the cards keep their width of 20 and get no share of the spare room, so the
    // gap between them is the group's spacing alone. The fullest case, 12 cards, takes 12 * 20 +
    // 11 * 110 = 1450 of the row's 1800.
    group->childControlWidth = group->childForceExpandWidth = false;
    spacing = row->AddComponent<AutoSpacingLayout>();
    spacing->container = row->transform();
  }
  // Brings the row to exactly `count` cards, adding at the end or removing from the front. The
  // second loop relies on Destroy lowering childCount at once.
  void Fill(int count) {
    while (row->transform()->childCount() < count)
      ui::MakeNode("Card", row->transform(), ui::Place::Centered({0, 0}, {20, 20}));
    while (row->transform()->childCount() > count) GameObject::Destroy(row->transform()->GetChild(0)->gameObject());
  }
  // The gap the player sees between the first two cards.
  float Gap() const {
    // Needs two cards and a layout pass since the last change. With a spacing of 150 the second
    // card starts 170 after the first, and taking off the first one's width of 20 leaves 150.
    const engine::RectF a = ui::RectOf(row->transform()->GetChild(0)->gameObject())->GetCanvasRect();
    const engine::RectF b = ui::RectOf(row->transform()->GetChild(1)->gameObject())->GetCanvasRect();
    return b.x - (a.x + a.w);
  }
  GameObject* row = nullptr;
  engine::HorizontalLayoutGroup* group = nullptr;
  AutoSpacingLayout* spacing = nullptr;
};

// Covers both sides of each change: 180 up to six cards, 150 at seven, 130 at eight, 110 from
// nine. Going from 12 back to 2 shows that the row also widens again when cards leave.
TEST_F(AutoSpacingLayoutTest, TheFullerTheRowTheCloserItsCards) {
  const struct {
    int children;
    float spacing;
  } cases[] = {{3, 180}, {6, 180}, {7, 150}, {8, 130}, {9, 110}, {12, 110}, {2, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    Fill(c.children);
    Step();
    EXPECT_EQ(group->spacing, c.spacing);
    EXPECT_NEAR(Gap(), c.spacing, 0.01f);
  }
  Fill(0);
  Step();
  EXPECT_EQ(group->spacing, 180) << "an emptied row keeps its spacing";
}

// The spacing of 0 is a marker none of the cases uses, and no frame is stepped after enabling, so
// the 130 for eight cards can come from the enabling itself and not from a later update.
TEST_F(AutoSpacingLayoutTest, SpacesTheRowAsSoonAsItIsEnabled) {
  spacing->set_enabled(false);
  Fill(8);
  group->spacing = 0;
  spacing->set_enabled(true);
  EXPECT_EQ(group->spacing, 130);
}

// ---- ScaleImage ----

class ScaleImageTest : public UiHelpersTest {
 protected:
  void SetUp() override {
    UiHelpersTest::SetUp();
    pulse = ui::MakeImage("Pulse", canvas->transform(), ui::Place::Centered({0, 0}, {100, 100}), engine::Color::white())
                ->gameObject()
                ->AddComponent<ScaleImage>();
  }
  float Shown() const { return pulse->transform()->localScale().x; }
  // Steps until the scale stands at `bound` (a clamp sets it exactly); the game time it took.
  double TimeToReach(float bound) {
    // The limit of 1000 frames ends the loop if the bound is not reached; the time returned is
    // then too long and fails the caller's check.
    const double from = engine::Time::timeAsDouble();
    for (int frame = 0; frame < 1000 && Shown() != bound; ++frame) Step();
    return engine::Time::timeAsDouble() - from;
  }
  ScaleImage* pulse = nullptr;
};

TEST_F(ScaleImageTest, PulsesBetweenItsBoundsFromNinetyFivePercent) {
  Step();
  EXPECT_NEAR(Shown(), 0.95f + engine::testing::kStep, 1e-5) << "the first frame grows from 0.95";
  EXPECT_EQ(pulse->transform()->localScale().z, 1) << "the depth scale stays 1";
  const double frame = engine::testing::kStep;
  // One frame of growth is already behind, hence 0.25 less a frame. The later legs cover the full
  // range, 1.2 - 0.8 = 0.4 seconds. A bound is met on a whole frame, so each time may be off by
  // one.
  EXPECT_NEAR(TimeToReach(1.2f), 0.25 - frame, frame) << "0.95 to 1.2 at 1 a second";
  EXPECT_NEAR(TimeToReach(0.8f), 0.4, frame) << "then down to 0.8";
  EXPECT_NEAR(TimeToReach(1.2f), 0.4, frame) << "and up again";
  EXPECT_EQ(pulse->image.get(), pulse->GetComponent<engine::Image>());
}

// Reaching 1.2 turns the pulse round, so it is shrinking when it is switched off. Had the
// direction been reset along with the scale, the next step would rise above 0.95 instead of
// falling below it.
TEST_F(ScaleImageTest, EachShowingStartsAgainAtNinetyFivePercentKeepingItsDirection) {
  Step();
  TimeToReach(1.2f);
  Step(4);  // shrinking now
  pulse->gameObject()->SetActive(false);
  pulse->gameObject()->SetActive(true);
  EXPECT_EQ(pulse->currentScale, 0.95f);
  Step();
  EXPECT_LT(Shown(), 0.95f) << "the pulse goes on shrinking after it is shown again";
}

}  // namespace
}  // namespace game
