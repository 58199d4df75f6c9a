// The records screens' windows and the fast-mode difficulty display, built into the shop canvas and the start
// screen: a window with its title, the scrolled list of records entries and a big card of its own that the
// entries' cards open.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/scenes/ui_factory.h"

namespace game {

class Difficulty_Level;
class SaveFile_Window;

// The templates of a records entry ("Prefabs/ViewArchive_Boss") and of its card view ("Prefabs/ShowCard").
void RegisterRecordsPrefabs();

// A hidden records window of the current save slot (`ViewArchive`) under `parent`. `bottomMargin` keeps the
// window's lower edge free for the buttons its caller adds.
engine::GameObject* BuildSlotRecordsWindow(engine::Transform* parent, engine::Vector2 size, int32_t titleRow,
                                           const ui::WindowLook& look, float bottomMargin = 20);
// A hidden records window of the challenge archive open in `items` (`ViewArchive_Challenge`).
engine::GameObject* BuildChallengeRecordsWindow(engine::Transform* parent, engine::Vector2 size, int32_t titleRow,
                                                const ui::WindowLook& look, SaveFile_Window* items,
                                                float bottomMargin = 20);

// The difficulty display on the start screen's difficulty window: its buttons "Difficulty_1" to "Difficulty_5"
// are the images it tints, their captions dark so that they read on both tints.
Difficulty_Level* BuildDifficultyDisplay(engine::GameObject* window);

}  // namespace game
