#include "game/scenes/golden_finger_panel.h"

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/run/golden_finger.h"
#include "game/run/shop_config.h"
#include "game/scenes/ui_factory.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using ui::Place;

// Language rows of the panel's captions.
enum PanelRow : int32_t { kRowTitle = 331, kRowFilter, kRowCard, kRowGrade, kRowOffer, kRowGold };

// One line of lists and one of buttons, in the band between the offers and the deployed row, left of the
// shop's side buttons.
constexpr Vector2 kPanelSize{1180, 280};
constexpr Vector2 kPanelAt{20, -335};  // from the canvas's top left corner
constexpr float kListsY = -90, kButtonsY = -180, kLineHeight = 64;
constexpr Color kControl{0.9f, 0.92f, 0.96f, 1};
constexpr Color kDark{0.1f, 0.1f, 0.12f, 1};
constexpr int32_t kStarTiers = 6;

Place Slot(float x, float y, float width) { return ui::At(ui::kTopLeft, {x, y}, {width, kLineHeight}); }

// A list with its caption on its left: the caption from x, the list from x + captionWidth.
engine::Dropdown* LabelledList(const std::string& name, Transform* panel, float x, float captionWidth, float width,
                               int32_t captionRow, const std::vector<std::string>& options) {
  ui::MakeCaption(name + "_Caption", panel, Slot(x, kListsY, captionWidth - 10), captionRow, 24, Color::white(),
                  engine::TextAlign::MiddleLeft);
  engine::Image* box = ui::MakeImage(name, panel, Slot(x + captionWidth, kListsY, width), kControl);
  auto* list = box->gameObject()->AddComponent<engine::Dropdown>();
  list->captionText =
      ui::MakeText("Label", box->transform(), Place::Centered({0, 0}, {width - 16, kLineHeight - 4}), "", 24, kDark);
  list->captionText->raycastTarget = false;
  list->listStyle.itemHeight = 48;
  list->listStyle.fontSize = 24;
  list->AddOptions(options);
  return list;
}

std::vector<std::string> FilterCaptions() {
  std::vector<std::string> captions{std::string(GoldenFinger::kAllCaption)};
  for (int32_t star = 1; star <= kStarTiers; ++star) captions.push_back(GoldenFinger::StarCaption(star));
  for (const std::string& bond : GameManager::config().kizunaNameList) captions.push_back(bond);
  return captions;
}

}  // namespace

engine::GameObject* BuildGoldenFingerPanel(ShopConfig& shop, Transform* root) {
  auto* finger = shop.gameObject()->AddComponent<GoldenFinger>();
  // Clear of the card rows, so that an offer it makes can be dragged while it stays open.
  engine::GameObject* panel = ui::Hidden(
      ui::MakeImage("GoldenFinger", root, ui::At(ui::kTopLeft, kPanelAt, kPanelSize), ui::palette::kWindow)->gameObject());
  Transform* p = panel->transform();
  finger->GoldenFinger_Text =
      ui::MakeCaption("Title", p, ui::At(ui::kTop, {0, -12}, {kPanelSize.x - 160, 56}), kRowTitle, 34,
                      ui::palette::kAccent)
          ->gameObject();
  ui::Bind(ui::MakeButton("Close", p, ui::At(ui::kTopRight, {-10, -10}, {60, 60}), "X", ui::palette::kButton), &shop,
           &ShopConfig::OnClickGoldenFinger);

  finger->GoldenFinger_Dropdown_Type = LabelledList("Dropdown_Type", p, 20, 110, 230, kRowFilter, FilterCaptions());
  finger->GoldenFinger_Dropdown_ID = LabelledList("Dropdown_ID", p, 380, 100, 380, kRowCard, {});
  finger->GoldenFinger_Dropdown_Level = LabelledList("Dropdown_Level", p, 880, 120, 160, kRowGrade, {"1", "2", "3"});
  finger->GoldenFinger_Dropdown_Type->onValueChanged.AddListener([self = engine::Ref<GoldenFinger>(finger)](int) {
    if (self) self->OnClickDropdown_Type();
  });
  ui::Bind(ui::MakeCaptionedButton("GenerateCard", p, Slot(20, kButtonsY, 320), kRowOffer), finger,
           &GoldenFinger::OnClickGenerateCard);
  ui::Bind(ui::MakeCaptionedButton("Gold_999", p, Slot(360, kButtonsY, 320), kRowGold), finger,
           &GoldenFinger::OnClickGold_999);
  return panel;
}

}  // namespace game
