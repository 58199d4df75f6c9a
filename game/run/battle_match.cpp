/*
 * Keeps one program-wide pointer to the registered match, null until SetCurrent, without owning
 * it.
 */
#include "game/run/battle_match.h"

namespace game {

namespace {
BattleMatch* g_current = nullptr;
}  // namespace

BattleMatch* BattleMatch::Current() { return g_current; }

void BattleMatch::SetCurrent(BattleMatch* match) { g_current = match; }

}  // namespace game
