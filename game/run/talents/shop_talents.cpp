// The shop's side of the talents (ShopConfig, declared in shop_config.h): the talent window's refresh at each
// preparation phase and the talent tooltip.
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "game/meta/pref_keys.h"
#include "game/run/shop_config.h"
#include "game/run/talents/talent_explain.h"
#include "game/run/talents/talent_window.h"
#include "game/run/tooltip_place.h"

namespace game {

namespace {

constexpr float kTooltipOffset = 330;
constexpr float kRightSideFrom = 1400;  // canvas units from the left edge beyond which the tooltip opens leftwards

}  // namespace

void ShopConfig::RefreshTalentWindow() {
  // The tutorial plays without talents, and its hero is not the one of the runs after it: the window, set up at
  // its first refresh, waits for the first run of another mode.
  const bool offered = engine::PlayerPrefs::GetString(pref_keys::kMode) != pref_keys::kModeTutorial;
  if (talent) talent->SetActive(offered);
  if (auto* window = talentWindow ? talentWindow->GetComponent<TalentWindow>() : nullptr; window && offered)
    window->Refresh();
}

void ShopConfig::ShowTalentExplain(int32_t ID, int32_t talentState, engine::Vector3 position, float scale) {
  if (!talentExplain) return;
  talentExplain->SetActive(true);
  if (!talentExplainConfig) talentExplainConfig = talentExplain->GetComponent<TalentExplain>();
  if (TalentExplain* tooltip = talentExplainConfig.get()) {
    tooltip->ID = ID;
    tooltip->talentState = talentState;
    tooltip->Initialized();
    tooltip->timer = TalentExplain::kContentDelay;
  }
  talentExplain->transform()->set_localScale(engine::Vector3::one() * TalentExplain::kOpenScale);
  PlaceBeside(*talentExplain, position, scale, talentWindow ? talentWindow->transform() : nullptr, kTooltipOffset,
              kRightSideFrom);
}

void ShopConfig::ConcealTalentEcplain() {
  if (!talentExplain) return;
  for (engine::Transform* child : talentExplain->transform()->children()) child->gameObject()->SetActive(false);
  talentExplain->SetActive(false);
}

}  // namespace game
