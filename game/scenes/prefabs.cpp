#include "game/scenes/prefabs.h"

#include <initializer_list>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world_visual.h"
#include "game/battle/units/ai_control.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/units/corpse.h"
#include "game/battle/pools/damage_text.h"
#include "game/battle/units/move_control.h"
#include "game/battle/pools/sound_vfx.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/unit_look.h"
#include "game/data/icons.h"
#include "game/battle/units/world_slider.h"
#include "game/run/bonds/bond_templates.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/my_card.h"
#include "game/run/cards/shop_card.h"
#include "game/run/cards/skill_card.h"
#include "game/scenes/online_rows.h"
#include "game/scenes/records_windows.h"
#include "game/scenes/ui_factory.h"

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
// card widget goes on the body's first child, beside the button that takes the card's click; the widget
// builds the card's face on its object when it first shows a card.
template <class Widget>
Widget* CardSlot(GameObject& root) {
  ui::RectOf(&root)->set_sizeDelta({120, 160});
  engine::Image* body = ui::MakeImage("Body", root.transform(), ui::Place::Fill(), Color(0.16f, 0.18f, 0.24f));
  engine::Text* label = ui::MakeText("Widget", body->transform(), ui::Place::Fill(), "", 18);
  label->gameObject()->AddComponent<engine::Button>();  // the card's click
  return label->gameObject()->AddComponent<Widget>();
}

// A deployed, bench or skill-bar slot: the card alone.
template <class Widget>
void PlainCardSlot(GameObject& root) {
  CardSlot<Widget>(root);
}

// An offer also carries, over its body, the frozen overlay (shown while the offers are frozen) and the merge
// marker along its top edge (shown when a held card of its family can merge with it).
void OfferSlot(GameObject& root) {
  auto* card = CardSlot<ShopCard>(root);
  engine::Transform* body = card->transform()->parent();
  auto overlay = [body](const char* name, const ui::Place& place, Color color) {
    engine::Image* image = ui::MakeImage(name, body, place, color);
    image->raycastTarget = false;
    image->gameObject()->SetActive(false);
    return image->gameObject();
  };
  card->frozen = overlay("Frozen", ui::Place::Fill(), Color(0.55f, 0.8f, 1, 0.45f));
  card->card_prompt = overlay("Card_Prompt", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}}, Color(0.4f, 1, 0.45f, 0.9f));
}

// A held revive on the shop canvas: a red heart that brings back.
void ReviveIcon(GameObject& root) {
  ui::RectOf(&root)->set_sizeDelta({40, 40});
  auto* heart = root.AddComponent<engine::Image>();
  heart->color = Color(0.9f, 0.2f, 0.3f);
  heart->sprite = IconSprite("heart-plus");
}

// The number is the visual's label; the shape itself is empty.
void DamageNumber(GameObject& root) {
  auto* visual = root.AddComponent<WorldVisual>();
  visual->size = {0, 0};
  visual->color = Color::clear();
  visual->label = std::string(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) on that
  visual->labelSize = 40;  // in HP_Parent's units, like the bars
  root.AddComponent<DamageText>();  // after the visual: it reads the label size when it wakes
}

// A unit: its record and fight components, and the body the unit's kind shapes when it is built
// (ShowUnitKind) and its shadow; its model, taken from the model's pool, hangs under it.
void Npc(GameObject& root) {
  Shape(WorldVisual::Shape::Box, {0.9f, 1.5f}, Color(0.5f, 0.5f, 0.5f))(root);
  AddUnitShadow(root);
  root.AddComponent<StatusInfo>();
  root.AddComponent<AttackControl>();
  root.AddComponent<MoveControl>();
  root.AddComponent<AIControl>();
  root.AddComponent<BuffConfig>();
  root.AddComponent<BuffSkill>();
  root.AddComponent<engine::NavMeshAgent>();
  root.AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};  // what projectiles hit: a width across
}

// A projectile: a trigger ball as wide as the projectile (the hit rules measure it by its width) and the
// component that flies and hits.
void BulletTemplate(GameObject& root) {
  Shape(WorldVisual::Shape::Circle, {0.3f, 0.3f}, Color(1, 0.85f, 0.2f))(root);
  auto* trigger = root.AddComponent<engine::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.5f;
  root.AddComponent<Bullet>();
}

// The health and shield bar, drawn in the world: a dark frame with the shield slider on the bar itself (its
// fill the thin strip along the top), the health slider on the first child, and the health fill, which the unit
// colours by side, on the second child. Bars live under HP_Parent with the damage numbers and are measured in
// its units, the bar 100 long: a battle scene scales HP_Parent so that this makes about one world unit, which
// also sets how far the numbers drift (50 of those units a second).
void HealthBar(GameObject& root) {
  constexpr float kLength = 100;
  const auto part = [&root](const char* name, engine::Vector2 size, float height, Color color) {
    GameObject* child = GameObject::Create(name, root.transform());
    child->transform()->set_localPosition({0, height, 0});
    Shape(WorldVisual::Shape::Box, size, color)(*child);
    return child;
  };
  Shape(WorldVisual::Shape::Box, {106, 30}, Color(0.08f, 0.08f, 0.1f, 0.85f))(root);
  GameObject* health = GameObject::Create("HP", root.transform());
  GameObject* healthFill = part("Fill", {kLength, 15}, 3, Color(0, 1, 90 / 255.0f));
  GameObject* shieldFill = part("ES", {kLength, 8}, 20, Color(0.45f, 0.8f, 1));
  auto* shield = root.AddComponent<WorldSlider>();
  shield->fillRect = shieldFill->transform();
  shield->length = kLength;
  auto* healthSlider = health->AddComponent<WorldSlider>();
  healthSlider->fillRect = healthFill->transform();
  healthSlider->length = kLength;
}

// The energy shield around a unit, and the fire look's flames: centred on the point they are raised to at scale 1.
void ShieldEffect(GameObject& root, Color color, float diameter) {
  Shape(WorldVisual::Shape::Circle, {diameter, diameter}, color)(root);
  root.GetComponent<WorldVisual>()->offset = {0, -diameter * 0.5f, 0};
}

// A corpse: a body lying on the floor, with the agent that tells whether it landed on the navigation mesh
// (enabled only while the corpse is set up).
void CorpseTemplate(GameObject& root) {
  Shape(WorldVisual::Shape::Box, {1, 0.3f}, Color(0.4f, 0.4f, 0.4f))(root);
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  agent->set_enabled(false);
  root.AddComponent<Corpse>()->agent = agent;
}

void DeathEffect(GameObject& root) {
  Shape(WorldVisual::Shape::Circle, {1.5f, 1.5f}, Color(0.55f, 0.1f, 0.1f, 0.8f))(root);
  auto* spawner = root.AddComponent<SoundVFX>();
  if (const engine::Prefab* sound = engine::Prefabs::Find("Sounds/Death")) spawner->prefabSound = *sound;
}

// Stand-in effects for every effect path the skill tables name ("VFX/<kind>_<name>"): a translucent disc in the
// colour of the element its name mentions, sized by its kind. The code that shows an effect scales it.
constexpr std::string_view kEffectPrefabPaths[] = {
    "VFX/Area_AbsoluteZero", "VFX/Area_Blizzard", "VFX/Area_Cleave", "VFX/Area_DarkNova", "VFX/Area_DragonBreath",
    "VFX/Area_Entangle", "VFX/Area_Firestorm", "VFX/Area_FlameWave", "VFX/Area_GroundSlam", "VFX/Area_IceNova",
    "VFX/Area_Inferno", "VFX/Area_PoisonCloud", "VFX/Area_ShieldBurst", "VFX/Area_ShieldOverflow",
    "VFX/Area_ShieldSlam", "VFX/Area_Thunderstorm", "VFX/Area_WhirlingAxes", "VFX/Beam_ChainLightning",
    "VFX/Buff_ArcaneFocus", "VFX/Buff_Bond_combat", "VFX/Buff_Bond_fire", "VFX/Buff_Bond_frost",
    "VFX/Buff_Bond_guard", "VFX/Buff_Bond_lightning", "VFX/Buff_Bond_summon", "VFX/Buff_FrostArmor", "VFX/Buff_Fury",
    "VFX/Buff_Guardian", "VFX/Buff_IronSkin", "VFX/Buff_Sharpen", "VFX/Buff_WarCry", "VFX/Buff_WarriorResolve",
    "VFX/Bullet_Arcane", "VFX/Bullet_Arrow", "VFX/Bullet_Blade", "VFX/Bullet_Bone", "VFX/Bullet_Chakram",
    "VFX/Bullet_Dark", "VFX/Bullet_Ember", "VFX/Bullet_FireBolt", "VFX/Bullet_Fireball", "VFX/Bullet_FrostBolt",
    "VFX/Bullet_FrostShard", "VFX/Bullet_GlacialSpike", "VFX/Bullet_Meteor", "VFX/Bullet_OrbitBlade",
    "VFX/Bullet_Spark", "VFX/Bullet_SplitOrb", "VFX/Bullet_Static", "VFX/Bullet_Thorn", "VFX/Explode_Bone",
    "VFX/Explode_Detonate", "VFX/Explode_Fireball", "VFX/Explode_Meteor", "VFX/Flash_Arcane", "VFX/Flash_Fire",
    "VFX/Flash_Frost", "VFX/Flash_Fury", "VFX/Flash_Lightning", "VFX/Flash_Summon", "VFX/Flash_WarCry",
    "VFX/Hit_Arcane", "VFX/Hit_Arrow", "VFX/Hit_Blunt", "VFX/Hit_Claw", "VFX/Hit_Dark", "VFX/Hit_Fire",
    "VFX/Hit_Frost", "VFX/Hit_Lightning", "VFX/Hit_Nature", "VFX/Hit_Slash", "VFX/PulseNova", "VFX/Resurrection",
    "VFX/Sector_FrostCone", "VFX/Sing_ArcaneBeam", "VFX/Cyclone_BladeWhirl", "VFX/Storm_Tempest",
    "VFX/Area_ShadowStrike", "VFX/Area_Pyroblast", "VFX/Area_FireShield", "VFX/Area_BloodNova",
    "VFX/Area_SummonStrike", "VFX/Aura_Banner", "VFX/Aura_Hit", "VFX/Buff_Bond_chaos", "VFX/Buff_Bond_undead",
    "VFX/Buff_Bond_nature", "VFX/Buff_Bond_arcane"};

bool Mentions(std::string_view path, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (path.find(word) != std::string_view::npos) return true;
  return false;
}

Color EffectColour(std::string_view path) {
  if (Mentions(path, {"Fire", "Flame", "Inferno", "Meteor", "Ember", "Dragon", "Detonate", "Pyroblast"}))
    return {1, 0.45f, 0.1f, 0.7f};
  if (Mentions(path, {"Frost", "Ice", "Blizzard", "Glacial", "AbsoluteZero"})) return {0.55f, 0.85f, 1, 0.7f};
  if (Mentions(path, {"Lightning", "Spark", "Static", "Thunder", "Tempest"})) return {1, 0.95f, 0.3f, 0.7f};
  if (Mentions(path, {"Arcane", "SplitOrb"})) return {0.75f, 0.4f, 1, 0.7f};
  if (Mentions(path, {"Dark", "Bone", "Poison", "Shadow"})) return {0.45f, 0.2f, 0.55f, 0.7f};
  if (Mentions(path, {"Blood"})) return {0.8f, 0.1f, 0.15f, 0.7f};
  if (Mentions(path, {"Nature", "Thorn", "Entangle"})) return {0.35f, 0.85f, 0.3f, 0.7f};
  return {0.9f, 0.9f, 0.9f, 0.7f};
}

float EffectDiameter(std::string_view path) {
  if (Mentions(path, {"/Bullet_", "/Beam_"})) return 0.4f;
  if (Mentions(path, {"/Flash_", "/Hit_"})) return 0.7f;
  return 1;  // areas, explosions and buffs: scaled to their reach by the code
}

// A strip on the floor that starts at the object and runs `length` along its facing: a sector's strip, a beam.
engine::PrefabBuilder FloorStrip(float width, float length, Color color) {
  return [=](GameObject& root) {
    GameObject* strip = GameObject::Create("Strip", root.transform());
    strip->transform()->set_localPosition({0, 0, length * 0.5f});
    Shape(WorldVisual::Shape::Ground, {width, length}, color)(*strip);
  };
}

// Areas lie on the floor as discs of the area's diameter (the code scales them to it). A sector's strip is as
// long as its scale; a beam segment, scaled to 0.3 of the skill's size, reaches 1.4 times that size.
engine::PrefabBuilder EffectPrefab(std::string_view path) {
  const Color colour = EffectColour(path);
  if (Mentions(path, {"/Sector_"})) return FloorStrip(0.3f, 1, colour);
  if (Mentions(path, {"/Sing_"})) return FloorStrip(1.5f, 1.4f / 0.3f, colour);
  if (Mentions(path, {"/Area_", "/Explode_", "/Storm_", "/Cyclone_", "/PulseNova"}))
    return Shape(WorldVisual::Shape::Disc, {1, 1}, colour);
  const float diameter = EffectDiameter(path);
  return Shape(WorldVisual::Shape::Circle, {diameter, diameter}, colour);
}

// The light the map camera keeps over the hero: the engine draws no lighting, so it shows as a warm glow on
// the floor under the hero, 15 units below the light.
void PlayerLight(GameObject& root) {
  GameObject* glow = GameObject::Create("Glow", root.transform());
  glow->transform()->set_localPosition({0, -15, 0});
  Shape(WorldVisual::Shape::Disc, {3.5f, 3.5f}, Color(1, 0.93f, 0.7f, 0.16f))(*glow);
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
  Prefabs::Register("Prefabs/Npc", Npc);
  Prefabs::Register("Prefabs/Bullet", BulletTemplate);
  Prefabs::Register("Prefabs/HP_Slider", HealthBar);
  Prefabs::Register("VFX_New/Shield", [](GameObject& root) { ShieldEffect(root, Color(0.45f, 0.8f, 1, 0.3f), 1.3f); });
  Prefabs::Register("VFX_New/Shield_Fire",
                    [](GameObject& root) { ShieldEffect(root, Color(1, 0.55f, 0.2f, 0.3f), 1.3f); });
  Prefabs::Register("VFX_New/Shield_Fire_1",
                    [](GameObject& root) { ShieldEffect(root, Color(1, 0.3f, 0.05f, 0.6f), 0.6f); });
  Prefabs::Register("Prefabs/DamageText", DamageNumber);
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/ShopCard", OfferSlot);
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/MyCard", PlainCardSlot<MyCard>);
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/HeadCard", PlainCardSlot<HeadCard>);
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/SkillCard", PlainCardSlot<SkillCard>);
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/KizunaIcon", BuildKizunaIcon);
  RegisterOnlineRowPrefabs();
  RegisterRecordsPrefabs();
  Prefabs::RegisterWith<engine::RectTransform>("Prefabs/Revive", ReviveIcon);
  Prefabs::Register("Prefabs/Corpse", CorpseTemplate);
  Prefabs::Register("VFX/Death", DeathEffect);
  for (std::string_view path : kEffectPrefabPaths) Prefabs::Register(std::string(path), EffectPrefab(path));
  Prefabs::Register("Prefabs/PlayerLight", PlayerLight);
  Prefabs::Register("VFX/Demonizing", Shape(WorldVisual::Shape::Disc, {3, 3}, Color(0.55f, 0.05f, 0.12f, 0.6f)));
}

}  // namespace game
