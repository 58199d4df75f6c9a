// Layout groups, layout elements, content size fitters and the rebuild order, read off the rectangles the
// children end up with.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "test_ui_layout_fixture.h"

namespace engine {
namespace {

using testing::LayoutTest;

// Builds small trees of layout groups, layout elements and size fitters, runs a layout and
// compares the rectangles that come out. A layout runs either at once through
// ForceRebuildLayoutImmediate or in the canvas's pass during Step; until then a changed setting or
// a new child moves nothing, which several tests check. Positions are mostly read with Within,
// relative to the parent, so where the parent stands does not matter. One test goes through a
// table of group settings, and the others follow a layout through changes to its children, canvas,
// text or width.
struct ChildSpec {
  // The child's own size, kept on an axis the group does not control: a child of {10, 40} in a row
  // that controls widths stays 40 high.
  Vector2 size;
  // Readings of a LayoutElement on the child; -1 is no opinion (no element at all when all are -1).
  Vector2 min{-1, -1};
  Vector2 preferred{-1, -1};
  // Weights for sharing spare room: 1 and 3 split a height of 400 into 100 and 300.
  Vector2 flexible{-1, -1};
};

// One row of the table. The test reads expected by child index, so it needs a rectangle for each
// child, in the same order.
struct GroupCase {
  const char* name;
  bool vertical;
  Vector2 groupSize;
  RectOffset padding;
  float spacing;
  TextAlign alignment;
  // Control lets the group set the children's size on that axis, and expand shares out the spare
  // room even without flexible weights. In a row 400 wide with preferred widths 100 and 50, the
  // spare 250 is halved: 100 + 125 = 225 and 50 + 125 = 175.
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  std::vector<ChildSpec> children;
  std::vector<RectF> expected;  // from the group's upper left corner, y down
};

// Once one reading is given, all six are set; those left at -1 still say nothing, so the group
// treats them as absent.
void AddLayoutElement(GameObject* go, const ChildSpec& spec) {
  if (spec.min == Vector2{-1, -1} && spec.preferred == Vector2{-1, -1} && spec.flexible == Vector2{-1, -1}) return;
  auto* e = go->AddComponent<LayoutElement>();
  e->set_minWidth(spec.min.x);
  e->set_minHeight(spec.min.y);
  e->set_preferredWidth(spec.preferred.x);
  e->set_preferredHeight(spec.preferred.y);
  e->set_flexibleWidth(spec.flexible.x);
  e->set_flexibleHeight(spec.flexible.y);
}

const RectOffset kPadded{10, 20, 5, 15};  // left, right, top, bottom
// Side by side with a spacing of 8 they form a block 168 wide, which the first three cases align
// as a whole.
const std::vector<ChildSpec> kTwoFixed{{{100, 50}}, {{60, 80}}};

// Centred: the padding leaves 370 by 180, so the block starts at 10 + (370 - 168) / 2 = 111, and
// the first child, 50 high, at 5 + (180 - 50) / 2 = 70. Too narrow: the minimums add up to 70 and
// the preferred widths to 160, so a room of 120 reaches 50/90 of the way between them. The widths
// become 50 + 50 * 50/90 = 77.778 and 20 + 40 * 50/90 = 42.222.
const std::vector<GroupCase> kGroupCases = {
    {"fixed sizes from the upper left", false, {400, 200}, kPadded, 8, TextAlign::UpperLeft, false, false, false,
     false, kTwoFixed, {{10, 5, 100, 50}, {118, 5, 60, 80}}},
    {"fixed sizes centred as one block", false, {400, 200}, kPadded, 8, TextAlign::MiddleCenter, false, false,
     false, false, kTwoFixed, {{111, 70, 100, 50}, {219, 55, 60, 80}}},
    {"fixed sizes in the lower right", false, {400, 200}, kPadded, 8, TextAlign::LowerRight, false, false, false,
     false, kTwoFixed, {{212, 135, 100, 50}, {320, 105, 60, 80}}},
    {"controlled widths share the spare room", false, {400, 100}, {}, 0, TextAlign::UpperLeft, true, false, true,
     false, {{{10, 40}, {-1, -1}, {100, -1}}, {{10, 40}, {-1, -1}, {50, -1}}}, {{0, 0, 225, 40}, {225, 0, 175, 40}}},
    {"too narrow: widths between min and preferred", false, {120, 60}, {}, 0, TextAlign::UpperLeft, true, true,
     false, true, {{{10, 10}, {50, -1}, {100, -1}}, {{10, 10}, {20, -1}, {60, -1}}},
     {{0, 0, 77.778f, 60}, {77.778f, 0, 42.222f, 60}}},
    {"vertical: heights by flexible weight, widths filling the padding", true, {200, 400}, {10, 10, 0, 0}, 0,
     TextAlign::UpperLeft, true, true, true, false, {{{10, 10}, {-1, -1}, {-1, -1}, {-1, 1}},
                                                     {{10, 10}, {-1, -1}, {-1, -1}, {-1, 3}}},
     {{10, 0, 180, 100}, {10, 100, 180, 300}}},
    {"vertical: fixed sizes centred with spacing", true, {300, 300}, {}, 10, TextAlign::MiddleCenter, false, false,
     false, false, {{{100, 50}}, {{200, 70}}}, {{100, 85, 100, 50}, {50, 145, 200, 70}}},
};

TEST_F(LayoutTest, LayoutGroupsPlaceTheirChildrenForATableOfSettings) {
  for (const GroupCase& c : kGroupCases) {
    GameObject* group = MakeUi(c.name, canvas, c.groupSize);
    // The two branches give pointers to different classes, so one is cast to the shared base to
    // give the conditional a common type.
    HorizontalOrVerticalLayoutGroup* layout = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                               group->AddComponent<VerticalLayoutGroup>())
                                                         : group->AddComponent<HorizontalLayoutGroup>();
    layout->padding = c.padding;
    layout->spacing = c.spacing;
    layout->childAlignment = c.alignment;
    layout->childControlWidth = c.controlWidth;
    layout->childControlHeight = c.controlHeight;
    layout->childForceExpandWidth = c.expandWidth;
    layout->childForceExpandHeight = c.expandHeight;
    std::vector<GameObject*> children;
    for (const ChildSpec& spec : c.children) {
      children.push_back(MakeUi("child", group, spec.size, {300, -300}));  // somewhere the group will not leave it
      AddLayoutElement(children.back(), spec);
    }
    // Called after the settings and children are in place, so one pass has to give the final
    // rectangles without a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(group));
    for (size_t i = 0; i < children.size(); ++i)
      ExpectRect(Within(children[i], group), c.expected[i], std::string(c.name) + ", child " + std::to_string(i));
  }
}

// A row that places its children side by side at their own sizes.
HorizontalLayoutGroup* PlainRow(GameObject* row) {
  // Without control the children keep their sizes, and without expansion the spare room is left
  // alone: three children of 100 in a row of 600 stand at 0, 100 and 200.
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  return layout;
}

TEST_F(LayoutTest, ARowFollowsItsChildrenEachFrameSkippingInactiveAndIgnoredOnes) {
  GameObject* row = MakeUi("row", canvas, {600, 100});
  PlainRow(row);
  GameObject* a = MakeUi("a", row, {100, 100});
  GameObject* b = MakeUi("b", row, {100, 100});
  GameObject* c = MakeUi("c", row, {100, 100});
  // Reads the position anew at each call, so it shows the result of the latest Step.
  auto left = [&](GameObject* go) { return Within(go, row).x; };
  Step();
  EXPECT_EQ((std::vector<float>{left(a), left(b), left(c)}), (std::vector<float>{0, 100, 200}));

  b->SetActive(false);
  Step();
  EXPECT_EQ(left(c), 100) << "an inactive child leaves no gap";

  b->SetActive(true);
  c->AddComponent<LayoutElement>()->set_ignoreLayout(true);
  // The position is that of the child's centre from the row's upper left corner, so 450 puts the
  // left edge of a 100 wide child at 400. The row would have put it at 200.
  Rect(c)->set_anchoredPosition({450, -50});
  Step();
  EXPECT_EQ(left(b), 100);
  EXPECT_EQ(left(c), 400) << "an ignored child stays where it was put";

  c->GetComponent<LayoutElement>()->set_ignoreLayout(false);
  // With c first and taking part again, the row runs c, a, b.
  c->transform()->SetAsFirstSibling();
  Step();
  EXPECT_EQ((std::vector<float>{left(c), left(a), left(b)}), (std::vector<float>{0, 100, 200}))
      << "the row places its children by their sibling order";
}

TEST_F(LayoutTest, ALayoutDeepUnderPlainObjectsIsLaidOutEachFrameWhileItsGroupIsEnabled) {
  // Two plain objects stand between the canvas and the row, so the frame pass has to find a group
  // that is not a direct child of the canvas.
  GameObject* panel = MakeUi("panel", canvas, {800, 400});
  GameObject* inner = MakeUi("inner", panel, {800, 400});
  GameObject* row = MakeUi("row", inner, {400, 100});
  auto* layout = PlainRow(row);
  MakeUi("a", row, {100, 100});
  GameObject* b = MakeUi("b", row, {100, 100});
  Step();
  EXPECT_EQ(Within(b, row).x, 100);

  layout->set_enabled(false);
  // Centre at 350 means left edge at 300, away from the 100 the row gives it, so it shows whether
  // the row has placed it.
  Rect(b)->set_anchoredPosition({350, -50});
  Step();
  EXPECT_EQ(Within(b, row).x, 300) << "a disabled group leaves its children where they are put";
  layout->set_enabled(true);
  // Enabling the group is enough to bring b back; nothing else has changed since the last step.
  Step();
  EXPECT_EQ(Within(b, row).x, 100);
}

TEST_F(LayoutTest, ARowMovedOntoAnotherCanvasIsLaidOutThere) {
  GameObject* other = GameObject::CreateWith<RectTransform>("Other canvas");
  other->AddComponent<Canvas>();
  GameObject* row = MakeUi("row", canvas, {400, 100});
  PlainRow(row);
  MakeUi("a", row, {100, 100});
  GameObject* b = MakeUi("b", row, {100, 100});
  Step();
  ASSERT_EQ(Within(b, row).x, 100);

  row->transform()->SetParent(other->transform(), false);
  // Moves b off its place first. Otherwise it would still stand at 100 from the old canvas, and
  // the check would pass without a new layout.
  Rect(b)->set_anchoredPosition({350, -50});
  Step();
  EXPECT_EQ(Within(b, row).x, 100) << "the other canvas lays it out from the frame it arrived";

  // Carried back by a plain object, which tells no one it moved: laid out again by the frame after.
  GameObject* carrier = GameObject::Create("carrier", other->transform());
  row->transform()->SetParent(carrier->transform(), false);
  carrier->transform()->SetParent(canvas->transform(), false);
  Rect(b)->set_anchoredPosition({350, -50});
  // Two steps, where the direct move above needed one.
  Step(2);
  EXPECT_EQ(Within(b, row).x, 100);
}

TEST_F(LayoutTest, AFittedColumnGrowsWithItsContentFromItsPivotAtOnceWhenRebuilt) {
  GameObject* column = MakeUi("column", canvas, {10, 10}, {0, 200});
  // With the pivot on the top edge, growing from 10 to 95 high extends the column downwards.
  Rect(column)->set_pivot({0.5f, 1});  // hangs from its top edge
  auto* layout = column->AddComponent<VerticalLayoutGroup>();
  layout->padding = {0, 0, 10, 10};
  layout->spacing = 5;
  layout->childControlWidth = layout->childControlHeight = false;
  auto* fitter = column->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  MakeUi("first", column, {100, 40});
  MakeUi("second", column, {150, 30});
  // World y runs upwards, so the top edge is y plus the height.
  const float top = Rect(column)->GetWorldRect().y + Rect(column)->GetWorldRect().h;

  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(column));
  EXPECT_EQ(Rect(column)->rect().w, 150) << "as wide as the widest child";
  EXPECT_EQ(Rect(column)->rect().h, 10 + 40 + 5 + 30 + 10) << "padding, children and spacing";
  EXPECT_FLOAT_EQ(Rect(column)->GetWorldRect().y + Rect(column)->GetWorldRect().h, top) << "the top edge stays";

  // At 80 it is narrower than the widest child, so only the height has to change: 20 more for the
  // child and 5 for the spacing.
  MakeUi("third", column, {80, 20});
  EXPECT_EQ(Rect(column)->rect().h, 95) << "nothing moves before the next layout";
  Step();
  EXPECT_EQ(Rect(column)->rect().h, 95 + 5 + 20) << "the canvas's frame pass follows the new child";
}

TEST_F(LayoutTest, ANestedGroupAsksForItsContentUnlessALayoutElementOverridesIt) {
  GameObject* row = MakeUi("row", canvas, {1000, 200});
  auto* outer = row->AddComponent<HorizontalLayoutGroup>();
  // Leaves the spare room of the 1000 wide row unused, so the children get their preferred widths.
  // Heights still expand, hence the 200 in both expected rectangles.
  outer->childForceExpandWidth = false;
  outer->spacing = 10;
  GameObject* column = MakeUi("column", row, {10, 10});
  auto* inner = column->AddComponent<VerticalLayoutGroup>();
  inner->childControlWidth = inner->childControlHeight = false;
  inner->childForceExpandWidth = false;  // else the column would pass on a flexible width and take the row
  MakeUi("wide", column, {120, 50});
  MakeUi("narrow", column, {80, 50});
  GameObject* icon = MakeUi("icon", row, {10, 10});
  icon->AddComponent<LayoutElement>()->set_preferredWidth(50);

  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  ExpectRect(Within(column, row), {0, 0, 120, 200}, "the column takes its widest child's width");
  ExpectRect(Within(icon, row), {130, 0, 50, 200}, "the icon its preferred width, after the spacing");

  // The column now has two sources for its width, its group with 120 and this element with 200,
  // and the element's reading wins.
  auto* override_ = column->AddComponent<LayoutElement>();
  override_->set_preferredWidth(200);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  EXPECT_EQ(Within(column, row).w, 200) << "a layout element outranks the group's own reading";
  override_->set_enabled(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  EXPECT_EQ(Within(column, row).w, 120) << "a disabled layout element says nothing";
}

// Stands for wrapped text: 20 units per line, as many lines as 600 units of text need at its width.
class WrappingElement : public Component, public ILayoutElement {
 public:
  // Works out the height from the width the element has at this moment, so the width must be set
  // before this call.
  void CalculateLayoutInputVertical() override {
    const float width = static_cast<RectTransform*>(transform())->rect().w;
    // 200 wide needs 600 / 200 = 3 lines, so 60; 300 wide needs 2, so 40. The check on width
    // avoids dividing by zero.
    height_ = width > 0 ? 20 * std::ceil(600 / width) : 0;
  }
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return 600; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  // Returns what the last CalculateLayoutInputVertical stored, and 0 before the first one.
  float preferredHeight() const override { return height_; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

 private:
  float height_ = 0;
};

TEST_F(LayoutTest, HeightsAreAskedForAfterTheWidthsAreSetSoWrappedContentFitsItsBox) {
  GameObject* box = MakeUi("box", canvas, {200, 10});
  auto* layout = box->AddComponent<VerticalLayoutGroup>();
  layout->childForceExpandHeight = false;
  // Fits the height alone; the width stays as the test sets it and decides how the content wraps.
  box->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  GameObject* label = MakeUi("label", box, {10, 10});
  label->AddComponent<WrappingElement>();

  Step();
  // The label prefers 600 but gets the box's 200. Had its height been asked for at its first width
  // of 10, it would have been 60 lines, or 1200.
  EXPECT_EQ(Rect(label)->rect().w, 200);
  EXPECT_EQ(Rect(box)->rect().h, 60) << "three lines at 200 wide";
  // Changes the width and passes the height back as it is, since the fitter sets that.
  Rect(box)->set_sizeDelta({300, Rect(box)->sizeDelta().y});
  Step();
  EXPECT_EQ(Rect(box)->rect().h, 40) << "two lines at 300 wide";
}

TEST_F(LayoutTest, ABoxFittedToItsLabelFollowsTheTextAtOnceWhenRebuiltAndElseByTheNextFrame) {
  GameObject* box = MakeUi("box", canvas, {10, 10});
  auto* row = box->AddComponent<HorizontalLayoutGroup>();
  // Adds 12 + 12 = 24 to the width and 8 + 8 = 16 to the height, the amounts fitsItsLabel expects
  // around the label.
  row->padding = {12, 12, 8, 8};
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  auto* fitter = box->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  GameObject* labelObject = MakeUi("label", box, {10, 10});
  auto* label = labelObject->AddComponent<Text>();
  label->fontSize = 30;
  // Keeps a long text on one line, so it widens the box and does not wrap.
  label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  // Asks the label for its preferred size at each call, so the same check serves every text set
  // below.
  auto fitsItsLabel = [&] {
    EXPECT_FLOAT_EQ(Rect(labelObject)->rect().w, label->preferredWidth());
    EXPECT_FLOAT_EQ(Rect(box)->rect().w, label->preferredWidth() + 24);
    EXPECT_FLOAT_EQ(Rect(box)->rect().h, label->preferredHeight() + 16);
  };

  label->set_text("Gold");
  Step();
  const float shortWidth = Rect(box)->rect().w;
  ASSERT_GT(label->preferredWidth(), 0) << "the text is measured without a window";
  fitsItsLabel();

  label->set_text("Not enough gold to buy this card");
  // The label has its new text, but the box keeps the width of the last layout until the rebuild
  // on the next line.
  EXPECT_EQ(Rect(box)->rect().w, shortWidth) << "nothing moves before a layout";
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(box));
  EXPECT_GT(Rect(box)->rect().w, 3 * shortWidth);
  fitsItsLabel();

  label->set_text("Sold");
  Step();
  fitsItsLabel();
}

}  // namespace
}  // namespace engine
