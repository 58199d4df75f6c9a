/*
 * Ties the retry button to a check of the machine's network interfaces.
 */
#include "game/sdk/no_internet_dialog.h"

#include "engine/core/game_object.h"

namespace game {

void NoInternetDialog::Start() {
  if (!retryBtn) return;
  // The listener holds a checked reference, so a click after the dialog is gone does nothing.
  engine::Ref<NoInternetDialog> self(this);
  retryBtn->onClick.AddListener([self] {
    if (self) self->OnRetry();
  });
}

void NoInternetDialog::OnRetry() {
  if (engine::AnyNetworkUp(interfaces())) gameObject()->SetActive(false);
}

}  // namespace game
