// The image drawn for a sprite that has no file under resources/ yet: a badge generated from its name (a
// colour from the name's hash, a darker border, the name's initials), the same for the same name on every
// run, so the game is playable and readable before real art exists.
#pragma once

#include <string>

#include "engine/render/pixel_buffer.h"

namespace engine {

class FontLibrary;

inline constexpr int kGeneratedSpriteSize = 64;

// Up to two letters for a badge from the last path component: the first letters of its first two words
// ("Icons/fire_ball" -> "FB"), or for a single word its first letter and the first consonant after it
// ("Sprites/hero" -> "HR"), so words sharing their start still differ. A trailing number is a variant of the
// same picture and is left out ("Arts/PlayerImage/knight_1" -> "KN").
std::string SpriteInitials(const std::string& name);

// A kGeneratedSpriteSize square badge for `name`. Without fonts (or with nullptr) it has no letters.
PixelBuffer GenerateSpriteImage(const std::string& name, const FontLibrary* fonts);

}  // namespace engine
