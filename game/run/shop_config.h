// The shop and preparation controller on the shop object (tagged "shopConfig", kept across scene loads): a
// run's gold, shop level and experience, offers and their odds, freezing and refreshing, revives, the speed
// factor and the input lock (shop_config.cpp); the card gain with its merges, the hero's skill rebuild from the
// deployed row, the reward choice and the fight start (shop_cards.cpp). The effect of every drop and button on
// the card rows is one of the shop actions (shop_actions.h), which the card widgets and the bot both call.
//
// The three card rows are parents whose children are pooled slots: the offer row (`shopCards`, pool
// "ShopCard"), the deployed row (`myCards`, pool "MyCard") and the bench (`headCards`, pool "HeadCard"). A
// slot's first child is the card body, and the body's first child carries the card widget.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class CardsWindow;
class StatusInfo;
class PlayerPrefEx;
class TalentExplain;

class ShopConfig : public engine::Component {
 public:
  // Economy constants the run reset sets.
  static constexpr int32_t kBenchSize = 15;        // a purchase onto the bench needs fewer bench cards
  static constexpr int32_t kFastRowLength = 9;     // deployed row in modes "fast" and "battle"
  static constexpr int32_t kMaxShopLevel = 6;
  static constexpr int32_t kHintNoGoldRow = 7;  // the Language row of the "not enough gold" hint
  static constexpr float kHintSeconds = 1.6f;
  static constexpr int32_t kNoCard = 10000;        // the offer when no tier can give a card

  // ---- run state ----
  int32_t playerID = 1000;  // NpcConfig id of the hero unit
  int32_t starLevel = 1;    // the hero's level from the deployed cards
  engine::Ref<engine::GameObject> player;  // the hero unit of the current map scene
  engine::Ref<StatusInfo> status;          // its record, fetched by the skill rebuild
  std::vector<int32_t> talentList;         // talents chosen in this run
  float timer = 0;                         // the input lock, in seconds of scaled time
  std::vector<int32_t> OwnCardsList;       // every held card (deployed and bench), in order of gain

  // ---- scene references (set by the shop object's builder; any may be missing) ----
  engine::Ref<engine::GameObject> shop;       // the shop panel
  engine::Ref<engine::GameObject> startGame;  // the start button
  engine::Ref<engine::GameObject> shopCards;  // the offer row
  engine::Ref<engine::GameObject> myCards;    // the deployed row
  engine::Ref<engine::GameObject> headCards;  // the bench
  float shopCards_Y_Down = 0, myCards_Y_Up = 0, myCards_Y_Down = 0, headCards_Y_Up = 0;  // drag bands
  engine::Ref<engine::GameObject> bigCard;
  bool bigCardBool = true;  // false while a card is dragged
  engine::Ref<engine::GameObject> kizunaText;
  engine::Ref<engine::GameObject> kizunaList;  // the bond column
  std::vector<engine::Ref<engine::GameObject>> m_kizunaLis;
  engine::Ref<engine::GameObject> skillCards, rivalSkillCards;  // the fight's skill bars
  engine::Ref<engine::GameObject> talentWindow, talentExplain;  // the talent window and its tooltip
  engine::Ref<TalentExplain> talentExplainConfig;                 // the tooltip's component
  engine::Ref<engine::GameObject> hint;
  engine::Ref<engine::Text> goldNum;
  engine::Ref<engine::GameObject> goldGroup, maxGoldGroup;  // gold pips and gold-cap pips (children)
  engine::Ref<engine::Text> updateGold, refreshGold;        // price labels of the two paid buttons
  engine::Ref<engine::GameObject> updateButton;             // the buy-experience button
  engine::Ref<engine::Image> shopExpBar;  // a filled image: the experience share
  engine::Ref<engine::Text> shopExpNum, shopStar;
  engine::Ref<engine::GameObject> talent;  // the talent button
  engine::Ref<engine::GameObject> goldBar, goldBar_New, goldBar_battle, goldBar_tutorial;
  engine::Ref<engine::Text> goldNum_New, goldNum_battle, goldNum_tutorial;
  engine::Ref<engine::GameObject> cards_Button, cards_Window, viewArchive_Button, viewArchive;
  engine::Ref<CardsWindow> cardsWindow;  // on cards_Window: its ban list is read at each run start
  engine::Ref<engine::GameObject> HP_parent;
  engine::Ref<engine::GameObject> overGame, overGame_Death, overGame_Death_Tutorial, overGame_Death_Revive,
      overGame_Death_Spectating, overGame_Demonizing, overGame_GameOver, overGame_Aside;
  engine::Ref<engine::GameObject> reviveIcon;
  engine::Ref<engine::GameObject> layer, areaGuide_MyCards, areaGuide_HeadCards, bossTips, useCardsNum;
  engine::Ref<engine::GameObject> Set_Window, Explain_Window, Explain_Window_Rect, BG_Image, explain_Button,
      set_Button, explain_Window_OnClick_Hint;
  engine::Ref<engine::GameObject> goldenFinger;
  engine::Ref<engine::GameObject> headCards_BG, playerImage;
  engine::Ref<engine::Text> playerImage_Level;
  engine::Ref<engine::Image> playerImage_Image;
  engine::Ref<engine::GameObject> threeEven_Window;  // the four-card choice; its first four children
  engine::Ref<engine::Text> skipLayerText;           // layers a win advances when it holds a number
  engine::Ref<engine::GameObject> boss_Timer_Damage;
  engine::Ref<engine::GameObject> Novice_guide_BG, Novice_guide;
  engine::Ref<engine::GameObject> TimeScale, TimeScale_Hint;
  engine::Ref<engine::Text> TimeScale_Text;
  engine::Ref<engine::GameObject> BattleList, ReadyText, preparationTimeText, skillShowList;
  engine::Ref<engine::GameObject> shop_Tutorial;
  engine::Ref<PlayerPrefEx> playerPrefEx;

  // ---- shop state ----
  int32_t shopLevel = 1;
  int32_t shopExp = 0, shopExpMax = 0;
  int32_t shopCardNum = 0;
  std::array<int32_t, 6> shopCardProb{};                  // weight of each star tier 1..6
  std::vector<std::vector<int32_t>> shopCardPool;         // offerable ids per tier 1..6
  std::vector<std::vector<int32_t>> shopCardPool_NotLv3;  // without the families of a held grade-2 card
  int32_t myCardNum = 0;                                  // length of the deployed row
  int32_t myGold = 0, myGoldMax = 0;
  int32_t shopPrice_Update = 4, shop_UpdateExp = 4, cardPrice_Refresh = 1, cardPrice_Buy = 3, cardPrice_Sell = 1,
          talentPrice_switch = 5;
  int32_t reviveNum = 0, reviveNum_Max = 3;
  bool frozen = false;
  int32_t m_TimeScale = 1;  // the speed factor 1, 2 or 4; kept for the whole program run
  // The tutorial explanation of layers 1 to 5.
  std::string tut1, tut2, tut3, tut4, tut5;
  // The choice of the four-card window as it was opened (the ids its four widgets show).
  std::array<int32_t, 4> threeEvenChoices{};

  // ---- lifecycle (shop_config.cpp) ----
  void Start() override;
  void Update() override;

  // ---- run reset, offers, gold and levels (shop_config.cpp) ----
  void Initialized();
  void RemoveNonuseCards();
  void GetBaseShopCardPool();
  void SetShopCardPool_NotLv3();
  int32_t GetRandomShopCard(const std::vector<std::vector<int32_t>>& pool);
  void RefreshShopCard();
  void Refresh();  // the shop opens on a layer
  void UpdateShop_Judge();
  void UpdateShop();   // button: buy experience
  void RefreshShop();  // button: paid refresh
  void Frozen();       // button: freeze toggle
  void OnClickTimeScale();
  void ReviveADD();
  void Revive_Use();
  void ShowReviveIcon();
  // The hint box's `Hint` shows `text` for `seconds` (logged as "hint: " + text).
  void ShowHint(const std::string& text, float seconds);
  // The display-language text of Language row `row` shown as a hint for kHintSeconds.
  void ShowHintRow(int32_t row);
  void RaiseTimer(float atLeast) { timer = timer > atLeast ? timer : atLeast; }
  void GetCards_Y();
  void SetGoldBar();
  void SetExpBar();
  void SetStar();
  // The used-cards counter: `deployed` cards against the row length.
  void ShowUsedCards(int32_t deployed);
  // ---- the bond column and tooltip (bonds/shop_bonds.cpp) ----
  // Rebuilds the bond column: an icon from pool "KizunaIcon" per bond the hero has deployed cards of.
  void SetKizunaIcon();
  // Opens the bond tooltip for `kizunaName` beside `position` (a world point), `scale` the horizontal world
  // scale of what was clicked.
  void ShowKizunaText(const std::string& kizunaName, engine::Vector3 position, float scale);
  void ConcealKizunaText();
  // ---- the talent window and tooltip (talents/shop_talents.cpp) ----
  // The talent button (not in the tutorial) and the talent window's refresh, at each preparation phase.
  void RefreshTalentWindow();
  // Opens the talent tooltip for talent `ID` in `talentState` (TalenIcon::TalentState) beside `position` (a world
  // point), `scale` the horizontal world scale of the talent's place.
  void ShowTalentExplain(int32_t ID, int32_t talentState, engine::Vector3 position, float scale);
  void ConcealTalentEcplain();
  // The gold cap of the current level: the level row's "gold" plus the hero record's goldMax.
  int32_t LevelGoldMax() const;
  void ShowShop();
  void ConcealShop();
  void ConcealShopUI();
  void ConcealHP_UI();
  void OnClickTalent();
  void OnClickSet();
  void OnClickInstructions();
  void OnClickCloseWindow();
  void OnClickCards();
  void OnClickViewArchive();
  // Shows the cheat panel when it is not visible in the scene, else hides it.
  void OnClickGoldenFinger();
  void OnClickExplain();
  void AreaGuide() {}

  // ---- card gain, rebuild, reward choice and fight start (shop_cards.cpp) ----
  void ObtainNewCard(int32_t ID);
  void RecordCards(int32_t ID);
  void ThreeInOne(int32_t ID);
  void ResetSkill();
  void ShowThreeEven_Window(int32_t ID, int32_t threeEven_ID);
  // The enlarged card of `ID` over the dimmed shop, its content shown after a moment (`position` and `scale`
  // are not used); closing it hides the card's parts and its holder, and leaves the dimming to the window close.
  void ShowBigCard(int32_t ID, engine::Vector3 position = {}, float scale = 1);
  void ConcealBigCard();
  void StartGame();
  void StartGame_BattleUpdate();
  void GetSkillCards();
  void GetRivalSkillCards(StatusInfo& record, const std::string& playerName);
  void OnClickRestar();
  void OnClickRevive();
  void OnClickSpectating();

  // ---- rows ----
  // The slots of a row, in sibling order (an empty list for a missing row).
  static std::vector<engine::GameObject*> Slots(const engine::Ref<engine::GameObject>& row);
  // The card id of a slot's widget (0 when it has none).
  static int32_t SlotCardId(engine::GameObject* slot);
  // The ids of the deployed row, first slot first.
  std::vector<int32_t> DeployedCards() const;
  // The card ids of star tier `tier` (1 to 6) in the ShopRefresh table: its "card" cells in order up to the
  // first missing, empty or 0 one.
  static std::vector<int32_t> TierCards(int32_t tier);
  // A slot from `pool` under `row` at scale 1 (null without a pool manager).
  static engine::GameObject* TakeSlot(const std::string& pool, const engine::Ref<engine::GameObject>& row);

 private:
  engine::Routine CancelFrozen();
};

}  // namespace game
