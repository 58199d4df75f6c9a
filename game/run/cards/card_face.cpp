#include "game/data/language.h"
#include "game/run/cards/card_face.h"

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/printable_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int32_t kNeverCoolsMs = 999000;  // a cooldown of 999 s or more never runs: no badge
constexpr int32_t kTopTier = 6;
constexpr float kBackdropShade = 0.22f;  // the art under the icon, darkened so the white icon reads on it

// Where a face's parts sit, in fractions of the card's height from its bottom (the art runs up to 0.86, the
// explanation up from 0.04), and the name's and explanation's largest sizes, also by the height.
struct FaceBands {
  float artBottom, nameBottom, nameTop, nameSize, explainSize;
};
constexpr FaceBands kSmallFace{0.3f, 0.14f, 0.3f, 0.1f, 0};
constexpr FaceBands kLargeFace{0.45f, 0.36f, 0.45f, 0.06f, 0.045f};
// A large face on a small holder (the bench) gives its explanation half the card and the art less, so that
// the explanation can be drawn at a size that reads.
constexpr FaceBands kCompactLargeFace{0.62f, 0.52f, 0.62f, 0.075f, 0.09f};
constexpr float kCompactBelowHeight = 300;  // canvas units

const std::string& Cell(const DictionaryRow* row, std::string_view column) {
  return MyReadCSV::FindInList(row, column);
}

// The row's art for a view of `size` ("" when it has none).
const std::string& ArtCell(const DictionaryRow* row, CardSize size) {
  return Cell(row, size == CardSize::Small ? "cardImage_1" : "cardImage");
}

std::string GradeColourTag(int32_t grade) { return grade == 0 ? "<color=#000000>" : "<color=#FFFFFF>"; }

// A part stretched over the fraction [min, max] of the card, so the face scales with any card size.
ui::Place Span(Vector2 min, Vector2 max) { return {min, max, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// The picture drawn over a part: its child named "Icon", or null.
engine::Image* IconOf(GameObject* part) {
  engine::Transform* icon = part ? part->transform()->Find("Icon") : nullptr;
  return icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// An icon over the whole of `parent`, drawn in white (the set's icons take the image's colour as their tint).
void MakeIcon(engine::Transform* parent) {
  ui::MakeImage("Icon", parent, Span({0.08f, 0.08f}, {0.92f, 0.92f}), Color::white())->raycastTarget = false;
}

// Long names and explanations (some languages run half as long again) shrink to their box instead of spilling.
void FitToBox(engine::Text* text, float minSize) {
  text->resizeTextForBestFit = true;
  text->verticalOverflow = engine::Text::VerticalWrapMode::Truncate;
  text->resizeTextMaxSize = static_cast<int>(text->fontSize);
  text->resizeTextMinSize = static_cast<int>(minSize);
}

// Makes a mark a target of its own whose click opens its bond's tooltip.
void GiveBondTip(GameObject& mark, const std::string& bond) {
  auto* tip = mark.GetComponent<Kizuna>();
  if (!tip) tip = mark.AddComponent<Kizuna>();
  tip->kizunaName = bond;
  mark.GetComponent<engine::Image>()->raycastTarget = true;
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

std::string GradeFrameSprite(int32_t id, CardSize size) {
  const std::string frame = "Arts/card" + std::to_string(CardId::Grade(id) + 1);
  return size == CardSize::Small ? frame + "_1" : frame;
}

std::string CardArtSprite(const DictionaryRow* row, CardSize size) {
  const std::string& art = ArtCell(row, size);
  if (!art.empty()) return art;
  return size == CardSize::Small ? "Arts/cards/Deleted_1" : "Arts/cards/Deleted";
}

std::string StarSprite(int32_t star, const std::string& other) {
  return star >= 1 && star <= kTopTier ? "Arts/star" + std::to_string(star) : other;
}

Color TierColor(int32_t star) {
  static const Color kTiers[kTopTier] = {
      {0.78f, 0.78f, 0.78f, 1}, {0.4f, 0.85f, 0.4f, 1},  {0.35f, 0.6f, 1, 1},
      {0.75f, 0.45f, 1, 1},     {1, 0.65f, 0.2f, 1},     {1, 0.3f, 0.3f, 1},
  };
  return star >= 1 && star <= kTopTier ? kTiers[star - 1] : Color::white();
}

std::string ExplainRichText(const std::string& text, int32_t grade) {
  const std::string body = grade == 0 ? "<b>" + text + "</b>" : text;
  return GradeColourTag(grade) + body + "</color>";
}

std::string CooldownText(int32_t cdMs, int32_t grade) {
  if (cdMs >= kNeverCoolsMs) return {};
  const double seconds = static_cast<double>(cdMs) / 1000.0;  // divided, so 300 ms reads "0.3"
  return GradeColourTag(grade) + "CD:" + engine::numbers::FormatDouble(seconds) + "s</color>";
}

void ShowCooldownBadge(GameObject* badge, const DictionaryRow* row, int32_t id) {
  if (!badge) return;
  const int32_t grade = CardId::Grade(id);
  const std::string& cell = Cell(row, "CD");
  int32_t cdMs = 0;
  if (!cell.empty() && !engine::numbers::TryParseInt32(cell, cdMs)) {
    engine::Debug::LogWarning("card " + std::to_string(id) + ": its \"CD\" cell \"" + engine::PrintableText(cell) +
                              "\" is not a number; the card is drawn without its cooldown");
    cdMs = kNeverCoolsMs;
  }
  const std::string text = CooldownText(cdMs, grade);
  auto* group = badge->GetComponent<engine::CanvasGroup>();
  if (!group) group = badge->AddComponent<engine::CanvasGroup>();
  group->alpha = text.empty() ? 0.0f : 1.0f;
  if (text.empty()) return;
  if (auto* image = badge->GetComponent<engine::Image>()) image->sprite = "Arts/card" + std::to_string(grade + 1) + "_CD";
  if (auto* label = badge->GetComponentInChildren<engine::Text>(true)) label->set_text(text);
}

void ShowBondMarks(const std::array<GameObject*, 3>& marks, GameObject* space1, GameObject* space2,
                   const DictionaryRow* row, bool bondTips) {
  int present = 0;
  for (size_t k = 0; k < marks.size(); ++k) {
    const std::string& bond = Cell(row, "kizuna" + std::to_string(k + 1));
    GameObject* mark = marks[k];
    if (!mark) continue;
    mark->SetActive(!bond.empty());
    if (bond.empty()) continue;
    ++present;
    if (auto* image = mark->GetComponent<engine::Image>()) image->sprite = "Arts/" + bond;
    if (engine::Image* icon = IconOf(mark)) icon->sprite = KizunaIconSprite(bond);
    if (bondTips) GiveBondTip(*mark, bond);
  }
  SetShown(space1, present == 2);
  SetShown(space2, present == 3);
}

CardFace* CardFace::Fill(GameObject* widget, int32_t id, CardSize size, int32_t price, bool bondTips) {
  if (!widget) return nullptr;
  auto* face = widget->GetComponent<CardFace>();
  if (!face) face = widget->AddComponent<CardFace>();
  if (!face->built_ || face->size_ != size) face->Build(size);
  face->Show(id, price, bondTips);
  return face;
}

void CardFace::Build(CardSize size) {
  // A face of the other size goes first: only what this builder made, never the widget's own children.
  if (faceRoot_) engine::Object::Destroy(faceRoot_.get());
  explain = nullptr;
  cost = nullptr;
  cd = nullptr;
  size_ = size;
  built_ = true;
  engine::Transform* widget = transform();
  const bool large = size == CardSize::Large;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(widget);
  const float drawnHeight = rect ? rect->rect().h : 0;
  const float height = drawnHeight > 0 ? drawnHeight : 160;  // font sizes follow the card's height

  if (!widget->Find("RaycastTarget")) ui::MakeImage("RaycastTarget", widget, ui::Place::Fill(), Color::clear());
  faceRoot_ = ui::MakeNode("Face", widget, ui::Place::Fill());
  engine::Transform* root = faceRoot_->transform();
  const FaceBands& bands = !large ? kSmallFace : height < kCompactBelowHeight ? kCompactLargeFace : kLargeFace;
  frame = ui::MakeImage("Frame", root, ui::Place::Fill(), Color::white());
  card = ui::MakeImage("Card", root, Span({0.1f, bands.artBottom}, {0.9f, 0.86f}), Color::white());
  MakeIcon(card->transform());
  star = ui::MakeImage("Star", root, Span({0.02f, 0.88f}, {0.5f, 0.99f}), Color::white());  // six stars in a row
  m_name = ui::MakeText("Name", root, Span({0.04f, bands.nameBottom}, {0.96f, bands.nameTop}), "",
                        height * bands.nameSize);
  FitToBox(m_name.get(), height * 0.04f);
  GameObject* bonds = ui::MakeNode("Kizuna", root, Span({0.8f, bands.artBottom}, {0.98f, 0.86f}));
  const float markHeight = 1.0f / 3.0f;
  for (size_t k = 0; k < kizuna.size(); ++k) {
    const float top = 1.0f - markHeight * static_cast<float>(k);
    kizuna[k] = ui::MakeImage("Kizuna" + std::to_string(k + 1), bonds->transform(),
                              Span({0, top - markHeight}, {1, top}), Color::white())
                    ->gameObject();
    MakeIcon(kizuna[k]->transform());
  }
  space1 = ui::MakeNode("Space1", bonds->transform(), Span({0, 0}, {1, 0}));
  space2 = ui::MakeNode("Space2", bonds->transform(), Span({0, 0}, {1, 0}));
  if (large) {
    explain = ui::MakeText("Explain", root, Span({0.06f, 0.04f}, {0.94f, bands.nameBottom}), "",
                           height * bands.explainSize, Color::white(), engine::TextAlign::UpperLeft);
    FitToBox(explain.get(), height * 0.025f);
    engine::Image* badge = ui::MakeImage("CD", root, Span({0.6f, 0.88f}, {0.98f, 0.99f}), Color::white());
    badge->raycastTarget = false;
    ui::MakeText("Text", badge->transform(), ui::Place::Fill(), "", height * 0.05f);
    cd = badge->gameObject();
  } else {
    // The price on a dark tab in the corner, so the gold figure reads on every tier's colour.
    engine::Image* tab = ui::MakeImage("Cost", root, Span({0.72f, 0.0f}, {1.0f, 0.13f}), Color(0.08f, 0.07f, 0.05f, 0.85f));
    tab->raycastTarget = false;
    cost = ui::MakeText("Text", tab->transform(), ui::Place::Fill(), "", height * 0.11f, Color(1, 0.82f, 0.2f, 1));
  }
  for (engine::Image* image : {frame.get(), card.get(), star.get()}) image->raycastTarget = false;
  for (const auto& mark : kizuna) mark->GetComponent<engine::Image>()->raycastTarget = false;
}

void CardFace::Show(int32_t id, int32_t price, bool bondTips) {
  const GameManager& config = GameManager::config();
  const DictionaryRow* row = MyReadCSV::FindInDictionary(config.CardTable(id), id);
  const int32_t grade = CardId::Grade(id);
  const int32_t tier = MyReadCSV::FindInList_Int(row, "star");
  const Color tint = TierColor(tier);
  frame->sprite = GradeFrameSprite(id, size_);
  frame->color = tint;
  // The art is a dark backdrop in the tier's colour under the family's icon; a card without art shows neither.
  card->sprite = CardArtSprite(row, size_);
  card->color = {tint.r * kBackdropShade, tint.g * kBackdropShade, tint.b * kBackdropShade, 1};
  engine::Image* icon = IconOf(card->gameObject());
  icon->sprite = CardIconSprite(id);
  icon->gameObject()->SetActive(!ArtCell(row, size_).empty());
  star->sprite = StarSprite(tier);
  star->gameObject()->SetActive(!star->sprite.empty());
  m_name->set_text(Language::RowText(Cell(row, "name")));
  m_name->color = grade == 0 ? Color::black() : Color::white();  // as the explanation: dark on the light frame
  m_name->language = config.language;
  if (explain) {
    explain->set_text(ExplainRichText(Language::RowText(Cell(row, "explain")), grade));
    explain->language = config.language;
  }
  ShowCooldownBadge(cd.get(), row, id);
  if (cost) {
    cost->set_text(price > 0 ? std::to_string(price) : "");
    cost->transform()->parent()->gameObject()->SetActive(price > 0);
  }
  ShowBondMarks({kizuna[0].get(), kizuna[1].get(), kizuna[2].get()}, space1.get(), space2.get(), row, bondTips);
}

}  // namespace game
