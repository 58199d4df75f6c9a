/*
 * Setters that test their reference first, so that a part a scene lacks is skipped and a missing
 * label measures 0 wide.
 */
#include "game/run/bonds/bond_text.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

// `rgb` is bare hex digits, as in FFFFFF, since the # is added here.
std::string Coloured(std::string_view text, std::string_view rgb) {
  std::string out = "<color=#";
  out.append(rgb).append(">").append(text).append("</color>");
  return out;
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

void SetSprite(const engine::Ref<engine::Image>& image, std::string sprite) {
  if (image) image->sprite = std::move(sprite);
}

// Only the width changes; the height is read back and kept.
void SetWidth(const engine::Ref<engine::RectTransform>& rect, float width) {
  if (rect) rect->set_sizeDelta({width, rect->sizeDelta().y});
}

float PreferredWidth(const engine::Ref<engine::Text>& label) { return label ? label->preferredWidth() : 0; }

}  // namespace game
