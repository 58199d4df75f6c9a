/*
 * Sets up the start screen's hero buttons and puts the chosen hero's model on show. The list
 * prepares each button from the mode and saved progress, locks those beyond the unlocked count and
 * lets the first eligible one show its hero; a click later takes the same path through
 * ShowCharacter. The buttons share the list's single model and the start screen's two hero names.
 * Those names must be written before ShowCharacter runs, because it compares them to tint the
 * start button.
 */
#include "game/menus/select_character.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world_visual.h"
#include "game/data/icons.h"
#include "game/data/language.h"
#include "game/menus/hero_selection.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/start_interface.h"

namespace game {

namespace {

constexpr int32_t kBadgeWithBackground = 5;
constexpr float kShowcaseHeight = 3;  // world units of the icon standing in for a model

engine::GameObject* ShopObject() { return engine::GameObject::FindWithTag("shopConfig"); }

std::string Mode() { return engine::PlayerPrefs::GetString(pref_keys::kMode); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// The form is part of the lookup: a boss form without a "_show_1" template gets the tinted icon,
// even if the plain "_show" template exists.
engine::GameObject* MakeShowcaseModel(const std::string& hero, bool bossForm) {
  const std::string path = "Models/Player/" + hero + (bossForm ? "_show_1" : "_show");
  if (engine::Prefabs::Find(path)) return engine::Instantiate(path);
  engine::GameObject* model = engine::GameObject::Create(path);
  auto* visual = model->AddComponent<engine::WorldVisual>();
  visual->shape = engine::WorldVisual::Shape::Sprite;
  visual->sprite = HeroIconSprite(hero);
  visual->size = {kShowcaseHeight, kShowcaseHeight};
  // Raised by half its height, 1.5 units, so that the icon stands on the model's origin instead of
  // being centred on it.
  visual->offset = {0, kShowcaseHeight / 2, 0};
  // The boss form wears the enemies' red.
  visual->color = bossForm ? engine::Color(1, 0.35f, 0.3f) : engine::Color::white();
  visual->iconFallback = engine::WorldVisual::Shape::Box;
  // The box is 1.5 wide and 3 high, and takes the same tint so the boss form can still be told
  // apart.
  visual->fallbackSize = {kShowcaseHeight / 2, kShowcaseHeight};
  visual->fallbackColor = visual->color;
  return model;
}

std::vector<SelectCharacter_Button*> SelectCharacter::Buttons() const {
  std::vector<SelectCharacter_Button*> buttons;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* button = transform()->GetChild(i)->gameObject()->GetComponent<SelectCharacter_Button>())
      buttons.push_back(button);
  return buttons;
}

void SelectCharacter::Initialized() {
  if (engine::GameObject* shop = ShopObject()) playerPrefEx = shop->GetComponent<PlayerPrefEx>();
  // Cleared so that a hero chosen under an earlier mode or slot does not carry over; it stays
  // empty if no button qualifies below.
  if (startInterface) startInterface->playerName.clear();
  playerNum = hero_selection::UnlockedHeroCount(Mode(), playerPrefEx.get());
  const std::vector<SelectCharacter_Button*> buttons = Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SelectCharacter_Button& button = *buttons[i];
    button.selectCharacter = this;
    // Must run before the selection loop below, which relies on the boss flag set here.
    button.Initialized();
    // Unlocking goes by list position: with playerNum 3, buttons 0 to 2 are open and button 3
    // onwards is locked. Reordering the children therefore changes which heroes are unlocked.
    button.m_lock = static_cast<int32_t>(i) >= playerNum;
    SetShown(button.go_lock, button.m_lock);
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  for (SelectCharacter_Button* button : buttons) {
    // If two heroes are unlocked and the first is a boss hero, the second is selected. Both names
    // are set alike, so the start button comes out startable.
    if (button->m_lock || button->IsBossHero()) continue;
    if (startInterface) startInterface->selectPlayerName = startInterface->playerName = button->playerName;
    button->ShowCharacter();
    return;
  }
}

void SelectCharacter::ConcealSelectedImage() {
  for (SelectCharacter_Button* button : Buttons()) SetShown(button->selectedImage, false);
}

void SelectCharacter_Button::Initialized() {
  if (engine::GameObject* shop = ShopObject()) {
    playerPrefEx = shop->GetComponent<PlayerPrefEx>();
    saveManager = shop->GetComponent<SaveManager>();
  }
  // Reset on each call, since the branches below set it only outside fast and battle mode; a flag
  // from an earlier mode would otherwise remain.
  becomeDragon = 0;
  const std::string mode = Mode();
  if (mode == pref_keys::kModeFast) {
    level = saveManager ? saveManager->GetCharacterProgress(playerName) : 0;
  } else {
    level = 0;
    if (mode != pref_keys::kModeBattle) becomeDragon = hero_selection::IsBossHero(playerName, mode, playerPrefEx.get());
  }
  if (avatar) avatar->sprite = "Arts/PlayerImage/" + playerName + (IsBossHero() ? "_1" : "");
  SetShown(level_Image, level > 0);
  if (level > 0 && level_Image) {
    if (auto* badge = level_Image->GetComponent<engine::Image>()) badge->sprite = "Arts/UI_New/" + std::to_string(level);
    if (level_Image->transform()->childCount() > 0)
      if (auto* text = level_Image->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
        text->set_text(std::to_string(level));
  }
  // Only level 5 exactly shows the background; 4 and 6 both hide it.
  SetShown(level5_BG, level == kBadgeWithBackground);
}

void SelectCharacter_Button::ShowCharacter() {
  if (!selectCharacter) return;
  SelectCharacter& list = *selectCharacter;
  // The list holds one model for all its buttons, so the previous one is removed before its
  // reference is overwritten.
  if (list.player) engine::Object::Destroy(list.player.get());
  engine::GameObject* model = MakeShowcaseModel(playerName, IsBossHero());
  model->transform()->set_localScale({1, 1, 1});
  if (playerPoint) {
    model->transform()->set_position(playerPoint->position());
    model->transform()->set_rotation(playerPoint->rotation());
  }
  list.player = model;
  const StartInterface* screen = list.startInterface.get();
  // The names differ after a click on a boss hero, which gives the "not startable" tint; a missing
  // start screen gives the same.
  if (list.button_Play_Foreground)
    list.button_Play_Foreground->color = screen && screen->playerName == screen->selectPlayerName
                                             ? SelectCharacter::kStartable
                                             : SelectCharacter::kNotStartable;
  if (list.nameText) {
    list.nameText->languageID = nameNum;
    list.nameText->SetText();
  }
  list.ConcealSelectedImage();
  SetShown(selectedImage, true);
}

void SelectCharacter_Button::OnClick() {
  if (m_lock || !selectCharacter) return;
  if (StartInterface* screen = selectCharacter->startInterface.get()) {
    screen->selectPlayerName = playerName;
    // Looking at a boss hero leaves the hero to start with unchanged. With "a" selected, clicking
    // boss hero "b" gives playerName "a" and selectPlayerName "b", so no run can start until a
    // playable hero is clicked.
    if (!IsBossHero()) screen->playerName = playerName;
  }
  ShowCharacter();
}

}  // namespace game
