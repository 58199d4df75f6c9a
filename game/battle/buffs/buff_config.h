// The unit's buff container: the buffs on the unit in the order they were listed, how a new buff joins them
// (a separate buff, an extra layer on the one already there, or a replacement of it), their ticks during a
// fight, and their removal.
//
// Joining: a new buff meets the most recently listed buff of the same id from the same caster (from any caster
// when it is "sole"); an "independent" buff meets none. The newcomer replaces the old buff when it is stronger
// (m_ComparisionNum) or its row says "buffReplace": it enters with the old layers + 1 (up to its own cap, at
// least 1), takes over the old hit effect and keeps its own length. Otherwise the old buff gains a layer (below
// its cap) and the longer of the two lengths, and the newcomer is dropped unlisted.
//
// Buffs are shared objects only so that a buff that ends during its own tick stays alive until that tick
// returns; the list is their one owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace game {

class BuffBase;

// The curse buffs on a unit as the damage rules weigh them.
struct CurseLayers {
  int64_t plainLayers = 0;    // layers of the curses that are not shadow damage over time
  int64_t largestShadow = 0;  // the largest layer count among the "shadow_DOT" curses (0: none)
  int64_t allLayers = 0;      // layers of every curse
};

class BuffConfig : public engine::Component {
 public:
  std::vector<std::shared_ptr<BuffBase>> m_Buffs;

  // UpdateBuff, every frame.
  void Update() override;

  // Lists `buff` and applies it, or merges it with a buff of the same id already listed.
  void AddBuff(std::shared_ptr<BuffBase> buff);
  // The merge of AddBuff: `newBuff` replaces `m_Buff`, or `m_Buff` absorbs it.
  void AddBuffLayer(std::shared_ptr<BuffBase> newBuff, BuffBase& m_Buff);
  // One frame of every buff, from the last to the first; nothing between fights (lengths and timers stand
  // still then).
  void UpdateBuff();
  // Takes `buff` out and back (its properties, its hit effect) without ending it.
  void RemoveBuff(BuffBase& buff);
  // Takes `buff` out and back, then ends it.
  void EndBuff(BuffBase& buff);
  // Takes every buff out and back, from the last to the first.
  void RemoveBuffList();
  // Empties the list without any callback: applied properties and shown effects stay.
  void ClearBuffList();

  // The buffs of specialType "curse".
  CurseLayers CurseBuffs() const;
  // The number of distinct card families (id / 10) among the buffs of specialType "curse".
  int32_t CurseFamilies() const;
  // The first listed buff with id `id`, or null.
  BuffBase* FindBuff(int32_t id) const;
  // The listed buff of the first tier of bond `bond` (in tier order) that the unit holds, or null.
  BuffBase* FindBondTier(std::string_view bond) const;

 private:
  // Takes `buff` out of the list; its owner, or null when it was not listed.
  std::shared_ptr<BuffBase> TakeOut(BuffBase& buff);
};

}  // namespace game
