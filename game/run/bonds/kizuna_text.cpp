#include "game/data/language.h"
#include "game/run/bonds/kizuna_text.h"

#include <algorithm>
#include <array>

#include "engine/core/time.h"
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

constexpr std::string_view kOtherTierColour = "7E7E7E";

// The height a shown label takes once laid out (0 for a missing or hidden one).
float ShownHeight(const engine::Text* label) {
  return label && label->gameObject()->activeSelf() ? label->preferredHeight() : 0;
}

}  // namespace

void KizunaText::Update() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    if (timer <= 0) {
      for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(true);
      KizunaTextInitialized();
    }
  }
  engine::Transform* t = transform();
  if (const float scale = t->localScale().x; scale < 1)
    t->set_localScale(engine::Vector3::one() * std::min(1.0f, scale + kGrowPerSecond * engine::Time::deltaTime()));
}

void KizunaText::KizunaTextInitialized() {
  if (!shopConfig) shopConfig = FindShop();
  num = shopConfig ? HeroBondCount(*shopConfig, kizunaName) : 0;
  const BondTiers tiers = BondTiers::Of(kizunaName);
  num1 = tiers.counts[2].value_or(0);
  num2 = tiers.counts[1].value_or(0);
  num3 = tiers.counts[0].value_or(0);

  SetSprite(kizunaIcon, KizunaIconSprite(kizunaName));
  SetLabel(headlineText, Language::RowText(tiers.describe));
  SetLabel(generalText, Language::RowText(std::to_string(kGeneralTextRow)));
  if (additional) {
    additional->gameObject()->SetActive(!tiers.additional.empty());
    if (!tiers.additional.empty()) additional->set_text(Language::RowText(tiers.additional));
  }

  // The lines stand highest tier first: text3 shows the row's tier 1, text1 its tier 3.
  const std::array<engine::Text*, BondTiers::kTiers> lines = {text3.get(), text2.get(), text1.get()};
  const std::array<engine::Image*, BondTiers::kTiers> icons = {textIcon3.get(), textIcon2.get(), textIcon1.get()};
  const int reached = tiers.Reached(num);
  for (int k = 0; k < BondTiers::kTiers; ++k) {
    const auto at = static_cast<size_t>(k);
    const std::optional<int32_t>& count = tiers.counts[at];
    if (!lines[at]) continue;
    lines[at]->gameObject()->SetActive(count.has_value());
    if (!count) continue;
    // The tier's badge shows its card count.
    if (engine::Text* badge = icons[at] ? icons[at]->GetComponentInChildren<engine::Text>(true) : nullptr)
      badge->set_text(std::to_string(*count));
    lines[at]->set_text(
        Coloured(Language::RowText(tiers.skills[at]), k == reached ? kReachedTierColour : kOtherTierColour));
  }

  nextNum = tiers.NextGoal(num);
  SetLabel(needNum, std::to_string(num) + "/" + std::to_string(nextNum));

  // The frame holds the texts: its height is theirs plus its padding, its top at the tooltip's origin. A hidden
  // line takes no room.
  if (!frame) return;
  // The column gives the texts their widths first, so that the heights read are those of the wrapped texts.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(frame.get());
  float height = kFramePadding + ShownHeight(generalText.get()) + ShownHeight(additional.get());
  for (const engine::Text* line : lines) height += ShownHeight(line);
  frame->set_sizeDelta({frame->sizeDelta().x, height});
  frame->set_anchoredPosition({frame->anchoredPosition().x, -height / 2});
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(frame.get());
  // Opened from low on the screen, the frame would hang past its lower edge: the tooltip rises until it ends
  // there.
  if (const float below = -frame->GetWorldRect().y; below > 0)
    transform()->set_position(transform()->position() + engine::Vector3::up() * below);
}

}  // namespace game
