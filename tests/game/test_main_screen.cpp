// The main screen driven as a player does: clicks through the event system, the Escape key, typed room fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/main_screen.h"
#include "game/menus/mode_show.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/online/network_manager.h"
#include "game/online/network_manager_ui.h"
#include "game/online/player.h"
#include "game/online/player_show.h"
#include "game/online/room_config.h"
#include "game/online/room_rules.h"
#include "support/canvas_shot.h"
#include "support/net_fixture.h"
#include "support/run_start_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::PlayerPrefs;

// Boots the game up to the main menu and works it through clicks, the Escape key and typed fields,
// checking which windows show, what the stored preferences say and which events were tracked. The
// base fixture's helpers find the screen, click by path and step the frames in which the interface
// reacts. The room tests build on them: they prepare the networking manager before the create
// click, then let a host and a guest talk over the loopback within one process. Both ends move
// only while frames are stepped, so a result that crosses the network is waited for with
// PumpUntil. A short last test checks the label that depends on the mode, in a scene of its own.
class MainScreenTest : public testing::RunStartTest {
 protected:
  // Looks the screen up anew at each call, so no test holds on to a screen from a scene that has
  // been left. It throws because the ASSERT macros can only be used in functions that return void.
  static MainScreen& Screen() {
    GameObject* go = GameObject::FindWithTag(MainScreen::kTag);
    if (!go) throw std::runtime_error("there is no main screen");
    return *go->GetComponent<MainScreen>();
  }
  // Asks for the whole chain of parents to be active, so a window inside a hidden page counts as
  // hidden. An empty reference counts as hidden too.
  static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  // Fails when the path finds nothing or the event system does not take the click. An ASSERT in a
  // helper leaves only the helper, so the test goes on after the failure is recorded.
  void Click(const std::string& path) {
    GameObject* target = GameObject::Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(target)) << path;
    Step(2);  // the press, then the release
  }
  // A screenshot once what was just opened has started.
  void Shot(const std::string& name) {
    Step();
    testing::ShotOfFrame(name);
  }
  // Takes two frames, one with the key down and one with it up. Without the release the key would
  // stay held, and a second call could not count as a new press. BeginFrame comes before the key
  // is fed so that the change belongs to the frame about to be stepped.
  void PressEscape() {
    Input::BeginFrame();
    Input::FeedKey(engine::keys::Escape, true);
    Step();
    Input::BeginFrame();
    Input::FeedKey(engine::keys::Escape, false);
    Step();
  }
  // The menu with its button column, as after closing the start screen the normal mode opened.
  void OpenMenu() {
    RunTest::BootToMainScreen();
    PressEscape();
    ASSERT_TRUE(Shown(Screen().buttonList));
  }
  // Matches a whole event text, not a part of it, and says nothing about order; the first launch
  // test reads the list by index for that.
  bool Logged(const std::string& text) const {
    const std::vector<std::string> events = TrackedEvents();
    return std::find(events.begin(), events.end(), text) != events.end();
  }
};

TEST_F(MainScreenTest, FirstLaunchGoesStraightIntoTheTutorialRunWithoutTheStartScreen) {
  LoadSplash();
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == kMainScreenScene; }, 30));
  // Taken before the wait, because Screen() throws once the run's map has replaced the scene that
  // holds the main screen.
  engine::Ref<GameObject> startScreen = Screen().startInterface;
  int framesShown = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Adds 1 for each poll that sees the start screen, so even a flash of a single frame makes
        // the count differ from 0.
        framesShown += Shown(startScreen);
        return engine::SceneManager::GetActiveScene().name() == MapConfig::kFastMap;
      },
      5));
  EXPECT_EQ(framesShown, 0) << "the start screen is not shown on the way";
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeTutorial);
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kPlayer), "tutorial");
  const std::vector<std::string> events = TrackedEvents();
  // Guards the reads of events[2] and events[3] below.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[2], "Session_Start") << "after the advertising manager's two load requests";
  EXPECT_EQ(events[3], "StartMainTutorial");
}

TEST_F(MainScreenTest, OnceTheTutorialIsDoneEachArrivalOpensTheNormalModeStartScreen) {
  RunTest::BootToMainScreen();
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeNormal);
  EXPECT_TRUE(Logged("StartMainGame"));
  EXPECT_TRUE(Shown(Screen().startInterface));
  EXPECT_FALSE(Shown(Screen().buttonList));
  EXPECT_FALSE(Shown(Screen().window_BG));
  EXPECT_FALSE(Screen().logo->gameObject()->activeSelf());
  // Gives a run that would start by itself, as the tutorial does on a first launch, 30 frames in
  // which to show up.
  Step(30);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kMainScreenScene) << "no run starts by itself";
}

TEST_F(MainScreenTest, EscapeWithTheStartScreenOpenHandsBackToTheMenu) {
  RunTest::BootToMainScreen();
  PressEscape();
  EXPECT_FALSE(Shown(Screen().startInterface));
  EXPECT_TRUE(Shown(Screen().buttonList));
  EXPECT_TRUE(Screen().logo->gameObject()->activeSelf());
}

// The start screen has windows of its own above it. Escape must close the topmost level first, so
// after one press the start screen is still there and the menu's buttons are not.
TEST_F(MainScreenTest, EscapeWithAStartScreenWindowOpenClosesOnlyThatWindow) {
  RunTest::BootToMainScreen();
  StartInterface* start = Screen().startScreen();
  ASSERT_NE(start, nullptr);
  engine::Transform* languages = start->transform()->Find("Button_1404");
  // The button is searched under the start screen itself, and its object is clicked directly
  // because Click takes a full path from the canvas.
  ASSERT_NE(languages, nullptr);
  ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(languages->gameObject()));
  Step(2);
  ASSERT_TRUE(Shown(start->window_BG));
  PressEscape();
  EXPECT_FALSE(Shown(start->window_BG));
  EXPECT_TRUE(Shown(Screen().startInterface)) << "one press closes one level";
  EXPECT_FALSE(Shown(Screen().buttonList));
}

// Each mode of the mode list opens the start screen in its mode; only the normal mode is tracked here.
TEST_F(MainScreenTest, EachModeButtonOpensTheStartScreenInItsMode) {
  const struct {
    const char* button;
    // The text the stored mode must hold after the click; the button's name is a separate text,
    // used only to find it.
    std::string_view mode;
  } cases[] = {{"NormalMode", pref_keys::kModeNormal}, {"FastMode", pref_keys::kModeFast}};
  OpenMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Click("Canvas/ButtonList/Play");
    EXPECT_TRUE(Shown(Screen().modeList));
    EXPECT_TRUE(Shown(Screen().window_BG));
    Shot("main_screen_modes");
    Click(std::string("Canvas/ModeList/") + c.button);
    EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), c.mode);
    EXPECT_TRUE(Shown(Screen().startInterface));
    EXPECT_FALSE(Shown(Screen().modeList));
    EXPECT_FALSE(Shown(Screen().window_BG));
    // Closes the start screen again, which brings back the button column that the next case needs
    // for its click on Play.
    PressEscape();
  }
}

// Walks down two levels, from the buttons to the modes to the room page, and comes back up one
// press at a time. The settings window is closed by its own Back button instead and leads to the
// same column.
TEST_F(MainScreenTest, EscapeClosesOneLevelOfTheMenusWindows) {
  OpenMenu();
  Click("Canvas/ButtonList/Play");
  Click("Canvas/ModeList/CreateRoom");
  EXPECT_TRUE(Shown(Screen().page_Create_Room));
  EXPECT_FALSE(Shown(Screen().modeList));
  Shot("main_screen_create_room");
  PressEscape();
  EXPECT_FALSE(Shown(Screen().page_Create_Room));
  EXPECT_TRUE(Shown(Screen().modeList)) << "a room page goes back to the modes";
  PressEscape();
  EXPECT_FALSE(Shown(Screen().modeList));
  EXPECT_FALSE(Shown(Screen().window_BG));
  EXPECT_TRUE(Shown(Screen().buttonList));
  Click("Canvas/ButtonList/Settings");
  EXPECT_TRUE(Shown(Screen().window_Set));
  Click("Canvas/Window_Set/Back");
  EXPECT_FALSE(Shown(Screen().window_Set));
  EXPECT_TRUE(Shown(Screen().buttonList));
}

TEST_F(MainScreenTest, EscapeIsIgnoredWhileConnecting) {
  OpenMenu();
  Click("Canvas/ButtonList/Play");
  // The indicator is switched on by hand to stand for an attempt under way; no connection is
  // opened here.
  Screen().load->SetActive(true);
  PressEscape();
  EXPECT_TRUE(Shown(Screen().modeList));
}

TEST_F(MainScreenTest, ClosingTheMenuCountsTheMainTutorialAsDone) {
  // Enters through the splash scene without BootToMainScreen, which the other menu tests use to
  // arrive with the tutorial done.
  engine::SceneManager::LoadScene(kSplashScene);
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == kMainScreenScene; }, 30));
  TutorialProgressManager* progress = Shop()->GetComponent<TutorialProgressManager>();
  // Called right after the arrival with no frame stepped in between, since a first launch goes on
  // into the tutorial run within a few seconds.
  Screen().OnClickOther();
  EXPECT_TRUE(progress->GetBool(TutorialProgressManager::kMainTutorialDone));
  EXPECT_TRUE(Shown(Screen().buttonList));
}

// One click has to change four things: the configuration, the stored preference, the logo and the
// texts already on screen. The Exit label is read without loading a scene again, so it must have
// been refreshed in place.
TEST_F(MainScreenTest, LanguageButtonsSwitchTheTextsAndTheLogo) {
  OpenMenu();
  Shot("main_screen_english");
  Click("Canvas/ButtonList/Chinese");
  Shot("main_screen_chinese");
  EXPECT_EQ(GameManager::config().language, "chinese");
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kLanguage), "chinese");
  EXPECT_EQ(Screen().logo->sprite, MainScreen::kLogoChinese);
  EXPECT_EQ(GameObject::Find("Canvas/ButtonList/Exit/Text")->GetComponent<engine::Text>()->text(), "退出");
  Click("Canvas/ButtonList/English");
  EXPECT_EQ(GameManager::config().language, "english");
  EXPECT_EQ(Screen().logo->sprite, MainScreen::kLogoEnglish);
  EXPECT_EQ(GameObject::Find("Canvas/ButtonList/Exit/Text")->GetComponent<engine::Text>()->text(), "Exit");
}

// Adds the room pages to the menu tests. The order matters: open the page, set up the manager with
// TaggedManager, then click Create, because hosting uses the settings the manager has at that
// moment.
class RoomPageTest : public MainScreenTest {
 protected:
  // Puts the texts straight into the fields, so a test can also hand over an empty or a zero
  // entry.
  void OpenCreatePage(const std::string& players, const std::string& seconds) {
    OpenMenu();
    Click("Canvas/ButtonList/Play");
    Click("Canvas/ModeList/CreateRoom");
    Screen().InputPlayerCount->set_text(players);
    Screen().InputPreparationTime->set_text(seconds);
  }
  // The loading scene's networking manager, set up for a room on an ephemeral port of the loopback.
  NetworkManager& TaggedManager() {
    NetworkManager* manager = NetworkManager::Find();
    if (!manager) throw std::runtime_error("the loading scene made no networking manager");
    // The number in the profile comes back as the room's ID on the room page, which is where the
    // expected 424242 stems from.
    manager->profile = {424242, "host"};
    // Port 0 lets the system pick a free one, so runs side by side do not collide. The real port
    // is known only after the host has started and is read from network().port().
    manager->hostPort = 0;
    manager->bindAddress = "127.0.0.1";
    // Keeps the room files inside the test's own data folder.
    manager->roomFolder = DataFolder() / "rooms";
    manager->netSettings = engine::testing::TestNetSettings();
    return *manager;
  }
  // A room of `players` made through the creation page, its room page shown, and a guest (another instance of
  // the networking layer in this process, whose records get no rows here) joined.
  void OpenRoomWithGuest(const std::string& players) {
    OpenCreatePage(players, "25");
    // Has to come before the click on Create, or the host would start with the manager's own port,
    // address and folder.
    host = &TaggedManager();
    Click("Canvas/Page_Create_Room/Create");
    room = NetworkManagerUI::Find();
    ASSERT_TRUE(room && Shown(room->page_Room)) << "a created room opens the room page";
    page = room->page_Room->GetComponent<RoomConfig>();
    guest = std::make_unique<engine::NetworkContext>(&Player::Create, engine::testing::TestNetSettings());
    ASSERT_TRUE(guest->StartClient("127.0.0.1:" + std::to_string(host->network().port()), {7, "Guest"}));
    // Waits for both views to agree: the host must have taken the guest in, and the guest must
    // have received both records. Before that a test could act on a room that only one end knows.
    ASSERT_TRUE(PumpUntil([&] {
      return Player::allPlayers(host->network()).size() == 2 && Player::allPlayers(*guest).size() == 2;
    }));
  }
  NetworkManager* host = nullptr;  // the loading scene's manager, hosting
  NetworkManagerUI* room = nullptr;
  RoomConfig* page = nullptr;
  // The fixture owns the guest, which lives until the fixture is destroyed or a test resets it.
  // The three pointers above own nothing and point at objects of the scene.
  std::unique_ptr<engine::NetworkContext> guest;

  // Steps frames until `done` holds or `frames` frames have passed. Both ends pump their sockets in each frame
  // and the loopback delivers a datagram as it is sent, so a message is read at the latest one frame after it
  // went: the bound counts frames, and nothing waits on the clock.
  template <class Done>
  bool PumpUntil(Done done, int frames = 2000) {
    // The condition is asked before the first step and once more after the loop, so on success it
    // is evaluated twice in a row. A condition that is true only for a moment has to store its
    // result.
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
};

TEST_F(RoomPageTest, ABadCountOrTimeStartsNoHost) {
  // One player is too few, zero seconds is no preparation time, and an empty count is no number.
  // The other value is acceptable in each case, so the refusal has a single cause.
  for (const auto& [players, seconds] : {std::pair{"1", "30"}, {"4", "0"}, {"", "30"}}) {
    SCOPED_TRACE(std::string(players) + " / " + seconds);
    OpenCreatePage(players, seconds);
    NetworkManager& manager = TaggedManager();
    Click("Canvas/Page_Create_Room/Create");
    EXPECT_FALSE(manager.isNetworkActive());
    EXPECT_FALSE(Shown(Screen().load));
    EXPECT_FALSE(Screen().roomBusy());
    // Starts the next case from a fresh program, as OpenCreatePage boots the game again and
    // expects no page left open.
    ResetProgramState(1);
  }
}

TEST_F(RoomPageTest, MoreThanEightPlayersIsRefusedWithAMessage) {
  OpenCreatePage("9", "30");
  NetworkManager& manager = TaggedManager();
  Click("Canvas/Page_Create_Room/Create");
  // The refusal comes before a host is started, so there is nothing to stop at the end of this
  // test.
  EXPECT_FALSE(manager.isNetworkActive());
  ASSERT_TRUE(Shown(Screen().roomMessage->gameObject()));
  EXPECT_EQ(Screen().roomMessage->text(), "A room holds at most 8 players.");
}

TEST_F(RoomPageTest, ACreatedRoomLeavesThePageAndKeepsThePreparationTime) {
  OpenCreatePage("4", "25");
  NetworkManager& manager = TaggedManager();
  Click("Canvas/Page_Create_Room/Create");
  // The attempt is already over after the two frames of the click: the host is up and the screen
  // is free for another action.
  EXPECT_FALSE(Screen().roomBusy());
  EXPECT_TRUE(manager.isNetworkActive());
  // The typed count becomes the room's limit, and the typed seconds go to the preferences for the
  // battle to read.
  EXPECT_EQ(manager.maxConnections, 4);
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::kBattlePreparationTime), 25);
  EXPECT_FALSE(Shown(Screen().page_Create_Room));
  EXPECT_FALSE(Shown(Screen().window_BG));
  EXPECT_FALSE(Shown(Screen().load));
  // Ends the hosting the click began, so that no open room is left behind.
  manager.StopHost();
}

TEST_F(RoomPageTest, TheRoomPageCountsItsPlayersStartsOnceTheGuestIsReadyAndKicksFromTheHostsRow) {
  OpenRoomWithGuest("4");
  EXPECT_TRUE(Shown(page->startgame_Button));
  EXPECT_FALSE(Shown(page->ready_Button));
  // One more frame lets the page write its texts from the player records that have just arrived.
  Step();
  EXPECT_EQ(page->playerCountText->text(), "2 / 4");
  EXPECT_EQ(page->roomID_Text->text(), "Room ID: 424242");
  // Must hold before the two rows are fetched by index; the host's row comes first and the guest's
  // second.
  ASSERT_EQ(room->playerList->transform()->childCount(), 2);
  auto* hostRow = room->playerList->transform()->GetChild(0)->gameObject()->GetComponent<PlayerShow>();
  auto* guestRow = room->playerList->transform()->GetChild(1)->gameObject()->GetComponent<PlayerShow>();
  EXPECT_EQ(guestRow->m_PlayerName->text(), "Guest");
  EXPECT_FALSE(hostRow->kick->activeSelf()) << "the host's own row cannot be kicked";
  EXPECT_TRUE(guestRow->kick->activeSelf());

  EXPECT_FALSE(page->startgame_Button_Bool) << "the guest is not ready";
  Shot("room_page");
  // Clicked while the guest is not ready: the click itself is taken, but the host's player must
  // not enter the match.
  Click("NetworkManager/Page_Room/StartGame");
  EXPECT_FALSE(Player::GetLocalPlayer(host->network())->combat);
  // Acts on the guest's own context. The change has to travel to the host before the button opens,
  // hence the wait. Host and guest share the process, so lookups name the context they mean.
  RoomRules::ToggleReady(*guest);
  ASSERT_TRUE(PumpUntil([&] { return page->startgame_Button_Bool; }));
  EXPECT_TRUE(guestRow->ready->activeSelf());

  ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(guestRow->kick.get()));
  Step(2);
  // The guest learns of the kick over the network, so its end is awaited first and the reason read
  // afterwards.
  ASSERT_TRUE(PumpUntil([&] { return !guest->isActive(); }));
  EXPECT_EQ(guest->lastDisconnectReason(), engine::NetDisconnectReason::Kicked);
  ASSERT_TRUE(PumpUntil([&] { return room->playerList->transform()->childCount() == 1; }));
  // A room with the host alone cannot start, even though no one in it is unready.
  EXPECT_FALSE(page->startgame_Button_Bool) << "alone again";
  host->StopHost();
}

TEST_F(RoomPageTest, TheHostsStartTakesTheRoomIntoTheBattleModeTheWayBackLeadsToTheRoomAndClosingItToTheModes) {
  OpenRoomWithGuest("2");
  RoomRules::ToggleReady(*guest);
  ASSERT_TRUE(PumpUntil([&] { return page->startgame_Button_Bool; }));

  Click("NetworkManager/Page_Room/StartGame");
  bool guestIn = false;
  ASSERT_TRUE(PumpUntil([&] {
    // The call stands before the || so that it runs at each poll, and guestIn keeps a success once
    // seen. Otherwise a later poll returning false would undo it while the host's page is still
    // closing.
    guestIn = RoomRules::FollowIntoMatch(*guest) || guestIn;
    return !Shown(room->page_Room) && guestIn;
  }));
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeBattle);
  EXPECT_TRUE(Shown(Screen().startInterface)) << "the battle mode's start screen";
  // Both records are counted on the host's side, so the guest's entry has reached the host.
  EXPECT_EQ(Player::combatPlayers(host->network()).size(), 2u);

  // The start screen's way back leaves the match for the room.
  Screen().startScreen()->OnClickReturn();
  // Leaving the match keeps the room open: the host goes on running and its room page returns in
  // place of the start screen.
  ASSERT_TRUE(PumpUntil([&] { return !Player::GetLocalPlayer(host->network())->combat; }));
  EXPECT_TRUE(Shown(room->page_Room));
  EXPECT_FALSE(Shown(Screen().buttonList));
  EXPECT_FALSE(Shown(Screen().startInterface));
  // Closing the page is what stops the host, so this test needs no StopHost of its own.
  Click("NetworkManager/Page_Room/Close");
  EXPECT_FALSE(host->isNetworkActive());
  EXPECT_FALSE(Shown(room->page_Room));
  EXPECT_TRUE(Shown(Screen().modeList));
}

TEST_F(RoomPageTest, WithoutANetworkingManagerTheAttemptEndsQuietly) {
  OpenCreatePage("4", "25");
  // Removes the manager after the page is open, so the click on Create meets a missing one.
  if (NetworkManager* manager = NetworkManager::Find()) GameObject::Destroy(manager->gameObject());
  // Set up before the click, since only messages logged during its life can be found in it.
  engine::LogCapture log;
  Click("Canvas/Page_Create_Room/Create");
  EXPECT_FALSE(Screen().roomBusy());
  EXPECT_FALSE(Shown(Screen().load));
  // The page stays open and the screen is not busy, so the player is not stuck after the failed
  // attempt.
  EXPECT_TRUE(Shown(Screen().page_Create_Room));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no networking manager"));
}

TEST_F(RoomPageTest, JoiningAnUnknownRoomGivesUpAfterThreeSecondsAndRefusesASecondTryMeanwhile) {
  OpenMenu();
  Click("Canvas/ButtonList/Play");
  Click("Canvas/ModeList/JoinRoom");
  NetworkManager& manager = TaggedManager();
  engine::LogCapture log;
  Screen().steamIdInputField->set_text("99999999999999999999");  // beyond 64 bits
  Click("Canvas/Page_Join_Room/Join");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid Steam ID: 99999999999999999999"));
  // A number that cannot be read ends the attempt at once, so the field can be corrected and used
  // again straight away.
  EXPECT_FALSE(Screen().roomBusy());

  Screen().steamIdInputField->set_text("777");
  // Read before the click, because Click steps two frames that already count towards the limit.
  const double pressed = engine::Time::timeAsDouble();
  Click("Canvas/Page_Join_Room/Join");
  EXPECT_TRUE(Screen().roomBusy());
  EXPECT_TRUE(Shown(Screen().load));
  Screen().load->SetActive(false);  // the indicator covers the page; a second press comes through anyway
  Click("Canvas/Page_Join_Room/Join");
  ASSERT_TRUE(Shown(Screen().roomMessage->gameObject()));
  EXPECT_EQ(Screen().roomMessage->text(), "A room is already being opened or joined; please wait.");
  // The attempt stays busy until about three seconds of game time after the press, then gives up.
  const auto over = [] { return !Screen().roomBusy(); };
  // The time left is reckoned from the press. The attempt must still be busy until 0.1 s before
  // the limit and must be over within the next 0.3 s, so giving up too early fails here and too
  // late fails on the next line.
  EXPECT_FALSE(StepUntil(over, pressed + MainScreen::kActivationSeconds - 0.1 - engine::Time::timeAsDouble()));
  EXPECT_TRUE(StepUntil(over, 0.3));
  EXPECT_FALSE(manager.isNetworkActive());
  EXPECT_FALSE(Shown(Screen().load));
  EXPECT_TRUE(Shown(Screen().page_Join_Room)) << "the page stays for another try";
}

using ModeShowTest = engine::testing::SceneTest;

TEST_F(ModeShowTest, ShowsTheBattleFormOnlyInBattleMode) {
  // The stored mode outlives this test, so it is kept and put back at the end.
  const std::string saved = PlayerPrefs::GetString(pref_keys::kMode);
  for (std::string_view mode : {pref_keys::kModeBattle, pref_keys::kModeNormal}) {
    PlayerPrefs::SetString(pref_keys::kMode, mode);
    GameObject* label = GameObject::Create("label");
    // The label is switched off while it is put together, so the component starts only at
    // SetActive(true) below, when both texts are set and the mode is stored.
    label->SetActive(false);
    auto* show = label->AddComponent<ModeShow>();
    show->defaultText = GameObject::Create("default");
    show->battleText = GameObject::Create("battle");
    label->SetActive(true);
    const bool battle = mode == pref_keys::kModeBattle;
    EXPECT_EQ(show->battleText->activeSelf(), battle) << mode;
    EXPECT_EQ(show->defaultText->activeSelf(), !battle) << mode;
  }
  PlayerPrefs::SetString(pref_keys::kMode, saved);
}

}  // namespace
}  // namespace game
