// Stand-in art of a unit until real models exist: the body shape that tells the unit kinds apart, and the model
// templates made from their resource paths.
//
// A model template holds an animation controller on its child, named after the path's last segment
// ("Models/Monster/Goblin" plays controller "Goblin"), which keys the unit's AnimConfig row. A template
// registered at a model path (a real model) always wins over the stand-in.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// The animation controller's name of a model path: its last segment.
std::string_view ModelControllerName(std::string_view modelPath);

// The template at `modelPath`; the stand-in model is registered there first when no template is. Null for
// an empty path.
const engine::Prefab* UnitModelPrefab(const std::string& modelPath);

// Whether the stand-in models carry a PoseLabel: only when asked for, by BRAWNEL_POSE_LABELS=1 in the
// environment or ShowPoseLabels, since the labels are for checking the animation states and clutter the fight
// for a player. Models made after a change follow it.
bool PoseLabelsShown();
void ShowPoseLabels(bool shown);

// Shows which state the model's animation controller plays, as a small label over the unit ("Attack",
// "Magic", "Sing", "Run", "Death"; nothing while idle), until real animations exist. The controller tells it
// when a state starts, so it does no work in the frames between.
class PoseLabel : public engine::Component {
 public:
  void OnEnable() override;
  bool takesUpdates() const override { return false; }

 private:
  void Show(const std::string& state);
};

// Gives the unit's body (the WorldVisual on the unit object) its look: the unit's icon (NpcConfig "icon") as a
// figure standing on its foot point and facing the camera, sized by its kind (NpcConfig "type": "player",
// "monster", "boss", "pet", "skeletons", "spellTotem", "cannibal", "summonStrike", "triggerElf"; any other kind
// is a middle-sized figure) and tinted by its side tag (SideTint, shaded by the kind's colour). Without the icon
// set, or for a row that names no icon, the body is the kind's plain shape and colour. The unit's scale sizes
// either further, and its shadow (AddUnitShadow) with them.
void ShowUnitKind(engine::GameObject& unit, std::string_view npcType, std::string_view icon);

// Colours a projectile or effect by the damage type of the skill that made it (DamageTypeColor; the effect keeps
// its own alpha). Null is ignored.
void TintByDamageType(engine::GameObject* effect, std::string_view damageType);

// The unit's shadow: a dark disc on the floor under it, a child named "Shadow" of the unit template.
void AddUnitShadow(engine::GameObject& unit);

}  // namespace game
