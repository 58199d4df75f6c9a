/*
 * Polls one player's record every frame to redraw its row, and turns a press of the kick button
 * into a command on the host's record.
 */
#include "game/online/player_show.h"

#include "game/online/player.h"

namespace game {

void PlayerShow::Update() {
  if (!m_Player) return;
  if (m_PlayerName) m_PlayerName->set_text(m_Player->playerName);
  if (ready) ready->SetActive(m_Player->ready);
  if (combat) combat->SetActive(m_Player->combat);
}

void PlayerShow::OnClickKickButton() {
  if (!m_Player || !m_Player->context()) return;
  if (Player* host = Player::GetServerPlayer(*m_Player->context())) host->CmdKickPlayer(m_Player.get());
}

}  // namespace game
