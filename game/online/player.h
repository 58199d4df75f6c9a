// The networked player record of an online room (mode "battle"): one per connection, made by the networking layer
// on the host and on every client. The host holds the authoritative copy and sends it out; a client changes its
// own record only through the commands, which the host checks before it applies them.
//
// The lists of records (`allPlayers`, `combatPlayers`) and the queries belong to one instance of the networking
// layer, so that one process can run a host and its guests side by side.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/net/network_context.h"
#include "engine/net/network_record.h"

namespace game {

class Player;

// The records present in one instance of the networking layer.
struct PlayerLists {
  std::vector<engine::Ref<Player>> allPlayers;     // in the order they started
  std::vector<engine::Ref<Player>> combatPlayers;  // those with `combat` set, rebuilt every frame by the local one
};

class Player : public engine::NetworkRecord {
 public:
  static constexpr int32_t kStartHealth = 30;
  static constexpr int32_t kMaxShopLevel = 6;
  static constexpr int kCardPlaces = 9;
  static constexpr int kSyncVarCount = 34;
  static constexpr uint64_t kAllSyncBits = (uint64_t{1} << kSyncVarCount) - 1;
  // The preparation countdown's two marks (`m_Timer`).
  static constexpr float kWaitingForPlayers = 999999.0f;
  static constexpr float kIdle = 1000000000.0f;

  // Makes a record for the layer: a kept scene object carrying a Player. On the host the identity fields are set
  // here from the connection's handshake, before anyone sees the record.
  static engine::NetworkRecord* Create(const engine::NetSpawn& spawn);

  // ---- synchronised fields, in bit order (bit 0 first). Read them directly; write them through the properties.
  uint64_t steamId = 0;
  std::string playerName;
  int32_t imageID = 0;
  bool m_isServer = false;
  int32_t maxConnections = 0;
  bool ready = false;
  bool combat = false;
  int32_t playerId = 0;
  int32_t cardId1 = 0, cardId2 = 0, cardId3 = 0, cardId4 = 0, cardId5 = 0, cardId6 = 0, cardId7 = 0, cardId8 = 0,
          cardId9 = 0;
  int32_t showCardId1 = 0, showCardId2 = 0, showCardId3 = 0, showCardId4 = 0, showCardId5 = 0, showCardId6 = 0,
          showCardId7 = 0, showCardId8 = 0, showCardId9 = 0;
  int32_t round = 0;
  int32_t currentRound = 0;
  int32_t currentCombatRound = 0;
  int32_t shopLevel = 0;
  int32_t damage = 0;
  int32_t health = 0;
  int32_t preparationTime = 0;
  // Stored as the referenced record's id pair; read it through NetworkrivalPlayer_Server.
  engine::NetRecordRef rivalPlayer_Server;

  // ---- local fields, never sent
  float m_Timer = 0;
  engine::Ref<Player> rivalPlayer;
  engine::Ref<Player> spectatingPlayer;
  bool spectating = false;
  // The record's row on the room page, made when it starts (none without a room page).
  engine::Ref<engine::GameObject> PlayerShow;

  // ---- properties: a write stores the value and marks its bit, only when it differs from the stored one
#define BRAWNEL_SYNC_PROPERTY(type, field, bit)                           \
  const type& Network##field() const { return field; }                    \
  void set_Network##field(type value) { SetSyncVar(field, std::move(value), bit); }
  BRAWNEL_SYNC_PROPERTY(uint64_t, steamId, 0)
  BRAWNEL_SYNC_PROPERTY(std::string, playerName, 1)
  BRAWNEL_SYNC_PROPERTY(int32_t, imageID, 2)
  BRAWNEL_SYNC_PROPERTY(bool, m_isServer, 3)
  BRAWNEL_SYNC_PROPERTY(int32_t, maxConnections, 4)
  BRAWNEL_SYNC_PROPERTY(bool, ready, 5)
  BRAWNEL_SYNC_PROPERTY(bool, combat, 6)
  BRAWNEL_SYNC_PROPERTY(int32_t, playerId, 7)
  BRAWNEL_SYNC_PROPERTY(int32_t, round, 26)
  BRAWNEL_SYNC_PROPERTY(int32_t, currentRound, 27)
  BRAWNEL_SYNC_PROPERTY(int32_t, currentCombatRound, 28)
  BRAWNEL_SYNC_PROPERTY(int32_t, shopLevel, 29)
  BRAWNEL_SYNC_PROPERTY(int32_t, damage, 30)
  BRAWNEL_SYNC_PROPERTY(int32_t, health, 31)
  BRAWNEL_SYNC_PROPERTY(int32_t, preparationTime, 32)
#undef BRAWNEL_SYNC_PROPERTY
  // The nine card places and the nine shown places, k = 1 to 9 (bits 8 to 16 and 17 to 25).
  int32_t NetworkcardId(int k) const { return this->*kCardFields[Place(k)]; }
  void set_NetworkcardId(int k, int32_t value) { SetSyncVar(this->*kCardFields[Place(k)], value, 7 + k); }
  int32_t NetworkshowCardId(int k) const { return this->*kShowCardFields[Place(k)]; }
  void set_NetworkshowCardId(int k, int32_t value) { SetSyncVar(this->*kShowCardFields[Place(k)], value, 16 + k); }
  // The record present in this process that the reference names, or none.
  Player* NetworkrivalPlayer_Server() const;
  void set_NetworkrivalPlayer_Server(const Player* rival);

  // ---- the lists and queries of one instance of the networking layer
  static PlayerLists& Lists(engine::NetworkContext& network);
  static std::vector<engine::Ref<Player>>& allPlayers(engine::NetworkContext& network);
  static std::vector<engine::Ref<Player>>& combatPlayers(engine::NetworkContext& network);
  static Player* GetLocalPlayer(engine::NetworkContext& network);
  static Player* GetServerPlayer(engine::NetworkContext& network);
  // Picks a rival for the local player among the other players of the match and keeps it in `rivalPlayer`.
  static Player* GetNonLocalPlayer(engine::NetworkContext& network);

  // The local player's cards for this layer: rebuilds the hero from the shop (skills, pets), fills the hero, the
  // layer as `round`, the shop level and the nine card places from the hero's skills after its basic attack,
  // and sends them to the host.
  void SendCards();

  // ---- commands, called on this process's own record; the host runs them on its copy
  void CmdSendCards(int32_t m_playerId, int32_t m_round, int32_t m_shopLevel, const int32_t (&ids)[kCardPlaces]);
  void CmdSendShowCards();
  void CmdHealth(int32_t m_Health);
  void CmdDeductHealth(int32_t damageTaken);
  void CmdDamage(int32_t m_damage);
  void CmdPreparationTime(int32_t m_preparationTime);
  void CmdDeductPlayer(uint64_t m_steamId, const std::string& m_playerName, int32_t m_imageID, bool m_isServerFlag,
                       int32_t m_maxConnections);
  void CmdKickPlayer(const Player* playerToKick);
  void Ready(bool m_ready);
  void Combat(bool m_combat);
  void CmdInitialRound();
  void CmdCurrentRound(int32_t m_currentRound);
  void CmdCurrentCombatRound(int32_t m_currentCombatRound, const Player* m_rivalPlayer_Server);

  // ---- replication
  void SerializeSyncVars(engine::NetWriter& writer, bool forceAll) const override;
  bool DeserializeSyncVars(engine::NetReader& reader, bool initialState) override;
  std::span<const engine::NetCommand> commands() const override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend struct PlayerCommands;
  // Puts this record's row on the room page, with the kick button for the host on the others' rows.
  void AddRoomRow(const Player* local);
  // Marks fields for sending again without changing them (a refused command's).
  void MarkFields(uint64_t bits);
  template <class T>
  void SetSyncVar(T& field, T value, int bit) {
    if (field == value) return;
    field = std::move(value);
    SetDirtyBit(uint64_t{1} << bit);
  }
  static constexpr int32_t Player::*kCardFields[kCardPlaces] = {
      &Player::cardId1, &Player::cardId2, &Player::cardId3, &Player::cardId4, &Player::cardId5,
      &Player::cardId6, &Player::cardId7, &Player::cardId8, &Player::cardId9};
  static constexpr int32_t Player::*kShowCardFields[kCardPlaces] = {
      &Player::showCardId1, &Player::showCardId2, &Player::showCardId3, &Player::showCardId4, &Player::showCardId5,
      &Player::showCardId6, &Player::showCardId7, &Player::showCardId8, &Player::showCardId9};
  // Place k (1 to 9) as an index; a place outside them is a programming error.
  static std::size_t Place(int k);

  // The lists this record joined when it started (kept: its layer may have stopped by the time it goes).
  std::shared_ptr<PlayerLists> lists_;
};

// What a peer may name, checked by the host when it takes a command and again by whoever builds a unit from
// another player's record: a hero is an NpcConfig row; a card a table's card of grade 0 to 2 (a card merges at
// most twice).
bool IsPeerHero(int32_t id);
bool IsPeerCard(int32_t id);

// A display name as the room shows it: control characters and bytes that are not UTF-8 dropped, spaces at the ends
// trimmed, at most kMaxPlayerNameBytes bytes (whole characters), "Player" when nothing is left.
inline constexpr std::size_t kMaxPlayerNameBytes = 32;
std::string SanitizePlayerName(std::string_view name);

}  // namespace game
