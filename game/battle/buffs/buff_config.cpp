/*
 * Carries a unit's buffs through their callbacks: OnAdd on joining, OnUpdata on the frames of a
 * fight, OnRemove on leaving, and OnEnd when EndBuff takes them out. AddBuff looks for a matching
 * buff and hands a match to AddBuffLayer. Single removals go through TakeOut, whose returned
 * pointer keeps the buff alive while its callbacks run. Callbacks may change m_Buffs, so the loops
 * that run them check their index or walk a copy.
 */
#include "game/battle/buffs/buff_config.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/data/game_manager.h"

namespace game {

void BuffConfig::Update() { UpdateBuff(); }

void BuffConfig::AddBuff(std::shared_ptr<BuffBase> buff) {
  if (!buff) return;
  if (!buff->m_independent) {
    // The most recently listed buff of the same id from the same giver (from anyone for a sole buff).
    for (std::size_t i = m_Buffs.size(); i-- > 0;) {
      BuffBase& listed = *m_Buffs[i];
      if (listed.m_Id == buff->m_Id && (buff->m_sole || listed.m_Caster == buff->m_Caster)) {
        AddBuffLayer(std::move(buff), listed);
        return;
      }
    }
  }
  // Listed before OnAdd, so code run by OnAdd already finds the buff. The pointer is copied, not
  // moved, because the two calls below still use it.
  m_Buffs.push_back(buff);
  buff->OnAdd();
  buff->OnAddVFX();
}

void BuffConfig::AddBuffLayer(std::shared_ptr<BuffBase> newBuff, BuffBase& m_Buff) {
  if (newBuff->m_ComparisionNum > m_Buff.m_ComparisionNum || newBuff->buffReplace >= 1) {
    const int32_t cap = newBuff->m_MaxBuffLayer;
    // Old layers 3 with cap 5 give 4; old layers 5 with cap 5 stay at 5; a cap of 0 gives 1.
    newBuff->m_BuffLayer = m_Buff.m_BuffLayer < cap ? m_Buff.m_BuffLayer + 1 : (cap == 0 ? 1 : cap);
    newBuff->hitVFX = m_Buff.hitVFX;  // the effect stays on the holder and changes hands
    // Keeps the old buff alive through OnRemove once the list has let go of it.
    const std::shared_ptr<BuffBase> old = TakeOut(m_Buff);
    m_Buff.OnRemove(false);
    m_Buffs.push_back(newBuff);
    newBuff->OnAdd();
    return;
  }
  // The listed buff absorbs the newcomer, which is dropped unlisted.
  if (m_Buff.m_BuffLayer < m_Buff.m_MaxBuffLayer) {
    // Taken back and applied again around the layer change, so OnRemove still sees the old count
    // and OnAdd the new one.
    m_Buff.OnRemove(false);
    m_Buff.m_BuffLayer += 1;
    m_Buff.OnAdd();
  }
  m_Buff.m_Length = std::max(m_Buff.m_Length, newBuff->m_Length);
}

void BuffConfig::UpdateBuff() {
  if (!GameManager::config().startFighting) return;
  // From the last to the first; a buff may end (leave the list) in its own step, and buffs listed during the
  // pass wait for the next frame.
  for (std::size_t i = m_Buffs.size(); i-- > 0;) {
    // A step can remove several buffs: if the one at index 4 leaves only two listed, indexes 3 and
    // 2 are skipped.
    if (i >= m_Buffs.size()) continue;
    const std::shared_ptr<BuffBase> buff = m_Buffs[i];
    buff->OnUpdata();
  }
}

std::shared_ptr<BuffBase> BuffConfig::TakeOut(BuffBase& buff) {
  // Matches by address, since several listed buffs can share an id.
  const auto found = std::find_if(m_Buffs.begin(), m_Buffs.end(),
                                  [&](const std::shared_ptr<BuffBase>& listed) { return listed.get() == &buff; });
  if (found == m_Buffs.end()) return nullptr;
  std::shared_ptr<BuffBase> owner = std::move(*found);
  m_Buffs.erase(found);
  return owner;
}

void BuffConfig::RemoveBuff(BuffBase& buff) {
  if (const std::shared_ptr<BuffBase> owner = TakeOut(buff)) owner->OnRemove(true);
}

void BuffConfig::EndBuff(BuffBase& buff) {
  if (const std::shared_ptr<BuffBase> owner = TakeOut(buff)) {
    owner->OnRemove(true);
    owner->OnEnd();
  }
}

void BuffConfig::RemoveBuffList() {
  // The copy keeps the buffs alive and the iteration steady while the list shrinks.
  const std::vector<std::shared_ptr<BuffBase>> listed = m_Buffs;
  for (auto buff = listed.rbegin(); buff != listed.rend(); ++buff) {
    (*buff)->OnRemove(true);
    TakeOut(**buff);
  }
}

void BuffConfig::ClearBuffList() { m_Buffs.clear(); }

CurseLayers BuffConfig::CurseBuffs() const {
  CurseLayers curses;
  for (const std::shared_ptr<BuffBase>& buff : m_Buffs) {
    if (buff->specialType != "curse") continue;
    const int64_t layers = buff->m_BuffLayer;
    curses.allLayers += layers;
    if (buff->specialType2 == "shadow_DOT")
      curses.largestShadow = std::max(curses.largestShadow, layers);
    else
      curses.plainLayers += layers;
  }
  return curses;
}

int32_t BuffConfig::CurseFamilies() const {
  std::set<int32_t> families;
  for (const std::shared_ptr<BuffBase>& buff : m_Buffs)
    if (buff->specialType == "curse") families.insert(buff->m_Id / 10);
  // Ids 20151 and 20152 both divide to 2015 and count once.
  return static_cast<int32_t>(families.size());
}

BuffBase* BuffConfig::FindBuff(int32_t id) const {
  for (const std::shared_ptr<BuffBase>& buff : m_Buffs)
    if (buff->m_Id == id) return buff.get();
  return nullptr;
}

BuffBase* BuffConfig::FindBondTier(std::string_view bond) const {
  for (int32_t tier : buff_rows::BondTierBuffs(bond))
    if (BuffBase* held = FindBuff(tier)) return held;
  return nullptr;
}

}  // namespace game
