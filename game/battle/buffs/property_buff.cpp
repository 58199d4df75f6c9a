/*
 * Applies the named amounts times the current layers and takes the same products back on removal.
 * OnRemove recomputes them instead of remembering them, so names, amounts and m_BuffLayer must not
 * change between a matching OnAdd and OnRemove. Reversible is the check derived classes run before
 * they hand a buff out.
 */
#include "game/battle/buffs/property_buff.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "game/battle/buffs/buff_property.h"

namespace game {

void PropertyBuff::OnAdd() {
  BuffBase::OnAdd();
  const auto layers = static_cast<float>(m_BuffLayer);
  PropertyAdd(propertyName1, propertyNum1 * layers);
  if (!propertyName2.empty()) PropertyAdd(propertyName2, propertyNum2 * layers);
}

void PropertyBuff::OnRemove(bool removeVFX) {
  BuffBase::OnRemove(removeVFX);
  const auto layers = static_cast<float>(m_BuffLayer);
  PropertyRemove(propertyName1, propertyNum1 * layers);
  if (!propertyName2.empty()) PropertyRemove(propertyName2, propertyNum2 * layers);
}

bool PropertyBuff::Reversible() const {
  // A layer cap below 1 still tests one layer. A cap of 3 tests the amounts times 1, 2 and 3, and
  // one failure refuses the buff.
  const int32_t layers = std::max(1, m_MaxBuffLayer);
  for (int32_t layer = 1; layer <= layers; ++layer) {
    const auto times = static_cast<float>(layer);
    const bool first = IsReversibleAmount(propertyName1, propertyNum1 * times);
    if (first && (propertyName2.empty() || IsReversibleAmount(propertyName2, propertyNum2 * times))) continue;
    // One set serves all derived classes, so a row refused as both NormalBuff and ShareBuff is
    // logged once.
    static std::set<int32_t> reported;
    if (reported.insert(m_Id).second)
      engine::Debug::LogError("BuffConfig row \"" + std::to_string(m_Id) + "\": property \"" +
                              (first ? propertyName2 : propertyName1) + "\" at " + std::to_string(layer) +
                              " layer(s) could not be taken back again; the buff is refused");
    return false;
  }
  return true;
}

}  // namespace game
