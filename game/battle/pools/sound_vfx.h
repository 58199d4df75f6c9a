// The sound spawner of a pooled object (a projectile, an effect, a unit's body). Each take of its object with
// the sound flag calls ThePlay, which plays a copy of the sound template taken from the sound's own pool.
// Plays are throttled per sound, across every spawner of that sound, through the configuration object's
// soundsNameList / soundsTiemrList: at most maxAudioCount copies sound at once, and queued plays of one sound
// are spread playInterval apart. The run driver counts the delays down each frame in a map scene.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace game {

class SoundVFX : public engine::Component {
 public:
  // The sound template: an object whose AudioSource plays its clip when activated. Its path names its pool
  // and its throttle entry.
  std::optional<engine::Prefab> prefabSound;
  bool soundPrefabIsChild = false;   // the copy follows the spawner
  float pitchRandomMultiplier = 1;   // 1: no spread
  float m_pitch = 0;                 // base pitch, read from the first copy played
  int32_t maxAudioCount = 5;
  float playInterval = 0.05f;

  // Plays the sound once, unless the throttle drops it.
  void ThePlay();
  // Plays one copy after `time` seconds of scaled time.
  engine::Routine PlayMusict(float time);
};

}  // namespace game
