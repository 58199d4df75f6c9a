#include "game/run/talents/talen_icon.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/shop_config.h"
#include "game/run/talents/talent_explain.h"
#include "game/run/talents/talent_group.h"

namespace game {

namespace {

const engine::Color kOtherGlyph{0.55f, 0.55f, 0.58f, 1};
constexpr int kNameLargest = 20, kNameSmallest = 11;
// Text measured at one canvas scale is drawn at others, where the glyphs round to other pixel sizes: a word
// must leave this share of the box free to fit at all of them.
constexpr float kNameSlack = 0.08f;

// Whether the language writes its words without spaces between them (its lines break inside a run of letters).
bool WritesWithoutSpaces(std::string_view language) {
  return language == "chinese" || language == "traditional_chinese" || language == "japanese" || language == "thai";
}

// The largest font size from kNameLargest down at which the name shows whole in its box with no word broken
// across lines (a word wider than the box would be); kNameSmallest when none does.
void FitName(engine::Text& label, std::string_view language) {
  const std::string text = label.text();
  std::vector<std::string> words;
  if (!WritesWithoutSpaces(language))
    for (size_t from = 0; from <= text.size();) {
      const size_t to = std::min(text.find(' ', from), text.size());
      if (to > from) words.push_back(text.substr(from, to - from));
      from = to + 1;
    }
  const engine::RectF box = label.rectTransform() ? label.rectTransform()->rect() : engine::RectF{};
  label.resizeTextForBestFit = false;
  int size = kNameLargest;
  for (; size > kNameSmallest; --size) {
    label.fontSize = static_cast<float>(size);
    bool fits = true;
    for (const std::string& word : words) {
      label.set_text(word);
      fits = fits && label.preferredWidth() <= box.w * (1 - kNameSlack);
    }
    label.set_text(text);
    if (fits && label.preferredHeight() <= box.h) break;
  }
  label.fontSize = static_cast<float>(size);
}

// The picture's frame (its first child) and the talent's glyph over it (its second).
engine::Image* PictureChild(const engine::Image* picture, size_t index) {
  if (!picture) return nullptr;
  const auto& children = picture->transform()->children();
  return index < children.size() ? children[index]->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void TalenIcon::Start() {
  if (!shopConfig) shopConfig = FindShop();
}

ShopConfig* TalenIcon::Shop() {
  if (!shopConfig) shopConfig = FindShop();
  return shopConfig.get();
}

TalentGroup* TalenIcon::Row() const { return gameObject()->GetComponentInParent<TalentGroup>(); }

void TalenIcon::Initialized() {
  activation = false;
  if (unlock) {
    const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().buffsList, ID);
    iconImage = MyReadCSV::FindInList(row, "cardImage");
    ShowName();
    if (engine::Image* glyph = PictureChild(icon.get(), 1)) glyph->sprite = BuffIconSprite(ID);
  }
  SetTalentIcon();
  // A talent the tables lack has no picture.
  if (icon) icon->gameObject()->SetActive(unlock && !iconImage.empty());
  if (nameText) nameText->gameObject()->SetActive(unlock);
  if (m_lock) m_lock->SetActive(!unlock);
}

void TalenIcon::ShowName() {
  if (!nameText || !unlock) return;
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().buffsList, ID);
  nameText->set_text(Language::RowText(MyReadCSV::FindInList(row, "name")));
  nameText->language = GameManager::config().language;
  FitName(*nameText, nameText->language);
}

void TalenIcon::SetTalentIcon() {
  if (auto* place = GetComponent<engine::Image>()) place->sprite = activation ? "Arts/ui/talentFrame" : "Arts/ui/talentFrame_1";
  if (!icon) return;
  icon->sprite = iconImage.empty() ? "" : activation ? iconImage : iconImage + "_1";
  if (engine::Image* frame = PictureChild(icon.get(), 0)) frame->sprite = activation ? "Arts/ui/iconFrame" : "Arts/ui/iconFrame_1";
  if (engine::Image* glyph = PictureChild(icon.get(), 1)) glyph->color = activation ? engine::Color::white() : kOtherGlyph;
}

int32_t TalenIcon::TalentState() const {
  if (activation) return 1;
  const TalentGroup* row = Row();
  if (!row || !row->activation) return 3;
  return row->isEnabled ? 2 : 4;
}

void TalenIcon::OnPointerEnter(engine::PointerEventData&) {
  ShopConfig* shop = Shop();
  if (!unlock || !shop || shop->timer > 0) return;
  shop->ShowTalentExplain(ID, TalentState(), transform()->position(), transform()->lossyScale().x);
}

void TalenIcon::OnPointerExit(engine::PointerEventData&) {
  if (ShopConfig* shop = Shop()) shop->ConcealTalentEcplain();
}

void TalenIcon::OnChilk() {
  ShopConfig* shop = Shop();
  TalentGroup* row = Row();
  // A row without a hero has nothing to choose: its places carry no talent.
  if (activation || !unlock || !shop || !row) return;
  if (!row->activation) {
    shop->ShowHintRow(kNotAvailableRow);
    return;
  }
  // The first choice in a row is free; a change is paid.
  if (row->isEnabled) {
    if (shop->myGold < shop->talentPrice_switch) {
      shop->ShowHintRow(kNoGoldRow);
      return;
    }
    shop->myGold -= shop->talentPrice_switch;
    shop->SetGoldBar();
  }
  row->ChooseTalent(ID, *this);
  // The tooltip open over this place now tells the new state.
  if (TalentExplain* tooltip = shop->talentExplainConfig.get();
      tooltip && tooltip->gameObject()->activeSelf() && tooltip->ID == ID) {
    tooltip->talentState = TalentState();
    tooltip->Initialized();
  }
}

}  // namespace game
