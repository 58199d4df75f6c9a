/*
 * Builds the workshop browser and the item details as hidden windows and wires their controls to
 * the controllers. BuildWorkshopBrowser registers the list entry's template, builds the browser,
 * then the details window, which needs the browser's controller, and last hands both to the main
 * screen. The builders store the objects they make in the controllers' fields; clicks, tab changes
 * and search submits come back as calls to controller methods. Those listeners hold engine::Ref
 * handles, so one that outlives its target does nothing. Both Back buttons go to
 * MainScreen::OnClickOther.
 */
#include "game/scenes/workshop_browser.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/main_screen.h"
#include "game/meta/save_file_window.h"
#include "game/online/save_file.h"
#include "game/online/ui_tab.h"
#include "game/online/workshop_items_controller.h"
#include "game/scenes/records_windows.h"
#include "game/scenes/ui_factory.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ui::At;
using ui::Place;

namespace rows {
// Language rows for the captions and titles below. A row that titles a window must not be 0, which
// ui::MakeWindow takes as no title.
constexpr int32_t kBack = 1401;
constexpr int32_t kLoading = 1420;
constexpr int32_t kTitle = 1430;
constexpr int32_t kHot = 1431;
constexpr int32_t kNew = 1432;
constexpr int32_t kMy = 1433;
constexpr int32_t kSubscribed = 1434;
constexpr int32_t kSearch = 1435;
constexpr int32_t kSearchWords = 1436;
constexpr int32_t kEmpty = 1437;
constexpr int32_t kUnavailable = 1438;
constexpr int32_t kFavourite = 1442;
constexpr int32_t kRecords = 1444;
constexpr int32_t kStart = 1445;
constexpr int32_t kClose = 1448;
}  // namespace rows

// Shared by the browser and the details window. Both are opaque and centred, so whichever is in
// front covers the other completely.
constexpr Vector2 kWindowSize{1500, 960};
constexpr Vector2 kRecordsSize{1440, 900};
// In the list's 428 units three entries fit whole, ending at 10 + 3 * 120 + 2 * 10 = 390, and a
// fourth shows its top 28.
constexpr float kEntryHeight = 120;
constexpr Color kBackButton{0.35f, 0.38f, 0.46f, 1};
constexpr Color kStartButton{0.2f, 0.55f, 0.3f, 1};
constexpr Color kNote{0.7f, 0.72f, 0.78f, 1};
constexpr Color kSubtle{0.72f, 0.75f, 0.82f, 1};
constexpr Color kFailure{1, 0.55f, 0.45f, 1};
constexpr Color kField{0.93f, 0.94f, 0.97f, 1};
constexpr Color kFieldText{0.1f, 0.1f, 0.14f, 1};

// For item data, counts and other text without a Language row; fixed captions go through
// ui::MakeCaption, so that they follow the language.
engine::Text* Label(const std::string& name, Transform* parent, const Place& place, const std::string& text,
                    float size, Color color, engine::TextAlign align = engine::TextAlign::MiddleLeft) {
  engine::Text* label = ui::MakeText(name, parent, place, text, size, color, align);
  label->raycastTarget = false;
  return label;
}

// `text` shrinks from `size` down to 60% of it until it fits its rectangle, so a long caption stays inside.
engine::Text* Fitted(engine::Text* text, float size) {
  text->resizeTextForBestFit = true;
  text->resizeTextMaxSize = static_cast<int>(size);
  // The cast drops the fraction: a size of 34 may shrink to 20, one of 28 to 16. Text too long
  // even for that is cut off by the truncation below.
  text->resizeTextMinSize = static_cast<int>(size * 0.6f);
  text->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;
  return text;
}

// A message over the whole parent, hidden until something activates it. It is no raycast target,
// so it leaves the pointer to what is behind it.
engine::Text* Note(const std::string& name, Transform* parent, int32_t row) {
  engine::Text* note = ui::MakeCaption(name, parent, Place::Fill(), row, 36, kNote);
  note->raycastTarget = false;
  note->gameObject()->SetActive(false);
  return note;
}

// A dark cover over `parent` saying that something loads; it takes the clicks meant for what is under it.
GameObject* LoadingPane(Transform* parent) {
  engine::Image* pane = ui::MakeImage("LoadingPane", parent, Place::Fill(), Color(0, 0, 0, 0.7f));
  // Only the text gives up the pointer; the pane's image keeps it, and that is what holds back the
  // clicks.
  ui::MakeCaption("Text", pane->transform(), Place::Centered({0, 0}, {900, 90}), rows::kLoading, 52)->raycastTarget =
      false;
  return ui::Hidden(pane->gameObject());
}

// One entry of the list: title and author on the left, the description under them, the stars on the right.
void SaveFileTemplate(GameObject& root) {
  // Width 0 is enough because the column stretches its children to its own width. The height has
  // to be real, since the column leaves it as it is.
  ui::RectOf(&root)->set_sizeDelta({0, kEntryHeight});
  root.AddComponent<engine::Image>()->color = ui::palette::kListEntry;
  auto* entry = root.AddComponent<SaveFile>();
  Transform* at = root.transform();
  entry->title = Label("Title", at, At(ui::kTopLeft, {20, -8}, {900, 48}), "", 36, engine::Color::white());
  entry->author = Label("Author", at, At(ui::kTopRight, {-20, -62}, {330, 40}), "", 26, kSubtle,
                        engine::TextAlign::MiddleRight);
  entry->descriptionText = Label("Description", at, At(ui::kBottomLeft, {20, 8}, {1000, 56}), "", 26, kSubtle,
                                 engine::TextAlign::UpperLeft);
  entry->descriptionText->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;
  for (int32_t i = 0; i < SaveFile::kStars; ++i) {
    // Counts back from the right edge: the last star sits at -20, the one before it at -66, the
    // next at -112, each 40 wide with a gap of 6. The images are still stored from left to right.
    const float x = -20 - 46.0f * static_cast<float>(SaveFile::kStars - 1 - i);
    engine::Image* star = ui::MakeImage("Star" + std::to_string(i), at, At(ui::kTopRight, {x, -14}, {40, 40}),
                                        Color::white(), entry->starOffSprite);
    star->raycastTarget = false;
    entry->starImages.emplace_back(star);
  }
  // Both marks start hidden. They stand left of the author, whose rectangle reaches from -20 to
  // -350: the first mark's right edge is at -360 and the second's at -410, which is its width of
  // 44 and a gap of 6 further.
  const auto mark = [at](const char* name, float x, const char* icon, Color colour) {
    engine::Image* image = ui::MakeImage(name, at, At(ui::kTopRight, {x, -60}, {44, 44}), colour, icon);
    image->raycastTarget = false;
    return ui::Hidden(image->gameObject());
  };
  entry->isFavorited_icon = mark("IsFavorited", -360, "icon:hearts", ui::palette::kAccent);
  entry->succeed = mark("Succeed", -410, "icon:laurels-trophy", ui::palette::kGold);
  // The whole entry is the button: its texts, stars and marks are no raycast targets, so a click
  // on them lands on the root's image.
  ui::Bind(root.AddComponent<engine::Button>(), entry, &SaveFile::OnClick);
}

// A tab of the row: its highlight shows while it is on, under its caption.
UITab* Tab(const std::string& name, Transform* row, float x, int32_t captionRow, engine::ToggleGroup* group,
           void (UITab::*query)()) {
  engine::Image* box = ui::MakeImage(name, row, Place::Centered({x, 0}, {250, 72}), ui::palette::kButton);
  engine::Image* mark = ui::MakeImage("Checkmark", box->transform(), Place::Fill(), ui::palette::kAccent);
  mark->raycastTarget = false;
  // Leaves 10 units free at each side, so the caption has 230 of the tab's 250.
  const Place inside{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}};
  Fitted(ui::MakeCaption("Text", box->transform(), inside, captionRow, 34), 34)->raycastTarget = false;
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  toggle->graphic = mark;
  toggle->set_group(group);
  auto* tab = box->gameObject()->AddComponent<UITab>();
  // The new value is ignored, so `query` runs for the tab switched off as well as for the one
  // switched on; telling the two apart is left to UITab.
  toggle->onValueChanged.AddListener([self = engine::Ref<UITab>(tab), query](bool) {
    if (self) (self.get()->*query)();
  });
  return tab;
}

// The typed text and the placeholder share one rectangle, font size and alignment, so the words do
// not shift when typing starts. The inset keeps them 12 units from the box's sides.
engine::InputField* KeywordField(Transform* parent, const Place& place) {
  engine::Image* box = ui::MakeImage("Keyword", parent, place, kField);
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  const Place inside{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0}};
  field->textComponent = Label("Text", box->transform(), inside, "", 32, kFieldText);
  field->placeholder =
      ui::MakeCaption("Placeholder", box->transform(), inside, rows::kSearchWords, 32, Color(0.45f, 0.47f, 0.52f),
                      engine::TextAlign::MiddleLeft);
  field->characterLimit = 64;
  return field;
}

// `Target` is deduced from both the pointer and the method, so the method must be declared in the
// target's own class; one inherited from a base needs the type named explicitly. The caption is
// fixed text that does not follow the language.
template <class Target>
engine::Button* Button(const std::string& name, Transform* parent, const Place& place, const std::string& caption,
                       Target* target, void (Target::*action)(), Color colour = ui::palette::kButton) {
  return ui::Bind(ui::MakeButton(name, parent, place, caption, colour), target, action);
}

// The counterpart of Button for captions that have a Language row.
template <class Target>
engine::Button* CaptionedButton(const std::string& name, Transform* parent, const Place& place, int32_t row,
                                Target* target, void (Target::*action)(), Color colour = ui::palette::kButton) {
  return ui::Bind(ui::MakeCaptionedButton(name, parent, place, row, colour), target, action);
}

// The rows are placed by hand in the 960 units of height. From the top: tabs 135 to 207, search
// 225 to 297, list 312 to 740, page buttons 753 to 825, Back 840 to 930. A change to one row's
// height means moving its neighbours. The returned controller still lacks viewArchive, which
// BuildDetails sets.
WorkshopItemsController* BuildBrowser(MainScreen& screen, Transform* root) {
  GameObject* window = ui::MakeWindow("ChallengeMode", root, kWindowSize, rows::kTitle, ui::kMenuWindow);
  window->set_tag(std::string(WorkshopItemsController::kTag));
  auto* browser = window->AddComponent<WorkshopItemsController>();
  Transform* at = window->transform();

  GameObject* tabs = ui::MakeNode("Tabs", at, At(ui::kTop, {0, -135}, {1100, 72}));
  auto* group = tabs->AddComponent<engine::ToggleGroup>();
  // Tabs 250 wide with centres 270 apart leave gaps of 20, and the outer edges at 530 from the
  // middle stay inside the row's 550.
  browser->UITab_Hot = Tab("Tab_Hot", tabs->transform(), -405, rows::kHot, group, &UITab::OnQueryHotItems);
  browser->UITab_New = Tab("Tab_New", tabs->transform(), -135, rows::kNew, group, &UITab::OnQueryNewItems);
  browser->UITab_My = Tab("Tab_My", tabs->transform(), 135, rows::kMy, group, &UITab::OnQueryMyItems);
  browser->UITab_Subscribed =
      Tab("Tab_Subscribed", tabs->transform(), 405, rows::kSubscribed, group, &UITab::OnQueryFavoritedItems);
  // Hot is selected at first. The listener is already attached, so a notifying change would start
  // a query while the window is still being built.
  browser->UITab_Hot->toggle()->SetIsOnWithoutNotify(true);

  // Measured from the window's middle, the field spans -550 to 290 and the Search button 300 to
  // 540.
  browser->keyword = KeywordField(at, At(ui::kTop, {-130, -225}, {840, 72}));
  // Submitting the field does the same as the Search button. The words are not passed on, as the
  // controller holds the field itself in `keyword`.
  browser->keyword->onSubmit.AddListener([self = engine::Ref<WorkshopItemsController>(browser)](const std::string&) {
    if (self) self->FirstPage();
  });
  CaptionedButton("Search", at, At(ui::kTop, {420, -225}, {240, 72}), rows::kSearch, browser,
                  &WorkshopItemsController::FirstPage);

  engine::Image* viewport =
      ui::MakeImage("Viewport", at, At(ui::kTop, {0, -312}, {1420, 428}), ui::palette::kListBackground);
  browser->contentPanel = ui::ScrollColumn(viewport);
  // The notes are children of the viewport and not of the content, so the column does not lay them
  // out as entries and they stay in place while the list scrolls.
  browser->emptyNote = Note("EmptyNote", viewport->transform(), rows::kEmpty)->gameObject();
  browser->unavailableNote = Note("UnavailableNote", viewport->transform(), rows::kUnavailable)->gameObject();

  GameObject* pages = ui::MakeNode("PageTurning", at, At(ui::kBottom, {0, 135}, {700, 72}));
  Transform* row = pages->transform();
  browser->firstPage = Button("FirstPage", row, Place::Centered({-270, 0}, {120, 72}), "|<", browser,
                              &WorkshopItemsController::FirstPage);
  browser->previousPage = Button("PreviousPage", row, Place::Centered({-130, 0}, {120, 72}), "<", browser,
                                 &WorkshopItemsController::PreviousPage);
  browser->pageLabel = Label("Page", row, Place::Centered({0, 0}, {120, 72}), "1", 36, Color::white(),
                             engine::TextAlign::MiddleCenter);
  browser->nextPage =
      Button("NextPage", row, Place::Centered({130, 0}, {120, 72}), ">", browser, &WorkshopItemsController::NextPage);
  // Keeping the parent node lets the whole row be shown or hidden at once.
  browser->pageTurning = pages;

  CaptionedButton("Back", at, At(ui::kBottom, {0, 30}, {360, 90}), rows::kBack, &screen, &MainScreen::OnClickOther,
                  kBackButton);
  // Made last, so that it lies over everything else in the window.
  browser->loadingPane = LoadingPane(at);
  return browser;
}

// A toggle button of the details window: its icon on the left, its count on the right.
engine::Button* ActionButton(const std::string& name, Transform* parent, float x, float y, const std::string& icon,
                             SaveFile_Window* window, void (SaveFile_Window::*action)(),
                             engine::Ref<engine::Text>& count) {
  // The button's own caption stays empty. `count` is an output: it is set to the new number label,
  // which shows 0 until it is given another text.
  engine::Button* button = Button(name, parent, Place::Centered({x, y}, {330, 90}), "", window, action);
  ui::MakeImage("Icon", button->transform(), At(ui::kLeft, {20, 0}, {60, 60}), Color::white(), icon)->raycastTarget =
      false;
  count = Label("Num", button->transform(), At(ui::kRight, {-16, 0}, {60, 70}), "0", 36, Color::white(),
                engine::TextAlign::MiddleRight);
  return button;
}

// Needs a browser that is already built. Row 0 leaves out the fixed title, and the item's name
// takes its place at the top. In the end the two refer to each other, through
// workshopItemsController and viewArchive.
void BuildDetails(MainScreen& screen, Transform* root, WorkshopItemsController& browser) {
  GameObject* go = ui::MakeWindow("SaveFile_Window", root, kWindowSize, 0, ui::kMenuWindow);
  Transform* at = go->transform();
  auto* window = go->AddComponent<SaveFile_Window>();
  window->mainScreen = &screen;
  window->workshopItemsController = &browser;
  window->saveFileName = Label("SaveFileName", at, At(ui::kTop, {0, -50}, {1380, 80}), "", 52, Color::white(),
                               engine::TextAlign::MiddleCenter);
  window->description = Label("Description", at, At(ui::kTop, {0, -150}, {1300, 250}), "", 32, kSubtle,
                              engine::TextAlign::UpperLeft);
  window->description->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;

  // The icons come from the window component's own fields, so the component has to be added first.
  // Four buttons 330 wide with centres 350 apart leave gaps of 20 and span -690 to 690, the same
  // 1380 as the name above.
  window->like_Button = ActionButton("Like", at, -525, 20, window->like, window, &SaveFile_Window::Like,
                                     window->like_Num);
  window->dislike_Button = ActionButton("Dislike", at, -175, 20, window->dislike, window, &SaveFile_Window::Dislike,
                                        window->dislike_Num);
  window->subscribe_Button = ActionButton("Subscribe", at, 175, 20, window->subscribe, window,
                                          &SaveFile_Window::ToggleSubscribedStatus, window->subscribe_Num);
  // A label of its own beside the button's empty caption, starting at -75 where the icon ends at
  // -85. It has no Language row, so its words must be set by code.
  window->subscribeCaption = Fitted(Label("Caption", window->subscribe_Button->transform(),
                                           Place::Centered({10, 0}, {170, 76}), "", 28, Color::white(),
                                           engine::TextAlign::MiddleCenter),
                                     28);
  engine::Button* favourite = CaptionedButton("Favorite", at, Place::Centered({525, 20}, {330, 90}), rows::kFavourite,
                                              window, &SaveFile_Window::ToggleFavoriteStatus);
  // This field holds the caption's text, not the button.
  window->favoriteButton = ui::LabelOf(favourite);

  window->workshopPage_Button = CaptionedButton("WorkshopPage", at, Place::Centered({-250, -130}, {440, 100}),
                                                rows::kRecords, window, &SaveFile_Window::OpenWorkshopPage);
  window->workshopPage_Num = Label("Num", window->workshopPage_Button->transform(), At(ui::kRight, {-16, 0}, {60, 60}),
                                   "0", 32, Color::white(), engine::TextAlign::MiddleRight);
  CaptionedButton("StartGame", at, Place::Centered({250, -130}, {440, 100}), rows::kStart, window,
                  &SaveFile_Window::OnClickStartGame, kStartButton);
  // Lies between the buttons and Back, 150 to 240 above the bottom edge, where Back ends at 120.
  window->failureText = Label("Failure", at, At(ui::kBottom, {0, 150}, {1380, 90}), "", 34, kFailure,
                              engine::TextAlign::MiddleCenter);
  window->failureText->gameObject()->SetActive(false);
  CaptionedButton("Back", at, At(ui::kBottom, {0, 30}, {360, 90}), rows::kBack, &screen, &MainScreen::OnClickOther,
                  kBackButton);

  // A child of the details window, so it cannot be seen while that is hidden. The loading pane is
  // made after it to cover it too.
  GameObject* records = BuildChallengeRecordsWindow(at, kRecordsSize, rows::kRecords, ui::kMenuWindow, window, 120);
  // Close hides the records alone and leaves the details open; it does not go through the main
  // screen as Back does.
  ui::OnClick(ui::MakeCaptionedButton("Close", records->transform(), At(ui::kBottom, {0, 20}, {360, 90}), rows::kClose,
                                      kBackButton),
              [records = engine::Ref<GameObject>(records)] {
                if (records) records->SetActive(false);
              });
  window->recordsWindow = records;
  window->loadingPane = LoadingPane(at);
  // BuildWorkshopBrowser reads the details window from here.
  browser.viewArchive = go;
}

}  // namespace

void RegisterSaveFilePrefab() {
  // The template's root is registered with a RectTransform because SaveFileTemplate uses
  // ui::RectOf, which casts without a check.
  engine::Prefabs::RegisterWith<engine::RectTransform>(WorkshopItemsController::kSaveFileTemplate, SaveFileTemplate);
}

void BuildWorkshopBrowser(MainScreen& screen, Transform* root) {
  RegisterSaveFilePrefab();
  WorkshopItemsController* browser = BuildBrowser(screen, root);
  // Has to run before the reads of viewArchive below, since it sets that field.
  BuildDetails(screen, root, *browser);
  screen.challengeMode = browser->gameObject();
  screen.saveFile_Window = browser->viewArchive;
  screen.m_workshopItemsController = browser;
  screen.loadingList.emplace_back(browser->loadingPane);
  // viewArchive is the bare window object, so its loading pane is reached through its component.
  if (auto* window = browser->viewArchive->GetComponent<SaveFile_Window>())
    screen.loadingList.emplace_back(window->loadingPane);
}

}  // namespace game
