/*
 * Fills the talent tooltip from the talent's table row and plays its opening. While the timer
 * runs, a frame only counts it down; the frame that ends it writes the texts, reveals the content
 * and starts the growth to full size. Set-up can also be called directly, which is how a click on
 * a talent updates an open tooltip at once.
 */
#include "game/run/talents/talent_explain.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/bond_text.h"

namespace game {

namespace {

void ShowText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (!label) return;
  label->set_text(text);
  label->language = GameManager::config().language;
  if (auto* rect = label->rectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

std::string TalentStateLine(int32_t talentState) {
  struct Line {
    int32_t row;
    std::string_view colour;
  };
  static constexpr Line kLines[] = {{3, "00C118"}, {4, "00C118"}, {5, "FF0000"}, {6, "00C118"}};
  // Guards the index below: state 4 reads the last entry, while 0 or 5 would read outside the
  // table.
  if (talentState < 1 || talentState > 4) return {};
  const Line& line = kLines[talentState - 1];
  return Coloured(Language::RowText(line.row), line.colour);
}

void TalentExplain::Initialized() {
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().buffsList, ID);
  ShowText(m_name, Language::RowText(MyReadCSV::FindInList(row, "name")));
  ShowText(explain, Language::RowText(MyReadCSV::FindInList(row, "explain")));
  ShowText(state, TalentStateLine(talentState));
  // The content (the first child) is sized to the three texts.
  if (transform()->childCount() > 0)
    if (auto* content = dynamic_cast<engine::RectTransform*>(transform()->GetChild(0)))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

void TalentExplain::Update() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    if (timer > 0) return;
    Initialized();
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
  }
  engine::Transform* t = transform();
  // From 0.9 at 3.5 per second, full size takes about 0.03 seconds; the minimum keeps a long frame
  // from overshooting 1.
  if (const float scale = t->localScale().x; scale < 1)
    t->set_localScale(engine::Vector3::one() * std::min(1.0f, scale + kGrowPerSecond * engine::Time::deltaTime()));
}

}  // namespace game
