/*
 * Builds the start screen's object tree and wires it to its controllers: a StartInterface, a
 * SaveGameManager and a COSTest on one root object. A Builder creates that root first, then each
 * section adds its controls under it and stores the objects the controllers need in their fields.
 * Clicks run the other way, through small handlers that call the controllers. Creation order
 * matters twice: later sections read pointers that earlier ones stored, and objects made later lie
 * over those made before. Windows start hidden, and the finished panel is switched off before it
 * is handed back.
 */
#include "game/scenes/start_screen.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/menus/hero_selection.h"
#include "game/menus/player_data.h"
#include "game/menus/select_character.h"
#include "game/menus/settings_panel.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/start_interface.h"
#include "game/online/cos_test.h"
#include "game/online/steam_manager.h"
#include "game/scenes/cards_window_view.h"
#include "game/scenes/records_windows.h"
#include "game/scenes/ui_factory.h"
#include "game/uikit/new_text.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::Place;

// Language rows of the screen's captions and window texts.
namespace rows {
constexpr int32_t kSettings = 305;
constexpr int32_t kCards = 307;
constexpr int32_t kRecords = 308;
constexpr int32_t kCancel = 129;
constexpr int32_t kStart = 1400;
constexpr int32_t kBack = 1401;
constexpr int32_t kStartLayer = 1402;
constexpr int32_t kSaveSlots = 1403;
constexpr int32_t kLanguage = 1404;
// Serves as the caption of the reset button and as the title of its window. SideButtons also
// recognises the reset button by this value, so no other button of the top row may use the same
// row.
constexpr int32_t kReset = 1405;
constexpr int32_t kExport = 1406;
constexpr int32_t kImport = 1407;
constexpr int32_t kDifficulty = 1408;
constexpr int32_t kResetQuestion = 1409;
constexpr int32_t kConfirm = 1410;
constexpr int32_t kBossHero = 1411;
constexpr int32_t kOk = 1412;
constexpr int32_t kSharingUnavailable = 1413;
constexpr int32_t kUpload = 1414;
constexpr int32_t kPasteCode = 1415;
constexpr int32_t kExportFailed = 1416;
constexpr int32_t kImportFailed = 1417;
constexpr int32_t kExported = 1418;
constexpr int32_t kSelect = 1419;
constexpr int32_t kLoading = 1420;
constexpr int32_t kShareBosses = 1480;
// Heads both the upload form and the hint that can stand in its place.
constexpr int32_t kShareTitle = 1481;
constexpr int32_t kWholeSlotPublished = 1482;
constexpr int32_t kTitle = 1483;
constexpr int32_t kDescription = 1484;
constexpr int32_t kShareHint = 1485;
constexpr int32_t kShared = 1486;
constexpr int32_t kShareFailed = 1487;
constexpr int32_t kExportExplained = 1488;
constexpr int32_t kCodeCopied = 1489;
constexpr int32_t kImportExplained = 1490;
constexpr int32_t kImportFailedWhy = 1491;
}  // namespace rows

// Heroes of the list in list order, with the Language rows of their display names.
constexpr std::pair<const char*, int32_t> kHeroes[hero_selection::kHeroCount] = {
    {"knight", 201}, {"ranger", 202},      {"pyromancer", 203}, {"frostwitch", 204},
    {"stormcaller", 205}, {"beastmaster", 206}, {"berserker", 207}, {"druid", 208}};
// SaveSlotWindow centres its rows for exactly this count; another count needs a new offset there
// and perhaps a taller group.
constexpr int32_t kSaveSlotCount = 3;

using ui::At;
using ui::Hidden;
using ui::kTopLeft, ui::kTopRight, ui::kBottomRight, ui::kLeft, ui::kTop;
using ui::palette::kDim;

constexpr Color kButton{0.2f, 0.45f, 0.75f};
constexpr Color kQuietButton{0.25f, 0.3f, 0.4f};
// Backs the level badge of a portrait as well as the buttons of the reset window.
constexpr Color kDanger{0.7f, 0.25f, 0.22f};
constexpr Color kField{0.92f, 0.93f, 0.96f};
constexpr Color kFieldText{0.1f, 0.1f, 0.14f};
constexpr Color kHighlight{0.95f, 0.75f, 0.25f};

// Returns the button so that callers can go on to reach its object, image or label. Row numbers
// rather than finished strings are passed, so the caption comes from the Language table.
engine::Button* Button(const std::string& name, Transform* parent, const Place& place, int32_t row, Color color,
                       std::function<void()> onClick) {
  return ui::OnClick(ui::MakeCaptionedButton(name, parent, place, row, color), std::move(onClick));
}

// A one-line field: a light box, its text and a placeholder showing Language row `placeholderRow`.
engine::InputField* Field(const std::string& name, Transform* parent, const Place& place, int32_t placeholderRow) {
  // The font size below comes from `place.size.y`, so the place needs a real height; one stretched
  // by its anchors would give only its size offset. A 76 high field gets size 38, an 84 high one
  // 42.
  engine::Image* box = ui::MakeImage(name, parent, place, kField);
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  // Stretched over the box and 24 narrower than it, which leaves 12 free on the left and right: in
  // a 380 wide field the text has 356.
  const Place inside{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0}};
  const float size = place.size.y * 0.5f;
  field->textComponent = ui::MakeText("Text", box->transform(), inside, "", size, kFieldText, engine::TextAlign::MiddleLeft);
  // Row 0 means no placeholder, and `placeholder` then keeps its default.
  if (placeholderRow > 0)
    field->placeholder = ui::MakeCaption("Placeholder", box->transform(), inside, placeholderRow, size,
                                         Color(0.45f, 0.47f, 0.52f), engine::TextAlign::MiddleLeft);
  return field;
}

// A side window: a panel in the middle of the screen with its title (row 0: none), hidden.
GameObject* Window(const std::string& name, Transform* parent, Vector2 size, int32_t titleRow) {
  return ui::MakeWindow(name, parent, size, titleRow, ui::kMenuWindow);
}

// A sharing window's text: what the window does while the storefront is there, the "sharing unavailable" text
// while it is not, picked each time the window opens.
class SharingNotice : public engine::Component {
 public:
  // AddSharingNotice fills these after the component has been added, so OnEnable tests each one
  // before using it.
  engine::Ref<GameObject> available, unavailable;

  // The choice is made in OnEnable alone, so no updates are asked for. A storefront that comes or
  // goes while the window is open changes the text only at the next opening.
  bool takesUpdates() const override { return false; }
  void OnEnable() override {
    // Asked once and used for both texts, so exactly one of them is on.
    const bool there = SteamManager::Initialized();
    if (available) available->SetActive(there);
    if (unavailable) unavailable->SetActive(!there);
  }
};

// Both captions share one place and would overlap if shown together; SharingNotice keeps one of
// them off. Only the first text differs from window to window.
void AddSharingNotice(GameObject* window, const Place& place, int32_t availableRow, float fontSize) {
  auto* notice = window->AddComponent<SharingNotice>();
  notice->available = ui::MakeCaption("Text", window->transform(), place, availableRow, fontSize)->gameObject();
  notice->unavailable =
      ui::MakeCaption("Unavailable", window->transform(), place, rows::kSharingUnavailable, fontSize)->gameObject();
}

// Lives for a single Build call. The click handlers capture the component pointers by value, not
// the Builder, because they run long after it is gone; a handler that captured `this` would be
// left with a dangling pointer.
class Builder {
 public:
  // Creates the controllers and links them to each other before any section runs, since the
  // sections copy these pointers into handlers and fields. `out` is written to throughout the
  // build and must outlive the Builder.
  Builder(Transform* parent, StartScreen& out) : out_(out) {
    GameObject* root = ui::MakeNode("StartInterface", parent, Place::Fill());
    root_ = root->transform();
    screen_ = root->AddComponent<StartInterface>();
    out_.startInterface = screen_;
    upload_ = root->AddComponent<SaveGameManager>();
    upload_->startInterface = screen_;
    // SaveSlotWindow later gives this component the slot list as well, so it has to exist by then.
    screen_->cosTest = root->AddComponent<COSTest>();
    screen_->cosTest->startInterface = screen_;
    // Created without a parent, so hiding the panel does not hide what stands at this point.
    // HeroList hands it to each portrait, which is why it is made here and not in a later section.
    GameObject* point = GameObject::Create("PlayerPoint");
    out_.playerPoint = point->transform();
  }

  // HeroList has to come before StartControls, which writes into the `characterList` it stores.
  // The sections before the dimming background end up beneath it, so an open window covers them; a
  // new window belongs after it.
  void Build() {
    HeroList();
    StartControls();
    SideButtons();
    CodeField();
    // The windows lie over everything else, behind the dimming background that a click closes them with.
    GameObject* dim = ui::MakeImage("Window_BG", root_, Place::Fill(), kDim)->gameObject();
    dim->AddComponent<engine::Button>()->onClick.AddListener([s = screen_] { s->OnClickOther(); });
    Hidden(dim);
    screen_->window_BG = dim;
    BossHeroDialog();
    DifficultyWindow();
    ResetWindow();
    SaveSlotWindow();
    LanguageWindow();
    SettingsWindow();
    // Built by another module, but given the same close handler as the windows made here.
    screen_->cards_Window = BuildCardsWindow(root_, ui::kMenuWindow, CloseAll());
    ArchiveWindows();
  }

 private:
  // Lays the portraits out in two columns and four rows and gives each one its own
  // SelectCharacter_Button with the parts it shows and hides. The parts are children of the
  // portrait, and their order is their stacking: frame, level badge, then the lock over both.
  void HeroList() {
    GameObject* list = ui::MakeNode("CharacterList", root_, At(kLeft, {40, 0}, {380, 780}));
    auto* heroes = list->AddComponent<SelectCharacter>();
    heroes->startInterface = screen_;
    screen_->characterList = heroes;
    constexpr float kCell = 170, kGap = 20;
    for (int32_t i = 0; i < hero_selection::kHeroCount; ++i) {
      // The array always has kHeroCount entries. If the count grows without a new pair in kHeroes,
      // the last entry holds a null name, which must not reach the string concatenation below.
      const auto [hero, nameRow] = kHeroes[i];
      // Cells stand 190 apart around the list's middle. Hero 0 lands at (-95, 285), hero 1 at (95,
      // 285) and hero 7 at (95, -285). The integer division `i / 2` gives the row, and 1.5 centres
      // four rows.
      const Vector2 at{(i % 2 == 0 ? -1.f : 1.f) * (kCell + kGap) / 2,
                       (1.5f - static_cast<float>(i / 2)) * (kCell + kGap)};
      engine::Image* avatar = ui::MakeImage(std::string("Hero_") + hero, list->transform(),
                                            Place::Centered(at, {kCell, kCell}), Color::white());
      auto* button = avatar->gameObject()->AddComponent<SelectCharacter_Button>();
      // The engine button only passes the click on; the selection logic sits in the
      // SelectCharacter_Button of the same object.
      avatar->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([button] { button->OnClick(); });
      button->playerName = hero;
      button->nameNum = nameRow;
      button->avatar = avatar;
      button->playerPoint = out_.playerPoint;
      Transform* t = avatar->transform();
      // The selection frame: a bar along the portrait's lower edge.
      GameObject* selected =
          ui::MakeImage("Selected", t, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 12}}, kHighlight)->gameObject();
      // Lets a click on the bar go through to the portrait's button; the two badge images below do
      // the same.
      selected->GetComponent<engine::Image>()->raycastTarget = false;
      Hidden(selected);
      button->selectedImage = selected;
      // A backing for the level badge, made first so that it lies behind it. Both are centred 41
      // from the top right corner (6 + 35 and 11 + 30), so the 70 wide square shows as a rim of 5
      // around the 60 wide badge.
      GameObject* background = ui::MakeImage("Level5_BG", t, At(kTopRight, {-6, -6}, {70, 70}), kDanger)->gameObject();
      background->GetComponent<engine::Image>()->raycastTarget = false;
      button->level5_BG = background;
      engine::Image* badge = ui::MakeImage("Level", t, At(kTopRight, {-11, -11}, {60, 60}), Color::white());
      badge->raycastTarget = false;
      ui::MakeText("Text", badge->transform(), Place::Fill(), "", 40, Color(0.1f, 0.1f, 0.1f));
      button->level_Image = badge->gameObject();
      // The lock covers the portrait and takes its clicks (a locked hero ignores them anyway).
      GameObject* lock = ui::MakeImage("Lock", t, Place::Fill(), Color(0.08f, 0.09f, 0.13f, 0.96f))->gameObject();
      ui::MakeText("Icon", lock->transform(), Place::Fill(), "?", 110, Color(0.5f, 0.53f, 0.62f));
      button->go_lock = lock;
    }
    // Hangs under the screen's root and not in the list, since it stands at the bottom centre.
    // SelectCharacter receives the Language component rather than the text, matching the Language
    // rows the portraits carry in `nameNum`.
    GameObject* name = ui::MakeText("NameText", root_, Place::Centered({0, -380}, {700, 90}), "", 64)->gameObject();
    heroes->nameText = name->AddComponent<Language>();
  }

  void StartControls() {
    ui::MakeCaption("StartLayerCaption", root_, At(kBottomRight, {-40, 260}, {380, 50}), rows::kStartLayer, 34);
    engine::InputField* layer = Field("InitialLayer", root_, At(kBottomRight, {-40, 175}, {380, 76}), 0);
    layer->contentType = engine::InputField::ContentType::IntegerNumber;
    // Three characters allow layers up to 999.
    layer->characterLimit = 3;
    layer->set_text("1");
    // StartInterface gets the text component that displays the number, not the input field around
    // it.
    screen_->InitialLayer = layer->textComponent;
    engine::Button* start = Button("Button_Play", root_, At(kBottomRight, {-40, 40}, {380, 110}), rows::kStart,
                                   SelectCharacter::kStartable, [s = screen_] { s->OnClickStartGame(); });
    // SelectCharacter holds the button's face so that it can recolour it with the selection. This
    // line needs the `characterList` that HeroList stored.
    screen_->characterList->button_Play_Foreground = start->gameObject()->GetComponent<engine::Image>();
    // Dark, so it reads on the face's red and on its white while the selection cannot start.
    ui::LabelOf(start)->color = kFieldText;
    Button("Button_Return", root_, At(kTopLeft, {30, -30}, {220, 90}), rows::kBack, kQuietButton,
           [s = screen_] { s->OnClickReturn(); });
  }

  // Places two rows of buttons from the right edge leftwards, so the first entry of each array is
  // the rightmost. Each button is 230 wide with a gap of 15, which puts them at x = -30, -275,
  // -520 and so on.
  void SideButtons() {
    StartInterface* s = screen_;
    const std::pair<int32_t, std::function<void()>> top[] = {
        {rows::kSettings, [s] { s->OnClickSet(); }}, {rows::kCards, [s] { s->OnClickCards(); }},
        {rows::kSaveSlots, [s] { s->OnClickPlayerData_List(); }}, {rows::kLanguage, [s] { s->LanguageWindows(); }},
        {rows::kReset, [s] { s->OnClickResetGame_SetWindow(); }}};
    const std::pair<int32_t, std::function<void()>> archive[] = {
        {rows::kRecords, [s] { s->OnClickViewArchive(); }},
        {rows::kExport, [s] { s->OnClickExportArchive(); }},
        {rows::kImport, [s] { s->OnClickImportArchive(); }},
        {rows::kShareBosses, [u = upload_] { u->OnClickUploadArchive(); }}};
    constexpr Vector2 kSize{230, 80};
    float x = -30;
    for (const auto& [row, onClick] : top) {
      engine::Button* b = Button("Button_" + std::to_string(row), root_, At(kTopRight, {x, -30}, kSize), row, kButton,
                                 onClick);
      // The reset button is the one StartInterface needs to reach later, and it is picked out by
      // its row number.
      if (row == rows::kReset) screen_->resetButton = b->gameObject();
      x -= kSize.x + 15;
    }
    // The second row starts again at the right edge, 15 below the first: that one ends at 30 + 80
    // = 110 and this one begins at 125.
    x = -30;
    for (const auto& [row, onClick] : archive) {
      engine::Button* b =
          Button("Button_" + std::to_string(row), root_, At(kTopRight, {x, -125}, kSize), row, kQuietButton, onClick);
      // Just this row is collected, so a button added to `archive` is shown and hidden along with
      // the others, while one added to `top` is not.
      out_.archiveButtons.push_back(b->gameObject());
      x -= kSize.x + 15;
    }
  }

  // The hidden code field opens and closes by a click on an unmarked spot at the top of the screen.
  void CodeField() {
    // Invisible, yet it still takes clicks because its raycast target stays on. It is 120 high and
    // the field begins at 140, so the open field does not cover the spot and a second click can
    // close it.
    engine::Image* spot = ui::MakeImage("MysteriousCodeSpot", root_, At(kTop, {0, 0}, {160, 120}), Color::clear());
    spot->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(
        [s = screen_] { s->OnClickMysteriousCode(); });
    engine::InputField* code = Field("MysteriousCode", root_, At(kTop, {0, -140}, {460, 76}), 0);
    code->characterLimit = 32;
    // Two references to one field: the object to show and hide, and the text to read the code
    // from.
    screen_->mysteriousCode = code->gameObject();
    screen_->mysteriousCode_Text = code->textComponent;
    Hidden(code->gameObject());
  }

  // A window's button row: buttons of `size` side by side, centred, at height `y` from the window's middle.
  static void ButtonRow(Transform* window, float y, Vector2 size,
                        const std::vector<std::pair<int32_t, std::function<void()>>>& buttons, Color color) {
    // Centres the row: two buttons of width 260 have a step of 290 and stand at -145 and 145, a
    // single one at 0. For an empty list `size() - 1` wraps round, but the loop then places
    // nothing, so the value goes unused.
    const float step = size.x + 30;
    float x = -step * static_cast<float>(buttons.size() - 1) / 2;
    for (const auto& [row, onClick] : buttons) {
      Button("Button_" + std::to_string(row), window, Place::Centered({x, y}, size), row, color, onClick);
      x += step;
    }
  }

  // The shared handler of the OK and Cancel buttons, the same call a click on the dimming
  // background makes. It does not say which window it came from, so OnClickOther has to cope with
  // whichever is open.
  std::function<void()> CloseAll() const {
    return [s = screen_] { s->OnClickOther(); };
  }

  void BossHeroDialog() {
    GameObject* dialog = Window("Dialog_SelectDragon", root_, {900, 460}, 0);
    ui::MakeCaption("Text", dialog->transform(), Place::Centered({0, 20}, {780, 200}), rows::kBossHero, 36);
    ButtonRow(dialog->transform(), -160, {260, 90}, {{rows::kOk, CloseAll()}}, kButton);
    screen_->Dialog_SelectDragon = dialog;
  }

  void DifficultyWindow() {
    GameObject* window = Window("Difficulty_Level", root_, {1000, 460}, rows::kDifficulty);
    StartInterface* s = screen_;
    constexpr float kSide = 140;
    // Five squares around number 3, 170 apart: 1 stands at x = -340, 3 at 0 and 5 at 340. The
    // digits read the same in both languages and need no Language row.
    for (int32_t n = 1; n <= 5; ++n) {
      engine::Button* b = ui::MakeButton("Difficulty_" + std::to_string(n), window->transform(),
                                         Place::Centered({(static_cast<float>(n) - 3) * (kSide + 30), 10}, {kSide, kSide}),
                                         std::to_string(n), kButton);
      // `n` is captured by value, so each button keeps its own level after the loop has moved on.
      b->onClick.AddListener([s, n] { s->OnClick_Difficulty_Level(n); });
    }
    BuildDifficultyDisplay(window);
    ButtonRow(window->transform(), -160, {260, 80}, {{rows::kCancel, CloseAll()}}, kQuietButton);
    screen_->difficulty_Level = window;
  }

  void ResetWindow() {
    GameObject* window = Window("Confirm_Window", root_, {900, 460}, rows::kReset);
    ui::MakeCaption("Text", window->transform(), Place::Centered({0, 20}, {780, 200}), rows::kResetQuestion, 36);
    // ButtonRow takes one colour for the whole row, so Cancel is red here too.
    ButtonRow(window->transform(), -160, {260, 90},
              {{rows::kConfirm, [s = screen_] { s->OnClickResetGame_ConfirmWindow(); }}, {rows::kCancel, CloseAll()}},
              kDanger);
    screen_->confirm_Window = window;
  }

  void SaveSlotWindow() {
    GameObject* window = Window("PlayerData_List", root_, {960, 640}, rows::kSaveSlots);
    GameObject* group = ui::MakeNode("Characters_Group", window->transform(), Place::Centered({0, -20}, {860, 420}));
    // One config for the whole group; StartInterface and COSTest both receive it below and so work
    // on the same slot list.
    auto* config = group->AddComponent<PlayerDataConfig>();
    constexpr float kRow = 120;
    for (int32_t n = 0; n < kSaveSlotCount; ++n) {
      // The rows stand at y = 140, 0 and -140 for slots 0, 1 and 2, which fills 400 of the group's
      // 420.
      const float y = (1 - static_cast<float>(n)) * (kRow + 20);
      GameObject* row = ui::MakeNode("PlayerData_" + std::to_string(n), group->transform(),
                                     Place::Centered({0, y}, {860, kRow}));
      auto* entry = row->AddComponent<PlayerDataes>();
      // Slots are numbered from 0.
      entry->playerData_Num = n;
      entry->startInterface = screen_;
      // The first child of the row, so the name field and the button lie over it. It takes no
      // clicks of its own.
      GameObject* overlay = ui::MakeImage("Active_Overlay", row->transform(), Place::Fill(), kHighlight)->gameObject();
      overlay->GetComponent<engine::Image>()->raycastTarget = false;
      entry->active_Overlay = overlay;
      engine::InputField* name = Field("Name", row->transform(), At(kLeft, {20, 0}, {540, 84}), 0);
      name->characterLimit = kMaxSlotNameCharacters;
      // The edited text passed in is ignored: the entry reads the name from its own field, which
      // is set on the next line. That works because the handler runs only once editing ends.
      name->onEndEdit.AddListener([entry](const std::string&) { entry->GetPlayerData_Name(); });
      entry->playerData_Name_Text = name;
      engine::Button* select = Button("Button_Select", row->transform(), At({1, 0.5f}, {-20, 0}, {240, 84}),
                                      rows::kSelect, kButton, [entry] { entry->OnClickSelect(); });
      entry->button_Image = select->gameObject();
    }
    screen_->playerData_List = window;
    screen_->characters_Group = config;
    screen_->cosTest->characters_Group = config;
  }

  void LanguageWindow() {
    GameObject* window = Window("LanguageWindows", root_, {800, 420}, rows::kLanguage);
    StartInterface* s = screen_;
    // Each language is named in its own script and not through a Language row, so a player can
    // find theirs whatever language is set.
    const std::pair<const char*, std::function<void()>> choices[] = {{"中文", [s] { s->OnClickChinese(); }},
                                                                     {"English", [s] { s->OnClickEnglish(); }}};
    float x = -170;
    for (const auto& [label, onClick] : choices) {
      engine::Button* b = ui::MakeButton(std::string("Button_") + label, window->transform(),
                                         Place::Centered({x, -20}, {300, 110}), label, kButton);
      // The sign of `x` stands for the position in `choices`: -170 is the Chinese button, 170 the
      // English one. Reordering the array or adding a third entry needs a different test.
      ui::LabelOf(b)->language = x < 0 ? "chinese" : "english";
      b->onClick.AddListener(onClick);
      x += 340;
    }
    screen_->languageWindows = window;
  }

  void SettingsWindow() {
    GameObject* window = Window("Set_Window", root_, {1000, 760}, rows::kSettings);
    BuildSettingsPanel(window->transform());
    screen_->set_Window = window;
  }

  // Each transfer gets a window to start it and separate ones for its outcome, each stored in the
  // StartInterface field that shows it.
  void ArchiveWindows() {
    StartInterface* s = screen_;
    GameObject* records = BuildSlotRecordsWindow(root_, {1500, 900}, rows::kRecords, ui::kMenuWindow, 130);
    ButtonRow(records->transform(), -380, {260, 80}, {{rows::kOk, CloseAll()}}, kQuietButton);
    screen_->viewArchive = records;

    GameObject* exporting = Window("ExportArchive", root_, {900, 460}, rows::kExport);
    AddSharingNotice(exporting, Place::Centered({0, 30}, {780, 160}), rows::kExportExplained, 34);
    ButtonRow(exporting->transform(), -160, {260, 80},
              {{rows::kUpload, [s] { s->OnClickUpload(); }}, {rows::kCancel, CloseAll()}}, kButton);
    screen_->exportArchive = exporting;
    GameObject* exported = Window("ExportArchive_True", root_, {900, 460}, rows::kExported);
    // No pointer is kept to this field, nor to "Code" in the import window. They can be reached
    // only through their window's children, so keep their names and order unless the code that
    // looks them up changes too.
    Field("Url", exported->transform(), Place::Centered({0, 50}, {780, 80}), 0);
    ui::MakeCaption("Text", exported->transform(), Place::Centered({0, -50}, {780, 70}), rows::kCodeCopied, 32);
    ButtonRow(exported->transform(), -160, {260, 80}, {{rows::kOk, CloseAll()}}, kButton);
    screen_->exportArchive_true = exported;
    GameObject* exportFailed = Window("ExportArchive_False", root_, {900, 360}, rows::kExportFailed);
    ButtonRow(exportFailed->transform(), -110, {260, 80}, {{rows::kOk, CloseAll()}}, kButton);
    screen_->exportArchive_false = exportFailed;

    GameObject* importing = Window("ImportArchive", root_, {900, 460}, rows::kImport);
    AddSharingNotice(importing, Place::Centered({0, 60}, {780, 100}), rows::kImportExplained, 30);
    Field("Code", importing->transform(), Place::Centered({0, -40}, {780, 80}), rows::kPasteCode)->characterLimit =
        64;
    ButtonRow(importing->transform(), -160, {260, 80},
              {{rows::kImport, [s] { s->OnClickImportArchive_Import(); }}, {rows::kCancel, CloseAll()}}, kButton);
    screen_->importArchive = importing;
    GameObject* importFailed = Window("ImportArchive_False", root_, {900, 460}, rows::kImportFailed);
    ui::MakeCaption("Text", importFailed->transform(), Place::Centered({0, 20}, {780, 160}), rows::kImportFailedWhy,
                    32);
    ButtonRow(importFailed->transform(), -160, {260, 80}, {{rows::kOk, CloseAll()}}, kButton);
    screen_->importArchive_false = importFailed;
    // Called before the loading indicator is made, so that the indicator lies over the upload
    // windows as well.
    UploadWindows();

    // The indicator lies over the window that started the transfer and lets its buttons be clicked.
    engine::Image* loading = ui::MakeImage("Load_Image", root_, Place::Centered({0, 300}, {420, 90}),
                                            ui::palette::kMenuPanel);
    loading->raycastTarget = false;
    ui::MakeCaption("Text", loading->transform(), Place::Fill(), rows::kLoading, 40);
    Hidden(loading->gameObject());
    // StartInterface and SaveGameManager share this one indicator, so either of them can switch it
    // on or off.
    screen_->load_Image = loading->gameObject();
    upload_->load = loading->gameObject();
  }

  // The boss archive upload: its form, the hint for a slot that has not beaten its last boss, and its results.
  void UploadWindows() {
    GameObject* form = Window("Upload_Windows", root_, {1100, 760}, rows::kShareTitle);
    AddSharingNotice(form, Place::Centered({0, 190}, {980, 120}), rows::kWholeSlotPublished, 30);
    // Each field under its label, which stays when the field's placeholder gives way to the typed text.
    const auto labelledField = [form](const std::string& name, float y, int32_t row) {
      // The label's centre sits 62 above the field's: 40 for half the field, 20 for half the label
      // and a gap of 2.
      ui::MakeCaption(name + "Label", form->transform(), Place::Centered({0, y + 62}, {980, 40}), row, 28,
                      Color::white(), engine::TextAlign::MiddleLeft);
      // The same row serves as label and placeholder.
      return Field(name, form->transform(), Place::Centered({0, y}, {980, 80}), row);
    };
    engine::InputField* title = labelledField("ArchiveNameField", 35, rows::kTitle);
    title->characterLimit = 60;
    engine::InputField* description = labelledField("ArchiveDescriptionField", -115, rows::kDescription);
    description->characterLimit = 400;
    ButtonRow(form->transform(), -270, {260, 80},
              {{rows::kUpload, [u = upload_] { u->OnClickUploadArchive2(); }}, {rows::kCancel, CloseAll()}}, kButton);
    upload_->ArchiveNameField = title;
    upload_->ArchiveDescriptionField = description;
    screen_->upload_Windows = form;

    GameObject* hint = Window("Upload_Hint", root_, {900, 460}, rows::kShareTitle);
    ui::MakeCaption("Text", hint->transform(), Place::Centered({0, 20}, {780, 180}), rows::kShareHint, 34);
    ButtonRow(hint->transform(), -160, {260, 80}, {{rows::kOk, CloseAll()}}, kButton);
    screen_->upload_Hint = hint;
    // The result windows differ only in name, title and the field that keeps them, so the table
    // holds the address of each field and the loop stores the new window through it.
    const std::pair<engine::Ref<GameObject>*, std::pair<const char*, int32_t>> results[] = {
        {&screen_->uploading_succeeded, {"Uploading_Succeeded", rows::kShared}},
        {&screen_->uploading_failed, {"Uploading_Failed", rows::kShareFailed}}};
    for (const auto& [window, look] : results) {
      GameObject* made = Window(look.first, root_, {900, 360}, look.second);
      ButtonRow(made->transform(), -110, {260, 80}, {{rows::kOk, CloseAll()}}, kButton);
      *window = made;
    }
  }

  // The caller's result, filled while building; it holds plain pointers to objects of the scene.
  StartScreen& out_;
  // Parent of the panel's sections and windows; the order in which children are added to it
  // decides what covers what.
  Transform* root_ = nullptr;
  StartInterface* screen_ = nullptr;
  // Kept beside `screen_` because the upload buttons call it directly.
  SaveGameManager* upload_ = nullptr;
};

}  // namespace

// Builds into a local that the Builder fills by reference, then returns it by value; the Builder
// itself is gone after its one statement.
StartScreen BuildStartScreen(engine::Transform* parent) {
  StartScreen screen;
  Builder(parent, screen).Build();
  // One switch hides the whole panel, since all its parts hang below this object. The windows keep
  // their own hidden state, so showing the panel does not open them.
  screen.startInterface->gameObject()->SetActive(false);
  return screen;
}

}  // namespace game
