// The settings panel's controls, built into a window: the resolution and language drop-downs, the full-screen
// and music switches and the volume slider, each with its caption, driven by a SetConfig on the window.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class SetConfig;
class Volume;

// Builds the controls under `window` (a rect of at least 900 x 560 canvas units, centred) and the SetConfig that
// drives them, on `window`'s object.
SetConfig* BuildSettingsPanel(engine::Transform* window);
// The small panel under `window`: the volume slider on row `firstRow` (rows as the full panel's, 100 units apart
// from 190 above the centre) and the full-screen and window buttons on the row after it; the Volume that drives
// them goes on `window`'s object.
Volume* BuildVolumePanel(engine::Transform* window, int firstRow);

}  // namespace game
