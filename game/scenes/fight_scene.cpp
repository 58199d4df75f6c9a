/*
 * Stages a development battle of one hero against a group of monsters, from the command line to
 * the printed outcome. FightCommandLine turns the options into a FightSetup, CheckFightSetup
 * explains why a setup cannot be fought, and SetFightSetup stores it where the scene's director
 * finds it, so it has to be stored before the scene starts. The scene builds the arena and its
 * navigation mesh, then adds the FightDirector, which spawns both sides and watches them until one
 * has no living unit or the time is up. When a side cannot be spawned the fight counts as
 * abandoned and has no outcome.
 */
#include "game/scenes/fight_scene.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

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
#include "game/run/generate_npc.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// One setup for the whole program, kept outside the scene because it is written before the
// director exists.
FightSetup& Setup() {
  static FightSetup setup;
  return setup;
}

// Raised by the director when a side could not be spawned, and lowered again at the start of each
// fight.
bool& Abandoned() {
  static bool abandoned = false;
  return abandoned;
}

// The arena: a floor of 40 x 24 units with three boxes on it.
constexpr float kHalfWidth = 20, kHalfDepth = 12;
// Each box is a centre and its half extents: the first is 3 x 2 x 3 units and, centred at height
// 1, stands on the floor.
const engine::NavBox kObstacles[] = {
    {{0, 1, 0}, {1.5f, 1, 1.5f}}, {{-6, 1, 6}, {1, 1, 2}}, {{6, 1, -6}, {2, 1, 1}}};
// With the spread of 5, the hero appears at x -19 to -9 and the monsters at x 9 to 19, z -5 to 5.
// Both areas lie on the floor and clear of the boxes, which reach from x -7 to 8. Moving a box or
// a spawn has to keep that true, or more tries in SpawnPoint go to waste.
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
    // The same box feeds the mesh and the picture, so what the player sees as a rock is what units
    // walk around.
    input.boxes.push_back(box);
    GameObject* rock = GameObject::Create("Rock");
    // Drawn at height 0 as a flat patch, so the picture shows the box's footprint and not its
    // height.
    rock->transform()->set_position({box.center.x, 0, box.center.z});
    auto* look = rock->AddComponent<engine::WorldVisual>();
    look->shape = engine::WorldVisual::Shape::Ground;
    look->size = {2 * box.halfExtents.x, 2 * box.halfExtents.z};
    look->color = {0.42f, 0.4f, 0.38f};
  }
  // Baked after the loop: a box added to the input later would be missing from the mesh.
  floor->AddComponent<engine::NavMeshSurface>()->Bake(input);

  GameObject* bars = GameObject::Create("HP_Parent");
  bars->set_tag("HP_Parent");
  // A bar laid out in canvas-like units shrinks to world size: 100 units of width become 1.
  bars->transform()->set_localScale({0.01f, 0.01f, 0.01f});
  GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
  // Comes last, so the mesh, the bars' parent and the pool manager are in place when the director
  // spawns its units.
  GameObject::Create("Fight")->AddComponent<FightDirector>();
}

// A point on the mesh near `centre`, or the centre itself when the mesh has none close by.
Vector3 SpawnPoint(Vector3 centre) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const Vector3 candidate{centre.x + engine::Random::Range(-kSpawnSpread, kSpawnSpread), 0,
                            centre.z + engine::Random::Range(-kSpawnSpread, kSpawnSpread)};
    // Returns the point found on the mesh, up to 1 unit from the candidate, and not the candidate
    // itself, which may lie off the mesh.
    if (auto onMesh = engine::NavMesh::SamplePosition(candidate, 1)) return *onMesh;
  }
  return centre;
}

// Null when no unit could be taken or when it carries no StatusInfo; SpawnHero and SpawnGroup
// treat both as a failed spawn.
StatusInfo* Spawn(int32_t npcId, Vector3 where, const char* side, const char* levelType, int32_t level) {
  GameObject* unit = TakeUnit(npcId, where, side, levelType, level, nullptr);
  return unit ? unit->GetComponent<StatusInfo>() : nullptr;
}

}  // namespace

// ---- command line ----

namespace {

constexpr const char* kIdNeeds = "an id (a whole number above 0)";
constexpr const char* kCardsNeed = "card ids joined by commas (such as 10010,20021), none of them empty";

// Gives an empty string on success, else the words for what the option needs. `out` changes on
// success alone, so a refused value leaves the default standing.
std::string TakeId(const std::string& value, int32_t& out) {
  int32_t id = 0;
  if (!engine::numbers::TryParseInt32(value, id) || id <= 0) return kIdNeeds;
  out = id;
  return {};
}

// Every entry must be an id: "10010,", ",10010" and "10010,,20021" are refused alike.
std::string TakeCards(const std::string& value, std::vector<int32_t>& out) {
  std::vector<int32_t> cards;
  for (std::size_t begin = 0;;) {
    // Without a further comma, find gives npos, the largest size, and min turns it into the end of
    // the string. For "10010," the second round begins at 6, the very end, so the entry is empty,
    // does not parse, and the whole list is refused.
    const std::size_t comma = std::min(value.find(',', begin), value.size());
    int32_t id = 0;
    if (!engine::numbers::TryParseInt32(std::string_view(value).substr(begin, comma - begin), id) || id <= 0)
      return kCardsNeed;
    cards.push_back(id);
    if (comma == value.size()) break;
    begin = comma + 1;
  }
  // Handed over after the last entry has passed, so a refused list leaves no half of itself
  // behind.
  out = std::move(cards);
  return {};
}

}  // namespace

const char* const kFightUsageNotes =
    "A card id is a row of SkillsConfig (ids up to 19999) or of BuffConfig (20000 and up) whose family the\n"
    "shop offers: a ShopRefresh pool lists the family's grade-0 id (10010), and the last digit is the grade,\n"
    "0, 1 or 2 (three equal cards merge into the next: 10010 -> 10011 -> 10012).\n"
    "  Example: brawnel --fight 101 --cards 10040,10051,30250 --group 2\n";

// The handlers keep `this`, so the FightCommandLine has to outlive the options it gives out. Each
// handler returns the error text, empty when the value was taken.
std::vector<engine::AppOption> FightCommandLine::Options() {
  return {
      {"--fight", "HERO", "fight a development battle with NpcConfig hero HERO, print the outcome, quit",
       [this](const std::string& value) {
         fight_ = true;
         return TakeId(value, setup_.heroId);
       }},
      {"--cards", "ID,ID,...", "the hero's deployed cards, first card first (with --fight)",
       [this](const std::string& value) {
         // Noted apart from the value, so that Setup can tell a fight option given without --fight
         // from no option at all, whatever order they were typed in.
         fightOptionSeen_ = true;
         return TakeCards(value, setup_.cards);
       }},
      {"--group", "GROUP", "the MapMonsterGroup row to fight (with --fight; default 1)",
       [this](const std::string& value) {
         fightOptionSeen_ = true;
         return TakeId(value, setup_.groupId);
       }},
      {"--layer", "LAYER", "the layer the monsters come from: their Level row (with --fight; default 1)",
       [this](const std::string& value) {
         fightOptionSeen_ = true;
         return TakeId(value, setup_.layer);
       }},
  };
}

// Three results: a setup when --fight was given; nothing and no error when no fight was asked for;
// nothing and an error when a companion option stands alone.
std::optional<FightSetup> FightCommandLine::Setup(std::string& error) const {
  if (!fight_) {
    if (fightOptionSeen_) error = "--cards, --group and --layer go with --fight HERO";
    return std::nullopt;
  }
  FightSetup setup = setup_;
  // A fight from the command line prints its outcome and ends the program.
  setup.quitWhenOver = true;
  return setup;
}

// ---- checks before the fight ----

namespace {

std::string Quoted(int32_t id) { return "\"" + engine::numbers::FormatInt(id) + "\""; }

// The tables that loaded without rows: missing or broken (the log says how), or empty.
std::vector<std::string> EmptyTables(const GameManager& c) {
  const std::pair<const char*, bool> tables[] = {
      {"NpcConfig", c.npcList.empty()},         {"AnimConfig", c.animList.empty()},
      {"SkillsConfig", c.skillsList.empty()},   {"BuffConfig", c.buffsList.empty()},
      {"KizunaBuff", c.kizunaList.empty()},     {"ShopConfig", c.shopList.empty()},
      {"ShopRefresh", c.shopRefreshList.empty()}, {"Language", c.languageList.empty()},
      {"MapMonster", c.mapMonsterList.empty()}, {"MapMonsterGroup", c.mapMonsterGroupList.empty()},
      {"Talent", c.talentList.empty()},         {"Level", c.levelList.empty()},
      {"FastMode", c.fastModeList.empty()},
  };
  std::vector<std::string> names;
  for (const auto& [name, empty] : tables)
    if (empty) names.push_back(name);
  return names;
}

// The monster ids of a MapMonsterGroup row, up to the first empty or "0" cell (as the fight spawns them).
std::vector<int32_t> GroupMonsters(const GameManager& config, int32_t group) {
  std::vector<int32_t> monsters;
  // Columns are monster1 to monster99 and a gap ends the list: cells 5, 7, empty, 9 give the
  // monsters 5 and 7.
  for (int i = 1; i <= 99; ++i) {
    const std::string& cell = MyReadCSV::FindInList(config.mapMonsterGroupList, group, "monster" + std::to_string(i));
    int32_t npcId = 0;
    if (!engine::numbers::TryParseInt32(cell, npcId) || npcId == 0) break;
    monsters.push_back(npcId);
  }
  return monsters;
}

// True when a ShopRefresh pool lists the family of `card` (its grade-0 id), before the pool's first empty or
// "0" cell, where the shop stops reading it.
bool ShopOffersFamily(const GameManager& config, int32_t card) {
  const ListTable& pools = config.shopRefreshList;
  for (std::size_t row = 0; row < pools.rows().size(); ++row) {
    for (int i = 1; i <= 99; ++i) {
      int32_t id = 0;
      if (!engine::numbers::TryParseInt32(pools.Cell(row, pools.DataColumnOf("card" + std::to_string(i))), id) ||
          id == 0)
        break;
      // Both ids are reduced to their family, so a pool that lists 10010 also covers the cards
      // 10011 and 10012.
      if (CardId::FamilyId(id) == CardId::FamilyId(card)) return true;
    }
  }
  return false;
}

// Gives an empty string for a usable card. The grade is tested first, so 10013 is told about its
// last digit and not merely that a row is missing; the shop's pools come last, as they take a
// search through every row.
std::string CardProblem(const GameManager& config, int32_t card) {
  const std::string what = "card " + engine::numbers::FormatInt(card) + " is not a card: ";
  const char* table = CardId::IsBuff(card) ? "BuffConfig" : "SkillsConfig";
  if (CardId::Grade(card) > 2)
    return what + "its last digit is its grade, and a card's grade is 0, 1 or 2, not " +
           engine::numbers::FormatInt(CardId::Grade(card));
  if (!config.CardTable(card).Find(engine::numbers::FormatInt(card)))
    return what + (CardId::IsBuff(card) ? "ids of 20000 and up are " : "ids up to 19999 are ") + table +
           " rows, and " + table + " has no row " + Quoted(card);
  if (!ShopOffersFamily(config, card))
    return what + "the shop does not offer its family: no ShopRefresh pool lists " +
           engine::numbers::FormatInt(CardId::FamilyId(card));
  return {};
}

}  // namespace

// Gives nothing when the fight can start, else the first problem found. The tables come first
// because the later checks read them: with an empty NpcConfig any hero would be called unknown.
// The refusal's first value is true for broken tables and false for a setup that asks for
// something wrong.
std::optional<FightRefusal> CheckFightSetup(const FightSetup& setup, const GameManager& config) {
  if (const std::vector<std::string> empty = EmptyTables(config); !empty.empty()) {
    std::string names;
    for (const std::string& name : empty) names += (names.empty() ? "" : ", ") + name;
    const bool one = empty.size() == 1;
    return FightRefusal{true, std::string("the fight cannot start: table") + (one ? " " : "s ") + names +
                                  (one ? " is" : " are") + " missing, broken or empty (the log says how)"};
  }
  if (!config.npcList.Find(engine::numbers::FormatInt(setup.heroId)))
    return FightRefusal{false, "unknown hero " + engine::numbers::FormatInt(setup.heroId) +
                                   ": NpcConfig has no row " + Quoted(setup.heroId)};
  // A setup with its own monster list does not use the group, just as in SpawnGroup, so the
  // group's row matters here only without one.
  if (setup.monsters.empty()) {
    const std::string group = "group " + engine::numbers::FormatInt(setup.groupId);
    // Tells a row that does not exist from one that exists and lists nobody, which the monster
    // list alone could not.
    if (config.mapMonsterGroupList.RowOf(setup.groupId) == ListTable::npos)
      return FightRefusal{false, "unknown " + group + ": MapMonsterGroup has no row " + Quoted(setup.groupId)};
    const std::vector<int32_t> monsters = GroupMonsters(config, setup.groupId);
    if (monsters.empty()) return FightRefusal{false, group + ": its MapMonsterGroup row lists no monsters"};
    for (const int32_t monster : monsters)
      if (!config.npcList.Find(engine::numbers::FormatInt(monster)))
        return FightRefusal{false, group + " lists monster " + engine::numbers::FormatInt(monster) +
                                       ", and NpcConfig has no row " + Quoted(monster)};
  }
  for (const int32_t card : setup.cards)
    if (std::string problem = CardProblem(config, card); !problem.empty()) return FightRefusal{false, problem};
  return std::nullopt;
}

void SetFightSetup(FightSetup setup) { Setup() = std::move(setup); }
bool FightAbandoned() { return Abandoned(); }
const FightSetup& CurrentFightSetup() { return Setup(); }

void RegisterFightScene() {
  engine::SceneManager::RegisterScene(kFightScene, [](engine::Scene&) { BuildArena(); });
}

void FightDirector::Start() {
  // The road through the loading scene fixes 60 frames per second; a fight started directly does the same.
  engine::Application::set_targetFrameRate(60);
  GameManager& config = GameManager::config();
  // The lists belong to the configuration and not to the scene, so units of an earlier fight could
  // still stand in them and would be counted by Update.
  config.enemyList.clear();
  config.friendList.clear();
  config.corpseList.clear();
  Abandoned() = false;
  // A hero that fails stops the test there, and no monster is spawned.
  if (!SpawnHero() || !SpawnGroup()) {
    // A unit missing from either side would decide the fight: report no outcome at all.
    over_ = true;
    Abandoned() = true;
    engine::Debug::LogError("The fight cannot be fought: a unit's NpcConfig row could not be built");
    if (Setup().quitWhenOver) engine::Application::Quit();
    return;
  }
  FightStats::Begin();
  // Set when both sides stand and the statistics run; Finish takes it back.
  config.startFighting = true;
}

// The hero's skills as the shop gives them: its own list, then the deployed cards from the last to the first,
// at the star level of those cards.
bool FightDirector::SpawnHero() {
  const FightSetup& setup = Setup();
  // Spawned at star 1; the level its cards call for is set below, once the unit exists.
  StatusInfo* hero = Spawn(setup.heroId, SpawnPoint(kHeroSpawn), "friend", "star", 1);
  if (!hero) {
    engine::Debug::LogError("The fight has no hero: NpcConfig row " + std::to_string(setup.heroId));
    return false;
  }
  std::vector<int32_t> skills = hero->GetSkillsList();
  // Walks the cards backwards: 10040, 10051, 30250 follow the hero's own skills as 30250, 10051,
  // 10040.
  for (auto it = setup.cards.rbegin(); it != setup.cards.rend(); ++it) skills.push_back(*it);
  hero->skillsList = std::move(skills);
  hero->SetLevelAdd("star", StarLevelOf(setup.cards));
  // Comes after the skill list and the star level, so both are in place when it runs.
  hero->GetSkillsConfigList();
  return true;
}

bool FightDirector::SpawnGroup() {
  const FightSetup& setup = Setup();
  const std::vector<int32_t> monsters =
      setup.monsters.empty() ? GroupMonsters(GameManager::config(), setup.groupId) : setup.monsters;
  for (int32_t npcId : monsters) {
    // Gives up at the first monster that fails. Those already spawned stay, but Start then marks
    // the fight as over, so Update does not judge them.
    if (!Spawn(npcId, SpawnPoint(kMonsterSpawn), "enemy", "layer", setup.layer)) {
      engine::Debug::LogError("The fight is missing monster " + std::to_string(npcId) + " of MapMonsterGroup row " +
                              std::to_string(setup.groupId));
      return false;
    }
  }
  // An empty side counts as a failure here, since Update would otherwise declare the hero the
  // winner at once.
  if (!monsters.empty()) return true;
  engine::Debug::LogError("The fight has no monsters: MapMonsterGroup row " + std::to_string(setup.groupId));
  return false;
}

void FightDirector::Update() {
  if (over_) return;
  elapsed_ += engine::Time::deltaTime();
  const GameManager& config = GameManager::config();
  auto alive = [](const std::vector<engine::Ref<GameObject>>& side) {
    // A unit counts as alive while its reference holds and it does not carry the "death" tag, so
    // destroyed units and corpses still in the list are passed over.
    for (const auto& unit : side)
      if (unit && !unit->CompareTag("death")) return true;
    return false;
  };
  const bool friends = alive(config.friendList), enemies = alive(config.enemyList);
  // The fallen side is looked at before the clock, so a last blow in the frame the time runs out
  // still wins. Both sides falling in one frame is a draw.
  if (!enemies)
    Finish(friends ? "friend" : "draw");
  else if (!friends)
    Finish("enemy");
  else if (elapsed_ >= Setup().timeLimit)
    Finish("draw");
}

void FightDirector::Finish(std::string winner) {
  // Keeps Update from finishing the same fight again in the next frame.
  over_ = true;
  GameManager::config().startFighting = false;
  // Closes the statistics before the report below reads their lines.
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
  // Without quitting, the outcome stays in `outcome_` and nothing is printed.
  if (!Setup().quitWhenOver) return;
  std::fputs(outcome_.report.c_str(), stdout);
  // Pushes the report out before the program is told to quit, as output to a pipe or a file may
  // still sit in the buffer.
  std::fflush(stdout);
  engine::Application::Quit();
}

}  // namespace game
