// The face of a card, the same in every view that shows it: art, a grade frame tinted by the shop tier, the
// star badge of the tier, the bond marks with their fillers, the name and explanation in the display language,
// the cooldown badge and (on offers) the price. The pieces are free functions so that each view fills the
// parts it has; `CardFace` builds a whole face under a card widget and fills it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DictionaryRow;

// Large views (big card, choice card, bench) use the large art and frames, small views (offers, deployed row,
// skill bars, records screens) the "_1" ones.
enum class CardSize { Small, Large };

// "Arts/card1".."Arts/card3" by the card's grade, with "_1" on small views.
std::string GradeFrameSprite(int32_t id, CardSize size);
// The row's "cardImage" (large) or "cardImage_1" (small), or "Arts/cards/Deleted" ("_1") when it is empty.
std::string CardArtSprite(const DictionaryRow* row, CardSize size);
// "Arts/star1".."Arts/star6" for a tier of 1..6, else `other` (the big card's "Arts/star0", or none).
std::string StarSprite(int32_t star, const std::string& other = "");
// The colour of a frame on a card of shop tier 1..6 (white for any other tier).
engine::Color TierColor(int32_t star);
// The explanation in the grade's colour: black and bold on grade 0, white otherwise.
std::string ExplainRichText(const std::string& text, int32_t grade);
// The cooldown badge's text for a "CD" of `cdMs` milliseconds ("CD:1.5s" in the grade's colour), or "" when the
// cooldown is 999 s or more (the badge is then hidden).
std::string CooldownText(int32_t cdMs, int32_t grade);

// Shows the cooldown badge of card `id` (its row `row`) on `badge`: its canvas group's alpha 0 when the
// cooldown never runs, otherwise 1 with the text on its first Text below and the grade's "Arts/cardN_CD" on its
// image. A "CD" cell that is not a number is logged with the card's id and shows no badge; the rest of the
// face is still drawn.
void ShowCooldownBadge(engine::GameObject* badge, const DictionaryRow* row, int32_t id);
// Shows a mark per bond of the row (the sprite "Arts/" + bond name on the mark's image; empty bonds hidden),
// `space1` when exactly two bonds are present and `space2` when three are. With `bondTips` a click on a shown
// mark opens its bond's tooltip (the mark's `Kizuna` gets the bond's name).
void ShowBondMarks(const std::array<engine::GameObject*, 3>& marks, engine::GameObject* space1,
                   engine::GameObject* space2, const DictionaryRow* row, bool bondTips = false);

// A whole face on a card widget's object. Its parts are children of the widget object, so that a hit on any of
// them walks up to the widget's handlers. Two children: "RaycastTarget", a transparent target the size of the
// card that stays shown when the rest is hidden, and "Face" with the parts.
class CardFace : public engine::Component {
 public:
  engine::Ref<engine::Image> card, frame, star;
  engine::Ref<engine::Text> m_name, explain, cost;
  engine::Ref<engine::GameObject> cd;
  std::array<engine::Ref<engine::GameObject>, 3> kizuna;
  engine::Ref<engine::GameObject> space1, space2;

  bool takesUpdates() const override { return false; }

  // Builds the face on `widget` when it has none (or one of another size) and fills it for `id`. A price of 0
  // or less shows no price; with `bondTips` the bond marks open their tooltips. Returns the face.
  static CardFace* Fill(engine::GameObject* widget, int32_t id, CardSize size, int32_t price = 0,
                        bool bondTips = false);

  CardSize size() const { return size_; }

 private:
  void Build(CardSize size);
  void Show(int32_t id, int32_t price, bool bondTips);

  engine::Ref<engine::GameObject> faceRoot_;  // "Face": every part but the raycast target
  CardSize size_ = CardSize::Small;
  bool built_ = false;
};

}  // namespace game
