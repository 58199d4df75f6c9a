// The screen-space UI: rect layout on a scaled canvas, what a canvas draws, and pointer events from the event
// system (clicks, blocking groups, bubbling, drags) driven with synthetic pointer frames.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;

// Builds small canvases in code and checks three outputs: rectangles, a frame's draw commands, and
// the events that handlers receive. UiTest supplies the builders and DrawFrame, which collects
// commands without stepping; UiEvents adds a log that recorder components write to. Pointer tests
// queue simulated frames on an EventSystem, one taken per Step, or feed Input. Canvas units count
// y up from the bottom left, screen rects count y down from the top left, at two thirds of a pixel
// per unit unless the screen is resized.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
Vector2 Centre(RectF r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
// Gives output pixels, the space simulated pointers use. It is read at call time, so an object
// moved afterwards needs a new call.
Vector2 CentreOf(GameObject* go) { return Centre(Rect(go)->GetScreenRect()); }

// Most rects pass through a scale of 2/3, which a float cannot hold exactly, hence the tolerance.
// The text names the failing case.
void ExpectRectNear(RectF actual, RectF expected, const std::string& what) {
  constexpr float kTol = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.w, expected.w, kTol) << what;
  EXPECT_NEAR(actual.h, expected.h, kTol) << what;
}

void ExpectColorNear(Color actual, Color expected, const std::string& what) {
  // Well below one step of an 8-bit channel (1 / 255 = 0.0039), so a colour one step off still
  // fails.
  constexpr float kTol = 1e-4f;
  EXPECT_NEAR(actual.r, expected.r, kTol) << what;
  EXPECT_NEAR(actual.g, expected.g, kTol) << what;
  EXPECT_NEAR(actual.b, expected.b, kTol) << what;
  EXPECT_NEAR(actual.a, expected.a, kTol) << what;
}

// A 1920x1080 reference canvas shown on 1280x720: two thirds of a pixel per canvas unit.
class UiTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The screen size is static and is not tied to the scene, so it is set here for each test.
    Screen::SetSize(1280, 720);
  }
  void TearDown() override {
    SceneTest::TearDown();
    // Undoes a resize made by the test, so that the next one does not inherit it.
    Screen::SetSize(1280, 720);
  }

  static GameObject* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    // CreateWith puts a RectTransform in place of the plain Transform; the static_cast in Rect()
    // depends on that.
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }
  // Size and position are stored against the default centre anchors and pivot. A test that changes
  // those afterwards keeps the numbers but measures them from the new reference point.
  static GameObject* MakeUi(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    Rect(go)->set_sizeDelta(size);
    Rect(go)->set_anchoredPosition(pos);
    return go;
  }
  // An image whose sprite is its object's name, so draw lists read as the names of what was drawn.
  static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = MakeUi(name, parent, size, pos);
    go->AddComponent<Image>()->sprite = name;
    return go;
  }
  // The listener keeps the raw pointer, so the counter has to outlive the last click. The size of
  // 300x120 units comes out as 200x80 pixels.
  static GameObject* MakeButton(const std::string& name, GameObject* parent, int* clicks) {
    GameObject* go = MakeImage(name, parent, {300, 120});
    go->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    return go;
  }
  EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }
  // Steps until every queued simulated pointer frame has been taken.
  void StepPointer(EventSystem* es) {
    while (es->queuedPointerFrames() > 0) Step();
  }
  // Collects the commands without stepping, so it shows the state as it stands now, including
  // changes made since the last Step.
  static DrawList DrawFrame() {
    DrawList list;
    DrawSources::DrawAll(list, Screen::size());
    return list;
  }
  // Names come in draw order, from the back to the front.
  static std::vector<std::string> DrawnSprites() {
    std::vector<std::string> names;
    for (const DrawCommand& c : DrawFrame().commands) names.push_back(c.sprite);
    return names;
  }
  // Points into the given list, so the caller has to keep that list in a local for as long as the
  // result is used. The first match wins, and null means nothing with that sprite was drawn.
  static const DrawCommand* FindDrawn(const DrawList& list, const std::string& sprite) {
    for (const DrawCommand& c : list.commands)
      if (c.sprite == sprite) return &c;
    return nullptr;
  }
};

// ---------------------------------------------------------------------------------------------------------
// Layout

TEST_F(UiTest, AnchorsPivotAndScaleGiveTheExpectedRectsOnAScaledCanvas) {
  struct Case {
    const char* name;
    std::function<RectTransform*(GameObject* canvas)> build;
    RectF canvasRect;  // canvas units, y up
    RectF screenRect;  // output pixels, y down
  };
  // The canvas is 1920x1080 units. Centred: x = (1920 - 300) / 2 = 810 and y = (1080 - 150) / 2 =
  // 465. On screen x = 810 * 2/3 = 540, and y counts from the top: (1080 - 465 - 150) * 2/3 = 310.
  const std::vector<Case> cases = {
      {"centred", [](GameObject* c) { return Rect(MakeUi("centred", c, {300, 150})); },
       {810, 465, 300, 150}, {540, 310, 200, 100}},
      {"top left corner",
       [](GameObject* c) {
         RectTransform* rt = Rect(MakeUi("top left corner", c, {300, 150}));
         rt->SetAnchors({0, 1}, {0, 1});
         rt->set_pivot({0, 1});
         // Anchor and pivot are both the top left corner, so this is the offset of that corner:
         // the top lies at 1080 - 60 = 1020 and the bottom at 1020 - 150 = 870.
         rt->set_anchoredPosition({30, -60});
         return rt;
       },
       {30, 870, 300, 150}, {20, 40, 200, 100}},
      {"stretched with margins",
       [](GameObject* c) {
         RectTransform* rt = Rect(MakeUi("stretched with margins", c, {}));
         rt->Stretch();
         // The offsets move the lower left and upper right corners in from the stretched anchors,
         // leaving 1920 - 30 - 30 = 1860 by 1020.
         rt->set_offsetMin({30, 30});
         rt->set_offsetMax({-30, -30});
         return rt;
       },
       {30, 30, 1860, 1020}, {20, 20, 1240, 680}},
      {"bottom strip",
       [](GameObject* c) {
         RectTransform* rt = Rect(MakeUi("bottom strip", c, {0, 150}, {0, 30}));
         // With anchors spread over the full width, the x of sizeDelta is added to their span:
         // 1920 + 0 = 1920. The pivot on the lower edge then puts that edge 30 above the canvas
         // bottom.
         rt->SetAnchors({0, 0}, {1, 0});
         rt->set_pivot({0.5f, 0});
         return rt;
       },
       {0, 30, 1920, 150}, {0, 600, 1280, 100}},
      {"right edge of a parent",
       [](GameObject* c) {
         GameObject* parent = MakeUi("parent", c, {600, 300}, {300, 0});
         RectTransform* rt = Rect(MakeUi("right edge of a parent", parent, {150, 150}, {-30, 0}));
         // The parent is centred at x = 960 + 300 = 1260 and ends at 1560. Thirty less is 1530,
         // and with the pivot on its right edge the 150 wide rect starts at 1380.
         rt->SetAnchors({1, 0.5f}, {1, 0.5f});
         rt->set_pivot({1, 0.5f});
         return rt;
       },
       {1380, 465, 150, 150}, {920, 310, 100, 100}},
      {"scaled around its pivot",
       [](GameObject* c) {
         RectTransform* rt = Rect(MakeUi("scaled around its pivot", c, {150, 150}));
         // Doubling around the centre moves the lower left corner from (885, 465) to (810, 390)
         // and leaves the centre at (960, 540).
         rt->set_localScale({2, 2, 1});
         return rt;
       },
       {810, 390, 300, 300}, {540, 260, 200, 200}},
      {"corner of a half-scale parent",
       [](GameObject* c) {
         GameObject* parent = MakeUi("half", c, {300, 300});
         // At half scale the 300 unit parent covers 150, so its top right corner is at (1035,
         // 615). The child shrinks with it from 150 to 75 and starts at (960, 540).
         parent->transform()->set_localScale({0.5f, 0.5f, 1});
         RectTransform* rt = Rect(MakeUi("corner of a half-scale parent", parent, {150, 150}));
         rt->SetAnchors({1, 1}, {1, 1});
         rt->set_pivot({1, 1});
         return rt;
       },
       {960, 540, 75, 75}, {640, 310, 50, 50}},
  };
  GameObject* canvas = MakeCanvas();
  for (const Case& c : cases) {
    RectTransform* rt = c.build(canvas);
    // Earlier cases stay on the same canvas, so the sprite name is what picks this one out of the
    // draw list.
    rt->gameObject()->AddComponent<Image>()->sprite = c.name;
    ExpectRectNear(rt->GetCanvasRect(), c.canvasRect, std::string(c.name) + " (canvas)");
    ExpectRectNear(rt->GetScreenRect(), c.screenRect, std::string(c.name) + " (screen)");
    // What is drawn is where the rect transform says it is.
    const DrawList list = DrawFrame();
    const DrawCommand* drawn = FindDrawn(list, c.name);
    ASSERT_NE(drawn, nullptr) << c.name;
    ExpectRectNear(drawn->rect, c.screenRect, std::string(c.name) + " (drawn)");
  }
}

TEST_F(UiTest, CanvasScaleFollowsTheReferenceResolutionAndTheMatchFactor) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // At 960x1080 the width ratio is 0.5 and the height ratio 1. Match 0 takes the width, match 1
  // the height, and 0.5 the geometric mean sqrt(0.5 * 1) = 0.7071, not the average 0.75.
  const Case cases[] = {
      {1280, 720, 0.5f, 2.0f / 3.0f}, {1920, 1080, 0.5f, 1.0f}, {960, 1080, 0.5f, 0.70710678f},
      {960, 1080, 0.0f, 0.5f},        {960, 1080, 1.0f, 1.0f},
  };
  GameObject* go = MakeCanvas();
  auto* canvas = go->GetComponent<Canvas>();
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
    // Checked before the Step, so the factor has to follow the new screen size and match at once,
    // without waiting for a frame.
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << what;
    Step();
    // The root canvas covers the whole output.
    ExpectRectNear(Rect(go)->GetScreenRect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, what);
    // The root grows in units as the scale shrinks: 960 / 0.7071 is about 1357.6 units. The larger
    // numbers call for the wider tolerance.
    EXPECT_NEAR(Rect(go)->rect().w, static_cast<float>(c.w) / c.scale, 1e-2f) << what;
  }
}

TEST_F(UiTest, AScreenResizeKeepsAnchoredElementsInTheirCornerAndTransformPositionInPixels) {
  GameObject* canvas = MakeCanvas();
  RectTransform* badge = Rect(MakeUi("badge", canvas, {90, 90}));
  badge->SetAnchors({1, 1}, {1, 1});
  badge->set_pivot({1, 1});
  // Thirty units are 20 pixels at scale 2/3 and the badge is 60 pixels wide, so x = 1280 - 20 - 60
  // = 1200. At 1920x1080 the scale is 1 and x = 1920 - 30 - 90 = 1800.
  badge->set_anchoredPosition({-30, -30});
  ExpectRectNear(badge->GetScreenRect(), {1200, 20, 60, 60}, "at 1280x720");

  Screen::SetSize(1920, 1080);
  Step();
  ExpectRectNear(badge->GetScreenRect(), {1800, 30, 90, 90}, "at 1920x1080");
  // A resize changes the rect that comes out of the layout and leaves the stored position alone.
  EXPECT_EQ(badge->anchoredPosition(), (Vector2{-30, -30}));
  // World space for UI is output pixels with y up: the pivot is the badge's top right corner.
  EXPECT_NEAR(badge->position().x, 1890, 1e-3f);
  // Counted from the bottom, 1080 - 30 = 1050; the screen rect of the same corner has y = 30 from
  // the top.
  EXPECT_NEAR(badge->position().y, 1050, 1e-3f);
}

TEST_F(UiTest, MovesThroughTheTransformBaseAreTakenInAsAnchoredPositions) {
  GameObject* canvas = MakeCanvas();
  GameObject* slot = MakeUi("slot", canvas, {200, 200});
  Rect(slot)->SetAnchors({0, 0}, {0, 0});
  Rect(slot)->set_anchoredPosition({300, 240});
  GameObject* panel = MakeUi("panel", canvas, {900, 600}, {150, 60});
  GameObject* card = MakeUi("card", panel, {200, 200});
  // The card hangs on its panel's top right corner and the slot on the canvas's lower left, so the
  // same place on screen means different anchored positions for the two.
  Rect(card)->SetAnchors({1, 1}, {1, 1});

  // Moving the card onto the slot by world position, across different parents and anchors.
  card->transform()->set_position(slot->transform()->position());
  // Whole rects can be compared because both objects are 200x200 and share the default pivot.
  ExpectRectNear(Rect(card)->GetScreenRect(), Rect(slot)->GetScreenRect(), "set_position");

  // A write to localPosition (a tween) is an offset in the parent's units from the parent's pivot.
  const Vector2 before = Rect(card)->anchoredPosition();
  Vector3 local = card->transform()->localPosition();
  // A shift of localPosition moves anchoredPosition by the same amount. The absolute values differ
  // by the anchor's distance from the parent's pivot, here (450, 300) on the 900x600 panel.
  card->transform()->set_localPosition({local.x + 45, local.y - 15, local.z});
  EXPECT_NEAR(Rect(card)->anchoredPosition().x, before.x + 45, 1e-3f);
  EXPECT_NEAR(Rect(card)->anchoredPosition().y, before.y - 15, 1e-3f);

  // Reparenting keeps the place on screen with worldPositionStays, the anchored position without.
  const RectF onScreen = Rect(card)->GetScreenRect();
  card->transform()->SetParent(canvas->transform(), true);
  ExpectRectNear(Rect(card)->GetScreenRect(), onScreen, "SetParent keeping world position");
  // Read again after the first move: keeping the place on screen under a parent of another size
  // has changed the anchored position.
  const Vector2 anchored = Rect(card)->anchoredPosition();
  // With false the number is kept instead, so the card jumps to the matching place on the panel.
  card->transform()->SetParent(panel->transform(), false);
  EXPECT_NEAR(Rect(card)->anchoredPosition().x, anchored.x, 1e-3f);
  EXPECT_NEAR(Rect(card)->anchoredPosition().y, anchored.y, 1e-3f);
}

TEST_F(UiTest, AUiTemplateKeepsItsAnchoredLayoutWhenInstantiatedUnderAParent) {
  // The last argument makes the root's transform a RectTransform. The builder needs that, since
  // Rect(&root) casts without checking.
  Prefabs::Register(
      "Prefabs/TestBadge",
      [](GameObject& root) {
        RectTransform* rt = Rect(&root);
        rt->SetAnchors({0, 1}, {0, 1});
        rt->set_pivot({0, 1});
        rt->set_sizeDelta({150, 150});
        rt->set_anchoredPosition({30, -30});
      },
      [] { return std::make_unique<RectTransform>(); });
  GameObject* canvas = MakeCanvas();
  // Spans x from 960 + 150 - 450 = 660 and y from 540 + 60 - 300 = 300.
  GameObject* panel = MakeUi("panel", canvas, {900, 600}, {150, 60});
  GameObject* badge = Instantiate("Prefabs/TestBadge", panel->transform());
  // Cleared before the ASSERT, which returns from the test on failure and would otherwise leave
  // the template registered.
  Prefabs::ClearRegistry();
  ASSERT_NE(badge, nullptr);
  // The template's anchored position is kept as written under the new parent, not worked out again
  // from a world position.
  EXPECT_EQ(Rect(badge)->anchoredPosition(), (Vector2{30, -30}));
  // The panel spans canvas x 660..1560 and y 300..900: the badge hangs 30 units inside its top left corner.
  ExpectRectNear(Rect(badge)->GetCanvasRect(), {690, 720, 150, 150}, "badge");
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

TEST_F(UiTest, ACanvasDrawsParentsBeforeChildrenInSiblingOrderAndSkipsInactiveObjects) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeImage("panel", canvas, {800, 600});
  GameObject* a = MakeImage("a", panel, {100, 100});
  MakeImage("a1", a, {50, 50});
  GameObject* b = MakeImage("b", panel, {100, 100});
  MakeImage("hidden", panel, {100, 100})->SetActive(false);
  // Covers inheritance: the child is active itself but lies under an inactive parent.
  GameObject* offParent = MakeImage("off parent", panel, {100, 100});
  MakeImage("under off parent", offParent, {50, 50});
  offParent->SetActive(false);
  // Here the object stays active and just its Image component is off.
  MakeImage("disabled image", panel, {100, 100})->GetComponent<Image>()->set_enabled(false);

  // Depth first: a1 comes before b, because a child is drawn before its parent's next sibling.
  EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"panel", "a", "a1", "b"}));
  // Sibling order is the draw order, so moving b to the front of the list puts it behind a and a1
  // in the picture.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"panel", "b", "a", "a1"}));
  canvas->GetComponent<Canvas>()->set_enabled(false);
  EXPECT_TRUE(DrawnSprites().empty());
}

TEST_F(UiTest, CanvasesDrawInSortingOrderAndANestedCanvasIsDrawnByTheOuterOne) {
  // Created first but sorted last, so creation order alone cannot give the expected list.
  GameObject* top = MakeCanvas(5, "top");
  MakeImage("on top", top, {100, 100});
  GameObject* outer = MakeCanvas(0, "outer");
  MakeImage("first", outer, {100, 100});
  GameObject* nested = MakeUi("nested", outer, {400, 400});
  // Sorted on its own, 100 would put this canvas above the one with 5. Being nested, it is drawn
  // at its place among its siblings instead.
  nested->AddComponent<Canvas>()->sortingOrder = 100;
  MakeImage("inside nested", nested, {100, 100});
  MakeImage("last", outer, {100, 100});

  EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"first", "inside nested", "last", "on top"}));
  // Switching the nested canvas off hides its images; the outer canvas does not draw them in its
  // stead.
  nested->GetComponent<Canvas>()->set_enabled(false);
  EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"first", "last", "on top"}));
}

TEST_F(UiTest, CanvasGroupAlphasMultiplyIntoTheDrawColour) {
  struct Case {
    const char* name;
    float outer, inner;
    bool innerIgnoresParents;
    bool innerEnabled;
    float expectedAlpha;  // of an image whose own colour has alpha 0.8
  };
  // Worked from the image's 0.8: both groups give 0.8 * 0.5 * 0.5 = 0.2, ignoring the outer gives
  // 0.8 * 0.25 = 0.2, and a disabled inner group leaves 0.8 * 0.5 = 0.4.
  const Case cases[] = {
      {"both groups", 0.5f, 0.5f, false, true, 0.2f},
      {"inner ignores the outer", 0.5f, 0.25f, true, true, 0.2f},
      {"inner disabled", 0.5f, 0.1f, false, false, 0.4f},
      {"opaque groups", 1, 1, false, true, 0.8f},
  };
  for (const Case& c : cases) {
    // Each case needs an empty runtime, or FindDrawn would return the leaf of an earlier case.
    Runtime::Reset();
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeUi("outer", canvas, {800, 600});
    outer->AddComponent<CanvasGroup>()->alpha = c.outer;
    GameObject* inner = MakeUi("inner", outer, {400, 300});
    auto* group = inner->AddComponent<CanvasGroup>();
    group->alpha = c.inner;
    group->ignoreParentGroups = c.innerIgnoresParents;
    group->set_enabled(c.innerEnabled);
    GameObject* leaf = MakeImage("leaf", inner, {100, 100});
    leaf->GetComponent<Image>()->color = {0.2f, 0.4f, 0.6f, 0.8f};

    const DrawList list = DrawFrame();
    const DrawCommand* drawn = FindDrawn(list, "leaf");
    ASSERT_NE(drawn, nullptr) << c.name;
    // Group alpha touches the alpha channel alone; red, green and blue must come through
    // unchanged.
    ExpectColorNear(drawn->color, {0.2f, 0.4f, 0.6f, c.expectedAlpha}, c.name);
  }
  // A fully transparent group draws nothing under it.
  Runtime::Reset();
  GameObject* canvas = MakeCanvas();
  GameObject* hiddenPanel = MakeImage("hidden panel", canvas, {800, 600});
  // The group sits on the panel itself, so the panel's own image vanishes together with its child.
  hiddenPanel->AddComponent<CanvasGroup>()->alpha = 0;
  MakeImage("child of hidden panel", hiddenPanel, {100, 100});
  MakeImage("visible", canvas, {100, 100});
  EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"visible"}));
}

TEST_F(UiTest, FilledImagesCropTheRectAndTheSpriteTogether) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    // A quarter of 400 is 100 pixels. Filled from the right it starts at 440 + 400 - 100 = 740;
    // filled from the bottom it is 50 high and starts at 260 + 200 - 50 = 410.
    RectF rect;
    // Fractions of the sprite, with y counted from its top: the right quarter starts at 1 - 0.25 =
    // 0.75, and so does the bottom quarter in y. Cropping rect and uv alike keeps the sprite from
    // being squeezed.
    RectF uv;
  };
  // A 600x300 canvas-unit image centred on the screen: 400x200 pixels at (440, 260); filled a quarter.
  const Case cases[] = {
      {"from the left", Image::FillMethod::Horizontal, Image::FillOrigin::Left, {440, 260, 100, 200}, {0, 0, 0.25f, 1}},
      {"from the right", Image::FillMethod::Horizontal, Image::FillOrigin::Right, {740, 260, 100, 200},
       {0.75f, 0, 0.25f, 1}},
      {"from the bottom", Image::FillMethod::Vertical, Image::FillOrigin::Bottom, {440, 410, 400, 50},
       {0, 0.75f, 1, 0.25f}},
      {"from the top", Image::FillMethod::Vertical, Image::FillOrigin::Top, {440, 260, 400, 50}, {0, 0, 1, 0.25f}},
  };
  GameObject* canvas = MakeCanvas();
  GameObject* bar = MakeImage("bar", canvas, {600, 300});
  auto* image = bar->GetComponent<Image>();
  image->type = Image::Type::Filled;
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = 0.25f;
    const DrawList list = DrawFrame();
    ASSERT_EQ(list.commands.size(), 1u) << c.name;
    EXPECT_EQ(list.commands[0].shape, DrawShape::Sprite) << c.name;
    ExpectRectNear(list.commands[0].rect, c.rect, std::string(c.name) + " rect");
    ExpectRectNear(list.commands[0].uv, c.uv, std::string(c.name) + " uv");
  }
  image->fillAmount = 0;
  EXPECT_TRUE(DrawFrame().commands.empty()) << "an empty fill draws nothing";
  image->sprite.clear();
  // fillAmount is still 0 here; a Simple image is not cut by it, so the whole rect is expected.
  image->type = Image::Type::Simple;
  const DrawList plain = DrawFrame();
  ASSERT_EQ(plain.commands.size(), 1u);
  EXPECT_EQ(plain.commands[0].shape, DrawShape::Rect) << "no sprite draws a plain rectangle";
  ExpectRectNear(plain.commands[0].rect, {440, 260, 400, 200}, "plain");
}

TEST_F(UiTest, TextEmitsOneCommandWithItsFontSizeScaledLikeTheCanvas) {
  GameObject* canvas = MakeCanvas();
  GameObject* holder = MakeUi("holder", canvas, {900, 300});
  GameObject* label = MakeUi("label", holder, {600, 90});
  auto* text = label->AddComponent<Text>();
  text->set_text("準備完了");
  text->fontSize = 30;
  text->alignment = TextAlign::MiddleRight;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->language = "japanese";
  text->color = Color::yellow();

  DrawList list = DrawFrame();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& cmd = list.commands[0];
  EXPECT_EQ(cmd.shape, DrawShape::Text);
  EXPECT_EQ(cmd.text, "準備完了");
  // 30 units * 2/3 = 20 pixels.
  EXPECT_NEAR(cmd.fontSize, 20, 1e-4f);
  EXPECT_EQ(cmd.align, TextAlign::MiddleRight);
  // Overflow for the horizontal mode turns into a command without wrapping.
  EXPECT_FALSE(cmd.wrap);
  EXPECT_EQ(cmd.language, "japanese");
  EXPECT_EQ(cmd.color, Color::yellow());
  ExpectRectNear(cmd.rect, Rect(label)->GetScreenRect(), "text rect");

  // A scale above (a pop tween) scales the letters too.
  holder->transform()->set_localScale({1.5f, 1.5f, 1});
  // Replaces the list that cmd refers into, so the checks from here on index the list anew.
  list = DrawFrame();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_NEAR(list.commands[0].fontSize, 30, 1e-4f);
  text->set_text("");
  EXPECT_TRUE(DrawFrame().commands.empty());
}

TEST_F(UiTest, ARectMaskClipsDrawingAndHitsToItsRect) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = MakeUi("view", canvas, {600, 300});
  view->AddComponent<RectMask2D>();
  GameObject* row = MakeImage("row", view, {600, 300}, {0, 225});  // half of it above the view
  const DrawList list = DrawFrame();
  const DrawCommand* drawn = FindDrawn(list, "row");
  ASSERT_NE(drawn, nullptr);
  // The command carries the whole mask rect as its clip, not the overlap of mask and row.
  ExpectRectNear(drawn->clip, Rect(view)->GetScreenRect(), "clip");

  const RectF rowRect = Rect(row)->GetScreenRect();
  const Vector2 outside{rowRect.x + 10, rowRect.y + 10};  // on the row, above the view
  // Near the row's lower edge: y = 110 + 200 - 10 = 300, below the view's top at 260.
  const Vector2 inside{rowRect.x + 10, rowRect.y + rowRect.h - 10};
  // Hits follow the mask as drawing does: the point lies on the row's rect, yet nothing is
  // returned.
  EXPECT_TRUE(EventSystem::RaycastAll(outside).empty());
  ASSERT_EQ(EventSystem::RaycastAll(inside).size(), 1u);

  // The row now starts at y = 540 + 600 - 150 = 990 units, above the view's top at 690. With no
  // overlap left, no command is made at all.
  Rect(row)->set_anchoredPosition({0, 600});  // scrolled out of view entirely
  EXPECT_EQ(FindDrawn(DrawFrame(), "row"), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Raycasts and pointer events

// Records pointer events as "<id>.<event>": presses and hover only, or every event.
class ClickRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  ClickRecorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData& e) override {
    Log("click");
    lastClickCount = e.clickCount;
  }
  // Taken from the latest click event, so it tells a double click from two separate ones.
  int lastClickCount = 0;

 protected:
  void Log(const char* what) { log_.push_back(id_ + "." + what); }

 private:
  // Several recorders can share one vector, which then shows the order of events across objects.
  std::vector<std::string>& log_;
  std::string id_;
};

// An object takes part in drags, drops and scrolling through these interfaces, so the split keeps
// plain ClickRecorder objects out of them.
class PointerRecorder : public ClickRecorder,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler,
                        public IScrollHandler {
 public:
  using ClickRecorder::ClickRecorder;
  void OnBeginDrag(PointerEventData& e) override {
    Log("beginDrag");
    // Where the button went down, which is not where the pointer was when the drag began.
    beginPressPosition = e.pressPosition;
  }
  void OnDrag(PointerEventData& e) override {
    Log("drag");
    // Sums the deltas, so a lost or doubled drag event shows up as a wrong total.
    dragged = dragged + e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Log("endDrag"); }
  void OnDrop(PointerEventData& e) override {
    Log("drop");
    // pointerDrag is the object being dragged, which is how a drop target learns what it was
    // given.
    droppedFrom = e.pointerDrag;
  }
  void OnScroll(PointerEventData& e) override {
    Log("scroll");
    scrolled = e.scrollDelta;
  }

  Vector2 beginPressPosition, dragged, scrolled;
  Ref<GameObject> droppedFrom;
};

class UiEvents : public UiTest {
 protected:
  std::vector<std::string> log;  // outlives the runtime's teardown
};

TEST_F(UiEvents, RaycastAllListsTargetsTopmostFirstAcrossCanvases) {
  GameObject* high = MakeCanvas(5, "high canvas");
  MakeImage("high", high, {600, 600});
  MakeImage("top", high, {300, 300});
  // Lies on top but opts out by its own flag; the pass-through image below opts out through its
  // group.
  MakeImage("ghost", high, {300, 300})->GetComponent<Image>()->raycastTarget = false;
  GameObject* passThrough = MakeImage("pass-through", high, {300, 300});
  passThrough->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  GameObject* low = MakeCanvas(0, "low canvas");
  MakeImage("low", low, {600, 600});
  MakeImage("elsewhere", low, {100, 100}, {700, 0});

  std::vector<std::string> names;
  // (640, 360) is the middle of the 1280x720 output, where all the images but "elsewhere" overlap.
  for (const RaycastResult& r : EventSystem::RaycastAll({640, 360})) names.push_back(r.gameObject->name());
  // The higher canvas comes first, and within a canvas the image drawn last. The list goes on past
  // the topmost hit, down to the lower canvas.
  EXPECT_EQ(names, (std::vector<std::string>{"top", "high", "low"}));
}

TEST_F(UiEvents, AClickOnAButtonInvokesItsListenersOnce) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  int clicks = 0, others = 0;
  GameObject* button = MakeButton("ok", canvas, &clicks);
  button->GetComponent<Button>()->onClick.AddListener([&others] { ++others; });
  // Moved 400 units up, clear of the first button, as both are 120 high.
  MakeButton("other", canvas, &others)->transform()->set_localPosition({0, 400, 0});

  // Queues two pointer frames, a press and a release, which the two Steps below take one at a
  // time.
  ASSERT_TRUE(es->SimulateClick(button));
  Step();
  EXPECT_EQ(clicks, 0) << "the press alone is no click";
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 1) << "both listeners of the button, and not the other button";
  // No frames are queued any more; the resting pointer must not repeat the click.
  Step(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(es->IsPointerOverGameObject()) << "the simulated pointer stays over the button";
}

TEST_F(UiEvents, APressReleasedElsewhereIsNoClickAndADoubleClickIsCounted) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* target = MakeImage("target", canvas, {300, 300});
  auto* rec = target->AddComponent<ClickRecorder>(log, "t");
  GameObject* other = MakeImage("other", canvas, {300, 300}, {600, 0});
  other->AddComponent<ClickRecorder>(log, "o");

  es->SimulatePointer(CentreOf(target), true);
  es->SimulatePointer(CentreOf(other), false);  // released over another clickable object
  StepPointer(es);
  // The release goes to the object that was pressed, though the pointer is over the other one by
  // then, and the hover change comes before it. The other object gets an enter but neither up nor
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"t.enter", "t.down", "t.exit", "o.enter", "t.up"}));

  // Without the pause, the press above could count towards the clicks that follow.
  RunFor(0.5);  // past the double-click time
  log.clear();
  es->SimulateClick(target);
  es->SimulateClick(target);
  // Two clicks make four queued frames, close enough together for the second to count as 2.
  StepPointer(es);
  EXPECT_EQ(std::count(log.begin(), log.end(), "t.click"), 2);
  EXPECT_EQ(rec->lastClickCount, 2) << "a second click within the double-click time";
}

TEST_F(UiEvents, AGroupThatBlocksRaycastsStopsClicksEvenWhenInvisible) {
  struct Case {
    bool blocksRaycasts;
    int expectedClicks;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    // Otherwise the shade of the previous case would still lie over the new button.
    Runtime::Reset();
    EventSystem* es = MakeEventSystem();
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    GameObject* button = MakeButton("button", canvas, &clicks);
    // Created after the button and so on top of it; Stretch then makes it cover the whole canvas.
    GameObject* shade = MakeImage("shade", canvas, {}, {});
    Rect(shade)->Stretch();
    auto* group = shade->AddComponent<CanvasGroup>();
    // At alpha 0 the shade draws nothing but still takes part in raycasts, so blocksRaycasts alone
    // decides the outcome.
    group->alpha = 0;
    group->blocksRaycasts = c.blocksRaycasts;

    // Works by pointer position and does not call the button directly, which is why something on
    // top can catch the click.
    es->SimulateClick(button);
    StepPointer(es);
    EXPECT_EQ(clicks, c.expectedClicks) << "blocksRaycasts " << c.blocksRaycasts;
  }
}

TEST_F(UiEvents, ANonInteractableGroupMakesTheButtonIgnoreClicksAndShowDisabled) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeUi("panel", canvas, {800, 600});
  auto* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  int clicks = 0;
  GameObject* go = MakeButton("button", panel, &clicks);
  auto* button = go->GetComponent<Button>();
  // Without a fade the disabled tint applies at once, so the drawn colour can be compared with the
  // final product.
  button->colors.fadeDuration = 0;
  go->GetComponent<Image>()->color = {0.5f, 1, 1, 1};

  es->SimulateClick(go);
  StepPointer(es);
  EXPECT_EQ(clicks, 0);
  // The button's own flag is still true here; the group above it is what makes the answer false.
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  const DrawList list = DrawFrame();
  const DrawCommand* drawn = FindDrawn(list, "button");
  ASSERT_NE(drawn, nullptr);
  ExpectColorNear(drawn->color, Color{0.5f, 1, 1, 1} * button->colors.disabledColor, "disabled tint");

  group->interactable = true;
  // The same button works again as soon as the group allows it, without being rebuilt.
  es->SimulateClick(go);
  StepPointer(es);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  es->SimulateClick(go);
  StepPointer(es);
  EXPECT_EQ(clicks, 1) << "the button's own flag";
}

TEST_F(UiEvents, EventsBubbleToTheNearestParentHandlerAndHoverFollowsTheChain) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* card = MakeImage("card", canvas, {400, 600});
  card->AddComponent<PointerRecorder>(log, "card");
  GameObject* icon = MakeImage("icon", card, {100, 100});  // no handler of its own
  GameObject* other = MakeImage("other", canvas, {100, 100}, {600, 0});
  other->AddComponent<PointerRecorder>(log, "other");

  const RectF cardRect = Rect(card)->GetScreenRect();
  es->SimulatePointer({cardRect.x + 5, cardRect.y + 5}, false);  // on the card, off the icon
  es->SimulatePointer(CentreOf(icon), false);                     // onto the icon: still on the card
  // The icon has no handler, so press, release and click climb to the card.
  es->SimulateClick(icon);
  // The scroll travels in the same frame as the move and goes to the object now under the pointer,
  // after its enter.
  es->SimulatePointer(CentreOf(other), false, {0, -2});
  StepPointer(es);
  // One enter and one exit for the card: going from the card to its child icon does not leave the
  // card, as it stays in the hovered chain.
  EXPECT_EQ(log, (std::vector<std::string>{"card.enter", "card.down", "card.up", "card.click", "card.exit",
                                           "other.enter", "other.scroll"}));
  EXPECT_EQ(other->GetComponent<PointerRecorder>()->scrolled, (Vector2{0, -2}));
}

TEST_F(UiEvents, DraggingSendsBeginDragEndAndDropInOrderWithoutAClick) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* item = MakeImage("item", canvas, {200, 200}, {-400, 0});
  auto* itemRec = item->AddComponent<PointerRecorder>(log, "item");
  GameObject* slot = MakeImage("slot", canvas, {200, 200}, {400, 0});
  auto* slotRec = slot->AddComponent<PointerRecorder>(log, "slot");

  const Vector2 start = CentreOf(item);
  const Vector2 nudge = start + Vector2{4, 0};  // under the drag threshold
  const Vector2 away = start + Vector2{40, 0};
  const Vector2 end = CentreOf(slot);
  es->SimulatePointer(start, true);
  // Stays under the threshold, so this frame leaves no trace in the log.
  es->SimulatePointer(nudge, true);
  // Crosses the threshold: beginDrag and the first drag are both sent in this frame.
  es->SimulatePointer(away, true);
  es->SimulatePointer(end, true);
  es->SimulatePointer(end, false);
  StepPointer(es);

  // On release the item gets its up, then the slot its drop, then the item its endDrag, so the
  // drag is still open while the slot handles the drop. No click follows, since the press turned
  // into a drag.
  EXPECT_EQ(log, (std::vector<std::string>{"item.enter", "item.down", "item.beginDrag", "item.drag", "item.exit",
                                           "slot.enter", "item.drag", "item.up", "slot.drop", "item.endDrag"}));
  EXPECT_EQ(itemRec->beginPressPosition, start);
  // The first delta runs from the nudge and not from the press: of the 40 pixels to "away", 40 - 4
  // = 36 are counted.
  EXPECT_NEAR(itemRec->dragged.x, end.x - nudge.x, 1e-3f) << "drag deltas add up to the movement while dragging";
  EXPECT_EQ(slotRec->droppedFrom, item);
}

TEST_F(UiEvents, SimulateDragCarriesAnObjectOntoADropTarget) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* item = MakeImage("item", canvas, {200, 200}, {-400, 0});
  item->AddComponent<PointerRecorder>(log, "item");
  GameObject* slot = MakeImage("slot", canvas, {200, 200}, {400, 0});
  auto* slotRec = slot->AddComponent<PointerRecorder>(log, "slot");

  ASSERT_TRUE(es->SimulateDrag(item, slot, 3));
  // One press, three moves and one release.
  EXPECT_EQ(es->queuedPointerFrames(), 5);
  StepPointer(es);
  EXPECT_EQ(slotRec->droppedFrom, item);
  EXPECT_EQ(std::count(log.begin(), log.end(), "item.endDrag"), 1);

  LogCapture capture;
  // A plain object has no screen rect to aim at, so the call logs an error, queues nothing to wait
  // for and returns false.
  EXPECT_FALSE(es->SimulateClick(GameObject::Create("plain")));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no RectTransform"));
}

TEST_F(UiEvents, AThrowingClickListenerIsLoggedAndTheOtherListenersAndTheFrameGoOn) {
  struct LateCounter : Component {
    int* count;
    explicit LateCounter(int* c) : count(c) {}
    void LateUpdate() override { ++*count; }
  };
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  int clicks = 0, lateUpdates = 0;
  GameObject* go = MakeImage("button", canvas, {300, 120});
  auto* button = go->AddComponent<Button>();
  // Added first, so the second listener can count its click just when the exception does not end
  // the round.
  button->onClick.AddListener([] { throw std::runtime_error("listener blew up"); });
  button->onClick.AddListener([&clicks] { ++clicks; });
  GameObject::Create("late")->AddComponent<LateCounter>(&lateUpdates);

  LogCapture capture;
  es->SimulateClick(go);
  // The press in the first frame, the release with the throwing listener in the second.
  Step(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "listener blew up"));
  // One LateUpdate per frame makes 2; an exception that escaped from the event system would have
  // cost the second.
  EXPECT_EQ(lateUpdates, 2) << "LateUpdate ran in the frame of the click";
}

TEST_F(UiEvents, ButtonTintFadesBetweenStatesWithoutTouchingTheImageColour) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  GameObject* go = MakeButton("button", canvas, &clicks);
  auto* button = go->GetComponent<Button>();
  auto* image = go->GetComponent<Image>();
  image->color = {1, 0.5f, 0.5f, 1};
  button->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  button->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
  button->colors.fadeDuration = 0.25f;  // 16 frames
  // Gives the button a frame in its normal state, so the fade below starts from a white tint.
  Step();

  es->SimulatePointer(CentreOf(go), false);
  Step();
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  // After the first of sixteen frames the tint must have left 1 but not yet have arrived at 0.5.
  const float partway = image->tint().r;
  EXPECT_LT(partway, 1.0f);
  EXPECT_GT(partway, 0.5f);
  // Sixteen more frames are enough for the rest of the fade.
  Step(16);
  ExpectColorNear(image->tint(), button->colors.highlightedColor, "highlighted");
  const DrawList list = DrawFrame();
  const DrawCommand* drawn = FindDrawn(list, "button");
  ASSERT_NE(drawn, nullptr);
  // Per channel: 1 * 0.5 = 0.5 for red and 0.5 * 0.5 = 0.25 for green and blue.
  ExpectColorNear(drawn->color, {0.5f, 0.25f, 0.25f, 1}, "draw colour is colour x tint");
  // The tint is kept apart from the image's colour, which code outside the button may set at any
  // time.
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 1}));

  es->SimulatePointer(CentreOf(go), true);
  // One frame to take in the press and sixteen for the fade from highlighted to pressed.
  Step(17);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  ExpectColorNear(image->tint(), button->colors.pressedColor, "pressed");
}

TEST_F(UiEvents, TheMouseFromInputDrivesTheSameEvents) {
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  GameObject* go = MakeButton("button", canvas, &clicks);
  auto* button = go->GetComponent<Button>();
  // One frame as the platform loop runs it: clear last frame's edges, feed this frame's events, step.
  auto frame = [&](const std::function<void()>& feed) {
    // Has to come before the feed: clearing afterwards would wipe this frame's press, and not
    // clearing would let the last one be seen again.
    Input::BeginFrame();
    feed();
    Step();
  };
  // No simulated frames are queued in this test, so the event system takes its pointer from Input.
  frame([&] { Input::FeedMouseMove(CentreOf(go)); });
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  frame([] { Input::FeedMouseButton(0, true); });
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  frame([] { Input::FeedMouseButton(0, false); });
  EXPECT_EQ(clicks, 1);
  frame([] {
    Input::FeedMouseButton(0, true);  // a press and release inside one frame is still a click
    Input::FeedMouseButton(0, false);
  });
  // The button is up both before and after such a frame, so the click has to come from the
  // recorded edges and not from comparing states.
  EXPECT_EQ(clicks, 2);
  // Near the top left corner, far from the button at x 540 to 740 and y 320 to 400.
  frame([] { Input::FeedMouseMove({2, 2}); });
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
  EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(UiEvents, APressSelectsTheNearestSelectHandlerAndAPressElsewhereDeselects) {
  struct Field : Component, ISelectHandler, IDeselectHandler {
    std::vector<std::string>* log;
    // Takes a pointer to the fixture's log, which has to outlive the component.
    explicit Field(std::vector<std::string>* l) : log(l) {}
    void OnSelect(BaseEventData&) override { log->push_back(gameObject()->name() + ".select"); }
    void OnDeselect(BaseEventData&) override { log->push_back(gameObject()->name() + ".deselect"); }
  };
  EventSystem* es = MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  GameObject* field = MakeImage("field", canvas, {400, 100});
  field->AddComponent<Field>(&log);
  // Has no select handler, so pressing it must select the field above it.
  GameObject* caret = MakeImage("caret", field, {10, 80});
  // Neither this image nor its canvas handles selection, so a press here ends in no selection at
  // all.
  GameObject* background = MakeImage("background", canvas, {300, 300}, {600, 0});

  es->SimulateClick(caret);
  StepPointer(es);
  EXPECT_EQ(es->currentSelectedGameObject(), field);
  es->SimulateClick(background);
  StepPointer(es);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  // One entry for each change, although each click was made of a press and a release.
  EXPECT_EQ(log, (std::vector<std::string>{"field.select", "field.deselect"}));
}

}  // namespace
}  // namespace engine
