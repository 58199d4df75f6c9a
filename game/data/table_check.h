// The data check of the thirteen tables under resources/Config: shapes, keys, columns, cell texts, the ids
// one table names in another, the rows the code asks for by number, and the value rules whose breach makes
// the game misbehave (a division by zero, an endless passive chain, a bond tier that can never be reached, an
// id the battle code forms by adding to another with no row). It also holds the content to the code: every value
// the battle code switches on is used by some row that the game can come to, so that every rule is played.
// It reads the JSON texts itself, through engine::JsonValue, so it also reports what the loaders would
// quietly read as empty.
//
// A model's animation controller is named after the model's last path segment: "Models/Monster/Goblin"
// carries the controller "Goblin", which keys the AnimConfig row.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One thing wrong with the tables, located by table, row key and column.
struct TableProblem {
  std::string table;
  std::string row;     // empty: the problem is about the whole table (or a header column)
  std::string column;  // empty: the problem is about the whole row
  std::string message;

  // For example: SkillsConfig row "10011" column "petID": NPC id "9999" has no row in NpcConfig
  std::string Describe() const;
  bool operator==(const TableProblem&) const = default;
};

// The JSON text of each table by name ("NpcConfig"); a table without an entry is reported as missing.
using TableSources = std::map<std::string, std::string, std::less<>>;

// The thirteen table names, in the order the configuration object loads them.
const std::vector<std::string>& ConfigTableNames();

// The text of every table that engine::Resources finds under "Config/<Name>".
TableSources LoadShippedTables();

// Every problem found: per table the shape, keys and cells first, then the references between tables, the
// rows the code names, and the value rules. An empty result means the tables are fit to ship.
std::vector<TableProblem> CheckTables(const TableSources& sources);

}  // namespace game
