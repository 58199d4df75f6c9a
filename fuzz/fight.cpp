// A short headless fight on edited tables. The input picks the seed, the hero, its cards and the monster
// group, then edits table cells (a table, a row, a cell, and a value: a number, another row's text in that
// column, an empty or a random text). The table check must take any such tables without harm. On tables it
// passes, a setup the fight's own check accepts (as the command line asks) must build its units and play five
// seconds without harm; a fight that ends names its winner; and, when the input asks, the same seeded fight
// played again goes exactly the same way.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "game/battle/fight/fight_stats.h"
#include "game/data/game_manager.h"
#include "game/data/table_check.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/prefabs.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kFrames = 320;            // five seconds
constexpr double kStep = 1.0 / 64.0;    // exact in binary, as the tests step

struct Shipped {
  game::TableSources texts;
  std::map<std::string, engine::JsonValue, std::less<>> values;
  std::vector<std::string> names;  // the thirteen, in load order
  std::vector<int32_t> heroes, cards, groups;
};

std::vector<int32_t> Ids(const std::vector<std::string>& keys) {
  std::vector<int32_t> ids;
  for (const std::string& key : keys)
    if (int32_t id = 0; engine::numbers::TryParseInt32(key, id)) ids.push_back(id);
  return ids;
}

const Shipped& ShippedTables() {
  static const Shipped* shipped = [] {
    auto* s = new Shipped;
    s->texts = game::LoadShippedTables();
    s->names = game::ConfigTableNames();
    for (const auto& [name, text] : s->texts) s->values.emplace(name, *engine::JsonValue::Parse(text));
    const game::GameManager& config = game::GameManager::config();
    for (const std::string& key : config.npcList.keys())
      if (game::MyReadCSV::FindInList(config.npcList.Find(key), "type") != "monster")
        s->heroes.push_back(engine::numbers::ParseInt32(key));
    s->cards = Ids(config.skillsList.keys());
    const std::vector<int32_t> buffs = Ids(config.buffsList.keys());
    s->cards.insert(s->cards.end(), buffs.begin(), buffs.end());
    for (const auto& row : config.mapMonsterGroupList.rows()) s->groups.push_back(engine::numbers::ParseInt32(row[0]));
    // Only what the fight's own check takes on the shipped tables, so that refusals come from the edits.
    const auto accepted = [&](int32_t hero, std::vector<int32_t> cards, int32_t group) {
      game::FightSetup setup;
      setup.heroId = hero;
      setup.cards = std::move(cards);
      setup.groupId = group;
      return !game::CheckFightSetup(setup, config);
    };
    const game::FightSetup plain;
    std::erase_if(s->heroes, [&](int32_t id) { return !accepted(id, {}, plain.groupId); });
    fuzz::Check(!s->heroes.empty(), "no hero the shipped tables allow");
    std::erase_if(s->cards, [&](int32_t id) { return !accepted(s->heroes.front(), {id}, plain.groupId); });
    std::erase_if(s->groups, [&](int32_t id) { return !accepted(s->heroes.front(), {}, id); });
    fuzz::Check(!s->cards.empty() && !s->groups.empty(), "no card or group the shipped tables allow");
    return s;
  }();
  return *shipped;
}

template <class T>
const T& Pick(FuzzedDataProvider& in, const std::vector<T>& from) {
  return from[in.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
}

// The cells of a table as (row, cell) slots: Dictionary rows' members, List rows' items.
engine::JsonValue* CellAt(engine::JsonValue& table, std::size_t row, std::size_t cell) {
  if (table.size() == 0) return nullptr;
  engine::JsonValue& cells = table.IsObject() ? *table.Find(table.members()[row % table.size()].first)
                                              : table[row % table.size()];
  if (cells.size() == 0) return nullptr;
  return cells.IsObject() ? cells.Find(cells.members()[cell % cells.size()].first) : &cells[cell % cells.size()];
}

std::string NewCellText(FuzzedDataProvider& in, engine::JsonValue& table, std::size_t cell) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return engine::numbers::FormatInt(in.ConsumeIntegralInRange<int32_t>(-10, 5000));
    case 1: return engine::numbers::FormatInt(in.ConsumeIntegral<int32_t>());
    case 2: {  // the same column of another row
      const engine::JsonValue* other = CellAt(table, in.ConsumeIntegral<uint16_t>(), cell);
      return other ? other->AsString() : std::string();
    }
    case 3: return {};
    default: return in.ConsumeRandomLengthString(16);
  }
}

// Applies the input's edits; returns the edited tables' texts by name.
game::TableSources EditedTables(FuzzedDataProvider& in) {
  const Shipped& shipped = ShippedTables();
  std::map<std::string, engine::JsonValue, std::less<>> edited;
  const int edits = in.ConsumeIntegralInRange(0, 6);
  for (int e = 0; e < edits && in.remaining_bytes() > 0; ++e) {
    const std::string& name = Pick(in, shipped.names);
    engine::JsonValue& table = edited.try_emplace(name, shipped.values.find(name)->second).first->second;
    const auto row = in.ConsumeIntegral<uint16_t>();
    const auto cell = in.ConsumeIntegral<uint16_t>();
    std::string text = NewCellText(in, table, cell);
    if (engine::JsonValue* slot = CellAt(table, row, cell)) *slot = engine::JsonValue(std::move(text));
  }
  game::TableSources texts;
  for (const auto& [name, table] : edited) texts.emplace(name, table.Dump());
  return texts;
}

// The resources the configuration object reads: the shipped tables, with the last input's edits undone.
void InstallTables(const game::TableSources& edited) {
  static std::set<std::string> dirty;
  const std::filesystem::path config = fuzz::ScratchFolder() / "resources" / "Config";
  const Shipped& shipped = ShippedTables();
  for (const std::string& name : dirty)
    if (!edited.count(name)) engine::WriteFileAtomic(config / (name + ".json"), shipped.texts.find(name)->second);
  dirty.clear();
  for (const auto& [name, text] : edited) {
    engine::WriteFileAtomic(config / (name + ".json"), text);
    dirty.insert(name);
  }
  game::GameManager::ResetForTests();
}

// Plays the fight for at most kFrames and says how it went: the outcome, or the damage so far per unit.
std::string Fight(const game::FightSetup& setup, uint32_t seed) {
  engine::Runtime::Reset();
  engine::SceneManager::ClearRegistry();
  game::RegisterPrefabs();
  game::RegisterFightScene();
  engine::Random::InitState(seed);
  game::SetFightSetup(setup);
  engine::SceneManager::LoadScene(game::kFightScene);
  engine::Runtime::Get().Step(kStep);
  const engine::GameObject* fight = engine::GameObject::Find("Fight");
  fuzz::Check(fight != nullptr, "the fight scene has no director");
  const auto* director = fight->GetComponent<game::FightDirector>();
  fuzz::Check(!game::FightAbandoned(), "tables and a setup that pass their checks give units that cannot be built");
  for (int frame = 0; frame < kFrames && !director->over(); ++frame) engine::Runtime::Get().Step(kStep);
  std::string summary;
  if (director->over()) {
    const std::string& winner = director->outcome().winner;
    fuzz::Check(winner == "friend" || winner == "enemy" || winner == "draw", "a fight ended without a winner");
    summary = director->outcome().report;
  } else {
    for (const game::FightStats::UnitLine& line : game::FightStats::Lines())
      summary += std::to_string(line.npcId) + " " + line.side + " " + std::to_string(line.dealt) + " " +
                 std::to_string(line.taken) + "\n";
  }
  engine::Runtime::Reset();
  engine::SceneManager::ClearRegistry();
  return summary;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  const Shipped& shipped = ShippedTables();  // read from the shipped resources, before the root moves
  const std::filesystem::path config = fuzz::ScratchFolder() / "resources" / "Config";
  std::filesystem::create_directories(config);
  for (const auto& [name, text] : shipped.texts) engine::WriteFileAtomic(config / (name + ".json"), text);
  engine::Resources::SetRoot(fuzz::ScratchFolder() / "resources");
  fuzz::Check(game::CheckTables(shipped.texts).empty(), "the shipped tables do not pass the table check");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Shipped& shipped = ShippedTables();
  FuzzedDataProvider in(data, size);
  const auto seed = in.ConsumeIntegral<uint32_t>();
  const bool twice = in.ConsumeBool();
  game::FightSetup setup;
  setup.heroId = Pick(in, shipped.heroes);
  for (int count = in.ConsumeIntegralInRange(0, 4); count > 0; --count) setup.cards.push_back(Pick(in, shipped.cards));
  setup.groupId = Pick(in, shipped.groups);
  const game::TableSources edited = EditedTables(in);

  game::TableSources all = shipped.texts;
  for (const auto& [name, text] : edited) all[name] = text;
  if (!game::CheckTables(all).empty()) return 0;
  InstallTables(edited);
  // As the command line does: a setup naming what the tables lack is refused before any fight.
  if (game::CheckFightSetup(setup, game::GameManager::config())) return 0;

  const std::string first = Fight(setup, seed);
  if (twice) fuzz::Check(Fight(setup, seed) == first, "the same seeded fight went otherwise the second time");
  game::GameManager::config().startFighting = false;
  return 0;
}
