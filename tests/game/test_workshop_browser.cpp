// The challenge page's workshop browser and the item's details window, played through the event system on the
// real main screen: the tabs, the pages, the search words, entries read from a store the test writes, the
// item's votes and toggles, the item page and the challenge's start, and the paths where something fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/services/storefront_folder.h"
#include "engine/services/workshop_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/menus/main_screen.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_file_window.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/view_archive.h"
#include "game/meta/workshop_item_manager.h"
#include "game/online/save_file.h"
#include "game/online/steam_manager.h"
#include "game/online/ui_tab.h"
#include "game/online/workshop_items_controller.h"
#include "support/canvas_shot.h"
#include "support/run_start_fixture.h"
#include "support/write_file.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::WorkshopItem;

// A vote belongs to a user id, so the likes of several players need several ids, all different
// from the player's own.
constexpr uint64_t kOtherUser = 777, kThirdUser = 778, kFourthUser = 779;
// Seven parts, one per boss layer: a knight with two cards, then six ":" that record nobody. The
// details window therefore counts 1 boss record, not 7.
constexpr const char* kArchive = "knight:10020,10010;:;:;:;:;:;:";
constexpr const char* kBrowser = "Canvas/ChallengeMode/";
constexpr const char* kDetails = "Canvas/SaveFile_Window/";

class WorkshopBrowserTest : public testing::RunStartTest {
 protected:
  // Looked up by tag at each call, so nothing is held over from an earlier boot. The main screen
  // must have been booted first.
  static MainScreen& Screen() { return *GameObject::FindWithTag(MainScreen::kTag)->GetComponent<MainScreen>(); }
  static WorkshopItemsController& Browser() { return *Screen().m_workshopItemsController; }
  static SaveFile_Window& Details() { return *Screen().saveFile_Window->GetComponent<SaveFile_Window>(); }
  // A missing object counts as hidden, and so does one whose parent is switched off.
  static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  // The page buttons that can be pressed, as the row shows them: "F" First, "P" Previous, "N" Next; a button
  // missing from the row is "?".
  static std::string Pressable() {
    // The letters come in the order F, P, N, and a button that is shown but cannot be pressed adds
    // none. A full first page gives "N", the last page "FP".
    std::string pressable;
    const WorkshopItemsController& browser = Browser();
    for (const auto& [letter, button] : {std::pair{'F', browser.firstPage}, std::pair{'P', browser.previousPage},
                                         std::pair{'N', browser.nextPage}}) {
      if (!button || !button->gameObject()->activeInHierarchy())
        pressable += '?';
      else if (button->IsInteractable())
        pressable += letter;
    }
    return pressable;
  }
  // The id the browser itself acts under, so that votes and items made by a test count as the
  // player's own.
  static uint64_t Me() { return WorkshopItemsController::UserId(); }

  // The store of the stand-in this profile opens, with created times counted up from 1 so that "newest" is
  // the order of publishing.
  engine::WorkshopStore Store() {
    // Each call opens another store on the same folder, so what a test writes reaches the browser
    // through the files. The counter lives in the fixture and runs on from one store object to the
    // next, which keeps the created times rising.
    const std::optional<engine::Storefront>& storefront = SteamManager::Instance()->storefront();
    // An EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(storefront.has_value());
    return engine::WorkshopStore(SaveGameManager::WorkshopFolder(*storefront), [this] { return ++clock_; });
  }
  uint64_t Publish(const std::string& title, uint64_t author = kOtherUser, const std::string& description = "",
                   const std::string& archive = kArchive) {
    // One small save file serves as the content of every published item. It is written at the
    // first call only.
    const std::filesystem::path slot = DataFolder() / "published.VASK";
    if (!std::filesystem::exists(slot)) test_support::WriteFile(slot, "{}");
    // The other player's name carries a bell, which the list must not show; the third published before names
    // were kept.
    const std::string name = author == kOtherUser ? "Annika\a" : "";
    const std::optional<uint64_t> id = Store().Create({author, name}, title, description, archive, slot);
    EXPECT_TRUE(id.has_value()) << title;
    // An id of 0 stands for a failed publish, which the line above has already reported.
    return id.value_or(0);
  }

  // Presses through the event system, as a pointer would, so a button that is not interactable
  // ignores it. The steps then play the click out; its effects may be checked once this returns. A
  // failed ASSERT ends the helper, not the test.
  void Click(const std::string& path) {
    GameObject* target = GameObject::Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(target)) << path;
    Step(2);
  }
  // From the booted main screen, its menu and then its challenge page through the mode list.
  void OpenChallengePage() {
    Screen().OnClickOther();  // the menu instead of the start screen opened at the arrival
    Step();
    Click("Canvas/ButtonList/Play");
    Click("Canvas/ModeList/ChallengeMode");
    ASSERT_TRUE(Shown(Screen().challengeMode));
  }
  // The entries in the order shown, read again at each call, since a change of tab, page or search
  // fills the list anew. Each child of the panel is expected to carry a SaveFile.
  static std::vector<SaveFile*> Entries() {
    std::vector<SaveFile*> entries;
    for (engine::Transform* child : Browser().contentPanel->transform()->children())
      entries.push_back(child->gameObject()->GetComponent<SaveFile>());
    return entries;
  }
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const SaveFile* entry : Entries()) titles.push_back(entry->title->text());
    return titles;
  }
  // A star counts as lit by its sprite, so this measures what is drawn and not the rating behind
  // it.
  static int LitStars(const SaveFile& entry) {
    return static_cast<int>(std::count_if(entry.starImages.begin(), entry.starImages.end(),
                                          [&](const auto& star) { return star->sprite == entry.starOnSprite; }));
  }
  static std::string Label(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }
  // Opens the details of the list's entry titled `title`.
  void OpenEntry(const std::string& title) {
    // Titles and entries come from the same children, so a position in one is valid in the other.
    // Of two entries with the same title the first is opened.
    const std::vector<std::string> titles = Titles();
    const auto at = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(at, titles.end()) << title;
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(Entries()[at - titles.begin()]->gameObject()));
    Step(2);
    ASSERT_TRUE(Shown(Screen().saveFile_Window));
  }

  // Key down and key up each get a frame of their own. Without the release a second call would not
  // count as a new press, and one test closes two windows with two calls.
  void PressEscape() {
    for (const bool down : {true, false}) {
      engine::Input::BeginFrame();
      engine::Input::FeedKey(engine::keys::Escape, down);
      Step();
    }
  }
  // A screenshot once what was just opened has started (its captions are filled in at its start).
  void Shot(const std::string& name) {
    Step();
    testing::ShotOfFrame(name);
  }

  // The last created time handed out; the first item of a test gets 1.
  int64_t clock_ = 0;
};

TEST_F(WorkshopBrowserTest, StarsFollowTheShareOfLikes) {
  // The share of likes times five, rounded: 3 of 4 is 3.75 and gives 4, 1 of 2 is 2.5 and gives 3,
  // 1 of 4 is 1.25 and gives 1. Without votes the rating is 0, with no division by the count.
  const struct {
    int64_t likes, dislikes;
    int32_t stars;
  } cases[] = {{0, 0, 0}, {1, 0, 5}, {0, 4, 0}, {3, 1, 4}, {1, 1, 3}, {1, 3, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(SaveFile::StarRating(c.likes, c.dislikes), c.stars) << c.likes << " likes, " << c.dislikes << " dislikes";
}

TEST_F(WorkshopBrowserTest, TheChallengePageListsTheStoresItemsHotFirst) {
  BootToMainScreen();
  const uint64_t plain = Publish("Plain", kOtherUser, "nothing special");
  const uint64_t liked = Publish("Liked", kOtherUser, "three of four liked it");
  // Three likes and the player's dislike leave "Liked" at +2. "Mine" has no votes and stands at 0,
  // and "Plain" has one dislike, so -1. That fixes the order expected below, although "Mine" is
  // the newest.
  for (const uint64_t user : {kOtherUser, kThirdUser, kFourthUser}) Store().Like(liked, user);
  Store().Dislike(liked, Me());
  Store().Dislike(plain, kThirdUser);
  Publish("Mine", Me());
  Store().ToggleFavourite(plain, Me());
  // The shop keeps the ids of the challenges won, as text; the entry with this id must show its
  // success mark.
  Shop()->GetComponent<WorkshopItemManager>()->AddItemId(std::to_string(liked));
  OpenChallengePage();
  Shot("workshop_browser");

  EXPECT_EQ(Titles(), (std::vector<std::string>{"Liked", "Mine", "Plain"})) << "net votes, then newest";
  const std::vector<SaveFile*> entries = Entries();
  EXPECT_EQ(entries[0]->description, "three of four liked it");
  EXPECT_EQ(entries[0]->metadata, kArchive);
  // Three likes of four votes are 3.75 stars, rounded to 4.
  EXPECT_EQ(LitStars(*entries[0]), 4);
  EXPECT_EQ(LitStars(*entries[1]), 0) << "no votes";
  EXPECT_EQ(LitStars(*entries[2]), 0);
  // The name was stored as "Annika" followed by a bell character; the list shows it without the
  // bell.
  EXPECT_EQ(Label(entries[2]->author), "By Annika") << "the name it was published under, cleaned";
  EXPECT_EQ(Label(entries[1]->author), "By " + SteamManager::Instance()->storefront()->profile.displayName)
      << "the player's own items carry its name";
  EXPECT_TRUE(Shown(entries[0]->succeed)) << "its challenge was won here";
  EXPECT_FALSE(Shown(entries[0]->isFavorited_icon));
  EXPECT_TRUE(Shown(entries[2]->isFavorited_icon));
  EXPECT_FALSE(Shown(entries[2]->succeed));
  EXPECT_FALSE(Shown(Browser().emptyNote));
  EXPECT_FALSE(Shown(Browser().unavailableNote));

  Click(std::string(kBrowser) + "Back");
  ASSERT_TRUE(Shown(Screen().modeList));
  // With no votes it ties with "Mine" at 0 and goes before it as the newer one, but stays below
  // "Liked" at +2.
  Publish("Published meanwhile");
  Click("Canvas/ModeList/ChallengeMode");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Liked", "Published meanwhile", "Mine", "Plain"}))
      << "the page reads the store again each time it opens";
}

TEST_F(WorkshopBrowserTest, EachTabShowsItsListAndTheFourthTheSubscribedItems) {
  BootToMainScreen();
  const uint64_t subscribed = Publish("Subscribed by me");
  const uint64_t favourited = Publish("Favourited by me");
  Publish("Made by me", Me());
  Store().ToggleSubscription(subscribed, Me());
  Store().ToggleFavourite(favourited, Me());
  // One like puts this item first under Hot, although it is the oldest. The other two tie at 0, so
  // the newer "Made by me" comes before "Favourited by me".
  Store().Like(subscribed, kOtherUser);
  OpenChallengePage();

  // The page opens on Hot, so Hot stands last in the table and is reached by a real change of tab
  // like the others.
  const struct {
    const char* tab;
    const char* queryType;
    const char* logged;  // empty: nothing
    std::vector<std::string> titles;
  } cases[] = {
      {"Tab_New", "New", "QueryNewItems", {"Made by me", "Favourited by me", "Subscribed by me"}},
      {"Tab_My", "My", "", {"Made by me"}},
      {"Tab_Subscribed", "Subscribed", "", {"Subscribed by me"}},
      {"Tab_Hot", "Hot", "QueryHotItems", {"Subscribed by me", "Made by me", "Favourited by me"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // Moves off the first page, so that the return to page 1 is the tab's doing.
    Browser().NextPage();
    // Starts after the page turn, so that only what the tab's own click logs is counted.
    engine::LogCapture log;
    Click(std::string(kBrowser) + "Tabs/" + c.tab);
    EXPECT_EQ(Browser().queryType, c.queryType);
    EXPECT_EQ(Browser().currentPage, 1u) << "a new list starts on its first page";
    EXPECT_EQ(Titles(), c.titles);
    if (*c.logged)
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged));
    else
      EXPECT_FALSE(log.Contains(LogLevel::Info, "Query")) << "only Hot and New say so";
  }
  // Hot was the last tab chosen, so New is off here. Calling its handler directly must leave the
  // query as it is.
  Browser().UITab_New->OnQueryNewItems();
  EXPECT_EQ(Browser().queryType, "Hot") << "a tab that is off asks for nothing";
}

TEST_F(WorkshopBrowserTest, PagesTurnByTheirButtonsWhichStayInTheRowAndArePressableWhereTheyLead) {
  BootToMainScreen();
  // The loop includes its upper bound, so it publishes one item more than a page holds. With equal
  // votes the newest come first, which leaves "Archive 0" alone on page 2.
  for (uint32_t i = 0; i <= engine::kWorkshopItemsPerPage; ++i) Publish("Archive " + std::to_string(i));
  OpenChallengePage();
  ASSERT_EQ(Entries().size(), engine::kWorkshopItemsPerPage);
  // A full page is taken as a sign that more may follow, without a look at the next one.
  EXPECT_EQ(Pressable(), "N") << "a full page may have more after it; nothing comes before the first";

  for (const char* button : {"FirstPage", "PreviousPage"}) {
    engine::LogCapture log;
    Click(std::string(kBrowser) + "PageTurning/" + button);
    EXPECT_EQ(Browser().currentPage, 1u) << button;
    // The controller logs this line when it refuses to go back. Its absence shows that the click
    // never reached it, rather than reached it and was turned down.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Already at the first page.")) << button << " ignores the click";
    EXPECT_EQ(Entries().size(), engine::kWorkshopItemsPerPage);
  }
  {
    engine::LogCapture log;
    // Called directly, past the button that cannot be pressed, to show that the controller itself
    // also stops at page 1.
    Browser().PreviousPage();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Already at the first page."));
    EXPECT_EQ(Browser().currentPage, 1u);
  }
  Click(std::string(kBrowser) + "PageTurning/NextPage");
  EXPECT_EQ(Browser().currentPage, 2u);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Archive 0"}) << "the oldest comes last";
  EXPECT_EQ(Label(Browser().pageLabel), "2");
  // One item is less than a full page, so Next is off, while both ways back are open.
  EXPECT_EQ(Pressable(), "FP") << "a page not full has nothing after it";
  EXPECT_FALSE(Shown(Browser().emptyNote));
  Click(std::string(kBrowser) + "PageTurning/NextPage");
  EXPECT_EQ(Browser().currentPage, 2u) << "Next ignores the click";
  Step(10);  // the buttons' tints fade to their states
  Shot("workshop_browser_last_page");

  // Again past the button: the controller counts on to page 3, which is empty. First and Previous
  // must still lead out of it.
  Browser().NextPage();
  EXPECT_EQ(Browser().currentPage, 3u) << "no upper limit";
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(Shown(Browser().emptyNote));
  EXPECT_EQ(Pressable(), "FP");

  Click(std::string(kBrowser) + "PageTurning/PreviousPage");
  EXPECT_EQ(Browser().currentPage, 2u);
  Click(std::string(kBrowser) + "PageTurning/FirstPage");
  EXPECT_EQ(Browser().currentPage, 1u);
  EXPECT_EQ(Entries().size(), engine::kWorkshopItemsPerPage);
  EXPECT_EQ(Pressable(), "N");
}

TEST_F(WorkshopBrowserTest, SearchWordsKeepTheItemsHoldingThemFromTheFirstPage) {
  BootToMainScreen();
  Publish("Frost Gauntlet", kOtherUser, "a cold one");
  Publish("Ember road", kOtherUser, "FROST giants at 45");
  Publish("Lonely", kOtherUser, "nothing to find");
  OpenChallengePage();
  // On page 2 first, so that the search is seen to return to page 1.
  Browser().NextPage();
  Browser().keyword->set_text("frost");
  Click(std::string(kBrowser) + "Search");
  EXPECT_EQ(Browser().currentPage, 1u);
  // "frost" is in the title of one and, as "FROST", in the description of the other. Neither has
  // votes, so the newer "Ember road" comes first.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Ember road", "Frost Gauntlet"})) << "title or description, any case";

  Browser().keyword->set_text("no such words");
  Click(std::string(kBrowser) + "Search");
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(Shown(Browser().emptyNote));
}

TEST_F(WorkshopBrowserTest, AnEntryOpensItsDetailsWhereEachPlayerHasOneVote) {
  BootToMainScreen();
  const uint64_t id = Publish("Gauntlet", kOtherUser, "Seven bosses in a row");
  // A like by someone else, so the count starts at 1 while the player's own button is still off.
  Store().Like(id, kOtherUser);
  OpenChallengePage();
  OpenEntry("Gauntlet");
  SaveFile_Window& window = Details();
  EXPECT_FALSE(Shown(Screen().challengeMode)) << "the details replace the list";
  EXPECT_EQ(window.fileId, id);
  EXPECT_EQ(Label(window.saveFileName), "Gauntlet");
  EXPECT_EQ(Label(window.description), "Seven bosses in a row");
  EXPECT_EQ(Label(window.like_Num), "1");
  EXPECT_FALSE(SaveFile_Window::ShowsActive(*window.like_Button));
  EXPECT_EQ(Label(window.workshopPage_Num), "1") << "the archive's boss records";
  EXPECT_FALSE(Shown(window.loadingPane));

  Click(std::string(kDetails) + "Like");
  // Clicked twice on purpose: the count goes from 1 to 2 and stays there. The second click does
  // not take the like back, as Subscribe and Favorite do.
  Click(std::string(kDetails) + "Like");
  Shot("workshop_details");
  EXPECT_EQ(Label(window.like_Num), "2") << "a second like by the same player is the same vote";
  EXPECT_TRUE(SaveFile_Window::ShowsActive(*window.like_Button));
  EXPECT_FALSE(SaveFile_Window::ShowsActive(*window.dislike_Button));

  // The dislike replaces the player's like: likes fall from 2 to 1 and dislikes rise from 0 to 1.
  Click(std::string(kDetails) + "Dislike");
  EXPECT_EQ(Label(window.like_Num), "1");
  EXPECT_EQ(Label(window.dislike_Num), "1");
  EXPECT_TRUE(SaveFile_Window::ShowsActive(*window.dislike_Button));
  EXPECT_FALSE(SaveFile_Window::ShowsActive(*window.like_Button));
  const std::optional<WorkshopItem> item = Store().Find(id);
  ASSERT_TRUE(item.has_value());
  // Two players, two votes. The value under a player's id is true for a like and false for a
  // dislike, so the player's own must now be false.
  EXPECT_EQ(item->votes.size(), 2u);
  EXPECT_FALSE(item->votes.at(Me()));

  Click(std::string(kDetails) + "Back");
  EXPECT_FALSE(Shown(Screen().saveFile_Window));
  EXPECT_TRUE(Shown(Screen().challengeMode)) << "back to the list";
}

TEST_F(WorkshopBrowserTest, SubscribeAndFavouriteToggleForThisPlayer) {
  BootToMainScreen();
  const uint64_t id = Publish("Gauntlet");
  OpenChallengePage();
  OpenEntry("Gauntlet");
  SaveFile_Window& window = Details();
  EXPECT_EQ(Label(window.subscribeCaption), "Subscribe");

  Click(std::string(kDetails) + "Subscribe");
  EXPECT_EQ(Label(window.subscribe_Num), "1");
  EXPECT_TRUE(SaveFile_Window::ShowsActive(*window.subscribe_Button));
  EXPECT_EQ(Label(window.subscribeCaption), "Unsubscribe");
  // Read back from the store, since the caption and the number alone would not show that the
  // change was saved.
  EXPECT_TRUE(Store().Find(id)->subscribers.contains(Me()));
  Click(std::string(kDetails) + "Favorite");
  EXPECT_EQ(Label(window.favoriteButton), "Unfavourite");
  EXPECT_TRUE(Store().Find(id)->favourites.contains(Me()));

  Screen().OnClickOther();  // back to the list
  Click(std::string(kBrowser) + "Tabs/Tab_Subscribed");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Gauntlet"});

  // The same window object serves every entry, so `window` still refers to it. Opened anew it must
  // know both states from the store, or these clicks would set them a second time instead of
  // taking them back.
  OpenEntry("Gauntlet");
  Click(std::string(kDetails) + "Subscribe");
  Click(std::string(kDetails) + "Favorite");
  EXPECT_EQ(Label(window.subscribe_Num), "0");
  EXPECT_FALSE(SaveFile_Window::ShowsActive(*window.subscribe_Button));
  EXPECT_EQ(Label(window.subscribeCaption), "Subscribe");
  EXPECT_EQ(Label(window.favoriteButton), "Favourite");
  EXPECT_TRUE(Store().Find(id)->subscribers.empty());
  EXPECT_TRUE(Store().Find(id)->favourites.empty());
}

TEST_F(WorkshopBrowserTest, TheItemPageShowsTheArchivesBossRecords) {
  BootToMainScreen();
  // Records stand at the first and third of seven parts. A part with no hero still gets an entry,
  // which is why the list below has seven children and not two.
  Publish("Two bosses", kOtherUser, "", "knight:10020,10010;:;ranger:10480;:;:;:;:");
  OpenChallengePage();
  OpenEntry("Two bosses");
  Click(std::string(kDetails) + "WorkshopPage");
  const engine::Ref<GameObject> records = Details().recordsWindow;
  ASSERT_TRUE(Shown(records));
  Shot("workshop_item_page");
  const auto* list = records->GetComponent<ViewArchive_Challenge>();
  ASSERT_NE(list, nullptr);
  // The window shows the text of the open item, unchanged.
  EXPECT_EQ(list->Metadata(), "knight:10020,10010;:;ranger:10480;:;:;:;:");
  EXPECT_EQ(list->content->transform()->childCount(), 7u) << "an entry per boss layer of the archive";
  Click(std::string(kDetails) + "ViewArchive_Challenge/Close");
  EXPECT_FALSE(Shown(records));
  EXPECT_TRUE(Shown(Screen().saveFile_Window));

  Click(std::string(kDetails) + "WorkshopPage");
  // The item page lies over the details, and one Escape closes only the topmost of them. The
  // second press then goes to the details window.
  PressEscape();
  EXPECT_FALSE(Shown(records)) << "Escape closes the item page first";
  EXPECT_TRUE(Shown(Screen().saveFile_Window));
  PressEscape();
  EXPECT_FALSE(Shown(Screen().saveFile_Window));
  EXPECT_TRUE(Shown(Screen().challengeMode)) << "then the details, back to the list";
}

TEST_F(WorkshopBrowserTest, DetailsOfAnItemThatIsGoneHideTheOverlayAndSayWhy) {
  BootToMainScreen();
  const uint64_t id = Publish("Soon gone");
  OpenChallengePage();
  // Deleted after the list was read, so the entry is still shown and can be clicked, but its
  // details can no longer be loaded.
  std::filesystem::remove_all(Store().ItemFolder(id));
  OpenEntry("Soon gone");
  SaveFile_Window& window = Details();
  EXPECT_FALSE(Shown(window.loadingPane)) << "a failed read never leaves the overlay up";
  ASSERT_TRUE(Shown(window.failureText->gameObject()));
  EXPECT_EQ(Label(window.failureText), Language::RowText(1446));

  // Hidden by hand, so that its return shows the vote failed and is not left over from opening.
  window.failureText->gameObject()->SetActive(false);
  Click(std::string(kDetails) + "Like");
  EXPECT_TRUE(Shown(window.failureText->gameObject())) << "a vote on it fails the same way";
  Click(std::string(kDetails) + "StartGame");
  EXPECT_FALSE(Shown(window.loadingPane));
  EXPECT_TRUE(Shown(window.failureText->gameObject()));
  // A start that fails must not switch the game to challenge mode, since the preference would
  // outlast this window.
  EXPECT_NE(engine::PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeChallenge);
}

TEST_F(WorkshopBrowserTest, StartingAChallengeOfUnknownHeroesFailsAndSaysSo) {
  BootToMainScreen();
  // The text is well formed with its seven parts; only the hero is unknown. The item loads without
  // trouble, and the failure comes at the start.
  Publish("Strangers", kOtherUser, "", "nobody:10010;:;:;:;:;:;:");
  OpenChallengePage();
  OpenEntry("Strangers");
  Click(std::string(kDetails) + "StartGame");
  SaveFile_Window& window = Details();
  EXPECT_FALSE(Shown(window.loadingPane));
  ASSERT_TRUE(Shown(window.failureText->gameObject()));
  // Another row than for an item that is gone, so the player can tell the two failures apart.
  EXPECT_EQ(Label(window.failureText), Language::RowText(1447));
  EXPECT_NE(engine::PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeChallenge);
}

TEST_F(WorkshopBrowserTest, StartingAChallengeEntersItsItem) {
  BootToMainScreen();
  const uint64_t id = Publish("Gauntlet");
  OpenChallengePage();
  OpenEntry("Gauntlet");
  Click(std::string(kDetails) + "StartGame");
  // Starting hands the challenge on through the preferences: the mode, the item's id as text and
  // its archive. The archive is the one the challenge records window falls back to when no item is
  // open.
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeChallenge);
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kFileId), std::to_string(id));
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kFileIdMetadata), kArchive);
  EXPECT_FALSE(Shown(Details().loadingPane));
  EXPECT_FALSE(Shown(Details().failureText->gameObject()));
}

TEST_F(WorkshopBrowserTest, WithoutTheStorefrontTheBrowserSaysSo) {
  // Set before the boot, so that the main screen comes up with the storefront off. Nothing is
  // published in this test, because Store() needs a storefront to find its folder.
  engine::PlayerPrefs::SetInt(engine::kStorefrontOffKey, 1);
  BootToMainScreen();
  OpenChallengePage();
  Shot("workshop_unavailable");
  EXPECT_TRUE(Shown(Browser().unavailableNote));
  // An unreachable workshop must not pass for an empty one, so only one of the two notes shows.
  // The page buttons go with the list.
  EXPECT_FALSE(Shown(Browser().emptyNote));
  EXPECT_FALSE(Shown(Browser().pageTurning));
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace game
