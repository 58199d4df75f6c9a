#include "game/online/battle_list.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "engine/render/utf8.h"
#include "engine/ui/rect_transform.h"
#include "game/data/game_manager.h"
#include "game/meta/pref_keys.h"
#include "game/online/player.h"
#include "game/run/battle_match.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::GameObject;

// The name of a player who has sent its cards for this layer.
const engine::Color kCardsSentTint(55 / 255.0f, 1, 0, 1);

}  // namespace

// ---- a row

std::string PlayerShowBattle::TruncateName(std::string_view name) const {
  const std::vector<engine::DecodedCodePoint> characters = engine::DecodeUtf8(name);
  if (maxNameLength < 0 || characters.size() <= static_cast<std::size_t>(maxNameLength)) return std::string(name);
  const engine::DecodedCodePoint& first_cut = characters[static_cast<std::size_t>(maxNameLength)];
  return std::string(name.substr(0, first_cut.offset)) + "...";
}

void PlayerShowBattle::UpdateUI(const std::string& playerName, int32_t health) {
  if (nameText) {
    nameText->set_text(TruncateName(playerName));
    const bool sent = m_Player && m_Player->round == engine::PlayerPrefs::GetInt(pref_keys::kLayer);
    nameText->color = sent ? kCardsSentTint : engine::Color::white();
  }
  if (healthText) healthText->set_text(std::to_string(health));
  if (!m_Player || !spectatingButton) return;
  engine::NetworkContext* network = m_Player->context();
  const Player* local = network ? Player::GetLocalPlayer(*network) : nullptr;
  spectatingButton->SetActive(local && local->spectating && !GameManager::config().startFighting);
}

void PlayerShowBattle::Update() {
  if (m_Player) UpdateUI(m_Player->playerName, m_Player->health);
}

void PlayerShowBattle::OnClickKickButton() {
  if (!m_Player || !m_Player->context()) return;
  if (Player* host = Player::GetServerPlayer(*m_Player->context())) host->CmdKickPlayer(m_Player.get());
}

void PlayerShowBattle::OnClickSpectatingButton() {
  if (!m_Player || !m_Player->context()) return;
  Player* local = Player::GetLocalPlayer(*m_Player->context());
  if (!local) return;
  local->spectatingPlayer = m_Player.get();
  if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
    if (auto* map = camera->GetComponent<MapConfig>()) map->OnClickSpectating();
}

// ---- the list

void BattleList::Start() { SetBattleList(); }

void BattleList::OnEnable() { SetBattleList(); }

void BattleList::AddRow(Player* player, bool kickable) {
  if (!content) return;
  GameObject* row = engine::Instantiate(playerShowBattle, content->transform());
  auto* shown = row ? row->GetComponent<PlayerShowBattle>() : nullptr;
  if (!shown) return;
  shown->m_Player = player;
  if (shown->kickButton) shown->kickButton->SetActive(kickable);
  shown->Update();
  LayOutRows();
}

void BattleList::LayOutRows() {
  if (!content) return;
  float y = -kRowHeight / 2;
  laidOutRows_ = static_cast<std::size_t>(content->transform()->childCount());
  for (engine::Transform* row : content->transform()->children()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(row)) rect->set_anchoredPosition({0, y});
    y -= kRowHeight;
  }
  // The panel holds its rows and no more, so that it covers as little of the screen as the match allows.
  if (auto* panel = dynamic_cast<engine::RectTransform*>(transform()))
    panel->set_sizeDelta({panel->sizeDelta().x, -y - kRowHeight / 2 + 2 * kPadding});
}

void BattleList::SetBattleList() {
  if (content) {
    const std::vector<engine::Transform*> rows = content->transform()->children();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) GameObject::Destroy((*row)->gameObject());
  }
  if (victoryText) victoryText->SetActive(false);
  const BattleMatch* match = BattleMatch::Current();
  engine::NetworkContext* network = match ? match->Network() : nullptr;
  Player* local = network ? Player::GetLocalPlayer(*network) : nullptr;
  if (!local) return;
  AddRow(local, false);
  for (const auto& player : Player::combatPlayers(*network))
    if (player && player.get() != local) AddRow(player.get(), local->m_isServer && !player->m_isServer);
}

std::size_t BattleList::RowCount() const {
  return content ? static_cast<std::size_t>(content->transform()->childCount()) : 0;
}

void BattleList::Update() {
  const BattleMatch* match = BattleMatch::Current();
  engine::NetworkContext* network = match ? match->Network() : nullptr;
  if (match && !network) return;  // a match played without a room
  Player* local = network ? Player::GetLocalPlayer(*network) : nullptr;
  if (!local) {
    if (shopConfig) shopConfig->OnClickRestar();
    return;
  }
  if (!content) return;
  const std::vector<engine::Transform*> rows = content->transform()->children();
  std::size_t left = rows.size();
  bool pruned = false;
  const Player* lastShown = nullptr;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    auto* shown = (*row)->gameObject()->GetComponent<PlayerShowBattle>();
    if (!shown || !shown->m_Player || !shown->m_Player->combat) {
      GameObject::Destroy((*row)->gameObject());
      --left;
      pruned = true;
    } else {
      lastShown = shown->m_Player.get();
    }
  }
  // A row destroyed by the rebuild leaves at the frame's end, after the layout that counted it.
  if (pruned || rows.size() != laidOutRows_) LayOutRows();
  if (!victoryText) return;
  const bool won = left == 1 && lastShown == local;
  // The match's end window follows the banner on the same canvas: the banner goes over it, so that the winner
  // reads "Victory!" and not only "Game over".
  if (won && !victoryText->activeSelf()) victoryText->transform()->SetAsLastSibling();
  victoryText->SetActive(won);
}

void BattleList::OnDisable() {
  // The list hides when the player leaves the match; the banner, beside it on the persistent shop canvas, goes
  // with it rather than staying over the menus.
  if (victoryText) victoryText->SetActive(false);
}

}  // namespace game
