// One DamageConfig::Damage call end to end: evasion and parry draws, what the target takes off for a physical hit
// with a fire conversion, the boss-time bonus, the damage number taken from its pool and placed, the intake
// (health loss) and the on-hit checks. The number goes back to its pool after each hit, as it does after its
// half second on screen, so the pool stays warm. A second figure leaves out the number (no pool manager).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/scenes/prefabs.h"

namespace {

using game::DamageConfig;
using game::StatusInfo;

struct Fight {
  game::GameObjectPoolManager* manager = nullptr;
  engine::GameObject* hpParent = nullptr;
  StatusInfo* attacker = nullptr;
  StatusInfo* target = nullptr;
};

StatusInfo* Unit(const std::string& name, const std::string& tag, engine::Vector3 position) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->set_tag(tag);
  go->transform()->set_position(position);
  auto* status = go->AddComponent<StatusInfo>();
  status->HP = status->maxHP = int64_t{1} << 60;  // never dies during the run
  status->m_Fighting = true;
  return status;
}

Fight MakeFight(bool withNumbers) {
  engine::Runtime::Reset();
  engine::Random::InitState(7);
  game::RegisterPrefabs();
  game::GameManager::config().boss_Time_Demage_Add = 0.5f;
  Fight fight;
  fight.hpParent = engine::GameObject::Create("HP bars");
  fight.hpParent->set_tag("HP_Parent");
  if (withNumbers)
    fight.manager = engine::GameObject::Create("Scene Pools")->AddComponent<game::GameObjectPoolManager>();
  fight.attacker = Unit("Attacker", "friend", {0, 0, 0});
  fight.target = Unit("Target", "enemy", {2, 0, 3});
  fight.attacker->hit = 1;
  fight.attacker->AD_FireDamage = 0.25f;
  fight.target->eva = 0.1f;
  fight.target->parry = 0.2f;
  fight.target->physicalDamageDerate = 0.8f;
  return fight;
}

const game::DictionaryRow* BasicAttackRow() {
  static const game::DictionaryTable table({{"attack",
                                             {{"damageRatio", "1000"},
                                              {"damageType", "AD"},
                                              {"specialType", "attack"},
                                              {"attackType", "instant"}}}});
  return table.Find("attack");
}

void RunHits(benchmark::State& state, bool withNumbers) {
  Fight fight = MakeFight(withNumbers);
  const game::DictionaryRow* row = BasicAttackRow();
  const game::DamageMulList list = DamageConfig::SkillDamageMul(*fight.attacker, row, "active", false);
  const int64_t base = DamageConfig::AttackReductionDefense(1200, 300);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DamageConfig::Damage(*fight.attacker, *fight.target, row, base, list, 999, false));
    if (fight.manager) {
      const auto& shown = fight.hpParent->transform()->children();
      if (!shown.empty()) fight.manager->RemoveGameObject("DamageText", shown.back()->gameObject());
    }
  }
  game::GameManager::config().boss_Time_Demage_Add = 0;
  engine::Runtime::Reset();
}

void BM_DamageWithNumber(benchmark::State& state) { RunHits(state, true); }
void BM_DamageWithoutNumber(benchmark::State& state) { RunHits(state, false); }

BENCHMARK(BM_DamageWithNumber)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DamageWithoutNumber)->Unit(benchmark::kNanosecond);

}  // namespace
