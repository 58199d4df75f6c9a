// Hosting and joining through the networking manager on 127.0.0.1: a room published under its host's id and
// joined by it, a direct address, the ids and texts that are refused, a stale entry, and the public-address
// lookup against a local HTTPS server.
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/services/room_registry.h"
#include "engine/ui/text.h"
#include "game/online/host_manager.h"
#include "game/online/join_game.h"
#include "game/online/network_manager.h"
#include "game/online/player.h"
#include "game/online/steam_network_manager.h"
#include "support/https_test_server.h"
#include "support/net_fixture.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Runs hosts and guests as separate NetworkManager objects in one process, all using one room
// folder and the loopback address. Hosting writes an entry file for the host's id into that
// folder; joining by id reads the address from it, while joining by address goes straight to the
// connection. Nothing advances by itself, so after a start or stop the tests pump frames until the
// expected state is reached. PublicAddress adds a local HTTPS server and follows its answer into
// the label, independently of the room itself.
constexpr uint64_t kHostId = 4242;

class HostJoin : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    rooms = engine::DataFolder() / "rooms-test";
    // Entries left by an earlier test would make rooms appear to be open. A folder that does not
    // exist yet is no error here.
    std::filesystem::remove_all(rooms);
  }
  // The tag is for pages and buttons that are given no manager pointer, such as JoinGame and
  // HostManager; the others get theirs directly.
  NetworkManager* MakeManager(const std::string& name, uint64_t id, bool tagged = false) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (tagged) go->set_tag(std::string(NetworkManager::kTag));
    auto* manager = go->AddComponent<NetworkManager>();
    manager->profile = {id, name};
    // Port 0 lets the system choose a free port, so the real one has to be read from
    // network().port() after the start.
    manager->hostPort = 0;
    manager->bindAddress = "127.0.0.1";
    // Host and guest must share this folder, or an id typed by the guest would not lead to the
    // host's entry.
    manager->roomFolder = rooms;
    manager->netSettings = engine::testing::TestNetSettings();
    return manager;
  }
  // Returns the storefront buttons wired to the given manager, with `typed` already in their id
  // field.
  SteamNetworkManager* SteamButtons(NetworkManager* manager, std::string typed = "") {
    engine::GameObject* go = engine::GameObject::Create("Steam buttons");
    auto* buttons = go->AddComponent<SteamNetworkManager>();
    buttons->steamIdInputField = go->AddComponent<engine::InputField>();
    buttons->steamIdInputField->set_text(std::move(typed));
    buttons->networkManager = manager;
    return buttons;
  }
  // Judged from the guest's own view of the players. The server's player may not have arrived yet,
  // so it is checked for null before its id is compared, and the pumping goes on until both
  // conditions hold.
  bool Joined(NetworkManager* guest, std::size_t players) {
    return PumpUntil([&] {
      Player* server = Player::GetServerPlayer(guest->network());
      return Player::allPlayers(guest->network()).size() == players && server && server->steamId == kHostId;
    });
  }
  // Returns the whole file with its line end, so the comparison covers the exact format. A file
  // that cannot be opened gives an empty text.
  static std::string EntryText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path rooms;
};

TEST_F(HostJoin, AHostPublishesItsRoomAndAGuestJoinsByTheTypedId) {
  NetworkManager* host = MakeManager("Hostess", kHostId);
  SteamNetworkManager* hostButtons = SteamButtons(host);
  hostButtons->CreateServer();
  ASSERT_TRUE(host->isNetworkActive());
  EXPECT_EQ(hostButtons->steamIdInputField->text(), "4242") << "the id for the others to type";
  // The path is worked out by a second registry on the same folder, which shows that the id and
  // the folder alone are enough to find the entry.
  const std::filesystem::path entry = engine::RoomRegistry(rooms).EntryPath(kHostId);
  EXPECT_EQ(EntryText(entry), "127.0.0.1:" + std::to_string(host->network().port()) + "\n");

  NetworkManager* guest = MakeManager("Guest", 77);
  // White space around and leading zeros: the room of user 4242.
  SteamButtons(guest, " +0004242 ")->ConnectToServer();
  // The id is stored as a plain number, without the spaces, sign and zeros that were typed.
  EXPECT_EQ(guest->networkAddress, "4242");
  ASSERT_TRUE(Joined(guest, 2));
  // Each side keeps its own profile: the guest's local player has id 77, not the host's.
  EXPECT_EQ(Player::GetLocalPlayer(guest->network())->steamId, 77u);

  host->StopHost();
  EXPECT_FALSE(std::filesystem::exists(entry)) << "a closed room is no longer listed";
  // The guest is not stopped here; it has to notice the closed room by itself while frames are
  // pumped.
  EXPECT_TRUE(PumpUntil([&] { return !guest->isNetworkActive(); }));
}

TEST_F(HostJoin, TheJoinButtonConnectsToATypedAddress) {
  NetworkManager* host = MakeManager("Hostess", kHostId);
  ASSERT_TRUE(host->StartHost());
  // JoinGame is handed no manager, so the guest carries the tag.
  NetworkManager* guest = MakeManager("Guest", 77, /*tagged=*/true);
  engine::GameObject* page = engine::GameObject::Create("Join page");
  auto* join = page->AddComponent<JoinGame>();
  join->ipAddressInputField = page->AddComponent<engine::InputField>();
  join->joinButton = page->AddComponent<engine::Button>();
  // The port is the one the system chose, so it can be read only after StartHost.
  join->ipAddressInputField->set_text("127.0.0.1:" + std::to_string(host->network().port()));
  Step();  // binds the button
  join->joinButton->onClick.Invoke();
  EXPECT_TRUE(Joined(guest, 2));
}

TEST_F(HostJoin, AnAddressWithoutAPortIsJoinedOnTheHostPort) {
  NetworkManager* host = MakeManager("Hostess", kHostId);
  ASSERT_TRUE(host->StartHost());
  NetworkManager* guest = MakeManager("Guest", 77);
  guest->hostPort = host->network().port();  // the setting both players share
  guest->networkAddress = "127.0.0.1";
  // The typed address names no port, so the guest takes its own hostPort, set above to the port
  // the host really got.
  ASSERT_TRUE(guest->StartClient());
  EXPECT_TRUE(Joined(guest, 2));
}

TEST_F(HostJoin, TextsThatAreNoRoomStartNoClient) {
  NetworkManager* guest = MakeManager("Guest", 77, /*tagged=*/true);
  struct Case {
    const char* typed;
    bool byId;  // typed into the storefront's id field, else into the address field
    const char* logged;
  };
  // In the id field, 0 is a number but no room, and 18446744073709551616 is 2^64, one more than 64
  // bits can hold. In the address field, text made of digits alone is taken as a room id: the
  // twenty nines are too large, while 31337 is a valid id without an entry. The address with a
  // leading space is refused, although spaces around an id are accepted.
  const Case cases[] = {
      {"0", true, "Cannot join room 0"},
      {"abc", true, "Invalid Steam ID: abc"},
      {"18446744073709551616", true, "Invalid Steam ID: 18446744073709551616"},
      {" 1.2 ", true, "Invalid Steam ID:  1.2 "},
      {"", false, "IP address is empty"},
      {" 127.0.0.1:7777", false, "not an address a.b.c.d:port nor a room id"},
      {"99999999999999999999", false, "not a 64-bit room id"},
      {"31337", false, "No room of 31337 is open here"},
  };
  engine::GameObject* page = engine::GameObject::Create("Join page");
  auto* join = page->AddComponent<JoinGame>();
  join->ipAddressInputField = page->AddComponent<engine::InputField>();
  for (const Case& c : cases) {
    // A new capture for each case, so that an error logged by an earlier one cannot satisfy the
    // check.
    LogCapture log;
    if (c.byId) {
      SteamButtons(guest, c.typed)->ConnectToServer();
    } else {
      join->ipAddressInputField->set_text(c.typed);
      join->JoinHost();
      // The empty row is left out of this check, which covers only texts that reach the manager.
      if (*c.typed) {
        EXPECT_EQ(guest->networkAddress, c.typed) << "passed on unchanged";
      }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << '"' << c.typed << '"';
    EXPECT_FALSE(guest->isNetworkActive()) << '"' << c.typed << '"';
  }
}

TEST_F(HostJoin, AStaleEntryJustFindsNobody) {
  NetworkManager* gone = MakeManager("Gone", 999);
  ASSERT_TRUE(gone->StartHost());
  const uint16_t port = gone->network().port();
  // Stopping only the network skips the clean-up done by StopHost.
  gone->network().Stop();  // as a killed host would: the entry stays behind
  ASSERT_TRUE(engine::RoomRegistry(rooms).Find(999));

  NetworkManager* guest = MakeManager("Guest", 77);
  // A short timeout, so that the guest soon gives up on a host that does not answer.
  guest->netSettings.peerTimeoutMs = 100;
  guest->networkAddress = "999";
  LogCapture log;
  // The start itself succeeds because the entry gives an address; that nobody is there shows only
  // later, as the disconnect reason.
  ASSERT_TRUE(guest->StartClient());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "connecting to 127.0.0.1:" + std::to_string(port)));
  EXPECT_TRUE(PumpUntil([&] { return !guest->isNetworkActive(); }, 20000));
  EXPECT_EQ(guest->network().lastDisconnectReason(), engine::NetDisconnectReason::Unreachable);

  // The same id hosting again replaces the entry.
  ASSERT_TRUE(gone->StartHost());
  // Compared with the port now in use and not with the earlier `port`, since the new start may get
  // a different one.
  EXPECT_EQ(engine::RoomRegistry(rooms).Find(999)->port, gone->network().port());
}

// ---- the public-address lookup

class PublicAddress : public HostJoin {
 protected:
  struct Outcome {
    std::string label;
    bool hosting = false;
  };
  // Hosts through the host button against a server giving `answer`, and waits for the label.
  Outcome Lookup(const engine::testing::HttpsAnswer& answer, bool trustServer, long timeoutMs = 5000) {
    engine::testing::HttpsTestServer server(answer, engine::DataFolder());
    NetworkManager* manager = MakeManager("Hostess", kHostId, /*tagged=*/true);
    engine::GameObject* go = engine::GameObject::Create("Host button");
    auto* button = go->AddComponent<HostManager>();
    button->ipText = go->AddComponent<engine::Text>();
    button->lookup.url = server.url();
    button->lookup.timeoutMs = timeoutMs;
    // The authority file is what makes the test server's certificate acceptable; without it the
    // lookup ends with a certificate error.
    if (trustServer) button->lookup.caFile = server.caFile().string();
    button->StartHost();
    // Success and failure both write a text, so a label that is no longer empty marks the end of
    // the lookup either way.
    EXPECT_TRUE(PumpUntil([&] { return !button->ipText->text().empty(); }));
    return {button->ipText->text(), manager->isNetworkActive()};
  }
};

TEST_F(PublicAddress, AGoodAnswerIsShown) {
  const Outcome outcome = Lookup({200, "203.0.113.7"}, true);
  EXPECT_EQ(outcome.label, "IP Address: 203.0.113.7");
  EXPECT_TRUE(outcome.hosting);
}

TEST_F(PublicAddress, AFailedLookupIsLoggedAndTheRoomStaysOpen) {
  struct Case {
    const char* what;
    engine::testing::HttpsAnswer answer;
    bool trusted;
    long timeoutMs;
    const char* logged;
  };
  // Each row breaks one condition. The 404 carries a usable address, which must be ignored because
  // of the status; 65 characters are one more than the limit of 64; the slow server waits 1500 ms
  // against a timeout of 300. In the last row the answer is good but its sender is not trusted.
  const Case cases[] = {
      {"not found", {404, "203.0.113.7"}, true, 5000, "HTTP status 404"},
      {"65 bytes", {200, std::string(65, '1')}, true, 5000, "longer than 64 bytes"},
      {"not an address", {200, "<b>203.0.113.7</b>"}, true, 5000, "not an IPv4 address"},
      {"too slow", {200, "203.0.113.7", std::chrono::milliseconds(1500)}, true, 300, "timed out"},
      {"untrusted certificate", {200, "203.0.113.7"}, false, 5000, "certificate"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const Outcome outcome = Lookup(c.answer, c.trusted, c.timeoutMs);
    EXPECT_EQ(outcome.label, "Error getting IP Address") << c.what;
    // Hosting does not depend on the lookup, so the room is open whatever the answer was.
    EXPECT_TRUE(outcome.hosting) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Error getting public IP address: "))) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    // Each pass creates another tagged manager and button; the reset removes them before the next
    // pass creates its own.
    engine::Runtime::Reset();
  }
}

TEST_F(PublicAddress, AButtonGoneBeforeTheReplyLeavesTheLabelAlone) {
  const auto delay = std::chrono::milliseconds(100);
  engine::testing::HttpsTestServer server({200, "203.0.113.7", delay}, engine::DataFolder());
  MakeManager("Hostess", kHostId, /*tagged=*/true);
  // The label is on an object of its own, so it outlives the button and can still be read at the
  // end.
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  engine::GameObject* go = engine::GameObject::Create("Host button");
  auto* button = go->AddComponent<HostManager>();
  button->ipText = label;
  button->lookup.url = server.url();
  button->lookup.caFile = server.caFile().string();
  button->StartHost();
  Step();
  // The button goes while its request is pending: one frame has run, and the server holds the
  // answer back for 100 ms.
  engine::Object::Destroy(go);
  // Well past the time the reply would have come.
  const auto until = std::chrono::steady_clock::now() + 4 * delay;
  // The condition is only the clock. Pumping for 400 ms instead of sleeping gives a late reply
  // every chance to reach the label.
  PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
  EXPECT_EQ(label->text(), "");
}

}  // namespace
}  // namespace game
