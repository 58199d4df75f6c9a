/*
 * Holds one player's record in a room and keeps its copies alike. The Cmd methods pack their
 * arguments for CallCommand; on the host the matching PlayerCommands handler reads and checks
 * them, then changes the fields through setters. SerializeSyncVars and DeserializeSyncVars carry
 * field values between machines, walking one table by bit number. Start enters the record in lists
 * shared through its network context, the local record's Update rebuilds the list of fighting
 * players, and OnDestroy removes the record. Heroes, cards and names from a peer go through the
 * functions at the end.
 */
#include "game/online/player.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/net/net_codec.h"
#include "engine/render/utf8.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/online/network_manager.h"
#include "game/online/network_manager_ui.h"
#include "game/online/player_show.h"
#include "game/run/shop_config.h"

namespace game {

using engine::CommandResult;
using engine::NetReader;
using engine::NetRecordRef;
using engine::NetWriter;

namespace {

// The synchronised fields by bit: the order of both replication forms.
using SyncField = std::variant<uint64_t Player::*, std::string Player::*, int32_t Player::*, bool Player::*,
                               NetRecordRef Player::*>;
// A field's position here is its bit number in the masks, and literal numbers elsewhere rely on
// it: 7 is playerId, 26 round, 31 health, 33 the rival. Moving an entry means changing those
// numbers too, and sender and receiver must use the same order.
const std::array<SyncField, Player::kSyncVarCount> kSyncFields = {
    &Player::steamId,     &Player::playerName,   &Player::imageID,     &Player::m_isServer,  &Player::maxConnections,
    &Player::ready,       &Player::combat,       &Player::playerId,    &Player::cardId1,     &Player::cardId2,
    &Player::cardId3,     &Player::cardId4,      &Player::cardId5,     &Player::cardId6,     &Player::cardId7,
    &Player::cardId8,     &Player::cardId9,      &Player::showCardId1, &Player::showCardId2, &Player::showCardId3,
    &Player::showCardId4, &Player::showCardId5,  &Player::showCardId6, &Player::showCardId7, &Player::showCardId8,
    &Player::showCardId9, &Player::round,        &Player::currentRound, &Player::currentCombatRound,
    &Player::shopLevel,   &Player::damage,       &Player::health,      &Player::preparationTime,
    &Player::rivalPlayer_Server};

// Overloads by type let the visitors below handle each field without a switch; a new field type
// needs a Write, a Read and a place in both variants.
void Write(NetWriter& w, uint64_t v) { w.WriteU64(v); }
void Write(NetWriter& w, const std::string& v) { w.WriteString(v); }
void Write(NetWriter& w, int32_t v) { w.WriteI32(v); }
void Write(NetWriter& w, bool v) { w.WriteBool(v); }
void Write(NetWriter& w, NetRecordRef v) { w.WriteRef(v); }
void Read(NetReader& r, uint64_t& v) { r.ReadU64(v); }
// The limit is the one SanitizePlayerName cuts to, so a name cut by the host fits.
void Read(NetReader& r, std::string& v) { r.ReadString(v, kMaxPlayerNameBytes); }
void Read(NetReader& r, int32_t& v) { r.ReadI32(v); }
void Read(NetReader& r, bool& v) { r.ReadBool(v); }
void Read(NetReader& r, NetRecordRef& v) { r.ReadRef(v); }

template <class Member>
using FieldType = std::remove_reference_t<decltype(std::declval<Player&>().*std::declval<Member>())>;

constexpr uint64_t Bit(int bit) { return uint64_t{1} << bit; }
// Nine ones moved up by eight: bits 8 to 16, which are cardId1 to cardId9.
constexpr uint64_t kCardBits = ((Bit(9) - 1) << 8);

}  // namespace

// ---- the commands as the host runs them. Each reads all its arguments before it changes anything.
struct PlayerCommands {
  // The cast is unchecked; it rests on the context making its records with Player::Create.
  static Player& Of(engine::NetworkRecord& r) { return static_cast<Player&>(r); }

  // The sender's copy took the refused values already: marking the fields makes the host send its own again.
  static CommandResult Refuse(Player& target, std::string_view command, const std::string& why, uint64_t fields) {
    engine::Debug::LogWarning("Player: refused " + std::string(command) + " from connection " +
                              std::to_string(target.connectionId()) + ": " + why + ".");
    // A mask of 0 marks nothing, which suits refusals such as those of a kick, where no field was
    // to change.
    target.MarkFields(fields);
    return CommandResult::Refused;
  }


  // Either all fields of the message are taken or none: the checks on hero, level, layer and cards
  // come before the first setter, so a refusal leaves the host's record as it was.
  static CommandResult SendCards(engine::NetworkRecord& r, NetReader& args) {
    int32_t hero = 0, layer = 0, level = 0;
    int32_t ids[Player::kCardPlaces] = {};
    args.ReadI32(hero);
    args.ReadI32(layer);
    args.ReadI32(level);
    for (int32_t& id : ids) args.ReadI32(id);
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    // The fields the sender changed on its own copy: hero (7), cards (8 to 16), round (26) and
    // shop level (29). A refusal sends them all back, whichever value was at fault.
    const uint64_t fields = Bit(7) | kCardBits | Bit(26) | Bit(29);
    if (!IsPeerHero(hero)) return Refuse(p, "CmdSendCards", "hero " + std::to_string(hero) + " is not a hero", fields);
    if (level < 1 || level > Player::kMaxShopLevel)
      return Refuse(p, "CmdSendCards", "shop level " + std::to_string(level) + " is not 1 to 6", fields);
    if (layer < 0) return Refuse(p, "CmdSendCards", "layer " + std::to_string(layer) + " is negative", fields);
    // An id of 0 is an empty place and passes; other ids must be in the card tables.
    for (const int32_t id : ids)
      if (id != 0 && !IsPeerCard(id))
        return Refuse(p, "CmdSendCards", "card " + std::to_string(id) + " is not a card", fields);
    std::string line = "Received card IDs from client: " + std::to_string(layer);
    for (const int32_t id : ids) line += ", " + std::to_string(id);
    engine::Debug::Log(line);
    p.set_NetworkplayerId(hero);
    p.set_Networkround(layer);
    p.set_NetworkshopLevel(level);
    for (int k = 1; k <= Player::kCardPlaces; ++k) p.set_NetworkcardId(k, ids[k - 1]);
    return CommandResult::Done;
  }

  static CommandResult SendShowCards(engine::NetworkRecord& r, NetReader& args) {
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    // The caller sends no ids. The shown places are filled from the card fields the host holds at
    // this moment.
    for (int k = 1; k <= Player::kCardPlaces; ++k) p.set_NetworkshowCardId(k, p.NetworkcardId(k));
    return CommandResult::Done;
  }

  // A command of one int argument that sets one field, refused below `min`.
  template <void (Player::*Set)(int32_t), int Field>
  static CommandResult SetInt(engine::NetworkRecord& r, NetReader& args, std::string_view name, int32_t min) {
    int32_t value = 0;
    args.ReadI32(value);
    if (!args.Finished()) return CommandResult::Malformed;
    // Field has to be the bit of the field that Set writes, or a refusal would send back the wrong
    // one.
    if (value < min)
      return Refuse(Of(r), name, std::to_string(value) + " is below " + std::to_string(min), Bit(Field));
    (Of(r).*Set)(value);
    return CommandResult::Done;
  }

  static CommandResult Health(engine::NetworkRecord& r, NetReader& args) {
    // With INT32_MIN as the lower limit no value is refused.
    return SetInt<&Player::set_Networkhealth, 31>(r, args, "CmdHealth", INT32_MIN);
  }
  static CommandResult DeductHealth(engine::NetworkRecord& r, NetReader& args) {
    int32_t loss = 0;
    args.ReadI32(loss);
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    // A negative loss would add health, so it is refused rather than deducted.
    if (loss < 0) return Refuse(p, "CmdDeductHealth", "a loss of " + std::to_string(loss), Bit(31));
    // No lower bound: health may go below 0. Only the sum saturates, so a huge loss cannot wrap round.
    const int64_t left = int64_t{p.health} - loss;
    // Health 3 less 5 gives -2. Health -10 less 2147483647 is -2147483657 in 64 bits and is stored
    // as -2147483648.
    p.set_Networkhealth(static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN)));
    return CommandResult::Done;
  }
  static CommandResult Damage(engine::NetworkRecord& r, NetReader& args) {
    return SetInt<&Player::set_Networkdamage, 30>(r, args, "CmdDamage", 0);
  }
  static CommandResult PreparationTime(engine::NetworkRecord& r, NetReader& args) {
    return SetInt<&Player::set_NetworkpreparationTime, 32>(r, args, "CmdPreparationTime", 0);
  }
  static CommandResult CurrentRound(engine::NetworkRecord& r, NetReader& args) {
    return SetInt<&Player::set_NetworkcurrentRound, 27>(r, args, "CmdCurrentRound", 0);
  }

  // Identity is the host's, from the handshake: of this command only the display name is taken.
  static CommandResult DeductPlayer(engine::NetworkRecord& r, NetReader& args) {
    uint64_t id = 0;
    std::string name;
    int32_t image = 0, size = 0;
    bool server = false;
    args.ReadU64(id);
    args.ReadString(name, engine::kNetMaxStringBytes);
    args.ReadI32(image);
    args.ReadBool(server);
    args.ReadI32(size);
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    // The name is taken before the identity is compared, so it changes even when the other values
    // are wrong.
    p.set_NetworkplayerName(SanitizePlayerName(name));
    // Refuse is called only for its warning and for sending the host's values back (bits 0, 2, 3
    // and 4); its result is dropped and the command still counts as done.
    if (id != p.steamId || image != p.imageID || server != p.m_isServer || size != p.maxConnections)
      Refuse(p, "the identity of CmdDeductPlayer", "only the host sets it", Bit(0) | Bit(2) | Bit(3) | Bit(4));
    return CommandResult::Done;
  }

  // Allowed through the host's own connection only, whatever any record's flags say; the host's record stays.
  static CommandResult KickPlayer(engine::NetworkRecord& r, NetReader& args) {
    NetRecordRef ref;
    args.ReadRef(ref);
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    if (p.connectionId() != engine::NetworkContext::kHostConnection)
      return Refuse(p, "CmdKickPlayer", "only the host kicks", 0);
    engine::NetworkContext* network = p.context();
    // The reference is resolved on arrival, and the cast turns a record of another kind into null.
    // A player who left in the meantime is no fault of the caller, so that case ends as done.
    Player* target = network ? dynamic_cast<Player*>(network->Resolve(ref)) : nullptr;
    if (!target) {
      engine::Debug::LogWarning("Player: the player to kick is gone.");
      return CommandResult::Done;
    }
    // Looks at the target's connection, as the test above looks at the caller's: the host would
    // otherwise be cutting its own.
    if (target->connectionId() == engine::NetworkContext::kHostConnection)
      return Refuse(p, "CmdKickPlayer", "the host's own record cannot be kicked", 0);
    network->Disconnect(target->connectionId(), engine::NetDisconnectReason::Kicked);
    return CommandResult::Done;
  }

  template <void (Player::*Set)(bool)>
  static CommandResult SetBool(engine::NetworkRecord& r, NetReader& args) {
    bool value = false;
    args.ReadBool(value);
    if (!args.Finished()) return CommandResult::Malformed;
    (Of(r).*Set)(value);
    return CommandResult::Done;
  }

  static CommandResult InitialRound(engine::NetworkRecord& r, NetReader& args) {
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    // Round 0 takes back the record's claim to have sent cards, so EveryoneSentCards does not
    // count it for layer 1 or later until new cards arrive.
    p.set_Networkround(0);
    for (int k = 1; k <= Player::kCardPlaces; ++k) p.set_NetworkshowCardId(k, 0);
    for (int k = 1; k <= Player::kCardPlaces; ++k) p.set_NetworkcardId(k, 0);
    return CommandResult::Done;
  }

  static CommandResult CurrentCombatRound(engine::NetworkRecord& r, NetReader& args) {
    int32_t layer = 0;
    NetRecordRef ref;
    args.ReadI32(layer);
    args.ReadRef(ref);
    if (!args.Finished()) return CommandResult::Malformed;
    Player& p = Of(r);
    const uint64_t fields = Bit(28) | Bit(33);
    if (layer < 0) return Refuse(p, "CmdCurrentCombatRound", "layer " + std::to_string(layer), fields);
    Player* rival = nullptr;
    // A netId of 0 means no rival and is accepted. Any other reference must lead to a player this
    // context knows, and it is resolved before either field is written, so round and rival change
    // together.
    if (ref.netId != 0) {
      rival = p.context() ? dynamic_cast<Player*>(p.context()->Resolve(ref)) : nullptr;
      if (!rival) return Refuse(p, "CmdCurrentCombatRound", "the rival is no player of the match", fields);
    }
    p.set_NetworkcurrentCombatRound(layer);
    p.set_NetworkrivalPlayer_Server(rival);
    return CommandResult::Done;
  }
};

namespace {

// Each value is the position of its handler in kCommands below. The two lists must be changed
// together, or a call would reach another command's handler.
enum Command : uint16_t {
  kSendCards, kSendShowCards, kHealth, kDeductHealth, kDamage, kPreparationTime, kDeductPlayer, kKickPlayer,
  kReady, kCombat, kInitialRound, kCurrentRound, kCurrentCombatRound
};

constexpr engine::NetCommand kCommands[] = {
    {"CmdSendCards", &PlayerCommands::SendCards},
    {"CmdSendShowCards", &PlayerCommands::SendShowCards},
    {"CmdHealth", &PlayerCommands::Health},
    {"CmdDeductHealth", &PlayerCommands::DeductHealth},
    {"CmdDamage", &PlayerCommands::Damage},
    {"CmdPreparationTime", &PlayerCommands::PreparationTime},
    {"CmdDeductPlayer", &PlayerCommands::DeductPlayer},
    {"CmdKickPlayer", &PlayerCommands::KickPlayer},
    {"Ready", &PlayerCommands::SetBool<&Player::set_Networkready>},
    {"Combat", &PlayerCommands::SetBool<&Player::set_Networkcombat>},
    {"CmdInitialRound", &PlayerCommands::InitialRound},
    {"CmdCurrentRound", &PlayerCommands::CurrentRound},
    {"CmdCurrentCombatRound", &PlayerCommands::CurrentCombatRound},
};

// Packs the values in the order given, which has to be the order in which the handler reads them.
NetWriter Ints(std::initializer_list<int32_t> values) {
  NetWriter w;
  for (const int32_t v : values) w.WriteI32(v);
  return w;
}

}  // namespace

// ---- making a record

engine::NetworkRecord* Player::Create(const engine::NetSpawn& spawn) {
  engine::GameObject* go = engine::GameObject::Create("Player " + std::to_string(spawn.connectionId));
  auto* player = go->AddComponent<Player>();
  // Without an identity these fields keep their defaults here and get their values through
  // DeserializeSyncVars.
  if (spawn.identity) {
    player->set_NetworksteamId(spawn.identity->userId);
    // The name from the handshake gets the same cleaning as one sent later by CmdDeductPlayer.
    player->set_NetworkplayerName(SanitizePlayerName(spawn.identity->displayName));
    player->set_Networkm_isServer(spawn.hostRecord);
    player->set_NetworkmaxConnections(spawn.network ? spawn.network->maxConnections() : 0);
  }
  return player;
}

std::size_t Player::Place(int k) {
  // Places count from 1, so place 1 is index 0. A number outside the range is a programming error
  // and stops the program instead of reaching beside the array.
  if (k < 1 || k > kCardPlaces) std::abort();
  return static_cast<std::size_t>(k - 1);
}

void Player::MarkFields(uint64_t bits) { SetDirtyBit(bits); }

Player* Player::NetworkrivalPlayer_Server() const {
  // The field holds a network reference, not a pointer, and is resolved anew at each call; the
  // result may be null and should not be kept.
  return context() ? dynamic_cast<Player*>(context()->Resolve(rivalPlayer_Server)) : nullptr;
}

void Player::set_NetworkrivalPlayer_Server(const Player* rival) {
  SetSyncVar(rivalPlayer_Server, engine::NetworkContext::RefTo(rival), 33);
}

// ---- replication

void Player::SerializeSyncVars(NetWriter& writer, bool forceAll) const {
  // The full form has no mask, as each field is in it. The other form starts with the mask and
  // holds only the fields marked in it: with round and health changed, bits 26 and 31 are set and
  // two integers follow, round first.
  const uint64_t mask = forceAll ? kAllSyncBits : dirtyMask();
  if (!forceAll) writer.WriteU64(mask);
  for (int bit = 0; bit < kSyncVarCount; ++bit)
    if (mask & Bit(bit)) std::visit([&](auto member) { Write(writer, this->*member); }, kSyncFields[bit]);
}

bool Player::DeserializeSyncVars(NetReader& reader, bool initialState) {
  uint64_t mask = kAllSyncBits;
  // An update that names no field, or a bit beyond the table, is rejected before any value is
  // read.
  if (!initialState && (!reader.ReadU64(mask) || mask == 0 || (mask & ~kAllSyncBits) != 0)) return false;
  using SyncValue = std::variant<uint64_t, std::string, int32_t, bool, NetRecordRef>;
  // Values are collected here and assigned only after the whole message has been read, so a short
  // or overlong one leaves the record unchanged.
  std::vector<std::pair<int, SyncValue>> staged;
  for (int bit = 0; bit < kSyncVarCount; ++bit) {
    if (!(mask & Bit(bit))) continue;
    std::visit(
        [&](auto member) {
          // The member pointer gives the type to read, and with it the overload of Read.
          FieldType<decltype(member)> value{};
          Read(reader, value);
          staged.emplace_back(bit, std::move(value));
        },
        kSyncFields[bit]);
  }
  if (!reader.Finished()) return false;
  // The same bit picks the same member as in the first pass, so std::get finds the type that was
  // stored.
  for (auto& [bit, value] : staged)
    std::visit([&](auto member) { this->*member = std::get<FieldType<decltype(member)>>(std::move(value)); },
               kSyncFields[bit]);
  return true;
}

std::span<const engine::NetCommand> Player::commands() const { return kCommands; }

// ---- commands, on the caller's side

void Player::CmdSendCards(int32_t m_playerId, int32_t m_round, int32_t m_shopLevel,
                          const int32_t (&ids)[kCardPlaces]) {
  // Hero, layer, shop level, then the cards by place: PlayerCommands::SendCards reads them in this
  // order.
  NetWriter args = Ints({m_playerId, m_round, m_shopLevel});
  for (const int32_t id : ids) args.WriteI32(id);
  CallCommand(kSendCards, args);
}
void Player::CmdSendShowCards() { CallCommand(kSendShowCards, {}); }
void Player::CmdHealth(int32_t m_Health) { CallCommand(kHealth, Ints({m_Health})); }
void Player::CmdDeductHealth(int32_t damageTaken) { CallCommand(kDeductHealth, Ints({damageTaken})); }
void Player::CmdDamage(int32_t m_damage) { CallCommand(kDamage, Ints({m_damage})); }
void Player::CmdPreparationTime(int32_t m_preparationTime) { CallCommand(kPreparationTime, Ints({m_preparationTime})); }
void Player::CmdDeductPlayer(uint64_t m_steamId, const std::string& m_playerName, int32_t m_imageID,
                             bool m_isServerFlag, int32_t m_maxConnections) {
  NetWriter args;
  args.WriteU64(m_steamId);
  args.WriteString(m_playerName);
  args.WriteI32(m_imageID);
  args.WriteBool(m_isServerFlag);
  args.WriteI32(m_maxConnections);
  CallCommand(kDeductPlayer, args);
}
void Player::CmdKickPlayer(const Player* playerToKick) {
  NetWriter args;
  // What travels is a reference the host can resolve, since a pointer means nothing on another
  // machine.
  args.WriteRef(engine::NetworkContext::RefTo(playerToKick));
  CallCommand(kKickPlayer, args);
}
void Player::Ready(bool m_ready) {
  NetWriter args;
  args.WriteBool(m_ready);
  CallCommand(kReady, args);
}
void Player::Combat(bool m_combat) {
  NetWriter args;
  args.WriteBool(m_combat);
  CallCommand(kCombat, args);
}
void Player::CmdInitialRound() { CallCommand(kInitialRound, {}); }
void Player::CmdCurrentRound(int32_t m_currentRound) { CallCommand(kCurrentRound, Ints({m_currentRound})); }
void Player::CmdCurrentCombatRound(int32_t m_currentCombatRound, const Player* m_rivalPlayer_Server) {
  NetWriter args = Ints({m_currentCombatRound});
  args.WriteRef(engine::NetworkContext::RefTo(m_rivalPlayer_Server));
  CallCommand(kCurrentCombatRound, args);
}

// ---- the local player's cards

void Player::SendCards() {
  engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig");
  auto* shop = shopObject ? shopObject->GetComponent<ShopConfig>() : nullptr;
  if (!shop) return;
  // The hero's skills are reset and set up again before the list is read below, so these two calls
  // have to stay ahead of it.
  shop->ResetSkill();
  if (shop->status) shop->status->SetPet();
  // The local copy is filled before the command goes out, so this machine need not wait for the
  // host. If the host refuses, its own values come back and replace these.
  set_NetworkplayerId(shop->playerID);
  set_Networkround(engine::PlayerPrefs::GetInt(pref_keys::kLayer));
  set_NetworkshopLevel(shop->shopLevel);
  // Cleared first, because a shorter skill list would leave cards of the previous layer in the
  // later places.
  for (int k = 1; k <= kCardPlaces; ++k) set_NetworkcardId(k, 0);
  // Entry 0 of the skill list is not sent; place k takes entry k. A list of 4 entries fills places
  // 1 to 3 and the rest stay 0.
  if (const StatusInfo* hero = shop->status.get())
    for (int k = 1; k <= kCardPlaces && static_cast<std::size_t>(k) < hero->skillsList.size(); ++k)
      set_NetworkcardId(k, hero->skillsList[static_cast<std::size_t>(k)]);
  int32_t ids[kCardPlaces];
  // Read back from the fields, so the command carries just what the local copy now shows.
  for (int k = 1; k <= kCardPlaces; ++k) ids[k - 1] = NetworkcardId(k);
  CmdSendCards(playerId, round, shopLevel, ids);
}

// ---- lists and queries

PlayerLists& Player::Lists(engine::NetworkContext& network) { return *network.Attachment<PlayerLists>(); }
// The lists hang on the network context, so two contexts in one process do not mix their players.
std::vector<engine::Ref<Player>>& Player::allPlayers(engine::NetworkContext& network) {
  return Lists(network).allPlayers;
}
std::vector<engine::Ref<Player>>& Player::combatPlayers(engine::NetworkContext& network) {
  return Lists(network).combatPlayers;
}

Player* Player::GetLocalPlayer(engine::NetworkContext& network) {
  // Gives null when the context has no local record, so callers have to test it.
  return dynamic_cast<Player*>(network.localRecord());
}

Player* Player::GetServerPlayer(engine::NetworkContext& network) {
  // The flag reaches a guest by replication, so null is a normal answer until the host's record
  // has arrived there.
  for (const auto& p : allPlayers(network))
    if (p && p->m_isServer) return p.get();
  return nullptr;
}

// Draws among the fighting players other than the local one and also stores the draw in the local
// record's rivalPlayer. With no candidate it returns null and leaves the previous rival in place.
Player* Player::GetNonLocalPlayer(engine::NetworkContext& network) {
  Player* local = GetLocalPlayer(network);
  std::vector<Player*> candidates;
  for (const auto& p : combatPlayers(network))
    if (p && p.get() != local) candidates.push_back(p.get());
  if (candidates.empty()) return nullptr;
  // Range is given the count itself, which relies on its upper end being excluded.
  Player* rival = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  if (local) local->rivalPlayer = rival;
  return rival;
}

// ---- lifecycle

void Player::Start() {
  if (!context()) return;  // its layer stopped before it started
  // Kept for Update and OnDestroy, where null means that this record never entered the lists.
  lists_ = context()->Attachment<PlayerLists>();
  lists_->allPlayers.emplace_back(this);
  // The host's own record carries the preparation time the host chose for the room. Only that record is the
  // host's to command, so it is the only one that sends it.
  Player* local = GetLocalPlayer(*context());
  AddRoomRow(local);
  // Both tests are needed: a guest's local record is not the server's, and the host's record on a
  // guest's machine is not local.
  if (local == this && m_isServer) CmdPreparationTime(engine::PlayerPrefs::GetInt(pref_keys::kBattlePreparationTime));
}

void Player::AddRoomRow(const Player* local) {
  NetworkManagerUI* room = NetworkManagerUI::Find();
  const NetworkManager* manager = NetworkManager::Find();
  // A context that is not the scene manager's own, such as a second one in the same process, gets
  // no row in its room page.
  if (!room || !room->playerList || !manager || !manager->Owns(context())) return;
  engine::GameObject* row = engine::Instantiate(room->playerShow, room->playerList->transform());
  auto* shown = row ? row->GetComponent<game::PlayerShow>() : nullptr;
  if (!shown) return;
  // Remembered so that OnDestroy can remove the row together with the record.
  PlayerShow = row;
  shown->m_Player = this;
  // The button appears only on the host's machine and not on the host's own row. It is a matter of
  // display; the command handler does its own check.
  const bool kickable = local && local->m_isServer && !m_isServer;
  if (shown->kick) shown->kick->SetActive(kickable);
}

void Player::Update() {
  // Only the local record does this, so the shared list is rebuilt once per update and not once
  // for each player.
  if (!lists_ || !isLocalRecord()) return;
  // Rebuilt from scratch, so a change of the combat flag shows at the next update and the order
  // follows allPlayers.
  lists_->combatPlayers.clear();
  for (const auto& p : lists_->allPlayers)
    if (p && p->combat) lists_->combatPlayers.push_back(p);
}

void Player::OnDestroy() {
  // Comes before the test of lists_, so that the row's removal does not depend on it.
  if (PlayerShow) engine::GameObject::Destroy(PlayerShow.get());
  if (!lists_) return;
  // Entries whose player is already gone are dropped along with this one.
  std::erase_if(lists_->allPlayers, [this](const engine::Ref<Player>& p) { return !p || p.get() == this; });
  std::erase_if(lists_->combatPlayers, [this](const engine::Ref<Player>& p) { return !p || p.get() == this; });
}

// ---- what a peer may name

bool IsPeerHero(int32_t id) {
  // Zero and negative numbers are turned away before the table is searched.
  return id > 0 && MyReadCSV::FindInDictionary(GameManager::config().npcList, id) != nullptr;
}

bool IsPeerCard(int32_t id) {
  // The grade is tested first, so CardTable is asked only about ids of grade 2 or lower.
  return id > 0 && CardId::Grade(id) <= 2 &&
         MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id) != nullptr;
}

// ---- names

std::string SanitizePlayerName(std::string_view name) {
  std::string kept;
  for (const engine::DecodedCodePoint& cp : engine::DecodeUtf8(name)) {
    const char32_t c = cp.value;
    // Drops the control characters, DEL included, and the Unicode line and paragraph separators,
    // so a name stays on one line.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    // The decoder yields U+FFFD for bytes it cannot read. The same character typed on purpose has
    // the three bytes EF BF BD in the source, and only that one is kept.
    const bool broken = c == 0xFFFD && name.substr(cp.offset, cp.length) != "\xEF\xBF\xBD";
    if (control || broken) continue;
    // The limit counts bytes but cuts between characters: with one byte left, a two-byte letter
    // ends the name instead of being split.
    if (kept.size() + cp.length > kMaxPlayerNameBytes) break;
    kept.append(name.substr(cp.offset, cp.length));
  }
  const auto first = kept.find_first_not_of(' ');
  // A name that is empty or only spaces after the filtering becomes "Player", so the result is
  // never empty.
  if (first == std::string::npos) return "Player";
  // Trims spaces at both ends and keeps those inside: "  Al B " becomes "Al B".
  return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

}  // namespace game
