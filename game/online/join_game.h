// A join button: connects the networking manager to the address typed into the field.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace game {

class JoinGame : public engine::Component {
 public:
  engine::Ref<engine::InputField> ipAddressInputField;
  engine::Ref<engine::Button> joinButton;

  void Start() override;
  void JoinHost();
};

}  // namespace game
