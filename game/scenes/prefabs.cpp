#include "game/scenes/prefabs.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/world/world_visual.h"
#include "game/battle/damage_text.h"
#include "game/battle/sound_vfx.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::WorldVisual;

namespace {

// Stand-in art: a coloured shape until models and effects exist.
engine::PrefabBuilder Shape(WorldVisual::Shape shape, engine::Vector2 size, Color color) {
  return [=](GameObject& root) {
    auto* visual = root.AddComponent<WorldVisual>();
    visual->shape = shape;
    visual->size = size;
    visual->color = color;
  };
}

// A card slot: the slot is the pooled object, its first child the body that follows the pointer, and the
// card widget goes on the body's first child.
void CardSlot(GameObject& root) {
  GameObject* body = GameObject::Create("Body", root.transform());
  GameObject::Create("Widget", body->transform());
}

void PlainObject(GameObject&) {}

// The number is the visual's label; the shape itself is empty.
void DamageNumber(GameObject& root) {
  auto* visual = root.AddComponent<WorldVisual>();
  visual->size = {0, 0};
  visual->color = Color::clear();
  visual->label = std::string(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) on that
  visual->labelSize = 0.5f;
  root.AddComponent<DamageText>();  // after the visual: it reads the label size when it wakes
}

void DeathEffect(GameObject& root) {
  Shape(WorldVisual::Shape::Circle, {1.5f, 1.5f}, Color(0.55f, 0.1f, 0.1f, 0.8f))(root);
  auto* spawner = root.AddComponent<SoundVFX>();
  if (const engine::Prefab* sound = engine::Prefabs::Find("Sounds/Death")) spawner->prefabSound = *sound;
}

}  // namespace

engine::PrefabBuilder SoundPrefab(engine::AudioClip clip) {
  return [clip = std::move(clip)](GameObject& root) {
    auto* source = root.AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->playOnAwake = true;
  };
}

void RegisterSoundPrefab(const std::string& path) {
  engine::Prefabs::Register(path, SoundPrefab(engine::AudioClip::SynthesizeFromName(path)));
}

void RegisterPrefabs() {
  for (std::string_view path : kSoundPrefabPaths) RegisterSoundPrefab(std::string(path));

  using engine::Prefabs;
  Prefabs::Register("Prefabs/Npc", Shape(WorldVisual::Shape::Box, {1, 2}, Color(0.3f, 0.55f, 0.85f)));
  Prefabs::Register("Prefabs/Bullet", Shape(WorldVisual::Shape::Circle, {0.3f, 0.3f}, Color(1, 0.85f, 0.2f)));
  Prefabs::Register("Prefabs/HP_Slider", Shape(WorldVisual::Shape::Box, {1, 0.12f}, Color(0.2f, 0.8f, 0.3f)));
  Prefabs::Register("Prefabs/DamageText", DamageNumber);
  Prefabs::Register("Prefabs/ShopCard", CardSlot);
  Prefabs::Register("Prefabs/MyCard", CardSlot);
  Prefabs::Register("Prefabs/HeadCard", CardSlot);
  Prefabs::Register("Prefabs/SkillCard", PlainObject);
  Prefabs::Register("Prefabs/KizunaIcon", PlainObject);
  Prefabs::Register("Prefabs/Corpse", Shape(WorldVisual::Shape::Box, {1, 0.3f}, Color(0.4f, 0.4f, 0.4f)));
  Prefabs::Register("VFX/Death", DeathEffect);
}

}  // namespace game
