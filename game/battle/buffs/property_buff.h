// A buff that applies one or two named properties while it is listed, each amount times the buff's layers
// (NormalBuff, ShareBuff): added when it is listed or gains a layer, taken back when it loses them.
#pragma once

#include <string>

#include "game/battle/buffs/buff_base.h"

namespace game {

class PropertyBuff : public BuffBase {
 public:
  std::string propertyName1;
  float propertyNum1 = 0;
  std::string propertyName2;  // empty: none
  float propertyNum2 = 0;

  void OnAdd() override;
  void OnRemove(bool removeVFX) override;

 protected:
  using BuffBase::BuffBase;

  // Whether both amounts can be taken back at every layer count the buff can reach. When not, the buff is
  // refused, which is logged once per row (an aura offers the same buff every interval).
  bool Reversible() const;
};

}  // namespace game
