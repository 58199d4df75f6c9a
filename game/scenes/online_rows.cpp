// The online screens: the room page with its rows on the networking manager's object, and the battle list's
// row (a player's name and health, with a kick button for the host and a watch button for an eliminated player).
#include "game/scenes/online_rows.h"

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "game/data/dont_destory.h"
#include "game/online/battle_list.h"
#include "game/online/network_manager.h"
#include "game/online/network_manager_ui.h"
#include "game/online/player_show.h"
#include "game/online/room_config.h"
#include "game/online/skill_show.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using ui::Place;

const Color kRowBackground{0.12f, 0.13f, 0.18f, 0.85f};
const Color kKick{0.7f, 0.2f, 0.18f, 1};
const Color kWatch{0.2f, 0.4f, 0.7f, 1};
const Color kPage{0.1f, 0.11f, 0.16f, 0.97f};
const Color kMark{0.3f, 0.85f, 0.35f, 1};
const Color kDarkCaption{0.1f, 0.1f, 0.12f, 1};  // on the white and armed faces of the start and ready buttons
constexpr float kRoomRowWidth = 860, kRoomRowHeight = 56;
// Language rows of the room page's own captions.
constexpr int32_t kStartRow = 942, kCopyRow = 943, kCloseRow = 944, kReadyMarkRow = 945, kInMatchRow = 946;

Place Left(float x, float width) { return ui::At(ui::kLeft, {x, 0}, {width, BattleList::kRowHeight - 6}); }

void BattleRow(GameObject& root) {
  engine::Transform* row = root.transform();
  ui::RectOf(&root)->set_sizeDelta({BattleList::kRowWidth, BattleList::kRowHeight});
  ui::MakeImage("Background", row, Place::Fill(), kRowBackground);
  auto* shown = root.AddComponent<PlayerShowBattle>();
  shown->nameText = ui::MakeText("Name", row, Left(8, 130), "", 22, Color::white(), engine::TextAlign::MiddleLeft);
  shown->healthText = ui::MakeText("Health", row, Left(140, 40), "", 22, Color::white(), engine::TextAlign::MiddleRight);
  engine::Button* kick = ui::MakeButton("Kick", row, Left(186, 30), "X", kKick);
  engine::Button* watch = ui::MakeButton("Spectate", row, Left(186, 60), "Watch", kWatch);
  shown->kickButton = kick->gameObject();
  shown->spectatingButton = watch->gameObject();
  watch->gameObject()->SetActive(false);
  ui::Bind(kick, shown, &PlayerShowBattle::OnClickKickButton);
  ui::Bind(watch, shown, &PlayerShowBattle::OnClickSpectatingButton);
  root.AddComponent<SkillShow>()->playerShowBattle = shown;
}

// A room row: the name, the ready and in-match marks, and the host's kick button.
void RoomRow(GameObject& root) {
  engine::Transform* row = root.transform();
  ui::RectOf(&root)->set_sizeDelta({kRoomRowWidth, kRoomRowHeight});
  ui::MakeImage("Background", row, Place::Fill(), kRowBackground);
  auto* shown = root.AddComponent<PlayerShow>();
  const Place name = ui::At(ui::kLeft, {16, 0}, {420, kRoomRowHeight - 8});
  shown->m_PlayerName = ui::MakeText("Name", row, name, "", 28, Color::white(), engine::TextAlign::MiddleLeft);
  shown->ready = ui::MakeCaption("Ready", row, Left(450, 150), kReadyMarkRow, 24, kMark)->gameObject();
  shown->combat = ui::MakeCaption("Combat", row, Left(610, 150), kInMatchRow, 24, kMark)->gameObject();
  // As tall as the row, so that the host's kick is a button one can aim at.
  engine::Button* kick = ui::MakeButton("Kick", row, ui::At(ui::kLeft, {796, 0}, {56, kRoomRowHeight - 8}), "X", kKick);
  shown->kick = kick->gameObject();
  ui::Bind(kick, shown, &PlayerShow::OnClickKickButton);
}

void BuildRoomPage(GameObject& manager) {
  engine::Transform* canvas = manager.transform();
  GameObject* page = ui::MakeImage("Page_Room", canvas, Place::Centered({0, 0}, {960, 760}), kPage)->gameObject();
  engine::Transform* p = page->transform();
  auto* room = page->AddComponent<RoomConfig>();
  room->roomID_Text = ui::MakeText("RoomID", p, ui::At(ui::kTop, {0, -30}, {900, 60}), "", 40);
  room->playerCountText = ui::MakeText("PlayerCount", p, ui::At(ui::kTop, {0, -95}, {900, 50}), "", 32);
  GameObject* list = ui::MakeNode("PlayerList", p, ui::At(ui::kTop, {0, -150}, {kRoomRowWidth, 460}));
  auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 8;
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;

  const auto bottom = [](float x, float width) {
    return ui::At(ui::kBottom, {x, 40}, {width, 80});
  };
  engine::Button* start = ui::MakeCaptionedButton("StartGame", p, bottom(-250, 300), kStartRow, Color::white());
  ui::LabelOf(start)->color = kDarkCaption;
  room->startgame_Button = start->gameObject();
  room->startgame_Button_Color = start->GetComponent<engine::Image>();
  ui::Bind(start, room, &RoomConfig::OnClickStartGame);
  engine::Button* ready = ui::MakeButton("Ready", p, bottom(-250, 300), "", Color::white());
  room->ready_Button = ready->gameObject();
  room->ready_Button_Color = ready->GetComponent<engine::Image>();
  room->ready_Button_Text = ui::LabelOf(ready);
  // Dark like the start button's caption: it reads on the armed tint and on the white of "Cancel".
  room->ready_Button_Text->color = kDarkCaption;
  ui::Bind(ready, room, &RoomConfig::OnClickReady);
  ui::Bind(ui::MakeCaptionedButton("Copy", p, bottom(90, 220), kCopyRow), room, &RoomConfig::OnClickCopy);
  ui::Bind(ui::MakeCaptionedButton("Close", p, bottom(340, 220), kCloseRow), room, &RoomConfig::OnClickClose);

  auto* screens = manager.AddComponent<NetworkManagerUI>();
  screens->page_Room = page;
  screens->playerList = list;
  page->SetActive(false);
}

}  // namespace

void RegisterOnlineRowPrefabs() {
  engine::Prefabs::RegisterWith<engine::RectTransform>("Prefabs/PlayerShowBattle", BattleRow);
  engine::Prefabs::RegisterWith<engine::RectTransform>("Prefabs/PlayerShow", RoomRow);
}

GameObject* BuildNetworkManager() {
  GameObject* manager = GameObject::CreateWith<engine::RectTransform>("NetworkManager");
  manager->set_tag(std::string(NetworkManager::kTag));
  manager->AddComponent<engine::Canvas>()->sortingOrder = 20;
  manager->AddComponent<DontDestory>();
  manager->AddComponent<NetworkManager>();
  BuildRoomPage(*manager);
  return manager;
}

}  // namespace game
