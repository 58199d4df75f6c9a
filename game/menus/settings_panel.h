// The settings panel's controls, built into a window: the resolution and language drop-downs, the full-screen
// and music switches and the volume slider, each with its caption, driven by a SetConfig on the window.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class SetConfig;

// Builds the controls under `window` (a rect of at least 900 x 560 canvas units, centred) and the SetConfig that
// drives them, on `window`'s object.
SetConfig* BuildSettingsPanel(engine::Transform* window);

}  // namespace game
