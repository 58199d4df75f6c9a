// The game's object templates, registered by resource path: what an editor would have saved as prefabs. Each
// carries what exists of its object so far; the systems that use a template add their components here.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"

namespace game {

// The sound templates every build registers; their clips are synthesised from the path until real sounds
// replace them.
inline constexpr std::string_view kSoundPrefabPaths[] = {"Sounds/Hit", "Sounds/Shoot", "Sounds/Death"};

// Registers the templates of the eleven fixed pools and the sound templates. Safe to call again (each call
// replaces the templates with identical ones).
void RegisterPrefabs();

// A sound template: one object whose AudioSource plays `clip` when it is activated.
engine::PrefabBuilder SoundPrefab(engine::AudioClip clip);
// Registers a sound template at `path` whose clip is synthesised from the path.
void RegisterSoundPrefab(const std::string& path);

}  // namespace game
