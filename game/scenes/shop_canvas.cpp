#include "game/scenes/shop_canvas.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_locator.h"
#include "game/data/dont_destory.h"
#include "game/menus/settings_panel.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/save_manager.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/meta/workshop_item_manager.h"
#include "game/online/battle_list.h"
#include "game/run/bonds/bond_templates.h"
#include "game/run/boss_tips.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/use_cards_num.h"
#include "game/run/hints/hint_templates.h"
#include "game/run/hints/tutorial_explain.h"
#include "game/run/shop_config.h"
#include "game/scenes/cards_window_view.h"
#include "game/scenes/golden_finger_panel.h"
#include "game/scenes/records_windows.h"
#include "game/scenes/talent_window_view.h"
#include "game/scenes/ui_factory.h"
#include "game/uikit/scale_image.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using ui::Place;

using ui::At;
using ui::Hidden;
using ui::kBottom, ui::kTop, ui::kTopLeft, ui::kTopRight, ui::kBottomRight, ui::kBottomLeft, ui::kLeft;
using ui::palette::kAccent, ui::palette::kButton, ui::palette::kDim, ui::palette::kGold, ui::palette::kWindow;

const Color kPanel{0.1f, 0.08f, 0.06f, 0.92f};
const Color kGuide{1, 1, 1, 0.08f};

constexpr int kLanguageReadyRow = 128;
// The Language rows of the canvas's captions.
enum CaptionRow : int32_t {
  kRowRefresh = 300, kRowFreeze, kRowLevelUp, kRowTalents, kRowFight, kRowSettings, kRowHelp, kRowCards, kRowRecords,
  kRowHowToPlay, kRowTapToClose, kRowRevive, kRowTryAgain, kRowWatch, kRowGameOver, kRowDefeated, kRowNewBoss,
  kRowPickACard,
  kRowMainScreen = 900,
};
constexpr int kGoldPips = 10;
constexpr float kSkillBarWidth = 1140;  // nine cards of 120 with gaps of 6
constexpr float kBattleListWidth = 260;  // the battle mode's list of players
constexpr float kBattleListBottom = 230;  // on the bench's band, growing upwards with the players
// The bond column's area: under the portrait, down to the bench's band or, in the battle mode, to the list.
constexpr float kBondsTop = 275, kBondsWidth = 260, kBondsFloor = 225, kBondsGap = 10;

using Action = void (ShopConfig::*)();

GameObject* Row(const std::string& name, Transform* parent, const Place& place, float spacing) {
  GameObject* row = ui::MakeNode(name, parent, place);
  row->AddComponent<RowLayout>()->spacing = spacing;
  return row;
}

// A button with its price label on one line under it.
engine::Text* PricedButton(const std::string& name, Transform* parent, const Place& place, const std::string& caption,
                           int32_t row, ShopConfig* shop, Action action) {
  engine::Button* button = ui::Bind(ui::MakeCaptionedButton(name, parent, place, row, kButton, caption), shop, action);
  engine::Text* price = ui::MakeText("Price", button->transform(), At(kBottom, {0, -34}, {place.size.x, 30}), "", 22, kGold);
  price->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  return price;
}

// A gold bar: a panel with the gold text.
engine::Text* GoldBar(const std::string& name, Transform* parent, Ref<GameObject>& bar) {
  bar = Hidden(ui::MakeImage(name, parent, At(kTopLeft, {20, -20}, {420, 70}), kPanel)->gameObject());
  return ui::MakeText("GoldNum", bar->transform(), At(kLeft, {16, 0}, {180, 60}), "0", 40, kGold,
                      engine::TextAlign::MiddleLeft);
}

// A row of `count` small squares (the gold pips and the gold-cap pips).
GameObject* Pips(const std::string& name, Transform* parent, Color color) {
  GameObject* group = ui::MakeNode(name, parent, At(kLeft, {200, 0}, {210, 20}));
  for (int i = 0; i < kGoldPips; ++i)
    ui::MakeImage("Pip" + std::to_string(i), group->transform(), At(kLeft, {static_cast<float>(i) * 21, 0}, {17, 17}),
                  color);
  return group;
}

// A hidden window with its title from Language row `titleRow` (none for 0).
GameObject* Window(const std::string& name, Transform* parent, Vector2 size, int32_t titleRow = 0) {
  return ui::MakeWindow(name, parent, size, titleRow, ui::kRunWindow);
}

// Goes on a window that holds the player until it is answered (the end windows, the four-card choice): while
// one is shown, the shade behind it and its sibling windows dims the canvas and takes its clicks, so the
// window's buttons are the only ones left to press.
class WindowShade : public engine::Component {
 public:
  Ref<GameObject> shade;

  bool takesUpdates() const override { return false; }
  void OnEnable() override {
    if (shade) shade->SetActive(true);
  }
  void OnDisable() override {
    if (shade && !OtherWindowShown()) shade->SetActive(false);
  }

 private:
  bool OtherWindowShown() const {
    for (Transform* window : shade->transform()->parent()->children())
      if (window != transform() && window != shade->transform() && window->gameObject()->activeSelf()) return true;
    return false;
  }
};

// Goes on the bond column's area: while the battle list shows, the area's bottom edge stays above the list's
// top, which rises with every player of the match; otherwise it rests on the bench's band.
class BondsAboveList : public engine::Component {
 public:
  Ref<GameObject> list;

  void LateUpdate() override {
    const engine::RectTransform* shown = list && list->activeInHierarchy() ? ui::RectOf(list.get()) : nullptr;
    const float bottom = shown ? shown->anchoredPosition().y + shown->sizeDelta().y + kBondsGap : kBondsFloor;
    engine::RectTransform* area = ui::RectOf(gameObject());
    if (area->offsetMin().y != bottom) area->set_offsetMin({area->offsetMin().x, bottom});
  }
};

void BuildRows(ShopConfig& shop, Transform* root) {
  shop.headCards_BG = ui::MakeImage("HeadCards_BG", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 220}},
                                    Color(0.08f, 0.07f, 0.06f, 0.9f))->gameObject();
  shop.shop = ui::MakeImage("Shop", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 330}}, kPanel)->gameObject();
  // The drop-area guides only light the two rows up; the drops themselves are told by the rows' bands.
  for (auto [field, name, place] : {std::tuple{&shop.areaGuide_MyCards, "AreaGuide_MyCards", At(kBottom, {0, 255}, {1260, 190})},
                                    std::tuple{&shop.areaGuide_HeadCards, "AreaGuide_HeadCards", At(kBottom, {0, 15}, {1720, 190})}}) {
    engine::Image* guide = ui::MakeImage(name, root, place, kGuide);
    guide->raycastTarget = false;
    *field = guide->gameObject();
  }
  shop.shopCards = Row("ShopCards", shop.shop->transform(), At(kTopLeft, {820, -130}, {760, 180}), 8);
  shop.myCards = Row("MyCards", root, At(kBottom, {0, 260}, {1240, 180}), 8);
  shop.headCards = Row("HeadCards", root, At(kBottom, {0, 20}, {1700, 180}), 8);
  // Scripts driving the pointer find the rows to drag cards into by these marks.
  for (const auto& row : {shop.shopCards, shop.myCards, shop.headCards}) row->AddComponent<engine::UiLandmark>();
  shop.useCardsNum = ui::MakeText("UseCardsNum", root, At(kBottomRight, {-20, 450}, {300, 50}), "", 34,
                                  Color::white(), engine::TextAlign::MiddleRight)
                         ->gameObject();
  shop.useCardsNum->AddComponent<UseCardsNum>();
  // The bond column stacks its icons, the bonds with a reached tier above "Boundary" and the others below it,
  // in its area under the portrait; more bonds than the area holds scroll within it, clipped at its edges.
  GameObject* area = ui::MakeNode("KizunaArea", root, {{0, 0}, {0, 1}, {0, 1}, {20, -kBondsTop}, {kBondsWidth, 0}});
  ui::RectOf(area)->set_offsetMin({20, kBondsFloor});
  area->AddComponent<engine::RectMask2D>();
  auto* scroll = area->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  shop.kizunaList = ui::MakeNode("KizunaList", area->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto* column = shop.kizunaList->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 6;
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;
  shop.kizunaList->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = ui::RectOf(shop.kizunaList.get());
  scroll->viewport = ui::RectOf(area);
  ui::MakeNode("Boundary", shop.kizunaList->transform(), Place::Centered({0, 0}, {0, 0}));
  // The fight's skill bars, wide enough for a full deployed row side by side: the hero's along the bottom, a
  // rival's above it on the right, each with its caption over its cards.
  shop.skillCards = Hidden(Row("SkillCards", root, At(kBottomLeft, {20, 20}, {kSkillBarWidth, 180}), 6));
  shop.rivalSkillCards = Hidden(Row("RivalSkillCards", root, At(kBottomRight, {-20, 260}, {kSkillBarWidth, 180}), 6));
  for (const Ref<GameObject>* bar : {&shop.skillCards, &shop.rivalSkillCards})
    (*bar)->GetComponent<RowLayout>()->ignored =
        ui::MakeText("Name", (*bar)->transform(), At(kTop, {0, 50}, {kSkillBarWidth, 50}), "", 32)->transform();
}

void BuildShopPanel(ShopConfig& shop) {
  Transform* panel = shop.shop->transform();
  ShopConfig* self = &shop;
  shop.refreshGold = PricedButton("Refresh", panel, At(kTopRight, {-40, -30}, {260, 70}), "Refresh", kRowRefresh,
                                  self, &ShopConfig::RefreshShop);
  ui::Bind(ui::MakeCaptionedButton("Frozen", panel, At(kTopRight, {-40, -150}, {260, 70}), kRowFreeze, kButton,
                                   "Freeze"),
           self, &ShopConfig::Frozen);
  shop.updateGold = PricedButton("UpdateShop", panel, At(kTopLeft, {480, -30}, {300, 70}), "Level up",
                                 kRowLevelUp, self, &ShopConfig::UpdateShop);
  shop.updateButton = shop.updateGold->transform()->parent()->gameObject();
  shop.shopStar = ui::MakeText("ShopStar", panel, At(kTopLeft, {480, -140}, {300, 45}), "", 34, kAccent,
                               engine::TextAlign::MiddleLeft);
  ui::MakeImage("ShopExpBack", panel, At(kTopLeft, {480, -190}, {300, 30}), Color(0.2f, 0.2f, 0.25f));
  shop.shopExpBar = ui::MakeImage("ShopExpBar", panel, At(kTopLeft, {480, -190}, {300, 30}), kAccent);
  shop.shopExpBar->type = engine::Image::Type::Filled;
  shop.shopExpBar->fillAmount = 0;
  shop.shopExpNum = ui::MakeText("ShopExpNum", panel, At(kTopLeft, {480, -190}, {300, 30}), "", 24);
  engine::Button* talent =
      ui::MakeCaptionedButton("Talent", panel, At(kTopLeft, {480, -240}, {300, 60}), kRowTalents, kButton, "Talents");
  ui::Bind(talent, self, &ShopConfig::OnClickTalent);
  shop.talent = Hidden(talent->gameObject());
}

void BuildGoldBars(ShopConfig& shop, Transform* root) {
  shop.goldNum = GoldBar("GoldBar", root, shop.goldBar);
  shop.maxGoldGroup = Pips("MaxGoldGroup", shop.goldBar->transform(), Color(0.3f, 0.26f, 0.12f));
  shop.goldGroup = Pips("GoldGroup", shop.goldBar->transform(), kGold);
  shop.goldNum_New = GoldBar("GoldBar_New", root, shop.goldBar_New);
  shop.goldNum_battle = GoldBar("GoldBar_battle", root, shop.goldBar_battle);
  shop.goldNum_tutorial = GoldBar("GoldBar_tutorial", root, shop.goldBar_tutorial);
}

void BuildTopBar(ShopConfig& shop, Transform* root) {
  ShopConfig* self = &shop;
  // Between the level-up button and the refresh button, over the offers.
  shop.layer = ui::MakeText("Layer", root, At(kTop, {0, -15}, {240, 60}), "", 48, kAccent)->gameObject();
  shop.boss_Timer_Damage = Hidden(ui::MakeNode("Boss_Timer_Damage", root, At(kTop, {0, -80}, {600, 50})));
  ui::MakeText("Text", shop.boss_Timer_Damage->transform(), Place::Fill(), "", 36, Color(1, 0.35f, 0.3f));
  shop.skipLayerText = ui::MakeText("SkipLayerText", root, At(kTop, {0, -140}, {200, 40}), "", 24);

  engine::Image* portrait = ui::MakeImage("PlayerImage", root, At(kTopLeft, {20, -100}, {140, 140}), kPanel);
  shop.playerImage = Hidden(portrait->gameObject());
  shop.playerImage_Image = ui::MakeImage("Image", portrait->transform(), Place::Fill(), Color::white());
  shop.playerImage_Level = ui::MakeText("Level", portrait->transform(), At(kBottom, {0, -40}, {140, 40}), "Lv:1", 28);
  shop.reviveIcon = Row("ReviveIcon", root, At(kTopRight, {-20, -415}, {200, 50}), 6);

  // Under the shop panel on the right: the speed button, then the window buttons.
  engine::Button* speed = ui::MakeButton("TimeScale", root, At(kTopRight, {-20, -345}, {120, 56}), "", kButton);
  ui::Bind(speed, self, &ShopConfig::OnClickTimeScale);
  shop.TimeScale = speed->gameObject();
  // Shown at x2 and x4: a glow pulsing around the button, so a player sees the game runs fast.
  engine::Image* fast = ui::MakeImage("Hint", speed->transform(), Place::Fill(), Color(1, 0.8f, 0.2f, 0.35f));
  fast->raycastTarget = false;
  fast->gameObject()->AddComponent<ScaleImage>()->minScale = 1;
  shop.TimeScale_Hint = Hidden(fast->gameObject());
  shop.TimeScale_Text = ui::LabelOf(speed);
  shop.TimeScale_Text->set_text("\u00D7" + std::to_string(shop.m_TimeScale));

  struct WindowButton {
    const char* name;
    const char* caption;
    int32_t row;
    Ref<GameObject>* field;
    Action action;
  };
  const WindowButton buttons[] = {
      {"Set_Button", "Settings", kRowSettings, &shop.set_Button, &ShopConfig::OnClickSet},
      {"Explain_Button", "Help", kRowHelp, &shop.explain_Button, &ShopConfig::OnClickExplain},
      {"Cards_Button", "Cards", kRowCards, &shop.cards_Button, &ShopConfig::OnClickCards},
      {"ViewArchive_Button", "Records", kRowRecords, &shop.viewArchive_Button, &ShopConfig::OnClickViewArchive},
  };
  float x = -150;
  for (const WindowButton& b : buttons) {
    engine::Button* button =
        ui::MakeCaptionedButton(b.name, root, At(kTopRight, {x, -345}, {180, 56}), b.row, kButton, b.caption);
    ui::Bind(button, self, b.action);
    *b.field = button->gameObject();
    x -= 190;
  }
  shop.explain_Button->SetActive(false);
}

void BuildBattleParts(ShopConfig& shop, Transform* root) {
  // Standing on the bench's band (220 high along the bottom edge, where the skill bar shows in a fight), as tall
  // as its rows: it grows upwards with the players of the match.
  GameObject* list =
      ui::MakeImage("BattleList", root, At(kBottomLeft, {20, kBattleListBottom}, {kBattleListWidth, 0}), kPanel)
          ->gameObject();
  shop.kizunaList->transform()->parent()->gameObject()->AddComponent<BondsAboveList>()->list = list;
  auto* battleList = list->AddComponent<BattleList>();
  battleList->shopConfig = &shop;
  battleList->content = ui::MakeNode("Content", list->transform(),
                                     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -BattleList::kPadding}, {-2 * BattleList::kPadding, 0}});
  // Above the end window the match closes with (900 x 500 in the middle), which the list puts it over.
  // In the middle, between the shop's panel and the deployed row, where it covers none of the offers; over an
  // end window it comes between the title and the buttons.
  engine::Text* victory = ui::MakeText("VictoryText", root, Place::Centered({0, 0}, {1200, 140}), "Victory!", 110, kGold);
  battleList->victoryText = Hidden(victory->gameObject());
  shop.BattleList = Hidden(list);
  engine::Text* ready = ui::MakeText("ReadyText", root, Place::Centered({0, 120}, {600, 80}), "", 56, kAccent);
  ui::Localise(ready, kLanguageReadyRow);
  shop.ReadyText = Hidden(ready->gameObject());
  shop.preparationTimeText =
      Hidden(ui::MakeText("PreparationTimeText", root, At(kTop, {0, -80}, {300, 70}), "", 56)->gameObject());
  shop.skillShowList = Hidden(Row("SkillShowList", root, Place::Centered({0, 0}, {1200, 180}), 6));
}

void BuildWindows(ShopConfig& shop, Transform* root) {
  ShopConfig* self = &shop;
  shop.shop_Tutorial = Hidden(ui::MakeImage("Shop_Tutorial", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -330}, {0, 8}},
                                            kAccent)->gameObject());
  shop.bossTips = ui::MakeNode("BossTips", root, Place::Centered({0, 200}, {1600, 220}));
  engine::Text* tipsText =
      ui::MakeText("TipsText", shop.bossTips->transform(), Place::Fill(), "", 100, Color(1, 0.3f, 0.25f));
  Hidden(tipsText->gameObject());
  shop.bossTips->AddComponent<BossTips>()->tipsText = tipsText;

  // The dimming background behind the windows and the big card: a click on it closes them all.
  engine::Image* dim = ui::MakeImage("BG_Image", root, Place::Fill(), kDim);
  ui::Bind(dim->gameObject()->AddComponent<engine::Button>(), self, &ShopConfig::OnClickCloseWindow);
  shop.BG_Image = Hidden(dim->gameObject());
  shop.talentWindow = Window("TalentWindow", root, {1400, 800}, kRowTalents);
  BuildTalentWindow(shop, root);
  shop.cards_Window = BuildCardsWindow(root, ui::kRunWindow, [self = Ref<ShopConfig>(self)] {
    if (self) self->OnClickCloseWindow();
  });
  shop.viewArchive = BuildSlotRecordsWindow(root, {1500, 860}, kRowRecords, ui::kRunWindow);
  shop.Set_Window = Window("Set_Window", root, {900, 600}, kRowSettings);
  BuildVolumePanel(shop.Set_Window->transform(), 2);
  ui::Bind(ui::MakeCaptionedButton("Instructions", shop.Set_Window->transform(), Place::Centered({0, 90}, {400, 80}),
                                   kRowHowToPlay, kButton, "How to play"),
           self, &ShopConfig::OnClickInstructions);
  shop.Novice_guide_BG = Hidden(ui::MakeImage("Novice_guide_BG", root, Place::Fill(), kDim)->gameObject());
  shop.Novice_guide = Window("Novice_guide", root, {1400, 800}, kRowHowToPlay);
  for (const Ref<GameObject>* window :
       {&shop.talentWindow, &shop.viewArchive, &shop.Set_Window, &shop.Novice_guide})
    ui::Bind(ui::MakeButton("Close", (*window)->transform(), At(kTopRight, {-10, -10}, {70, 70}), "X", kButton), self,
             &ShopConfig::OnClickCloseWindow);

  // The explanation: a title, then the text in its layout box; a click anywhere on it closes it.
  engine::Image* explain = ui::MakeImage("Explain_Window", root, Place::Centered({0, 0}, {1200, 640}), kWindow);
  shop.Explain_Window = Hidden(explain->gameObject());
  auto* explainer = explain->gameObject()->AddComponent<TutorialExplain>();
  explainer->title = ui::MakeText("Title", explain->transform(), At(kTop, {0, -20}, {1100, 70}), "", 44, kAccent);
  shop.Explain_Window_Rect = ui::MakeNode("Rect", explain->transform(), Place::Centered({0, -20}, {1100, 460}));
  explainer->text = ui::MakeText("Text", shop.Explain_Window_Rect->transform(), Place::Fill(), "", 34, Color::white(),
                                 engine::TextAlign::UpperLeft);
  shop.explain_Window_OnClick_Hint =
      ui::Localise(ui::MakeText("OnClick_Hint", explain->transform(), At(kBottom, {0, 20}, {600, 40}), "Tap to close", 26),
                   kRowTapToClose)
          ->gameObject();
  ui::Bind(explain->gameObject()->AddComponent<engine::Button>(), self, &ShopConfig::OnClickCloseWindow);

  // No graphic of its own: the card's face draws the whole card, rounded corners and all.
  shop.bigCard = Hidden(ui::MakeNode("BigCard", root, Place::Centered({0, 0}, {420, 560})));
  BuildBigCard(shop.bigCard->transform());
  shop.goldenFinger = BuildGoldenFingerPanel(shop, root);

  // The four-card choice, over its own shade (only a choice closes it): its first four children are the
  // choices, each a label with its button; its title comes after them.
  Transform* choiceLayer = ui::MakeNode("ThreeEven", root, Place::Fill())->transform();
  GameObject* choiceShade = Hidden(ui::MakeImage("Shade", choiceLayer, Place::Fill(), kDim)->gameObject());
  shop.threeEven_Window = Window("ThreeEven_Window", choiceLayer, {1200, 500});
  shop.threeEven_Window->AddComponent<WindowShade>()->shade = choiceShade;
  for (int i = 0; i < 4; ++i) {
    engine::Text* choice =
        ui::MakeText("Choice" + std::to_string(i), shop.threeEven_Window->transform(),
                     Place::Centered({-420 + 280 * static_cast<float>(i), -25}, {240, 320}), "", 28);
    choice->raycastTarget = true;
    choice->gameObject()->AddComponent<engine::Button>();
  }
  ui::Localise(ui::MakeText("Title", shop.threeEven_Window->transform(), At(kTop, {0, -15}, {1100, 60}), "", 40, kAccent),
               kRowPickACard);
}


// The end-of-run panels: each shows a title and its buttons over the shade.
void BuildEndPanels(ShopConfig& shop, Transform* root) {
  ShopConfig* self = &shop;
  shop.overGame = ui::MakeNode("OverGame", root, Place::Fill());
  Transform* over = shop.overGame->transform();
  GameObject* shade = Hidden(ui::MakeImage("Shade", over, Place::Fill(), kDim)->gameObject());
  struct EndButton {
    const char* caption;
    int32_t row;
    Action action;
  };
  auto panel = [&](const char* name, int32_t titleRow, std::vector<EndButton> buttons) {
    GameObject* p = Window(name, over, {900, 500}, titleRow);
    float x = -(static_cast<float>(buttons.size()) - 1) * 170;
    for (const EndButton& b : buttons) {
      ui::Bind(ui::MakeCaptionedButton(b.caption, p->transform(), Place::Centered({x, -120}, {300, 90}), b.row, kButton,
                                       b.caption),
               self, b.action);
      x += 340;
    }
    p->AddComponent<WindowShade>()->shade = shade;
    return p;
  };
  const EndButton restart{"Main screen", kRowMainScreen, &ShopConfig::OnClickRestar};
  shop.overGame_GameOver = panel("GameOver", kRowGameOver, {restart});
  shop.overGame_Death = panel("Death", kRowDefeated, {restart});
  shop.overGame_Death_Revive =
      panel("Death_Revive", kRowDefeated, {{"Revive", kRowRevive, &ShopConfig::OnClickRevive}, restart});
  shop.overGame_Death_Tutorial =
      panel("Death_Tutorial", kRowDefeated, {{"Try again", kRowTryAgain, &ShopConfig::OnClickRevive}, restart});
  shop.overGame_Death_Spectating =
      panel("Death_Spectating", kRowDefeated, {{"Watch", kRowWatch, &ShopConfig::OnClickSpectating}, restart});
  shop.overGame_Demonizing = panel("Demonizing", kRowNewBoss, {restart});
  // Its first child is the text the run driver types.
  shop.overGame_Aside = panel("Aside", 0, {restart});
  ui::MakeText("Aside_Text", shop.overGame_Aside->transform(), Place::Centered({0, 60}, {820, 260}), "", 36)
      ->transform()
      ->SetAsFirstSibling();
}

// Messages to the player, and the scene-change fade above everything.
void BuildOverlays(ShopConfig& shop, Transform* root) {
  shop.hint = BuildHintBox(root, {0, 60});
  // Over the hint and every window: a bond's tooltip opens from the rows and from the four-card choice alike.
  shop.kizunaText = BuildKizunaText(root);

  engine::Image* fade = ui::MakeImage("SwitchoverImage", root, Place::Fill(), Color::black());
  fade->raycastTarget = false;
  fade->gameObject()->set_tag("switchoverImage");
  // Under the shop's own group, so it covers the screen only while the shop canvas is shown (during a run).
  fade->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
}

// The explanation of the tutorial's layers 1 to 5.
void SetTutorialTexts(ShopConfig& shop) {
  shop.tut1 =
      "1. Buying a card costs 3 gold, while selling a card gives back 1 gold.\n\n"
      "2. Gold earning rules vary by game mode. Tap the gold icon to see details.\n\n"
      "3. Combine 3 identical cards into a stronger one, up to a maximum of 2 combinations.";
  shop.tut2 =
      "1. Deploying cards with the same bonus effect activates additional bonuses.\n\n"
      "2. The cards you deploy affect your character level. Tap the level icon in the bottom left to see details.\n\n"
      "3. Upgrading the shop unlocks higher-star cards, but this feature is not available in the tutorial.";
  shop.tut3 =
      "1. The order of your cards determines the order skills are used.\n\n"
      "2. A skill will only activate after the previous one enters cooldown.\n\n"
      "3. There is a 1-second global cooldown between skill activations.";
  shop.tut4 =
      "1. Some cards can link multiple skills together.\n\n"
      "2. Arrange your cards carefully to ensure skills trigger correctly.";
  shop.tut5 =
      "1. Some cards can modify how skills work.\n\n"
      "2. Pay attention to card types to ensure skills trigger properly.";
}

}  // namespace

namespace {

const Vector2 kRowAnchor{0, 0.5f};

// A width as the rect layout gives it (its share of the parent's width plus its own), times its scale.
float LaidOutWidth(const engine::RectTransform& rect, float parentWidth) {
  return ((rect.anchorMax().x - rect.anchorMin().x) * parentWidth + rect.sizeDelta().x) * rect.localScale().x;
}

}  // namespace

engine::RectTransform* RowLayout::Placeable(Transform* child) const {
  if (child == ignored || !child->gameObject()->activeSelf() || child->gameObject()->destroying()) return nullptr;
  return dynamic_cast<engine::RectTransform*>(child);
}

// Whether every child is still where the last layout put it, at the width it had.
bool RowLayout::UpToDate(float rowWidth) const {
  if (rowWidth != rowWidth_) return false;
  size_t next = 0;
  for (Transform* child : transform()->children()) {
    engine::RectTransform* item = Placeable(child);
    if (!item) continue;
    if (next == placed_.size()) return false;
    const Placed& placed = placed_[next++];
    if (placed.item != item || placed.width != LaidOutWidth(*item, rowWidth) || item->anchorMin() != kRowAnchor ||
        item->anchorMax() != kRowAnchor ||
        item->anchoredPosition() != Vector2{placed.left + placed.width * item->pivot().x, 0})
      return false;
  }
  return next == placed_.size();
}

void RowLayout::LateUpdate() {
  if (!UpToDate(RowWidth())) Arrange();
}

float RowLayout::RowWidth() const {
  const auto* row = dynamic_cast<const engine::RectTransform*>(transform());
  if (!row) return 0;
  // A row of fixed width needs no walk up the hierarchy to know it.
  return row->anchorMin().x == row->anchorMax().x ? row->sizeDelta().x : row->rect().w;
}

void RowLayout::Arrange() {
  rowWidth_ = RowWidth();
  placed_.clear();
  float widths = 0;
  for (Transform* child : transform()->children())
    if (engine::RectTransform* item = Placeable(child)) {
      if (item->anchorMin() != kRowAnchor || item->anchorMax() != kRowAnchor) item->SetAnchors(kRowAnchor, kRowAnchor);
      placed_.push_back({item, LaidOutWidth(*item, rowWidth_), 0});
      widths += placed_.back().width;
    }
  if (placed_.empty()) return;
  float gap = spacing;
  if (placed_.size() > 1 && widths + spacing * static_cast<float>(placed_.size() - 1) > rowWidth_)
    gap = (rowWidth_ - widths) / static_cast<float>(placed_.size() - 1);  // negative: the children overlap
  float x = 0;
  for (Placed& placed : placed_) {
    placed.left = x;
    const Vector2 position{x + placed.width * placed.item->pivot().x, 0};
    if (placed.item->anchoredPosition() != position) placed.item->set_anchoredPosition(position);
    x += placed.width + gap;
  }
}

GameObject* BuildShopObject() {
  GameObject* shopObject = GameObject::CreateWith<engine::RectTransform>("ShopConfig");
  shopObject->set_tag("shopConfig");
  shopObject->AddComponent<engine::Canvas>()->sortingOrder = 10;
  // Invisible until a run start shows it. It stays interactable: a run start only raises its alpha, and
  // between runs every panel on it is hidden, so it blocks nothing then.
  shopObject->AddComponent<engine::CanvasGroup>()->alpha = 0;
  shopObject->AddComponent<DontDestory>();
  auto* shop = shopObject->AddComponent<ShopConfig>();
  shopObject->AddComponent<PlayerPrefEx>();
  shopObject->AddComponent<SaveManager>();
  shopObject->AddComponent<TutorialProgressManager>();
  shopObject->AddComponent<WorkshopItemManager>();

  Transform* root = shopObject->transform();
  // The map scenes make no event system of their own, and a run's buttons and cards take the pointer in every
  // one of them: the shop object carries one for as long as it lives (a scene's canvas then makes none).
  GameObject::Create("EventSystem", root)->AddComponent<engine::EventSystem>();
  BuildRows(*shop, root);
  BuildShopPanel(*shop);
  BuildGoldBars(*shop, root);
  BuildTopBar(*shop, root);
  BuildBattleParts(*shop, root);
  shop->startGame =
      ui::MakeCaptionedButton("StartGame", root, At(kBottomRight, {-40, 250}, {300, 100}), kRowFight, kAccent, "Fight")
          ->gameObject();
  ui::Bind(shop->startGame->GetComponent<engine::Button>(), shop, &ShopConfig::StartGame);
  BuildWindows(*shop, root);
  BuildEndPanels(*shop, root);
  BuildOverlays(*shop, root);
  SetTutorialTexts(*shop);

  auto* music = GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
  music->clip = engine::AudioClip::SynthesizeMusic("Music/Main", 32);
  music->loop = true;
  music->volume = 0.4f;
  music->playOnAwake = true;
  return shopObject;
}

}  // namespace game
