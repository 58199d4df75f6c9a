/*
 * Fills a bond icon from a bond name and a deployed count. The reached tier, worked out once
 * through `BondTiers`, decides which of the two looks is shown, which labels are written and how
 * wide the background gets. A click hands the stored name to the shop's tooltip.
 */
#include "game/data/language.h"
#include "game/run/bonds/kizuna_icon.h"

#include <algorithm>
#include <array>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/icons.h"
#include "game/run/bonds/bond_text.h"
#include "game/run/bonds/bond_tiers.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

constexpr std::string_view kOtherTierColour = "505050";

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

void KizunaIcon::KizunaIconInitialized(const std::string& name, int32_t num) {
  kizunaName = name;
  const BondTiers tiers = BondTiers::Of(name);
  num1 = tiers.counts[2].value_or(0);
  num2 = tiers.counts[1].value_or(0);
  num3 = tiers.counts[0].value_or(0);
  const int reached = tiers.Reached(num);
  m_bool = reached != BondTiers::kNone;
  // `Reached` returns only tiers that have a count, so the optional holds a value here.
  m_Num = m_bool ? *tiers.counts[static_cast<size_t>(reached)] : 0;
  // Icons are reused from a pool and may still show the look of their last bond, so both objects
  // are switched.
  SetShown(myKizuna, m_bool);
  SetShown(notKizuna, !m_bool);
  const std::string bondName = Language::RowText(tiers.describe);

  if (m_bool) {
    SetSprite(my_Icon, KizunaIconSprite(name));
    SetLabel(my_NumText, std::to_string(num));
    SetLabel(my_NameText, bondName);
    // The counts stand highest first: my_Num1 shows the row's tier 3, my_Num3 its tier 1.
    const std::array<engine::Text*, BondTiers::kTiers> labels = {my_Num3.get(), my_Num2.get(), my_Num1.get()};
    // With counts 6, 4, 2 and 5 deployed, my_Num3 shows 6, my_Num2 a white 4 and my_Num1 2.
    for (int k = 0; k < BondTiers::kTiers; ++k) {
      engine::Text* label = labels[static_cast<size_t>(k)];
      const std::optional<int32_t>& count = tiers.counts[static_cast<size_t>(k)];
      if (!label) continue;
      label->gameObject()->SetActive(count.has_value());
      if (count)
        label->set_text(Coloured(std::to_string(*count), k == reached ? kReachedTierColour : kOtherTierColour));
    }
    // The labels have just changed, so the box is laid out now; its width would otherwise still be
    // that of the earlier content.
    if (my_NeedNum) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(my_NeedNum.get());
    const float boxWidth = my_NeedNum ? my_NeedNum->rect().w : 0;
    // A name 90 wide above a box of 120 gives 120 + 140 = 260.
    SetWidth(my_Image, std::max(PreferredWidth(my_NameText), boxWidth) + kReachedPadding);
    transform()->SetAsFirstSibling();
  } else {
    needNum = tiers.FirstGoal();
    SetSprite(not_Icon, KizunaIconSprite(name));  // drawn dimmed
    SetLabel(not_NameText, bondName);
    SetLabel(not_NeedNum, std::to_string(num) + " / " + std::to_string(needNum));
    SetWidth(not_Image, std::max(PreferredWidth(not_NameText), PreferredWidth(not_NeedNum)) + kNotReachedPadding);
  }
}

void KizunaIcon::OnPointerClick(engine::PointerEventData&) {
  if (!shopConfig) shopConfig = FindShop();
  OpenBondTooltip(shopConfig.get(), kizunaName, *transform());
}

}  // namespace game
