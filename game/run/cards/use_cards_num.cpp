/*
 * Joins the caption and the two counts into one string, which the component puts on its text
 * display.
 */
#include "game/run/cards/use_cards_num.h"

#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {

std::string UseCardsNumText(int32_t num, int32_t maxNum) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, UseCardsNum::kCaptionRow, config.language) + std::to_string(num) +
         "/" + std::to_string(maxNum);
}

void UseCardsNum::ShowUseCardsNum(int32_t num, int32_t maxNum) {
  // Looked up on the first call that needs it and then kept; an object without a text display is
  // left alone.
  if (!m_text) m_text = GetComponent<engine::Text>();
  if (!m_text) return;
  m_text->set_text(UseCardsNumText(num, maxNum));
  m_text->language = GameManager::config().language;
}

}  // namespace game
