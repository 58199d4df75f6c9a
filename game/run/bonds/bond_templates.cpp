/*
 * Builds two pieces of the bond interface in code: the icon of a bond and its tooltip. Each
 * builder adds the component, creates the child objects and stores references to them in the
 * component's fields, leaving the texts empty. The icon gets two complete looks, of which the
 * second starts hidden; the tooltip is one column of lines in a frame and starts hidden as a
 * whole. The helpers at the top turn off raycasts on labels, pictures and badges, so that these do
 * not take the pointer from the background behind them.
 */
#include "game/run/bonds/bond_templates.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/bonds/kizuna_icon.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Transform;
using engine::Vector2;
using ui::Place;

const Color kBack{0.1f, 0.09f, 0.08f, 0.9f};
const Color kFrame{0.12f, 0.13f, 0.18f, 0.97f};
const Color kDimText{0.6f, 0.6f, 0.6f, 1};
const Color kDimIcon{0.45f, 0.45f, 0.45f, 1};
const Color kBadge{0.05f, 0.05f, 0.07f, 0.95f};
const Color kGoldText{1, 0.85f, 0.35f, 1};
constexpr float kIconHeight = 72;
constexpr float kIconSide = 54;
// The icon starts at 5 and is 54 wide, so it ends at 59 and the texts begin 7 further on.
constexpr float kTextLeft = 66;  // texts start right of the icon
constexpr float kTooltipWidth = 460;
// The tooltip's padding, head row and spacings make up the frame's height beyond its texts.
constexpr float kHeadHeight = 64;
constexpr float kGutter = 84;        // the tooltip's left margin, where the line icons stand
constexpr float kLineHeight = 1.5f;  // a line's height per font size, with room for accents above and below

Place LeftAt(Vector2 position, Vector2 size) { return ui::At(ui::kLeft, position, size); }

engine::Text* Label(const std::string& name, Transform* parent, const Place& place, float size,
                    Color color = Color::white(), TextAlign align = TextAlign::MiddleLeft) {
  engine::Text* text = ui::MakeText(name, parent, place, "", size, color, align);
  text->raycastTarget = false;
  // The text runs past its box instead of wrapping, which keeps it on one line even where the box
  // is narrow or has no width.
  text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  return text;
}

// A one-line label as wide as its text, growing rightwards from its left edge.
engine::Text* FittedLabel(const std::string& name, Transform* parent, Vector2 position, float size, Color color) {
  // The width starts at 0 and comes from the fitter below; only the height is fixed here, 24 * 1.5
  // = 36 for a font size of 24.
  engine::Text* text = Label(name, parent, LeftAt(position, {0, size * kLineHeight}), size, color);
  text->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  return text;
}

engine::Image* Icon(const std::string& name, Transform* parent, const Place& place) {
  engine::Image* icon = ui::MakeImage(name, parent, place, Color::white());
  icon->raycastTarget = false;
  return icon;
}

// A round-cornered dark badge with a centred count; gives the count's label.
engine::Text* CountBadge(Transform* parent, const Place& place, float fontSize) {
  engine::Image* badge = ui::MakeImage("Badge", parent, place, kBadge);
  badge->raycastTarget = false;
  engine::Text* count = ui::MakeText("Count", badge->transform(), Place::Fill(), "", fontSize, kGoldText);
  count->raycastTarget = false;
  count->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  return count;
}

// One look of the icon: a background (which takes the click) and the bond's picture on its left.
GameObject* Look(const std::string& name, Transform* root, engine::Ref<engine::RectTransform>& background,
                 engine::Ref<engine::Image>& icon) {
  GameObject* look = ui::MakeNode(name, root, Place::Fill());
  // The background keeps its raycast setting, unlike the icon and labels over it.
  background =
      ui::RectOf(ui::MakeImage("Image", look->transform(), LeftAt({0, 0}, {240, kIconHeight}), kBack)->gameObject());
  icon = Icon("Icon", look->transform(), LeftAt({5, 0}, {kIconSide, kIconSide}));
  return look;
}

}  // namespace

void BuildKizunaIcon(GameObject& root) {
  ui::RectOf(&root)->set_sizeDelta({240, kIconHeight});
  auto* icon = root.AddComponent<KizunaIcon>();

  icon->myKizuna = Look("MyKizuna", root.transform(), icon->my_Image, icon->my_Icon);
  Transform* reached = icon->myKizuna->transform();
  // The badge is a child of the picture, so it moves and hides with it; it sits in the lower right
  // corner.
  icon->my_NumText = CountBadge(icon->my_Icon->transform(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {24, 24}}, 18);
  // The name's box is 36 high around 15 and the counts' box 30 high around -18, so they meet at -3
  // and span -33 to 33, inside the icon's height of 72. A larger font needs new offsets.
  icon->my_NameText = FittedLabel("Name", reached, {kTextLeft, 15}, 24, Color::white());
  GameObject* counts = ui::MakeNode("NeedNum", reached, LeftAt({kTextLeft, -18}, {0, 20 * kLineHeight}));
  auto* row = counts->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 10;
  // The numbers keep their own widths instead of sharing out spare room, and the fitter below
  // makes the row as wide as the numbers and their spacing.
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  counts->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  icon->my_NeedNum = ui::RectOf(counts);
  // The loop goes over pointers to the fields, so each new label lands in the component itself.
  // The order of creation is also the order in the row.
  for (auto* field : {&icon->my_Num1, &icon->my_Num2, &icon->my_Num3})
    *field = Label("Num", counts->transform(), Place::Fill(), 20);

  icon->notKizuna = Look("NotKizuna", root.transform(), icon->not_Image, icon->not_Icon);
  icon->not_Icon->color = kDimIcon;
  Transform* other = icon->notKizuna->transform();
  icon->not_NameText = FittedLabel("Name", other, {kTextLeft, 15}, 24, kDimText);
  icon->not_NeedNum = FittedLabel("NeedNum", other, {kTextLeft, -18}, 20, kDimText);
  // Both looks fill the same root and would overlap if they were on together.
  icon->notKizuna->SetActive(false);
}

GameObject* BuildKizunaText(Transform* parent) {
  GameObject* root = ui::MakeNode("KizunaText", parent, Place::Centered({0, 0}, {kTooltipWidth, 0}));
  auto* tooltip = root->AddComponent<KizunaText>();

  // The frame gets a plain height of 300 and no fitter, so its height does not follow the texts by
  // itself; tooltip->frame gives access to its rect.
  engine::Image* frameImage =
      ui::MakeImage("Frame", root->transform(), Place::Centered({0, 0}, {kTooltipWidth, 300}), kFrame);
  GameObject* frame = frameImage->gameObject();
  tooltip->frame = ui::RectOf(frame);
  auto* column = frame->AddComponent<engine::VerticalLayoutGroup>();
  // The left padding keeps the gutter free for the icons. With 24 on the right, the lines have 460
  // - 84 - 24 = 352 to run in.
  column->padding = {kGutter, 24, 16, 20};
  column->spacing = 6;
  column->childForceExpandHeight = false;

  GameObject* head = ui::MakeNode("Head", frame->transform(), Place::Fill());
  auto* headSize = head->AddComponent<engine::LayoutElement>();
  // The head has no layout group to work out a height from its children, so the column needs this
  // preferred height to reserve the row.
  headSize->set_preferredHeight(kHeadHeight);
  // The offset is negative because the head starts right of the gutter: -84 + 12 puts the icon 12
  // from the frame's edge, and 12 + 60 + 12 fills the gutter's 84.
  tooltip->kizunaIcon = Icon("Icon", head->transform(), LeftAt({-kGutter + 12, 0}, {60, 60}));
  tooltip->headlineText = Label("Headline", head->transform(), Place::Fill(), 32);
  // The headline and this number share the whole head row, one aligned to its left and the other
  // to its right.
  tooltip->needNum = Label("NeedNum", head->transform(), Place::Fill(), 28, Color::white(), TextAlign::MiddleRight);

  // These lines are built without Label, so they do not get its overflow setting, and they are
  // aligned to the top left.
  auto line = [&](const std::string& name, engine::Color color) {
    engine::Text* text = ui::MakeText(name, frame->transform(), Place::Fill(), "", 22, color, TextAlign::UpperLeft);
    text->raycastTarget = false;
    return text;
  };
  tooltip->generalText = line("General", kDimText);
  // Pairs of pointers to the component's fields let one loop build the three tiers, in the order
  // they stand in the column.
  const std::pair<engine::Ref<engine::Text>*, engine::Ref<engine::Image>*> tiers[] = {
      {&tooltip->text1, &tooltip->textIcon1},
      {&tooltip->text2, &tooltip->textIcon2},
      {&tooltip->text3, &tooltip->textIcon3}};
  for (const auto& [text, icon] : tiers) {
    *text = line("Tier", Color::white());
    // The badge hangs on its line's text and moves with it; 22 + 40 + 22 = 84 centres it in the
    // gutter. CountBadge returns the label inside, so the tier's icon is found as that label's
    // parent.
    engine::Text* count = CountBadge((*text)->transform(), LeftAt({-kGutter + 22, 0}, {40, 40}), 24);
    *icon = count->transform()->parent()->gameObject()->GetComponent<engine::Image>();
  }
  tooltip->additional = line("Additional", Color(0.95f, 0.75f, 0.4f, 1));

  // The frame and the root are switched off separately, so turning on the root alone does not show
  // the frame.
  frame->SetActive(false);
  root->SetActive(false);
  return root;
}

}  // namespace game
