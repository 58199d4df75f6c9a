/*
 * Fills the cheat panel's lists and turns its choices into shop offers and gold.
 * `goldenFingerCardPool` holds the full card list and `m_GoldenFingerCardPool` the part that
 * passes the filter; a filter change rebuilds the second from the first and then refills the id
 * dropdown. The dropdown's caption is the only link back to a card: `OnClickGenerateCard` parses
 * the id out of the text instead of looking up the option's position.
 */
#include "game/run/golden_finger.h"

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/printable_text.h"
#include "engine/ui/dropdown.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/shop_card.h"
#include "game/run/shop_config.h"

namespace game {
namespace {

constexpr int32_t kTiers = 6;       // star tiers of the ShopRefresh table
constexpr std::size_t kIdDigits = 5;  // an id caption starts with the card's five-digit id
constexpr int32_t kGrades = 3;

// The id is needed twice: it selects the table to search and then the row in it.
const DictionaryRow* CardRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
}

// The chosen option's text; empty for a list without options.
std::string Caption(const engine::Ref<engine::Dropdown>& dropdown) {
  if (!dropdown || dropdown->options.empty()) return {};
  return dropdown->options[static_cast<std::size_t>(dropdown->value())].text;
}

bool HasBond(const DictionaryRow* card, const std::string& bond) {
  for (const char* column : {"kizuna1", "kizuna2", "kizuna3"})
    if (MyReadCSV::FindInList(card, column) == bond) return true;
  return false;
}

}  // namespace

std::string GoldenFinger::StarCaption(int32_t star) { return std::to_string(star) + std::string(kStarSuffix); }

void GoldenFinger::Start() {
  shopConfig = GetComponent<ShopConfig>();
  GetGoldenFingerCardPool();
}

void GoldenFinger::GetGoldenFingerCardPool() {
  goldenFingerCardPool.clear();
  for (int32_t tier = 1; tier <= kTiers; ++tier)
    for (const int32_t id : ShopConfig::TierCards(tier)) goldenFingerCardPool.push_back(id);
  // The panel starts unfiltered, whatever the filter dropdown shows at that moment.
  m_GoldenFingerCardPool = goldenFingerCardPool;
  GetDropdown_ID();
}

// This only appends, so the caller has to empty the filtered list first, as `OnClickDropdown_Type`
// does.
void GoldenFinger::GetStar(int32_t star) {
  for (const int32_t id : goldenFingerCardPool)
    if (MyReadCSV::FindInList_Int(CardRow(id), "star") == star) m_GoldenFingerCardPool.push_back(id);
}

void GoldenFinger::GetDropdown_ID() {
  if (!GoldenFinger_Dropdown_ID) return;
  GoldenFinger_Dropdown_ID->ClearOptions();
  std::vector<std::string> texts;
  // The id has to come first, because `ChosenCard` reads it back from the start of the caption.
  for (const int32_t id : m_GoldenFingerCardPool)
    texts.push_back(std::to_string(id) + MyReadCSV::FindInList(CardRow(id), "remarks"));
  GoldenFinger_Dropdown_ID->AddOptions(texts);
  // The selection returns to the first option without raising the change event, so a refill does
  // not look like a choice by the player. The caption is then refreshed by hand.
  GoldenFinger_Dropdown_ID->SetValueWithoutNotify(0);
  GoldenFinger_Dropdown_ID->RefreshShownValue();
}

void GoldenFinger::OnClickDropdown_Type() {
  m_GoldenFingerCardPool.clear();
  const std::string caption = Caption(GoldenFinger_Dropdown_Type);
  bool starFilter = false;
  for (int32_t star = 1; star <= kTiers; ++star)
    if (caption == StarCaption(star)) {
      GetStar(star);
      starFilter = true;
    }
  if (caption == kAllCaption) {
    m_GoldenFingerCardPool = goldenFingerCardPool;
  } else if (!starFilter) {
    // Any other caption names a bond; one the bond table lacks lists nothing (rather than every card without
    // bonds, whose empty cells would equal its missing remark).
    const DictionaryRow* bond = MyReadCSV::FindInDictionary(GameManager::config().kizunaList, caption);
    // The cards' bond cells are compared with the bond row's `remarks` and not with its key, so
    // the caption is translated through the table first.
    const std::string& remark = MyReadCSV::FindInList(bond, "remarks");
    if (bond && !remark.empty())
      for (const int32_t id : goldenFingerCardPool)
        if (HasBond(CardRow(id), remark)) m_GoldenFingerCardPool.push_back(id);
  }
  GetDropdown_ID();
}

std::optional<int32_t> GoldenFinger::ChosenCard(std::string_view idCaption, std::string_view gradeCaption) {
  // The grades of a card have consecutive ids, grade "1" being the id in the caption itself.
  // "12340abc" with grade "3" gives 12340 + 3 - 1 = 12342; "1234" is too short, and grade "4" is
  // out of range, so both give nothing.
  int32_t id = 0, grade = 0;
  if (idCaption.size() < kIdDigits || !engine::numbers::TryParseInt32(idCaption.substr(0, kIdDigits), id) ||
      !engine::numbers::TryParseInt32(gradeCaption, grade) || grade < 1 || grade > kGrades)
    return std::nullopt;
  return id + grade - 1;
}

void GoldenFinger::OnClickGenerateCard() {
  const std::string idCaption = Caption(GoldenFinger_Dropdown_ID);
  // The choice is checked before a slot is taken, so a bad caption leaves the offer row as it was.
  const std::optional<int32_t> id = ChosenCard(idCaption, Caption(GoldenFinger_Dropdown_Level));
  if (!id) {
    engine::Debug::LogWarning(engine::PrintableText("Cheat panel: \"" + idCaption + "\" names no card to offer"));
    return;
  }
  if (!shopConfig) return;
  auto* card = SlotWidget<ShopCard>(ShopConfig::TakeSlot("ShopCard", shopConfig->shopCards));
  if (!card) return;
  // `CardInitialized` takes no argument, so the id must be in place before the call.
  card->ID = *id;
  card->CardInitialized();
  shopConfig->RecordCards(*id);
}

void GoldenFinger::OnClickGold_999() {
  if (!shopConfig) return;
  shopConfig->myGold += kGold;
  shopConfig->SetGoldBar();
}

}  // namespace game
