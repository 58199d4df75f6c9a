// The player record of an online room, played over the loopback with a host and two guests in this process.
#include <array>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "game/data/game_manager.h"
#include "game/online/online_match.h"
#include "game/online/player.h"
#include "game/online/room_rules.h"
#include "support/net_fixture.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::NetworkContext;

// Ids the host's checks accept as a hero and a card. The refusal cases below swap in 77777 and
// 99999 for them, so both must stay in the tables that GameManager::config() reads.
constexpr int32_t kHero = 101;
constexpr int32_t kCard = 10011;

// Every test starts from a full exchange of records: a host with four places and two guests, each
// with its own context and its own copy of all three records. A test sends commands through Me,
// pumps until the copies agree, then reads them through On. All contexts share this process, so
// each lookup names the context whose copy it wants.
class OnlinePlayer : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The game has read its tables before anyone can host (the main screen needs them). Read them here too: read
    // inside the host's first card check, they would hold that one frame for longer than a slow build's peer
    // timeout, and every guest would be dropped.
    GameManager::config();
    // Set before the first context is made, so that the records of host and guests are Players,
    // the type On and Me ask for.
    recordFactory = &Player::Create;
    // Stored before MakeHost, because the host's record takes its preparation time from here. The
    // first test expects 25 on that record and 0 on a guest's.
    engine::PlayerPrefs::SetInt("battlePreparationTime", 25);  // what the host typed when it made the room
    host = MakeHost(4, "Hostess");
    alice = Join(*host, 2001, "Alice");
    bob = Join(*host, 2002, "Bob");
    // Joining is not enough: each side learns of the others in its own time. The tests dereference
    // On and Me without a check, so none may begin before all nine copies exist.
    ASSERT_TRUE(PumpUntil([&] {
      return Player::allPlayers(*host).size() == 3 && Player::allPlayers(*alice).size() == 3 &&
             Player::allPlayers(*bob).size() == 3;
    }));
  }
  // The copy of `owner`'s record that `context` holds. The owner's connection id names the same
  // player in every process, while the pointers differ. The result can be null once that player is
  // gone.
  Player* On(const NetworkContext& context, const NetworkContext& owner) const {
    return RecordOf<Player>(context, owner.localConnectionId());
  }
  Player* Me(const NetworkContext& context) const { return Local<Player>(context); }
  // Pumps until every process holds `value` for the field that `read` reads from `owner`'s record.
  template <class Read>
  bool Everywhere(const NetworkContext& owner, Read read) {
    // A missing record counts as not there yet, not as a failure. Records are looked up again on
    // every pass, so no pointer is kept from one pump to the next.
    return PumpUntil([&] {
      for (const NetworkContext* c : {host.get(), alice.get(), bob.get()})
        if (!On(*c, owner) || !read(*On(*c, owner))) return false;
      return true;
    });
  }
  std::unique_ptr<NetworkContext> host, alice, bob;
};

TEST_F(OnlinePlayer, JoiningGivesEveryProcessThreeRecordsAndOneHost) {
  for (NetworkContext* c : {host.get(), alice.get(), bob.get()}) {
    Player* server = Player::GetServerPlayer(*c);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->connectionId(), NetworkContext::kHostConnection);
    EXPECT_EQ(server->maxConnections, 4);
    EXPECT_EQ(server->steamId, 1000u);
    int servers = 0;
    // GetServerPlayer returns a single record and would hide a second flagged one, so the flags
    // are counted as well.
    for (const auto& p : Player::allPlayers(*c)) servers += p->m_isServer ? 1 : 0;
    EXPECT_EQ(servers, 1);
    EXPECT_EQ(Player::GetLocalPlayer(*c), c->localRecord());
    EXPECT_EQ(On(*c, *alice)->playerName, "Alice");
    EXPECT_EQ(On(*c, *alice)->steamId, 2001u);
  }
  // The host's record carries the room's preparation time; nobody else's does.
  ASSERT_TRUE(PumpUntil([&] {
    const Player* server = Player::GetServerPlayer(*bob);
    return server && server->preparationTime == 25;
  }));
  EXPECT_EQ(On(*bob, *alice)->preparationTime, 0);
  // The room counts its players against its size.
  EXPECT_EQ(std::to_string(Player::allPlayers(*alice).size()) + " / " +
                std::to_string(Player::GetServerPlayer(*alice)->maxConnections),
            "3 / 4");
}

TEST_F(OnlinePlayer, OneLayerOfCardsReachesEveryoneAndTheMatchStartClearsIt) {
  LogCapture log;
  Me(*alice)->Combat(true);
  Me(*alice)->CmdHealth(Player::kStartHealth);
  Me(*alice)->CmdCurrentRound(3);
  // Hero, round, shop level, then the nine card places, where 0 is an empty place. The round given
  // here lands in `round`; CmdCurrentRound above writes the separate `currentRound`.
  Me(*alice)->CmdSendCards(kHero, 3, 2, {kCard, 0, 0, 0, 0, 0, 0, 0, 0});
  // Takes no cards of its own: it shows those already sent, so it has to follow CmdSendCards.
  Me(*alice)->CmdSendShowCards();
  Me(*alice)->CmdDamage(2);
  Me(*alice)->CmdCurrentCombatRound(3, On(*alice, *bob));
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.showCardId1 == kCard && p.damage == 2; }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Received card IDs from client: 3, 10011, 0, 0, 0, 0, 0, 0, 0, 0"));
  for (NetworkContext* c : {host.get(), alice.get(), bob.get()}) {
    const Player& a = *On(*c, *alice);
    EXPECT_EQ(a.playerId, kHero);
    EXPECT_EQ(a.round, 3);
    EXPECT_EQ(a.shopLevel, 2);
    EXPECT_EQ(a.NetworkcardId(1), kCard);
    EXPECT_EQ(a.NetworkrivalPlayer_Server(), On(*c, *bob)) << "the rival resolves to each process's own copy";
  }

  // Clears what belongs to one layer: `round`, the card places and the shown cards. The checks
  // below pin down what must survive it: both current rounds, damage, health, name and hero.
  Me(*alice)->CmdInitialRound();
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.round == 0 && p.showCardId1 == 0; }));
  const Player& a = *On(*bob, *alice);
  // Card places are numbered from 1, up to and including kCardPlaces.
  for (int k = 1; k <= Player::kCardPlaces; ++k) {
    EXPECT_EQ(a.NetworkcardId(k), 0);
    EXPECT_EQ(a.NetworkshowCardId(k), 0);
  }
  EXPECT_EQ(a.currentRound, 3);
  EXPECT_EQ(a.currentCombatRound, 3);
  EXPECT_EQ(a.damage, 2);
  EXPECT_EQ(a.health, Player::kStartHealth);
  EXPECT_EQ(a.playerName, "Alice");
  EXPECT_EQ(a.playerId, kHero);
}

TEST_F(OnlinePlayer, AnEqualWriteSendsNoDeltaAndHealthGoesBelowZero) {
  Me(*alice)->CmdHealth(Player::kStartHealth);
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.health == Player::kStartHealth; }));
  // Read only after the new health has reached every process, so the delta that carried it is
  // already counted and cannot be taken for one caused by the equal write.
  const uint64_t sent = host->traffic().messagesSent;
  On(*host, *alice)->set_Networkhealth(Player::kStartHealth);
  EXPECT_EQ(On(*host, *alice)->dirtyMask(), 0u);
  Settle();
  EXPECT_EQ(host->traffic().messagesSent, sent);

  // Health is not held at zero: 30 - 45 gives -15, and every process sees the negative value.
  Me(*alice)->CmdDeductHealth(45);
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.health == -15; }));
}

TEST_F(OnlinePlayer, ARefusedValueIsCorrectedInTheSendersCopy) {
  LogCapture log;
  Me(*alice)->CmdHealth(Player::kStartHealth);
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.health == Player::kStartHealth; }));
  struct Case {
    const char* name;
    std::function<void(Player&)> send;
    const char* logged;
    bool cards;  // the refused command is one of cards: its card places come back; else its health does
  };
  // Each row breaks one rule and keeps its other values valid, so the logged text can only come
  // from the rule under test. The unknown card sits in the second place behind a good one, which
  // shows that the check goes past the first place.
  const Case cases[] = {
      {"negative loss", [](Player& p) { p.CmdDeductHealth(-5); }, "a loss of -5", false},
      {"unknown card", [](Player& p) { p.CmdSendCards(kHero, 1, 1, {kCard, 99999, 0, 0, 0, 0, 0, 0, 0}); },
       "card 99999 is not a card", true},
      {"grade 3", [](Player& p) { p.CmdSendCards(kHero, 1, 1, {10013, 0, 0, 0, 0, 0, 0, 0, 0}); },
       "card 10013 is not a card", true},
      {"unknown hero", [](Player& p) { p.CmdSendCards(77777, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}); },
       "hero 77777 is not a hero", true},
      {"shop level 7", [](Player& p) { p.CmdSendCards(kHero, 1, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0}); },
       "shop level 7 is not 1 to 6", true},
  };
  for (const Case& c : cases) {
    // Held as a Ref because it is used again after the pump below.
    const engine::Ref<Player> mine(Me(*alice));
    ASSERT_TRUE(mine) << c.name << ": Alice has no record";
    // The provisional copy a sender writes before the host answers (as the fight start does with its cards).
    mine->health = 99;
    // These values differ from the host's 0, as 99 does from its 30. Were they equal, the wait
    // below would pass at once without any correction having arrived.
    mine->cardId1 = 5;
    mine->shopLevel = 7;
    c.send(*mine);
    // A refusal sends back only the fields its command would have written, so a card case waits
    // for the card and shop level and the loss case for the health.
    ASSERT_TRUE(PumpUntilOn(mine, [&](const Player& p) {
      return c.cards ? p.cardId1 == 0 && p.shopLevel == 0 : p.health == Player::kStartHealth;
    })) << c.name;
    // The log is shared by all rows, so each row needs a text of its own; otherwise an earlier
    // refusal would satisfy a later row.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.name;
    EXPECT_TRUE(alice->isConnected()) << c.name;
    const Player* onHost = On(*host, *alice);
    ASSERT_NE(onHost, nullptr) << c.name << ": Alice's record on the host went";
    EXPECT_EQ(onHost->health, Player::kStartHealth) << c.name;
    // A refused command is dropped whole: in the unknown card row the good card 10011 in place 1
    // is not kept either.
    EXPECT_EQ(onHost->cardId1, 0) << c.name;
    // Puts back by hand what the refusal left alone, such as the health of 99 after a card case,
    // so that the next row starts from the host's values.
    mine->health = Player::kStartHealth;
    mine->cardId1 = 0;
    mine->shopLevel = 0;
  }
}

TEST_F(OnlinePlayer, AGuestSetsOnlyItsDisplayName) {
  LogCapture log;
  // Claims the host's steam id, image 7, the server flag and 64 places along with the name. Only
  // the name is taken, with its outer spaces and line break removed and its angle brackets kept.
  Me(*alice)->CmdDeductPlayer(1000, "  <b>Alicia</b>\n", 7, true, 64);
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.playerName == "<b>Alicia</b>"; }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "only the host sets it"));
  for (NetworkContext* c : {host.get(), alice.get(), bob.get()}) {
    const Player& a = *On(*c, *alice);
    EXPECT_EQ(a.steamId, 2001u);
    EXPECT_EQ(a.imageID, 0);
    EXPECT_FALSE(a.m_isServer);
    EXPECT_EQ(a.maxConnections, 4);
    EXPECT_EQ(Player::GetServerPlayer(*c), On(*c, *host));
  }
}

TEST_F(OnlinePlayer, OnlyTheHostsConnectionKicksAndNeverItsOwnRecord) {
  LogCapture log;
  On(*host, *bob)->set_Networkm_isServer(true);  // a flag is no authority
  Me(*bob)->CmdKickPlayer(On(*bob, *alice));
  Me(*host)->CmdKickPlayer(Me(*host));
  // A refused kick changes nothing that could be waited for, so a run of frames passes before the
  // checks that everybody is still here.
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "only the host kicks"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the host's own record cannot be kicked"));
  EXPECT_TRUE(alice->isConnected());
  EXPECT_EQ(Player::allPlayers(*host).size(), 3u);

  // Bob's record still carries the server flag set above, and it does not shield him: the refusal
  // protects the host's own record, not a flagged one.
  Me(*host)->CmdKickPlayer(On(*host, *bob));
  ASSERT_TRUE(PumpUntil([&] { return !bob->isActive() && Player::allPlayers(*alice).size() == 2; }));
  EXPECT_EQ(bob->lastDisconnectReason(), engine::NetDisconnectReason::Kicked);
  EXPECT_EQ(Player::allPlayers(*host).size(), 2u);
}

TEST_F(OnlinePlayer, AGuestLeavingMidFightLeavesRivalsResolvingToNone) {
  for (NetworkContext* c : {host.get(), alice.get(), bob.get()}) Me(*c)->Combat(true);
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*alice).size() == 3; }));
  Me(*alice)->CmdCurrentCombatRound(1, On(*alice, *bob));
  // The reference must first resolve everywhere; otherwise the nulls at the end could mean that it
  // never arrived.
  ASSERT_TRUE(Everywhere(*alice, [&](const Player& p) { return p.NetworkrivalPlayer_Server() != nullptr; }));
  bob->Stop();
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*alice).size() == 2 && Player::allPlayers(*host).size() == 2; }));
  EXPECT_EQ(Me(*alice)->NetworkrivalPlayer_Server(), nullptr);
  EXPECT_EQ(On(*host, *alice)->NetworkrivalPlayer_Server(), nullptr);
}

TEST_F(OnlinePlayer, TheRivalIsAnotherPlayerOfTheMatch) {
  EXPECT_EQ(Player::GetNonLocalPlayer(*alice), nullptr) << "nobody is in the match yet";
  Me(*alice)->Combat(true);
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*alice).size() == 1; }));
  EXPECT_EQ(Player::GetNonLocalPlayer(*alice), nullptr) << "alone in the match";
  EXPECT_FALSE(Me(*alice)->rivalPlayer);
  Me(*host)->Combat(true);
  Me(*bob)->Combat(true);
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*alice).size() == 3; }));
  // Two candidates remain, the host and bob: 0.0 picks place 0, and 0.99 x 2 = 1.98 picks place 1.
  engine::ScopedRandomScript script({0.0f, 0.99f});
  Player* first = Player::GetNonLocalPlayer(*alice);
  Player* second = Player::GetNonLocalPlayer(*alice);
  EXPECT_EQ(first, On(*alice, *host)) << "candidates in match order, the local player left out";
  EXPECT_EQ(second, On(*alice, *bob));
  // Each draw replaces the rival kept on the local record, so the second one stands.
  EXPECT_EQ(Me(*alice)->rivalPlayer.get(), second);
}

TEST_F(OnlinePlayer, ADeltaCarriesOnlyTheChangedFields) {
  Player& aliceOnHost = *On(*host, *alice);
  // Read right before the write, so that the difference holds this one delta: 18 bytes to each
  // guest, 36 in all. A further changed field would add to it.
  const uint64_t bytes = host->traffic().bytesSent;
  aliceOnHost.set_NetworkrivalPlayer_Server(On(*host, *bob));
  // Bits follow the order of the full form tested in PlayerWire: eight fields up to the hero take
  // bits 0 to 7, the eighteen card places 8 to 25, seven numbers 26 to 32, and the rival 33.
  EXPECT_EQ(aliceOnHost.dirtyMask(), uint64_t{1} << 33);
  ASSERT_TRUE(Everywhere(*alice, [&](const Player& p) { return p.NetworkrivalPlayer_Server() != nullptr; }));
  // To each of the two guests: the type, the record's id, the mask, and the reference (id and component index).
  EXPECT_EQ(host->traffic().bytesSent - bytes, 2u * (1 + 4 + 8 + 4 + 1));
}

// ---- the room and the match

TEST_F(OnlinePlayer, TheHostStartsOnceEveryGuestIsReadyAndTheReadyFollowIntoTheMatch) {
  EXPECT_FALSE(RoomRules::StartRuleHolds(*host)) << "no guest is ready";
  EXPECT_FALSE(RoomRules::StartMatch(*host));
  // The result is the state asked for, not the one the host has confirmed, hence the wait on the
  // next line.
  EXPECT_TRUE(RoomRules::ToggleReady(*alice));
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.ready; }));
  EXPECT_FALSE(RoomRules::StartRuleHolds(*host)) << "bob is not ready; the host's own flag plays no part";
  EXPECT_FALSE(RoomRules::StartMatch(*alice)) << "only the host starts";
  EXPECT_TRUE(RoomRules::ToggleReady(*bob));
  ASSERT_TRUE(Everywhere(*bob, [](const Player& p) { return p.ready; }));
  EXPECT_TRUE(RoomRules::StartRuleHolds(*host));

  ASSERT_TRUE(RoomRules::StartMatch(*host));
  std::array<bool, 3> entered{};
  const std::array<NetworkContext*, 3> all = {host.get(), alice.get(), bob.get()};
  ASSERT_TRUE(PumpUntil([&] {
    // A true answer is kept and that context is not asked again, since the three may enter on
    // different passes.
    for (std::size_t i = 0; i < all.size(); ++i) entered[i] = entered[i] || RoomRules::FollowIntoMatch(*all[i]);
    return entered[0] && entered[1] && entered[2];
  }));
  for (NetworkContext* c : all) ASSERT_TRUE(Everywhere(*c, [](const Player& p) { return p.combat && !p.ready; }));
  // No command in this test sets the health; entering the match does.
  EXPECT_EQ(On(*host, *bob)->health, Player::kStartHealth);
  EXPECT_FALSE(RoomRules::StartRuleHolds(*host)) << "a room already in a match cannot start another";
}

TEST_F(OnlinePlayer, AGuestNoLongerReadyWhenTheMatchStartsStaysInTheRoom) {
  RoomRules::ToggleReady(*alice);
  RoomRules::ToggleReady(*bob);
  ASSERT_TRUE(Everywhere(*bob, [](const Player& p) { return p.ready; }));
  EXPECT_FALSE(RoomRules::ToggleReady(*bob)) << "pressed again, it asks to be unready";
  // Nothing is pumped between bob's second press and this call, so the start is allowed on the old
  // flag while his entry is decided later on the new one.
  ASSERT_TRUE(RoomRules::StartMatch(*host)) << "the host has not heard bob's second press yet";
  ASSERT_TRUE(PumpUntil([&] { return !On(*host, *bob)->ready && !Me(*bob)->ready; }));
  bool aliceIn = false, bobIn = false;
  Settle(60, [&] {
    // The call stands left of the ||, so both guests are asked on every step and a late entry by
    // bob would be caught too.
    aliceIn = RoomRules::FollowIntoMatch(*alice) || aliceIn;
    bobIn = RoomRules::FollowIntoMatch(*bob) || bobIn;
  });
  EXPECT_TRUE(aliceIn);
  EXPECT_FALSE(bobIn);
  EXPECT_FALSE(On(*host, *bob)->combat);
  EXPECT_TRUE(On(*host, *alice)->combat);
}

TEST(OnlineMatchLoss, IsTheRivalsShopLevelPlusTheLayerAboveTen) {
  struct Case {
    int32_t damage, layer, loss;
  };
  // Layers up to 10 add nothing and each one above adds 1: layer 11 gives 3 + 1 = 4, layer 25
  // gives 6 + 15 = 21.
  for (const Case& c : {Case{3, 1, 3}, Case{3, 10, 3}, Case{3, 11, 4}, Case{6, 25, 21}})
    EXPECT_EQ(OnlineMatch::LossOf(c.damage, c.layer), c.loss) << c.damage << " at layer " << c.layer;
}

TEST_F(OnlinePlayer, ALossEqualToTheHealthLeftTakesThePlayerOutOfTheMatch) {
  for (NetworkContext* c : {alice.get(), bob.get()}) {
    Me(*c)->Combat(true);
    Me(*c)->CmdHealth(Player::kStartHealth);
  }
  // The loss is worked out from the `damage` on the player's own record. At layer 20 it grows by
  // 10, so 19 becomes 29 and leaves 1 health, while 20 becomes 30 and leaves none.
  Me(*alice)->CmdDamage(19);
  Me(*bob)->CmdDamage(20);
  for (NetworkContext* c : {alice.get(), bob.get()})
    ASSERT_TRUE(Everywhere(*c, [](const Player& p) { return p.damage >= 19 && p.health == Player::kStartHealth; }));
  OnlineMatch aliceMatch(*alice), bobMatch(*bob);
  EXPECT_TRUE(aliceMatch.SurvivesLoss(20)) << "29 of 30";
  EXPECT_FALSE(bobMatch.SurvivesLoss(20)) << "30 of 30";
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.health == 1 && p.combat; }));
  ASSERT_TRUE(Everywhere(*bob, [](const Player& p) { return p.health == 0 && !p.combat; }));
}

TEST_F(OnlinePlayer, APlayerWhoLeavesNoLongerHoldsUpTheLayer) {
  for (NetworkContext* c : {host.get(), alice.get(), bob.get()}) Me(*c)->Combat(true);
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*host).size() == 3; }));
  // Made once and asked before and after bob leaves, so its answers have to follow the current
  // players of the match and not those present at its creation.
  OnlineMatch hostMatch(*host);
  for (NetworkContext* c : {host.get(), alice.get()}) {
    Me(*c)->CmdCurrentRound(2);
    Me(*c)->CmdSendCards(kHero, 2, 1, {kCard, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  ASSERT_TRUE(Everywhere(*alice, [](const Player& p) { return p.round == 2; }));
  // Host and alice have done both steps, so bob alone makes these two false. After he leaves, no
  // further command is sent and both turn true.
  EXPECT_FALSE(hostMatch.EveryoneEntered(2));
  EXPECT_FALSE(hostMatch.EveryoneSentCards(2));
  bob->Stop();  // in the middle of the preparation
  ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*host).size() == 2; }));
  EXPECT_TRUE(hostMatch.EveryoneEntered(2));
  EXPECT_TRUE(hostMatch.EveryoneSentCards(2));
}

// The full form is every field in bit order: a peer of another make reads it by this order alone.
class PlayerWire : public engine::testing::SceneTest {};

TEST_F(PlayerWire, TheFullFormIsEveryFieldInBitOrder) {
  auto* p = engine::GameObject::Create("p")->AddComponent<Player>();
  p->steamId = 0x0102030405060708ull;
  p->playerName = "Zo";
  p->imageID = 2;
  p->m_isServer = true;
  p->maxConnections = 4;
  p->ready = false;
  p->combat = true;
  p->playerId = 101;
  for (int k = 1; k <= Player::kCardPlaces; ++k) {
    // Every place gets its own value, 11 to 19 and 21 to 29, so two places swapped or the two
    // blocks exchanged would change the bytes.
    p->set_NetworkcardId(k, 10 + k);
    p->set_NetworkshowCardId(k, 20 + k);
  }
  p->round = 31;
  p->currentRound = 32;
  p->currentCombatRound = 33;
  p->shopLevel = 5;
  p->damage = 6;
  p->health = -7;
  p->preparationTime = 25;
  p->rivalPlayer_Server = {9, 0};
  engine::NetWriter full;
  p->SerializeSyncVars(full, true);

  // Written out by hand with the plain writer calls instead of through the record, so a field
  // moved, added or resized in Player makes the two differ.
  engine::NetWriter expected;
  expected.WriteU64(0x0102030405060708ull);
  expected.WriteString("Zo");
  expected.WriteI32(2);
  expected.WriteBool(true);
  expected.WriteI32(4);
  expected.WriteBool(false);
  expected.WriteBool(true);
  expected.WriteI32(101);
  for (int k = 1; k <= 9; ++k) expected.WriteI32(10 + k);
  for (int k = 1; k <= 9; ++k) expected.WriteI32(20 + k);
  for (const int32_t v : {31, 32, 33, 5, 6, -7, 25}) expected.WriteI32(v);
  expected.WriteRef({9, 0});
  EXPECT_EQ(full.bytes(), expected.bytes());
  // 132 bytes in all. The two-letter name takes 4, the seven numbers from round to preparation
  // time 28, and the reference 5: a four-byte id and a one-byte component index.
  EXPECT_EQ(full.size(), 8u + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 36 + 36 + 28 + 5);
}

TEST(PlayerName, IsCleanedAndCapped) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Control characters go, but the printable rest of an escape sequence stays, as in "[31m". The
  // byte C3 is dropped because 28 cannot continue it, and 28 itself is kept as "(". A name with
  // nothing left becomes "Player". The cap is 32 bytes, not letters.
  const Case cases[] = {
      {"Alice", "Alice"},
      {"  Bob  ", "Bob"},
      {"Ca\nrol\x1B[31m", "Carol[31m"},
      {"\xC3\x28Zoë", "(Zoë"},
      {"", "Player"},
      {"   ", "Player"},
      {"0123456789abcdef0123456789abcdefXYZ", "0123456789abcdef0123456789abcdef"},
      {"ééééééééééééééééé", "éééééééééééééééé"},  // 17 two-byte letters: 16 fit in 32 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizePlayerName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
