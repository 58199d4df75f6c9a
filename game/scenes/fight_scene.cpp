#include "game/scenes/fight_scene.h"

#include <cstdio>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/battle/fight/fight_stats.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/data/star_level.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

FightSetup& Setup() {
  static FightSetup setup;
  return setup;
}

// The arena: a floor of 40 x 24 units with three boxes on it.
constexpr float kHalfWidth = 20, kHalfDepth = 12;
const engine::NavBox kObstacles[] = {
    {{0, 1, 0}, {1.5f, 1, 1.5f}}, {{-6, 1, 6}, {1, 1, 2}}, {{6, 1, -6}, {2, 1, 1}}};
constexpr Vector3 kHeroSpawn{-14, 0, 0};
constexpr Vector3 kMonsterSpawn{14, 0, 0};
constexpr float kSpawnSpread = 5;

void BuildArena() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform()->set_position({0, 13, -15});
  cam->transform()->LookAt(Vector3{0, 0, 0});
  cam->AddComponent<engine::Camera>();

  GameObject* floor = GameObject::Create("Floor");
  auto* ground = floor->AddComponent<engine::WorldVisual>();
  ground->shape = engine::WorldVisual::Shape::Ground;
  ground->size = {2 * kHalfWidth, 2 * kHalfDepth};
  ground->color = {0.28f, 0.36f, 0.24f};
  engine::NavBuildInput input;
  input.AddFloorRect(-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth);
  for (const engine::NavBox& box : kObstacles) {
    input.boxes.push_back(box);
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->set_position({box.center.x, 0, box.center.z});
    auto* look = rock->AddComponent<engine::WorldVisual>();
    look->shape = engine::WorldVisual::Shape::Ground;
    look->size = {2 * box.halfExtents.x, 2 * box.halfExtents.z};
    look->color = {0.42f, 0.4f, 0.38f};
  }
  floor->AddComponent<engine::NavMeshSurface>()->Bake(input);

  GameObject* bars = GameObject::Create("HP_Parent");
  bars->set_tag("HP_Parent");
  bars->transform()->set_localScale({0.01f, 0.01f, 0.01f});
  GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
  GameObject::Create("Fight")->AddComponent<FightDirector>();
}

// A point on the mesh near `centre`, or the centre itself when the mesh has none close by.
Vector3 SpawnPoint(Vector3 centre) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const Vector3 candidate{centre.x + engine::Random::Range(-kSpawnSpread, kSpawnSpread), 0,
                            centre.z + engine::Random::Range(-kSpawnSpread, kSpawnSpread)};
    if (auto onMesh = engine::NavMesh::SamplePosition(candidate, 1)) return *onMesh;
  }
  return centre;
}

StatusInfo* Spawn(int32_t npcId, Vector3 where, const char* side, const char* levelType, int32_t level) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return nullptr;
  GameObject* unit = pools->GetGameObject("Npc", where, engine::Quaternion::identity());
  auto* status = unit ? unit->GetComponent<StatusInfo>() : nullptr;
  if (!status) return nullptr;
  status->NpcInitialized(npcId, side, levelType, level, nullptr);
  return unit->activeSelf() ? status : nullptr;  // a unit whose row failed went back to its pool
}

}  // namespace

std::optional<FightSetup> ExtractFightOptions(std::vector<std::string>& args, std::string& error, bool& ok) {
  ok = true;
  FightSetup setup;
  bool wanted = false, sawFightFlag = false;
  auto fail = [&](const std::string& message) {
    error = message;
    ok = false;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size();) {
    const std::string flag = args[i];
    if (flag != "--fight" && flag != "--cards" && flag != "--group") {
      ++i;
      continue;
    }
    sawFightFlag = true;
    if (i + 1 >= args.size()) return fail(flag + " needs a value");
    const std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    if (flag == "--cards") {
      setup.cards.clear();
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        int32_t id = 0;
        if (!engine::numbers::TryParseInt32(item, id) || id <= 0) return fail("--cards needs card ids, not \"" + item + "\"");
        setup.cards.push_back(id);
      }
      continue;
    }
    int32_t id = 0;
    if (!engine::numbers::TryParseInt32(value, id) || id <= 0) return fail(flag + " needs an id, not \"" + value + "\"");
    if (flag == "--fight") {
      setup.heroId = id;
      wanted = true;
    } else {
      setup.groupId = id;
    }
  }
  if (!wanted) {
    if (sawFightFlag) return fail("--cards and --group go with --fight HERO");
    return std::nullopt;
  }
  setup.quitWhenOver = true;
  return setup;
}

void SetFightSetup(FightSetup setup) { Setup() = std::move(setup); }
const FightSetup& CurrentFightSetup() { return Setup(); }

void RegisterFightScene() {
  engine::SceneManager::RegisterScene(kFightScene, [](engine::Scene&) { BuildArena(); });
}

void FightDirector::Start() {
  // The road through the loading scene fixes 60 frames per second; a fight started directly does the same.
  engine::Application::set_targetFrameRate(60);
  GameManager& config = GameManager::config();
  config.enemyList.clear();
  config.friendList.clear();
  config.corpseList.clear();
  SpawnHero();
  SpawnGroup();
  FightStats::Begin();
  config.startFighting = true;
}

// The hero's skills as the shop gives them: its own list, then the deployed cards from the last to the first,
// at the star level of those cards.
void FightDirector::SpawnHero() {
  const FightSetup& setup = Setup();
  StatusInfo* hero = Spawn(setup.heroId, SpawnPoint(kHeroSpawn), "friend", "star", 1);
  if (!hero) {
    engine::Debug::LogError("The fight has no hero: NpcConfig row " + std::to_string(setup.heroId));
    return;
  }
  std::vector<int32_t> skills = hero->GetSkillsList();
  for (auto it = setup.cards.rbegin(); it != setup.cards.rend(); ++it) skills.push_back(*it);
  hero->skillsList = std::move(skills);
  hero->SetLevelAdd("star", StarLevelOf(setup.cards));
  hero->GetSkillsConfigList();
}

void FightDirector::SpawnGroup() {
  const GameManager& config = GameManager::config();
  const int32_t group = Setup().groupId;
  for (int32_t npcId : Setup().monsters) Spawn(npcId, SpawnPoint(kMonsterSpawn), "enemy", "layer", 1);
  for (int i = 1; i <= 99 && Setup().monsters.empty(); ++i) {
    const std::string& cell = MyReadCSV::FindInList(config.mapMonsterGroupList, group, "monster" + std::to_string(i));
    int32_t npcId = 0;
    if (!engine::numbers::TryParseInt32(cell, npcId) || npcId == 0) break;
    Spawn(npcId, SpawnPoint(kMonsterSpawn), "enemy", "layer", 1);
  }
  if (config.enemyList.empty())
    engine::Debug::LogError("The fight has no monsters: MapMonsterGroup row " + std::to_string(group));
}

void FightDirector::Update() {
  if (over_) return;
  elapsed_ += engine::Time::deltaTime();
  const GameManager& config = GameManager::config();
  auto alive = [](const std::vector<engine::Ref<GameObject>>& side) {
    for (const auto& unit : side)
      if (unit && !unit->CompareTag("death")) return true;
    return false;
  };
  const bool friends = alive(config.friendList), enemies = alive(config.enemyList);
  if (!enemies)
    Finish(friends ? "friend" : "draw");
  else if (!friends)
    Finish("enemy");
  else if (elapsed_ >= Setup().timeLimit)
    Finish("draw");
}

void FightDirector::Finish(std::string winner) {
  over_ = true;
  GameManager::config().startFighting = false;
  FightStats::End();
  outcome_.winner = std::move(winner);
  outcome_.seconds = elapsed_;
  std::ostringstream out;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", elapsed_);
  out << "winner: " << outcome_.winner << "\n" << "seconds: " << seconds << "\n";
  for (const FightStats::UnitLine& line : FightStats::Lines())
    out << "unit " << line.npcId << " (" << line.side << "): dealt " << line.dealt << ", taken " << line.taken << "\n";
  outcome_.report = out.str();
  if (!Setup().quitWhenOver) return;
  std::fputs(outcome_.report.c_str(), stdout);
  std::fflush(stdout);
  engine::Application::Quit();
}

}  // namespace game
