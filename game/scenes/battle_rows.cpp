// The battle list's row: a player's name and health, with a kick button (the host's) and a watch button (an
// eliminated player's).
#include "game/scenes/battle_rows.h"

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/online/battle_list.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using ui::Place;

const Color kRowBackground{0.12f, 0.13f, 0.18f, 0.85f};
const Color kKick{0.7f, 0.2f, 0.18f, 1};
const Color kWatch{0.2f, 0.4f, 0.7f, 1};

// Anchored and pivoted at the row's middle left, so `x` is the left edge of the element counted
// from the row's left; the height leaves 3 units free above and below.
Place Left(float x, float width) { return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, BattleList::kRowHeight - 6}}; }

void BattleRow(GameObject& root) {
  engine::Transform* row = root.transform();
  ui::RectOf(&root)->set_sizeDelta({BattleList::kRowWidth, BattleList::kRowHeight});
  ui::MakeImage("Background", row, Place::Fill(), kRowBackground);
  auto* shown = root.AddComponent<PlayerShowBattle>();
  shown->nameText = ui::MakeText("Name", row, Left(8, 130), "", 22, Color::white(), engine::TextAlign::MiddleLeft);
  shown->healthText = ui::MakeText("Health", row, Left(140, 40), "", 22, Color::white(), engine::TextAlign::MiddleRight);
  // Kick and watch share the left edge 186 (kick reaches to 216, watch to 246), so they would
  // overlap if both were shown; watch therefore starts inactive.
  engine::Button* kick = ui::MakeButton("Kick", row, Left(186, 30), "X", kKick);
  engine::Button* watch = ui::MakeButton("Spectate", row, Left(186, 60), "Watch", kWatch);
  shown->kickButton = kick->gameObject();
  shown->spectatingButton = watch->gameObject();
  watch->gameObject()->SetActive(false);
  // The click handlers hold a Ref and test it before calling, so a click that comes after the
  // component is gone does nothing.
  const engine::Ref<PlayerShowBattle> self(shown);
  kick->onClick.AddListener([self] {
    if (self) self->OnClickKickButton();
  });
  watch->onClick.AddListener([self] {
    if (self) self->OnClickSpectatingButton();
  });
}

}  // namespace

// The template's root is registered with a RectTransform because BattleRow sizes it through one at
// once.
void RegisterBattleRowPrefab() {
  engine::Prefabs::RegisterWith<engine::RectTransform>("Prefabs/PlayerShowBattle", BattleRow);
}

}  // namespace game
