// Marks a settings field as a set of flags of an enumeration (drawn as a mask by a settings editor); it keeps
// the enumeration's type. No field of the game carries it.
#pragma once

#include <typeindex>

namespace game {

class BitMaskAttribute {
 public:
  std::type_index propType;

  explicit BitMaskAttribute(std::type_index type) : propType(type) {}
};

}  // namespace game
