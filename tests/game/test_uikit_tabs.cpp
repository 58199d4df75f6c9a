// The bottom tab bar: it starts on its third tab, a press on a tab (through the event system) selects it and
// switches the previous one off, the tabs' badges and locks, and a bar too short for its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_factory.h"
#include "game/uikit/bottom_tab.h"
#include "game/uikit/bottom_tab_group.h"
#include "support/scene_fixture.h"

namespace game::wjq::UI {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// BuildBar hands these sizes to each tab, and ExpectActive compares the plate with them.
const Vector2 kNormalSize{180, 120}, kActiveSize{220, 150};
// The normal place is the one BuildBar gives the icon, 90 above the plate's centre; an active tab
// lifts it to 150.
const Vector3 kActiveIcon{0, 150, 0}, kNormalIcon{0, 90, 0};

class TabsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetSize(1920, 1080);
    canvas = ui::MakeCanvas("Canvas");
  }
  void TearDown() override {
    // The screen size is not part of the scene and would carry over into the next test, so it is
    // set back.
    engine::Screen::SetSize(1280, 720);
    SceneTest::TearDown();
  }

  // A bar of `count` tabs side by side, woken together as a scene would be, then started.
  void BuildBar(int count) {
    GameObject* bar = ui::MakeNode("Bar", canvas->transform(), ui::At(ui::kBottom, {0, 0}, {1920, 200}));
    // Switched off while it is built, so that neither the group nor a tab wakes before its fields
    // are filled. SetActive(true) at the end wakes them all together.
    bar->SetActive(false);
    group = bar->AddComponent<BottomTabGroup>();
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      // The centres lie 200 apart with tab 2 in the middle: tab 0 at -400, tab 2 at 0, tab 4 at
      // 400. Plates 180 wide leave a gap of 20 between neighbours.
      engine::Image* plate = ui::MakeImage("Tab" + n, bar->transform(),
                                           ui::Place::Centered({-400.0f + 200.0f * static_cast<float>(i), 0}, kNormalSize),
                                           engine::Color::white(), "plate");
      plate->gameObject()->AddComponent<engine::Button>();
      auto* tab = plate->gameObject()->AddComponent<BottomTab>();
      tab->OnAdded();
      // The sprite carries the tab's number, so a test can tell that a tab got its own icon back,
      // such as "icon0" after a lock.
      tab->icon = Child(plate, "Icon", {0, 90}, "icon" + n);
      tab->notiImg = Child(plate, "Badge", {70, 40}, "");
      tab->tabName = ui::MakeText("Name", plate->transform(), ui::Place::Centered({0, -40}, {160, 30}), "Tab " + n, 20);
      // The name lies over the plate and would otherwise take the pointer in place of the tab's
      // button. Child() does the same for the icon and the badge.
      tab->tabName->raycastTarget = false;
      tab->sizeDeltaNormal = kNormalSize;
      tab->sizeDeltaActive = kActiveSize;
      // The order matters: the first sprite is the plate of a tab that is off, the second that of
      // the active one.
      tab->bgSprites = {"plate_normal", "plate_active"};
      // Two sprites only, for Default and LevelUp, so that a type beyond them has no badge to
      // show.
      tab->notiSprs = {"badge_default", "badge_levelup"};
      // The group counts its tabs in this order, and `tabs` is filled alongside it, so an index
      // means the same tab in both.
      group->_bottomTabs.emplace_back(tab);
      tabs.push_back(tab);
    }
    bar->SetActive(true);
    // The step lets the bar start and choose its first tab; the icons then need time to reach
    // their places.
    Step();
    SettleIcons();
  }
  engine::Image* Child(engine::Image* plate, const std::string& name, Vector2 at, const std::string& sprite) {
    engine::Image* image = ui::MakeImage(name, plate->transform(), ui::Place::Centered(at, {60, 60}),
                                         engine::Color::white(), sprite);
    image->raycastTarget = false;
    return image;
  }
  // The icon animations run their 0.1 s.
  void SettleIcons() { RunFor(0.125); }
  void Press(BottomTab* tab) {
    auto* events = engine::EventSystem::current();
    // The click is only queued here; the loop below steps until its pointer frames are used up. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(events->SimulateClick(tab->gameObject()));
    while (events->queuedPointerFrames() > 0) Step();
    SettleIcons();
  }
  static engine::Image* Plate(BottomTab* tab) { return tab->GetComponent<engine::Image>(); }
  static Vector2 PlateSize(BottomTab* tab) { return static_cast<engine::RectTransform*>(tab->transform())->sizeDelta(); }
  void ExpectActive(BottomTab* tab, bool on) {
    EXPECT_EQ(tab->IsActive(), on);
    EXPECT_EQ(tab->tabName->gameObject()->activeSelf(), on) << "the name shows only on the active tab";
    EXPECT_EQ(Plate(tab)->sprite, on ? "plate_active" : "plate_normal");
    EXPECT_EQ(PlateSize(tab), on ? kActiveSize : kNormalSize);
    // Compared exactly, which holds only once the animation has ended. Hence SettleIcons() runs
    // 0.125 s for animations of 0.1 s, and must come before this check.
    EXPECT_EQ(tab->icon->transform()->localPosition(), on ? kActiveIcon : kNormalIcon);
    const float scale = on ? 1.5f : 0.9f;
    EXPECT_EQ(tab->icon->transform()->localScale(), (Vector3{scale, scale, scale}));
  }

  GameObject* canvas = nullptr;
  BottomTabGroup* group = nullptr;
  std::vector<BottomTab*> tabs;
};

TEST_F(TabsTest, TheBarStartsOnItsThirdTabWithTheOthersOnTheirNormalPlates) {
  BuildBar(5);
  ExpectActive(tabs[2], true);
  EXPECT_EQ(group->_bottomTabSelected.get(), tabs[2]);
  EXPECT_EQ(group->GetCunrrentIndexTab(), 2);
  for (int i : {0, 1, 3, 4}) {
    EXPECT_FALSE(tabs[static_cast<size_t>(i)]->IsActive());
    EXPECT_EQ(Plate(tabs[static_cast<size_t>(i)])->sprite, "plate_normal") << "tab " << i;
  }
  EXPECT_EQ(tabs[0]->_originalIcon, "icon0");
  EXPECT_TRUE(tabs[0]->IsUnlocked());
}

TEST_F(TabsTest, SelectingAnotherTabSwitchesThePreviousOneOff) {
  struct Case {
    const char* how;
    bool byPress;
  };
  for (const Case& c : {Case{"a press", true}, Case{"SelectBottom", false}}) {
    SCOPED_TRACE(c.how);
    // Both ways run within one test, so the second needs a new scene. The tab pointers of the
    // first bar are dropped and the canvas from SetUp is replaced before building again.
    engine::Runtime::Reset();
    tabs.clear();
    canvas = ui::MakeCanvas("Canvas");
    BuildBar(5);
    if (c.byPress) {
      Press(tabs[0]);
    } else {
      group->SelectBottom(0, 0.5f);
      SettleIcons();
    }
    ExpectActive(tabs[0], true);
    ExpectActive(tabs[2], false);
    EXPECT_EQ(group->_bottomTabSelected.get(), tabs[0]);
    EXPECT_EQ(group->GetCunrrentIndexTab(), 0);
  }
}

TEST_F(TabsTest, PressingTheActiveTabDoesNothing) {
  BuildBar(5);
  int told = 0;
  // Counts what the active tab reports. The press on tab 3 afterwards shows that presses do get
  // through, so the count of 0 is not due to a dead click.
  tabs[2]->RegisterPanel([&](BottomTab*) { ++told; });
  Press(tabs[2]);
  EXPECT_EQ(told, 0);
  ExpectActive(tabs[2], true);
  Press(tabs[3]);
  EXPECT_EQ(group->_bottomTabSelected.get(), tabs[3]) << "the other tabs still report to the bar";
}

TEST_F(TabsTest, WithNoActiveTabTheCurrentIndexIsTwo) {
  BuildBar(5);
  // With no tab active the index falls back to 2, which is also where tab 2 stands. Selecting tab
  // 4 then shows that the index follows the active tab when there is one.
  tabs[2]->UnSelect();
  EXPECT_EQ(group->GetCunrrentIndexTab(), 2);
  tabs[4]->Select();
  EXPECT_EQ(group->GetCunrrentIndexTab(), 4);
}

TEST_F(TabsTest, ATabSwitchedOffByHandAndSelectedAgainStaysOn) {
  BuildBar(5);
  tabs[2]->UnSelect();
  // No frame runs between the two calls, so the icon's way down has not finished when its way up
  // begins. After settling, the later call must have won in place, scale and plate.
  tabs[2]->Select();
  SettleIcons();
  ExpectActive(tabs[2], true);
  EXPECT_EQ(group->GetCunrrentIndexTab(), 2);
}

TEST_F(TabsTest, TheBadgeShowsTheSpriteOfItsNotificationType) {
  BuildBar(5);
  struct Case {
    NotificationType type;
    bool shown;
    const char* sprite;  // when shown
  };
  const Case cases[] = {
      {NotificationType::Default, true, "badge_default"},
      {NotificationType::LevelUp, true, "badge_levelup"},
      {NotificationType::None, false, ""},
      {NotificationType::HigherRarity, false, ""},  // the tab has no sprite for it
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Brings the badge back before each case. Otherwise the last case would find it already hidden
    // by None, and would pass without doing anything itself.
    tabs[1]->set_NotificationType(NotificationType::Default);
    tabs[1]->set_NotificationType(c.type);
    EXPECT_EQ(tabs[1]->NotificationType(), c.type);
    EXPECT_EQ(tabs[1]->NotiImg()->gameObject()->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(tabs[1]->NotiImg()->sprite, c.sprite);
    }
  }
  // The warning is that of the last case, a type for which the tab holds no sprite. None hides the
  // badge as well, but on request.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no badge for notification type 3"));
}

TEST_F(TabsTest, ALockedTabShowsTheLockAndCannotBePressedUntilUnlocked) {
  BuildBar(5);
  // A lock replaces the icon's sprite and makes the tab deaf to presses; the bar keeps tab 2
  // selected.
  tabs[0]->set_IsUnlocked(false);
  EXPECT_EQ(tabs[0]->icon->sprite, BottomTab::kLockedIcon);
  Press(tabs[0]);
  EXPECT_FALSE(tabs[0]->IsActive());
  EXPECT_EQ(group->_bottomTabSelected.get(), tabs[2]);

  tabs[0]->OnCheckUnlock();
  EXPECT_EQ(tabs[0]->icon->sprite, "icon0");
  Press(tabs[0]);
  ExpectActive(tabs[0], true);
}

TEST_F(TabsTest, ABarOfFewerThanThreeTabsStartsWithNoneSelected) {
  // Must exist before the bar is built, because the warning is given while the bar starts.
  engine::LogCapture log;
  BuildBar(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A bottom tab bar of 2 tabs has no third tab"));
  EXPECT_FALSE(group->_bottomTabSelected);
  EXPECT_FALSE(tabs[0]->IsActive());
  EXPECT_FALSE(tabs[1]->IsActive());
  // With two tabs, 2 is the first index past the end and -1 lies before the start. Both give null,
  // and selecting index 5 leaves the bar as it was.
  EXPECT_EQ(group->GetBottomTabByIndex(2), nullptr);
  EXPECT_EQ(group->GetBottomTabByIndex(-1), nullptr);
  group->SelectBottom(5, 0);
  EXPECT_FALSE(group->_bottomTabSelected);
  // The bar still works after its empty start, though there is no previous tab to switch off.
  Press(tabs[1]);
  ExpectActive(tabs[1], true);
  EXPECT_EQ(group->_bottomTabSelected.get(), tabs[1]);
}

}  // namespace
}  // namespace game::wjq::UI
