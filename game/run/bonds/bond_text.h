// Small writes the bond displays share: labels, rich-text colours, sprites and widths on parts that may be
// missing from a scene.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

// The colour of the tier a bond has reached, in every bond display.
inline constexpr std::string_view kReachedTierColour = "FFFFFF";

// `text` wrapped in <color=#RRGGBB> .. </color>.
std::string Coloured(std::string_view text, std::string_view rgb);
void SetLabel(const engine::Ref<engine::Text>& label, std::string text);
void SetSprite(const engine::Ref<engine::Image>& image, std::string sprite);
void SetWidth(const engine::Ref<engine::RectTransform>& rect, float width);
// What the label asks of a layout across, in canvas units (0 without a label).
float PreferredWidth(const engine::Ref<engine::Text>& label);

}  // namespace game
