/*
 * Checks the JSON texts of the configuration tables and gathers the violations in one list instead
 * of stopping at the first. CheckTables drives it: Load parses the sources into the Table and Row
 * values held by a Checker, then the column schemas, the cross-table references, the rows needed
 * by number and the rules in kRules read that parsed form and append problems. Loading has to come
 * first, because the later steps never go back to the JSON. A table that could not be read keeps
 * no rows and is marked unusable, so its failure is reported once and does not flood the checks
 * that depend on it.
 */
#include "game/data/table_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "game/data/game_manager.h"
#include "game/data/is_one_of.h"

namespace game {
namespace {

// ------------------------------------------------------------------------------------------------ tables

enum TableId {
  // The values index both kTableNames and the Checker's table array, so a new table needs its name
  // at the same position. kTableCount has to stay last, where its value equals the number of
  // tables.
  kNpc,
  kAnim,
  kSkills,
  kBuff,
  kKizuna,
  kShop,
  kShopRefresh,
  kLanguage,
  kMapMonster,
  kMapMonsterGroup,
  kTalent,
  kLevel,
  kFastMode,
  kTableCount
};

// In TableId order. The same names are the keys of TableSources, follow "Config/" in the resource
// path and head each problem text, so a changed name changes where the table is loaded from.
constexpr std::array<std::string_view, kTableCount> kTableNames = {
    "NpcConfig", "AnimConfig", "SkillsConfig",    "BuffConfig", "KizunaBuff", "ShopConfig", "ShopRefresh",
    "Language",  "MapMonster", "MapMonsterGroup", "Talent",     "Level",      "FastMode"};

// Chooses the parser in Load and the shape-dependent checks in AddRow and CheckSchema. A table not
// named here is parsed as a Dictionary.
constexpr bool IsListTable(TableId id) {
  return id == kShop || id == kShopRefresh || id == kLanguage || id == kMapMonster || id == kMapMonsterGroup ||
         id == kTalent;
}

// The cooldown and length at or above which a slot is never cast and a buff never runs out (milliseconds).
constexpr double kNever = 999000;

// ------------------------------------------------------------------------------------------------ texts

// "-12", "0", "7": what the id lookups produce from a number, so the only form a key or id cell can match.
bool IsCanonicalInteger(std::string_view text) {
  // Position of the first digit: 1 after a minus sign, else 0.
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  // The first test refuses both the empty text and a lone "-". "-0" is refused because formatting
  // the number 0 gives "0", so a lookup by number could not produce it.
  if (i == text.size() || text == "-0") return false;
  // Refuses leading zeros: "07" and "-07" fail here, while "0" passes because nothing follows its
  // zero.
  if (text[i] == '0' && text.size() > i + 1) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The canonical form is tested before the number parser runs, so "+5", " 5" and "007" give nothing
// whatever that parser accepts. A text the 64-bit parser turns down gives nothing as well.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  if (!IsCanonicalInteger(text) || !engine::numbers::TryParseInt64(text, value)) return std::nullopt;
  return value;
}

// Takes 64 bits so that a value such as 2147483648 can still be held while it is compared and
// refused.
bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Digits with an optional sign and an optional "." fraction: the plain decimal form the tables use.
bool IsPlainDecimal(std::string_view text) {
  // Same start as in IsCanonicalInteger, but leading zeros are let through here: "007.5" and "-0"
  // count as plain decimals.
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit has to stand before the point, so "", "-" and ".5" end here.
  if (i == intStart) return false;
  if (i == text.size()) return true;
  // The increment steps over the point within the test itself. "5." is refused because nothing
  // follows the point, and "1.50" goes on to the last loop with i at its "5".
  if (text[i] != '.' || ++i == text.size()) return false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // Whatever the digit loop could not consume makes the text fail, such as the exponent of "1.5e3"
  // or a second point in "1.2.3".
  return i == text.size();
}

// The shape test narrows what the general parser may see, so exponents, a leading "+" and
// surrounding blanks give nothing. Callers get an empty optional for an empty cell too.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  if (!IsPlainDecimal(text) || !engine::numbers::TryParseDouble(text, value)) return std::nullopt;
  return value;
}

// Used to set values apart in problem texts, where an empty value then still shows as a pair of
// quotes.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Numbers are written without padding: "skill" and 3 give "skill3", "card" and 12 give "card12".
// The schemas, the series and the rules build their column names here, so they agree on the
// spelling.
std::string NumberedColumn(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// ------------------------------------------------------------------------------------------------ parsed form

struct Row {
  // Empty for a List row that has no cells or whose first cell is empty; CheckKey reports that.
  std::string key;
  std::string label;  // how problems name the row: its key, or "#n" (data row n) when it has none
  // Column name and text, in the order parsed. For a List row the key cell is left out, and so is
  // a cell under a repeated header name, so Find gives the cell that belongs to the first such
  // column.
  std::vector<std::pair<std::string, std::string>> cells;

  // Null says that the row has no such cell, which is not the same as a cell holding "". CheckCell
  // and CheckSchema rely on the difference to report an empty cell and an absent one separately.
  const std::string* Find(std::string_view column) const {
    for (const auto& [name, text] : cells)
      if (name == column) return &text;
    return nullptr;
  }
  // Treats an absent cell as an empty one, as the game's lookups do. The view points into this
  // row's own text, so it must not outlive the row or a move of it.
  std::string_view Cell(std::string_view column) const {
    const std::string* text = Find(column);
    return text ? std::string_view(*text) : std::string_view();
  }
  // Empty, absent and malformed cells all give nothing. The value rules test the optional first
  // and so pass over such cells, which keeps them from repeating what CheckCell has reported.
  std::optional<int64_t> Integer(std::string_view column) const { return ParseInteger(Cell(column)); }
  // Accepts the fractions that Integer refuses. The value stays in the table's unit, so "1500" in
  // a column of thousandths reads as 1500, not 1.5.
  std::optional<double> Number(std::string_view column) const { return ParseNumber(Cell(column)); }
};

struct Table {
  // Stays false when the source is absent, is not JSON or has the wrong outer shape. Flawed rows
  // inside a good outer shape do not clear it.
  bool usable = false;              // parsed and of the right outer shape
  std::vector<std::string> header;  // List tables
  std::vector<Row> rows;
  // Holds positions and not pointers, since the row vector may reallocate while a table is being
  // filled.
  std::unordered_map<std::string, std::size_t> firstRow;  // first row per key, as the lookups find it

  // The pointer leads into the row vector, so it is good for as long as no row is added. The rules
  // may keep such pointers because they run after loading.
  const Row* Find(std::string_view key) const {
    const auto found = firstRow.find(std::string(key));
    return found == firstRow.end() ? nullptr : &rows[found->second];
  }
  // Goes through the decimal text, so 7 finds the key "7" but not "07". This is why CheckKey
  // insists on canonical keys in tables looked up by id.
  const Row* Find(int64_t id) const { return Find(std::to_string(id)); }
};

// ------------------------------------------------------------------------------------------------ columns

enum class Kind { Text, Int, Int64, Number };
// Speaks only of emptiness: a Required cell that exists must hold something. Whether the column
// has to exist at all is the separate mustAppear flag below.
enum class Need { Optional, Required };
// Text accepts any key that is not empty, Id a canonical integer within the schema's range, and
// FastMode two integers joined by "_", such as "3_12" for difficulty 3 and layer 12.
enum class KeyKind { Text, Id, FastMode };

// What a single cell must satisfy. The same entry also makes the column known: CheckSchema reports
// a column of the table for which no entry exists.
struct Column {
  std::string name;
  Kind kind;
  Need need;
  bool mustAppear;  // in the header (List) or in every row (Dictionary)
};

// A numbered run of columns prefix1..prefixN.
struct Series {
  // The numbered columns are also entered one by one in the schema's column list; the series adds
  // the rules about their order, which a check of one cell cannot see.
  std::string prefix;
  int count;
  bool endsAtEmptyOrZero;  // the readers stop at the first "" or "0" cell
};

// The expected shape of one table. Its column list has to be complete, so a new column in the data
// needs an entry here or CheckSchema reports that nothing reads it.
struct Schema {
  TableId table;
  std::string_view keyColumn;           // List tables: the name header cell 0 must have ("" = any)
  std::string_view forbiddenKeyColumn;  // List tables: a name header cell 0 must not have
  KeyKind key;
  // The key range includes both ends and is compared only for KeyKind::Id.
  int64_t minKey;
  int64_t maxKey;
  std::vector<Column> columns;
  std::vector<Series> series;

  // Null for an unknown name. The pointer leads into the column vector of the shared schema list,
  // which lives until the program ends.
  const Column* Find(std::string_view name) const {
    for (const Column& column : columns)
      if (column.name == name) return &column;
    return nullptr;
  }
};

// Collects a schema through chained calls. Build moves the result out, so a builder is finished
// with after that call.
class SchemaBuilder {
 public:
  // The default key range of 1 to the 32-bit maximum suits tables keyed by an ordinary id; for the
  // other key kinds the range is not looked at.
  SchemaBuilder(TableId table, KeyKind key, int64_t minKey = 1, int64_t maxKey = INT32_MAX)
      : schema_{table, "", "", key, minKey, maxKey, {}, {}} {}
  // The comma expression stores the name and then yields the builder, which lets the calls be
  // chained. The schema keeps only a view, so the name must outlive it, as a literal does.
  SchemaBuilder& KeyColumn(std::string_view name) { return schema_.keyColumn = name, *this; }
  SchemaBuilder& NotKeyColumn(std::string_view name) { return schema_.forbiddenKeyColumn = name, *this; }
  // Columns added here must appear in the header of a List table or in each row of a Dictionary
  // table; AddSparse is the way to add one that may be left out.
  SchemaBuilder& Add(Kind kind, Need need, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) schema_.columns.push_back({std::string(name), kind, need, true});
    return *this;
  }
  // Columns only some rows carry (a card family's icon sits on its grade-0 row).
  SchemaBuilder& AddSparse(Kind kind, std::initializer_list<std::string_view> names) {
    // The column becomes known, so it is not reported where it does occur, while mustAppear =
    // false keeps rows without it from being reported.
    for (std::string_view name : names) schema_.columns.push_back({std::string(name), kind, Need::Optional, false});
    return *this;
  }
  // prefix1..prefixCount, of which the first `mustAppear` are always present.
  SchemaBuilder& Numbered(std::string_view prefix, int count, int mustAppear, Kind kind, Need need, bool endsAtZero) {
    // With a count of 99 and a mustAppear of 1, "group1" has to be in the header while "group2" to
    // "group99" may be left off, yet each of them is known when it does occur.
    for (int i = 1; i <= count; ++i)
      schema_.columns.push_back({NumberedColumn(prefix, i), kind, need, i <= mustAppear});
    schema_.series.push_back({std::string(prefix), count, endsAtZero});
    return *this;
  }
  // Moves the schema out and leaves the builder without its contents.
  Schema Build() { return std::move(schema_); }

 private:
  Schema schema_;
};

// Every column the code reads, per table (units: thousandths and milliseconds are decimal texts, ids and
// counts integers). "Required" cells are parsed without a default: an empty one aborts the reader.
const std::vector<Schema>& Schemas() {
  // Built on the first call and kept from then on, so references and pointers into the list stay
  // good and the many SchemaOf calls cost a search, not a rebuild.
  static const std::vector<Schema> schemas = [] {
    constexpr Kind T = Kind::Text, I = Kind::Int, N = Kind::Number;
    constexpr Need R = Need::Required, O = Need::Optional;
    // SkillsConfig and BuffConfig share one column set and differ only in their id range. A column
    // added here is therefore demanded of both tables.
    const auto skillColumns = [&](TableId table, int64_t minKey, int64_t maxKey) {
      return SchemaBuilder(table, KeyKind::Id, minKey, maxKey)
          .Add(T, O,
               {"attackType", "specialType", "specialType2", "atkSpeedType", "animTrigger", "target", "effectTarget"})
          .Add(I, O, {"effectTargetNum"})
          .Add(N, O, {"range"})
          .Add(N, R, {"length", "CD", "damageRatio"})
          .Add(T, O, {"damageType"})
          .Add(N, R, {"skillSize", "skillAngle"})
          .Add(I, O, {"passive"})
          .Add(I, R, {"petID", "petNum"})
          .Add(I, O, {"petMaxNum"})
          .Add(N, R, {"petTime"})
          .Add(I, R, {"bulletNum"})
          .Add(N, R, {"offsetAngle", "speed", "vector3Up", "explode_vector3Up", "dealyDestroy"})
          .Add(I, R, {"catapult"})
          .Add(I, O, {"catapultNum", "pierceNum"})
          .Add(I, R,
               {"fission", "boomerang", "trace", "volley", "overhead", "continuous", "continuousDamage", "explode"})
          .Add(I, O, {"fissionBulletNum"})
          .Add(I, R, {"satellite"})
          .Add(T, O, {"explodee"})
          .Add(N, O, {"interval"})
          .Add(T, O, {"property1", "property2"})
          .Add(N, R, {"propertyNum1"})
          .Add(N, O, {"propertyNum2"})
          .Add(I, R, {"buffSole", "independent"})
          .Add(I, O, {"buffReplace"})
          .Add(I, R, {"maxLayer"})
          .Add(T, O, {"flashVFX", "skillVFX", "hitVFX", "explodeVFX", "kizuna1", "kizuna2", "kizuna3"})
          .Add(I, R, {"star"})
          .Add(T, O, {"cardImage", "cardImage_1", "name", "explain", "describe", "remarks"})
          .AddSparse(T, {"icon"})
          .Build();
    };
    // CheckTables walks the schemas in this order, so it is also the order in which their problems
    // are listed.
    std::vector<Schema> all;
    all.push_back(SchemaBuilder(kNpc, KeyKind::Id)
                      .Add(T, R, {"model"})
                      .Add(N, R, {"modelSize"})
                      .Add(T, O, {"type"})
                      .Add(I, O, {"repel"})
                      .Add(Kind::Int64, R, {"maxHP"})
                      .Add(N, R, {"healthRegeneration_Percent"})
                      .Add(I, R, {"atk", "def"})
                      .Add(N, R,
                           {"hit", "eva", "cri", "criDamage", "parry", "damage", "size", "range", "moveSpeed",
                            "atkSpeed", "skillSpeed"})
                      .Add(I, O, {"corpse"})
                      .Add(N, R, {"sliderHeight", "sliderSize", "skillHeight"})
                      .Add(I, O, {"attackSkill"})
                      .Numbered("skill", 9, 9, I, O, false)
                      .Add(T, R, {"icon"})
                      .Build());
    all.push_back(SchemaBuilder(kAnim, KeyKind::Text).Add(I, R, {"ATK", "MAG", "SING"}).Build());
    // The two ranges meet at kFirstBuffId without overlap, matching the split in CardRow. A row
    // filed in the wrong table would never be found by its id, and the key range reports it.
    all.push_back(skillColumns(kSkills, 1, CardId::kFirstBuffId - 1));
    all.push_back(skillColumns(kBuff, CardId::kFirstBuffId, INT32_MAX));
    all.push_back(SchemaBuilder(kKizuna, KeyKind::Text)
                      .Add(I, O, {"num1", "num2", "num3", "skill1", "skill2", "skill3"})
                      .Add(T, R, {"describe"})
                      .Add(T, O, {"additional"})
                      .Add(T, R, {"remarks"})
                      .Add(T, R, {"icon"})
                      .Build());
    all.push_back(SchemaBuilder(kShop, KeyKind::Id, 1, 6)
                      .Add(I, R, {"gold", "exp", "exp_Fast", "shopCardNum", "myCardNum"})
                      .Build());
    // All 99 card columns must be in the header, although a row's pool may end earlier with an
    // empty cell.
    all.push_back(SchemaBuilder(kShopRefresh, KeyKind::Id, 1, 6).Numbered("card", 99, 99, I, O, true).Build());
    // Each entry of kLanguageCodes becomes a required column, so adding a language code at once
    // demands a text for it in each row.
    SchemaBuilder language(kLanguage, KeyKind::Text);
    for (std::string_view code : kLanguageCodes) language.Add(T, R, {code});
    all.push_back(language.Build());
    all.push_back(SchemaBuilder(kMapMonster, KeyKind::Id)
                      .KeyColumn("ID")
                      .Add(T, R, {"map"})
                      .Numbered("group", 99, 1, I, O, true)
                      .Build());
    // Only "monster1" has to be in the header; the list may then run on to "monster99" and ends
    // for a row at its first empty or "0" cell.
    all.push_back(SchemaBuilder(kMapMonsterGroup, KeyKind::Id).Numbered("monster", 99, 1, I, O, true).Build());
    // The hero names are the keys and "id" is an ordinary data column naming the unit. Data
    // columns are searched from header cell 1, so "id" in cell 0 would not be found.
    all.push_back(SchemaBuilder(kTalent, KeyKind::Text)
                      .NotKeyColumn("id")
                      .Add(I, R, {"id"})
                      .Add(I, O, {"bossID"})
                      .Numbered("skill", 5, 5, I, R, false)
                      .Build());
    all.push_back(SchemaBuilder(kLevel, KeyKind::Id)
                      .Add(N, R,
                           {"starDamage", "starAtk", "starDef", "starHp", "layerDamage", "layerAtk", "layerDef",
                            "layerHp", "battle"})
                      .Build());
    all.push_back(SchemaBuilder(kFastMode, KeyKind::FastMode)
                      .Add(N, R, {"time"})
                      .Add(I, R, {"monsterID_1"})
                      .Add(N, R, {"interval_1"})
                      .Add(I, R, {"monsterNum_1", "monsterID_2"})
                      .Add(N, R, {"interval_2"})
                      .Add(I, R, {"monsterNum_2"})
                      .Add(N, R, {"Damage", "Atk", "Def", "Hp"})
                      .Build());
    return all;
  }();
  return schemas;
}

// Each TableId above has exactly one schema, so the throw marks a table that was added to the enum
// without one.
const Schema& SchemaOf(TableId table) {
  for (const Schema& schema : Schemas())
    if (schema.table == table) return schema;
  throw std::logic_error("no schema");
}

// ------------------------------------------------------------------------------------------------ checker

class Checker {
 public:
  // An empty row or column widens the problem to the whole table or row, and Describe then leaves
  // that part out. The names are copied, so views into temporary texts may be passed.
  void Report(TableId table, std::string_view row, std::string_view column, std::string message) {
    problems_.push_back({std::string(kTableNames[table]), std::string(row), std::string(column), std::move(message)});
  }
  // Names the row by its label, so a row with an empty key still shows up as, say, "#3".
  void Report(TableId table, const Row& row, std::string_view column, std::string message) {
    Report(table, row.label, column, std::move(message));
  }

  Table& table(TableId id) { return tables_[id]; }
  const Table& table(TableId id) const { return tables_[id]; }
  // For rules that look rows up elsewhere: without this test each lookup in an unread table would
  // fail and be reported as a row of its own. Rules that only walk a table's rows need no test, as
  // an unread table has none.
  bool usable(TableId id) const { return tables_[id].usable; }
  // Moves the list out, so it belongs at the end of the run, when nothing more will be reported.
  std::vector<TableProblem> TakeProblems() { return std::move(problems_); }

 private:
  // Indexed by TableId. Each entry starts unusable and empty, which is how it stays when Load
  // cannot read its source.
  std::array<Table, kTableCount> tables_;
  std::vector<TableProblem> problems_;
};

// The row of a card id by the card id rule, or null.
const Row* CardRow(const Checker& checker, int64_t id) {
  // The id alone decides the table; a row keyed with a buff id but filed in SkillsConfig gives
  // null here. Callers make sure that both card tables are usable, or skip on null.
  return checker.table(id < CardId::kFirstBuffId ? kSkills : kBuff).Find(id);
}

// Has to split the ids just as CardRow does, so that a problem names the table that was searched.
std::string_view CardTableName(int64_t id) { return kTableNames[id < CardId::kFirstBuffId ? kSkills : kBuff]; }

// ------------------------------------------------------------------------------------------------ parsing

const char* JsonTypeName(const engine::JsonValue& value) {
  switch (value.type()) {
    case engine::JsonValue::Type::Null: return "null";
    case engine::JsonValue::Type::Bool: return "a boolean";
    case engine::JsonValue::Type::Number: return "a number";
    case engine::JsonValue::Type::String: return "a text";
    case engine::JsonValue::Type::Array: return "an array";
    case engine::JsonValue::Type::Object: return "an object";
  }
  // Stands for a type outside the cases above and gives the function a return on its last path.
  return "a value";
}

// The text of a cell; anything but a JSON string is reported (the shipped tables hold texts only).
std::string CellText(Checker& checker, TableId id, std::string_view row, std::string_view column,
                     const engine::JsonValue& cell) {
  if (cell.IsString()) return cell.AsString();
  checker.Report(id, row, column, std::string("holds ") + JsonTypeName(cell) + ", not a text");
  // A number keeps its text as written, so the later checks can still judge its value: a bare 5 in
  // an integer column is reported once, here, and not a second time as malformed. Other values
  // read as empty.
  return cell.IsNumber() ? std::string(cell.NumberText()) : std::string();
}

void AddRow(Checker& checker, TableId id, Row row) {
  Table& table = checker.table(id);
  // The map keeps the first position when a key repeats, but the row is appended below either way.
  // Lookups thus see the first row as the game does, while the rules that loop over rows still
  // check the later ones.
  const auto [found, added] = table.firstRow.emplace(row.key, table.rows.size());
  if (!added && IsListTable(id))
    checker.Report(
        id, row.label, "",
        "the key appears again after row #" + std::to_string(found->second + 1) + "; only the first row is ever read");
  table.rows.push_back(std::move(row));
}

void ParseDictionary(Checker& checker, TableId id, const engine::JsonValue& root) {
  if (!root.IsObject()) {
    checker.Report(id, "", "", std::string("is not a Dictionary table (an object of rows) but ") + JsonTypeName(root));
    return;
  }
  // Set before the rows are read: a bad row is reported by itself and leaves the rest of the table
  // open to the other checks.
  checker.table(id).usable = true;
  for (const auto& [key, value] : root.members()) {
    // In a Dictionary the member name serves as both key and label.
    Row row{key, key, {}};
    if (!value.IsObject())
      checker.Report(id, key, "", std::string("is ") + JsonTypeName(value) + ", not an object of column texts");
    for (const auto& [column, cell] : value.members())
      row.cells.emplace_back(column, CellText(checker, id, key, column, cell));
    AddRow(checker, id, std::move(row));
  }
}

void ParseList(Checker& checker, TableId id, const engine::JsonValue& root) {
  if (!root.IsArray()) {
    checker.Report(id, "", "",
                   std::string("is not a List table (an array of rows, header first) but ") + JsonTypeName(root));
    return;
  }
  // The order matters, since each test makes the next one legal: the first item exists only in a
  // filled array, and its own items are asked for only when it is an array. CheckSchema later
  // reads header cell 0 without testing, which this return makes possible.
  if (root.items().empty() || !root.items()[0].IsArray() || root.items()[0].items().empty()) {
    checker.Report(id, "", "", "has no header row (an array of column names, the key column first)");
    return;
  }
  Table& table = checker.table(id);
  table.usable = true;
  for (const engine::JsonValue& cell : root.items()[0].items())
    table.header.push_back(CellText(checker, id, "", "", cell));
  const std::size_t width = table.header.size();
  // Item 0 is the header, so the first data row is item 1 and is labelled "#1" when it has no key.
  for (std::size_t i = 1; i < root.items().size(); ++i) {
    const engine::JsonValue& item = root.items()[i];
    const std::string number = "#" + std::to_string(i);
    if (!item.IsArray()) {
      checker.Report(id, number, "", std::string("is ") + JsonTypeName(item) + ", not an array of texts");
      // Such an item becomes no row at all, so no later rule sees it.
      continue;
    }
    const auto& cells = item.items();
    Row row;
    row.key = cells.empty() ? std::string() : CellText(checker, id, number, table.header[0], cells[0]);
    row.label = row.key.empty() ? number : row.key;
    // A short row is reported but still kept. The cells it lacks then read as empty, so its other
    // cells are checked as usual.
    if (cells.size() < width)
      checker.Report(id, row.label, "",
                     "has " + std::to_string(cells.size()) + " cells, the header has " + std::to_string(width) +
                         " (pad the row with \"\")");
    else if (cells.size() > width)
      checker.Report(id, row.label, "",
                     "has " + std::to_string(cells.size()) + " cells, the header has " + std::to_string(width) +
                         "; the cells past the header are never read");
    // Starts at 1 because cell 0 is the key already stored in row.key, and stops at the shorter of
    // row and header so that neither is read past its end.
    for (std::size_t c = 1; c < std::min(cells.size(), width); ++c) {
      // A column name that repeats in the header is read from its first cell only.
      const auto first = std::find(table.header.begin() + 1, table.header.end(), table.header[c]);
      // With the header "ID", "a", "b", "a", the name in cell 3 is found first at 1, so cell 3 is
      // dropped. The search starts after the key column, whose own name therefore does not hide a
      // data column of the same name.
      if (static_cast<std::size_t>(first - table.header.begin()) != c) continue;
      row.cells.emplace_back(table.header[c], CellText(checker, id, row.label, table.header[c], cells[c]));
    }
    AddRow(checker, id, std::move(row));
  }
}

// Takes the tables one after another and carries on after a failure, so one run reports the
// loading problems of all of them. A table skipped by a continue stays unusable.
void Load(Checker& checker, const TableSources& sources) {
  for (int i = 0; i < kTableCount; ++i) {
    const auto id = static_cast<TableId>(i);
    const auto source = sources.find(kTableNames[id]);
    if (source == sources.end()) {
      checker.Report(id, "", "", "is missing (no resource \"Config/" + std::string(kTableNames[id]) + "\")");
      continue;
    }
    std::string error;
    // The parser fills the error text on failure, and that text becomes part of the problem. The
    // source is dropped from view after this: everything kept is copied into rows.
    const std::optional<engine::JsonValue> root = engine::JsonValue::Parse(source->second, &error);
    if (!root) {
      checker.Report(id, "", "", "is not JSON: " + error);
      continue;
    }
    IsListTable(id) ? ParseList(checker, id, *root) : ParseDictionary(checker, id, *root);
  }
}

// ------------------------------------------------------------------------------------------------ schema

void CheckKey(Checker& checker, const Schema& schema, const Row& row) {
  // Stops here because the tests below would report the same empty key again in other words. For a
  // Text key this is the only test made.
  if (row.key.empty()) {
    checker.Report(schema.table, row, "", "has an empty key");
    return;
  }
  if (schema.key == KeyKind::Id) {
    const std::optional<int64_t> id = ParseInteger(row.key);
    if (!id) {
      checker.Report(
          schema.table, row, "",
          "key " + Quoted(row.key) + " is not the canonical decimal text of a number, so no id lookup finds it");
    } else if (*id < schema.minKey || *id > schema.maxKey) {
      // The bounds are those of the schema: 1 to 6 for the shop tables, or the part of the id
      // space that belongs to the card table.
      checker.Report(schema.table, row, "",
                     "key " + Quoted(row.key) + " is outside " + std::to_string(schema.minKey) + ".." +
                         std::to_string(schema.maxKey));
    }
  } else if (schema.key == KeyKind::FastMode) {
    const std::size_t split = row.key.find('_');
    // Without a "_" the split is npos and this takes the whole key as the difficulty.
    const auto difficulty = ParseInteger(std::string_view(row.key).substr(0, split));
    // The case without "_" needs its own branch: npos + 1 wraps to 0, so the whole key would be
    // read again as the layer and "5" would pass as difficulty 5, layer 5.
    const auto layer =
        split == std::string::npos ? std::nullopt : ParseInteger(std::string_view(row.key).substr(split + 1));
    // Difficulty 0 is allowed, as the tutorial layers "0_1" to "0_5" use it; layers count from 1.
    if (!difficulty || !layer || *difficulty < 0 || *layer < 1)
      checker.Report(schema.table, row, "", "key " + Quoted(row.key) + " is not a difficulty, \"_\" and a layer");
  }
}

void CheckCell(Checker& checker, const Schema& schema, const Row& row, const Column& column) {
  const std::string_view text = row.Cell(column.name);
  if (text.empty()) {
    // Find tells an empty cell from an absent one. Absent cells are left to the header, column and
    // row width checks, so each gap is reported once.
    if (column.need == Need::Required && row.Find(column.name))
      checker.Report(schema.table, row, column.name,
                     column.kind == Kind::Text ? "is empty" : "is empty; the code parses a number here");
    return;
  }
  const auto integer = ParseInteger(text);
  switch (column.kind) {
    case Kind::Text: return;
    case Kind::Int:
      // ParseInteger accepts 64 bits, so the range has to be tested too: "3000000000" is canonical
      // but does not fit the 32-bit readers.
      if (!integer || !FitsInt32(*integer))
        checker.Report(schema.table, row, column.name, Quoted(text) + " is not a canonical 32-bit integer");
      return;
    case Kind::Int64:
      if (!integer) checker.Report(schema.table, row, column.name, Quoted(text) + " is not a canonical integer");
      return;
    case Kind::Number:
      // Only the written form is tested, so fractions pass here, and so does an integer with
      // leading zeros. Limits on the value itself belong to the rules further down.
      if (!IsPlainDecimal(text))
        checker.Report(schema.table, row, column.name, Quoted(text) + " is not a plain decimal number");
      return;
  }
}

// A numbered list is read from 1 until its first missing (or "" / "0") cell; what lies past it is dead data.
void CheckSeries(Checker& checker, const Schema& schema, const Table& table, const Series& series) {
  // Only List tables have a header. In a Dictionary table the presence of columns is checked row
  // by row in CheckSchema.
  if (!table.header.empty()) {
    // The highest number of the series that the header holds. A gap can be told from a series that
    // simply ends early only by looking below this number.
    int last = 0;
    for (int i = 1; i <= series.count; ++i)
      if (std::find(table.header.begin(), table.header.end(), NumberedColumn(series.prefix, i)) != table.header.end())
        last = i;
    // With "card1", "card2" and "card4" in the header, last is 4 and "card3" is reported. The loop
    // stops at the first gap, because that is where reading ends and later gaps change nothing.
    for (int i = 1; i < last; ++i) {
      const std::string name = NumberedColumn(series.prefix, i);
      if (std::find(table.header.begin(), table.header.end(), name) == table.header.end()) {
        checker.Report(schema.table, "", name, "is missing from the header, so the columns after it are never read");
        break;
      }
    }
  }
  // Series read slot by slot, such as the skills of a unit, may have empty slots between filled
  // ones, so the rest does not apply to them.
  if (!series.endsAtEmptyOrZero) return;
  for (const Row& row : table.rows) {
    // Empty while the list is still running, then the name of the cell that ended it.
    std::string end;
    for (int i = 1; i <= series.count; ++i) {
      const std::string name = NumberedColumn(series.prefix, i);
      const std::string_view text = row.Cell(name);
      if (!end.empty()) {
        // Empty cells after the end are padding and pass. For 101, "", 103 the end is the second
        // cell and the third is reported as unreachable; a "0" after the end is reported too.
        if (!text.empty())
          checker.Report(schema.table, row, name,
                         "comes after the end of the list at " + Quoted(end) + " and is never read");
      } else if (text.empty() || text == "0") {
        end = name;
      }
    }
  }
}

void CheckSchema(Checker& checker, const Schema& schema) {
  const Table& table = checker.table(schema.table);
  // Load has already reported why the table is unusable, and its header may be empty, which the
  // code below could not index.
  if (!table.usable) return;
  if (IsListTable(schema.table)) {
    const std::string& keyColumn = table.header[0];
    if (!schema.keyColumn.empty() && keyColumn != schema.keyColumn)
      checker.Report(schema.table, "", keyColumn, "is the key column; it must be named " + Quoted(schema.keyColumn));
    if (keyColumn == schema.forbiddenKeyColumn)
      checker.Report(schema.table, "", keyColumn,
                     "is the key column; the column lookups start after it, so " + Quoted(keyColumn) +
                         " would never be read as a data column");
    for (std::size_t c = 1; c < table.header.size(); ++c) {
      const std::string& name = table.header[c];
      // The search covers cells 1 to c - 1, so reaching its end means the name is new. A repeated
      // name is reported as repeated only and is not tested against the schema again.
      if (std::find(table.header.begin() + 1, table.header.begin() + static_cast<std::ptrdiff_t>(c), name) !=
          table.header.begin() + static_cast<std::ptrdiff_t>(c))
        checker.Report(schema.table, "", name, "appears twice in the header; only the first is read");
      else if (!schema.Find(name))
        checker.Report(schema.table, "", name, "is not a column of this table (nothing reads it)");
    }
    // Searches after the key column, as the data lookups do: a required name that stands only in
    // cell 0 counts as absent.
    for (const Column& column : schema.columns)
      if (column.mustAppear &&
          std::find(table.header.begin() + 1, table.header.end(), column.name) == table.header.end())
        checker.Report(schema.table, "", column.name, "is missing from the header");
  }
  for (const Row& row : table.rows) {
    CheckKey(checker, schema, row);
    // Dictionary rows each bring their own column names, so unknown and absent columns have to be
    // looked for in each row. For a List table the header check above has settled this once for
    // all rows.
    if (!IsListTable(schema.table)) {
      for (const auto& [name, text] : row.cells)
        if (!schema.Find(name))
          checker.Report(schema.table, row, name, "is not a column of this table (nothing reads it)");
      for (const Column& column : schema.columns)
        if (column.mustAppear && !row.Find(column.name))
          checker.Report(schema.table, row, column.name, "is missing (every row carries the full column set)");
    }
    for (const Column& column : schema.columns) CheckCell(checker, schema, row, column);
  }
  // Runs after the single cells have been judged and looks only at order within each numbered
  // series.
  for (const Series& series : schema.series) CheckSeries(checker, schema, table, series);
}

// ------------------------------------------------------------------------------------------------ references

enum class Target { Npc, Card, Skill, Buff, Bond, Group, Text, Controller };

// One requirement on another cell of the same row. With equal set to false it turns round, and the
// cell must hold something else; an empty or absent cell then meets it.
struct Condition {
  std::string_view column;
  std::string_view value;
  bool equal = true;
};

// Cells that name a row of another table. A numbered column (`count` > 0) stands for column1..columnN.
struct Reference {
  // The table whose cells are checked; the table they must lead to follows from the target, and
  // for cards from the id as well.
  TableId table;
  std::string_view column;
  int count;
  Target target;
  bool zeroIsNone;                     // "0" names nothing (as "" always does)
  std::string_view whenPositive = {};  // checked only while this column of the row holds a number above 0
  std::vector<Condition> when = {};    // checked only on rows that meet all of these
};

const std::vector<Reference>& References() {
  static const std::vector<Reference> references = [] {
    // The flag after the target says whether "0" means none. It is set where a list may end at
    // "0"; elsewhere "0" is looked up like other ids and reported, since ids start at 1.
    std::vector<Reference> all = {
        {kNpc, "attackSkill", 0, Target::Card, false},
        {kNpc, "skill", 9, Target::Card, false},
        {kNpc, "model", 0, Target::Controller, false},
        {kKizuna, "skill", 3, Target::Buff, false},
        {kKizuna, "skill", 3, Target::Text, false},  // a tier's buff id is also its description key
        {kKizuna, "describe", 0, Target::Text, false},
        {kKizuna, "additional", 0, Target::Text, false},
        {kShopRefresh, "card", 99, Target::Card, true},
        {kMapMonster, "group", 99, Target::Group, true},
        {kMapMonsterGroup, "monster", 99, Target::Npc, true},
        {kTalent, "id", 0, Target::Npc, false},
        {kTalent, "bossID", 0, Target::Npc, false},
        {kTalent, "skill", 5, Target::Buff, false},
        {kFastMode, "monsterID_1", 0, Target::Npc, false, "monsterNum_1"},
        {kFastMode, "monsterID_2", 0, Target::Npc, false, "monsterNum_2"},
    };
    // Both card tables have the same columns and thus the same references, so each entry is made
    // twice, once per table.
    for (TableId table : {kSkills, kBuff}) {
      all.push_back({table, "petID", 0, Target::Npc, true});  // 0: the raised corpse's own id
      all.push_back({table, "passive", 0, Target::Card, true});
      all.push_back({table, "kizuna", 3, Target::Bond, false});
      for (std::string_view column : {"name", "explain", "describe"})
        all.push_back({table, column, 0, Target::Text, false});
    }
    // Aura rows name the buffs they grant; bond auras and master-bond rows name a bond.
    all.push_back(
        {kBuff, "property", 2, Target::Buff, false, {}, {{"attackType", "aura"}, {"specialType", "kizuna", false}}});
    all.push_back(
        {kBuff, "property1", 0, Target::Bond, false, {}, {{"attackType", "aura"}, {"specialType", "kizuna"}}});
    // No condition on specialType is needed here, since the attack type alone tells that the cell
    // holds a bond name.
    all.push_back({kBuff, "property1", 0, Target::Bond, false, {}, {{"attackType", "masterKizuna"}}});
    return all;
  }();
  return references;
}

// The id matters for Target::Card only, whose rows are spread over two tables. For the other
// targets callers pass 0.
constexpr TableId TargetTable(Target target, int64_t id) {
  switch (target) {
    case Target::Npc: return kNpc;
    case Target::Card: return id < CardId::kFirstBuffId ? kSkills : kBuff;
    case Target::Skill: return kSkills;
    case Target::Buff: return kBuff;
    case Target::Bond: return kKizuna;
    case Target::Group: return kMapMonsterGroup;
    case Target::Text: return kLanguage;
    case Target::Controller: return kAnim;
  }
  // Not reached for the targets listed; it gives the function a value on the path after the
  // switch.
  return kNpc;
}

// These targets are looked up by number, so the cell has to parse as an id first. Bonds, texts and
// controllers are looked up by the cell's text as it stands.
constexpr bool IsIdTarget(Target target) {
  return target == Target::Npc || target == Target::Card || target == Target::Skill || target == Target::Buff ||
         target == Target::Group;
}

// The animation controller a model carries: its last path segment.
std::string_view ControllerOf(std::string_view model) {
  // A model "Units/Mage" gives "Mage", and a model without a slash is taken whole.
  const std::size_t slash = model.rfind('/');
  return slash == std::string_view::npos ? model : model.substr(slash + 1);
}

// Why `text` names no row of the target, or nothing when it does.
std::optional<std::string> Unresolved(const Checker& checker, Target target, std::string_view text) {
  // Handled first because the lookup key is only a part of the cell. The message shows both the
  // part and the whole model path.
  if (target == Target::Controller) {
    const std::string_view controller = ControllerOf(text);
    if (checker.table(kAnim).Find(controller)) return std::nullopt;
    return "animation controller " + Quoted(controller) + " of model " + Quoted(text) + " has no row in AnimConfig";
  }
  if (!IsIdTarget(target)) {
    // Only bonds and texts get this far, and their table does not depend on an id, so 0 does.
    const TableId table = TargetTable(target, 0);
    if (checker.table(table).Find(text)) return std::nullopt;
    const char* what = target == Target::Bond ? "bond " : "text key ";
    return what + Quoted(text) + " has no row in " + std::string(kTableNames[table]);
  }
  const std::optional<int64_t> id = ParseInteger(text);
  if (!id) return Quoted(text) + " is not an id";
  // For a card the parsed id picks the table, so the message names the one in which the row was
  // expected.
  const TableId table = TargetTable(target, *id);
  if (checker.table(table).Find(*id)) return std::nullopt;
  const char* what = target == Target::Npc     ? "NPC id "
                     : target == Target::Group ? "group id "
                     : target == Target::Card  ? "card id "
                     : target == Target::Skill ? "skill id "
                                               : "buff id ";
  return what + Quoted(text) + " has no row in " + std::string(kTableNames[table]);
}

// Keeps a reference from being checked on rows where the same column means something else, such as
// a property cell that names a stat instead of a buff. All conditions must hold, and an empty list
// is met by each row.
bool Applies(const Reference& reference, const Row& row) {
  for (const Condition& condition : reference.when)
    if ((row.Cell(condition.column) == condition.value) != condition.equal) return false;
  if (reference.whenPositive.empty()) return true;
  // An empty or malformed count gives nothing and the reference is skipped, so a fast-mode stream
  // with 0 monsters may name an id that does not exist.
  const auto count = row.Number(reference.whenPositive);
  return count && *count > 0;
}

void CheckReference(Checker& checker, const Reference& reference, const std::string& column) {
  const Schema& schema = SchemaOf(reference.table);
  // The schema tells whether CheckCell has already judged this cell as a number.
  const Column* spec = schema.Find(column);
  const bool numericCell = spec && spec->kind != Kind::Text;  // a malformed number is already reported
  for (const Row& row : checker.table(reference.table).rows) {
    const std::string_view text = row.Cell(column);
    if (text.empty() || (reference.zeroIsNone && text == "0") || !Applies(reference, row)) continue;
    // Skips what CheckCell has reported as malformed. An id held in a text column, such as an
    // aura's "property1", had no such check and goes on, so Unresolved reports it as not being an
    // id.
    if (numericCell && IsIdTarget(reference.target) && !ParseInteger(text)) continue;
    if (auto why = Unresolved(checker, reference.target, text)) checker.Report(reference.table, row, column, *why);
  }
}

void CheckReferences(Checker& checker) {
  for (const Reference& reference : References()) {
    if (!checker.usable(reference.table)) continue;
    // Checking against a table that could not be read would only repeat its one problem many times.
    const bool targetUsable = reference.target == Target::Card ? checker.usable(kSkills) && checker.usable(kBuff)
                                                               : checker.usable(TargetTable(reference.target, 0));
    if (!targetUsable) continue;
    // A count of 0 marks a single column whose name is used as it stands; otherwise column1 to
    // columnN are each checked separately.
    if (reference.count == 0) {
      CheckReference(checker, reference, std::string(reference.column));
    } else {
      for (int i = 1; i <= reference.count; ++i)
        CheckReference(checker, reference, NumberedColumn(reference.column, i));
    }
  }
}

// ------------------------------------------------------------------------------------------------ fixed rows

// Cards the code casts or gives by number: the stand-in for missing ids (404), the unit's own casts (19100,
// 19110, 19120), the warrior bond's resolve (20115) and the skill a shared bond gives (92000).
constexpr std::array<int64_t, 6> kCardsByNumber = {404, 19100, 19110, 19120, 20115, 92000};
// Card families the code names: the fallback offer and the tutorial's fixed offers (grades 0..2 each).
constexpr std::array<int64_t, 9> kNamedCardFamilies = {1000, 1001, 1002, 1048, 3025, 3029, 3048, 3073, 3093};
// Reward cards 900t0..900t2 for star tiers t = 2..6.
constexpr int64_t kFirstRewardTier = 2, kLastRewardTier = 6;
// Used twice: CheckFixedRows demands a KizunaBuff row for each, and AllMechanics demands a
// reachable card that carries each.
constexpr std::array<std::string_view, 4> kBondsWithRules = {"fire", "frost", "lightning", "combat"};
constexpr std::array<int, 35> kLanguageIds = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  26,  30,
                                              34,  37,  45,  46,  49,  73,  83,  101, 102, 103, 111, 112,
                                              113, 114, 115, 116, 125, 128, 129, 138, 139, 140, 143};

std::vector<int64_t> RewardCardIds() {
  std::vector<int64_t> ids;
  // Tier 2 at grade 0 gives 89999 + 20 + 1 = 90020, and tier 6 at grade 2 gives 89999 + 60 + 1 + 2
  // = 90062: fifteen ids in all.
  for (int64_t tier = kFirstRewardTier; tier <= kLastRewardTier; ++tier)
    for (int64_t grade = 0; grade < 3; ++grade) ids.push_back(89999 + 10 * tier + 1 + grade);
  return ids;
}

// The highest star level a unit can reach: 3 x the best star (at least 5) x the longest deployed row. Star
// levels are 32-bit, so a table claiming more than that asks for the rows up to the largest one.
int64_t HighestStarLevel(const Checker& checker) {
  // The floors hold even when the tables are empty or claim less. Five is also the largest boost
  // that grades 0 to 2 can give in StarLevelOf, 2 + 3, which can exceed a card's own star.
  int64_t star = 5, row = 9;
  for (TableId table : {kSkills, kBuff})
    for (const Row& r : checker.table(table).rows) star = std::max(star, r.Integer("star").value_or(0));
  for (const Row& r : checker.table(kShop).rows) row = std::max(row, r.Integer("myCardNum").value_or(0));
  // The factor 3 is the weight of a grade-2 card, grade + 1. With the floors this is 3 x 5 x 9 =
  // 135. It is computed as a double because the cells may hold large 64-bit values whose product
  // would overflow an integer.
  const double level = 3.0 * static_cast<double>(star) * static_cast<double>(row);
  return level >= INT32_MAX ? INT32_MAX : static_cast<int64_t>(level);
}

// One report for a run of missing rows, from the first key to the last (the same key for a run of one).
void ReportMissingRun(Checker& checker, TableId table, const std::string& first, const std::string& last,
                      std::string_view why) {
  // For "3" to "5" the text becomes: is missing, and so are the rows up to "5". A run of one
  // leaves the second half out.
  const std::string run = first == last ? "" : ", and so are the rows up to " + Quoted(last);
  checker.Report(table, first, "", "is missing" + run + ": " + std::string(why));
}

// A run is a stretch of neighbours in the given list, not of consecutive numbers, so the order in
// which callers build the list decides what is reported together.
void RequireRows(Checker& checker, TableId table, const std::vector<std::string>& keys, std::string_view why) {
  if (!checker.usable(table)) return;
  // Runs of missing keys are reported once, from the first to the last.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (checker.table(table).Find(keys[i])) continue;
    // Extends the run while the following keys are absent too. If the 2nd and 3rd of five keys are
    // absent, last stops at the 3rd and one problem covers both.
    std::size_t last = i;
    while (last + 1 < keys.size() && !checker.table(table).Find(keys[last + 1])) ++last;
    ReportMissingRun(checker, table, keys[i], keys[last], why);
    // Continues behind the run; the loop's own increment then moves to the key after it, which is
    // known to be present or past the end.
    i = last;
  }
}

// The rows keyed first..last (first >= 1, last below the int64 maximum), reported as RequireRows reports
// missing runs, in time of the rows the table has rather than of the range, which a table can make huge.
void RequireRowRange(Checker& checker, TableId table, int64_t first, int64_t last, std::string_view why) {
  if (!checker.usable(table)) return;
  // Only keys inside the range are gathered, so its size is bounded by the table, even when the
  // range runs to the 32-bit maximum.
  std::vector<int64_t> present;
  for (const Row& row : checker.table(table).rows)
    if (const std::optional<int64_t> id = ParseInteger(row.key); id && *id >= first && *id <= last) present.push_back(*id);
  // Rows are in file order, and the sweep below needs the ids rising.
  std::sort(present.begin(), present.end());
  // The lowest id not yet accounted for. With a range of 1 to 6 and rows 1, 2 and 5, it goes 1, 2,
  // 3; at 5 the run 3 to 4 is reported and it becomes 6.
  int64_t next = first;
  for (const int64_t id : present) {
    if (id > next) ReportMissingRun(checker, table, std::to_string(next), std::to_string(id - 1), why);
    // A repeated id leaves the value as it is. Adding 1 cannot overflow, since the last id has to
    // lie below the 64-bit maximum.
    next = std::max(next, id + 1);
  }
  // Reports the tail behind the highest row present, or the whole range when no row falls inside
  // it: in the example above, row 6.
  if (next <= last) ReportMissingRun(checker, table, std::to_string(next), std::to_string(last), why);
}

void CheckFixedRows(Checker& checker) {
  std::vector<std::string> skills, buffs;
  // Sorts each id into the list of its table by the same split as CardRow. The ids are gathered
  // first and checked in one go, so that neighbours can be reported as one run.
  const auto require = [&](int64_t id) { (id < CardId::kFirstBuffId ? skills : buffs).push_back(std::to_string(id)); };
  for (int64_t id : kCardsByNumber) require(id);
  // A family number times 10 is its grade-0 id: 1000 gives the cards 10000, 10001 and 10002.
  for (int64_t family : kNamedCardFamilies)
    for (int64_t grade = 0; grade < 3; ++grade) require(family * 10 + grade);
  for (int64_t id : RewardCardIds()) require(id);
  RequireRows(checker, kSkills, skills, "the code casts or offers it by number");
  RequireRows(checker, kBuff, buffs, "the code gives or offers it by number");
  RequireRows(checker, kNpc, {"1"}, "corpses and raised corpses are built from it");
  RequireRows(checker, kTalent, {"tutorial"}, "the tutorial's hero and talents");
  RequireRowRange(checker, kShop, 1, 6, "one row per shop level");
  RequireRowRange(checker, kShopRefresh, 1, 6, "one card pool per star tier");
  RequireRows(checker, kKizuna, {kBondsWithRules.begin(), kBondsWithRules.end()}, "a bond the code gives its own rule");
  std::vector<std::string> language;
  for (int id : kLanguageIds) language.push_back(std::to_string(id));
  RequireRows(checker, kLanguage, language, "a text the code shows by number");
  // The range depends on the stars and the row lengths in these three tables. If one of them is
  // unread, the highest level would be a guess, so the check is left out. With the floors alone
  // the range is already 1 to 135.
  if (checker.usable(kSkills) && checker.usable(kBuff) && checker.usable(kShop))
    RequireRowRange(checker, kLevel, 1, std::max<int64_t>(100, HighestStarLevel(checker)),
                    "monsters are built at layers 1 to 100 and heroes at every reachable star level");
  // Filled layer by layer within each difficulty, which makes a gap of several layers one run in
  // the report: 5 tutorial keys, then 5 x 30 = 150 more.
  std::vector<std::string> fast;
  for (int layer = 1; layer <= 5; ++layer) fast.push_back("0_" + std::to_string(layer));
  for (int difficulty = 1; difficulty <= 5; ++difficulty)
    for (int layer = 1; layer <= 30; ++layer) fast.push_back(std::to_string(difficulty) + "_" + std::to_string(layer));
  RequireRows(checker, kFastMode, fast, "the tutorial layers 1 to 5 and fast-mode layers 1 to 30 of each difficulty");
}

// ------------------------------------------------------------------------------------------------ value rules

void CheckPositive(Checker& checker, TableId table, const Row& row, std::string_view column, std::string_view why) {
  // An empty or malformed cell is not judged here; the schema decides whether it may be empty.
  const auto value = row.Number(column);
  if (value && *value <= 0) checker.Report(table, row, column, "must be above 0 (" + std::string(why) + ")");
}

void UnitRule(Checker& checker) {
  for (const Row& row : checker.table(kNpc).rows) {
    CheckPositive(checker, kNpc, row, "maxHP", "the size rule divides by it");
    CheckPositive(checker, kNpc, row, "atkSpeed", "the attack timers divide by it");
    CheckPositive(checker, kNpc, row, "skillSpeed", "the attack timers divide by it");
    // An empty "corpse" cell is allowed by the schema and passes; only a negative number has no
    // meaning in the rule given by the message.
    if (const auto corpse = row.Integer("corpse"); corpse && *corpse < 0)
      checker.Report(kNpc, row, "corpse", "must be 0 (no corpse) or 1 and above (always a corpse)");
  }
}

// Only exactly 0 is refused, because the concern is the division and not the size of the value.
void LevelRule(Checker& checker) {
  for (const Row& row : checker.table(kLevel).rows)
    if (const auto damage = row.Number("starDamage"); damage && *damage == 0)
      checker.Report(kLevel, row, "starDamage", "must not be 0: the next shop rebuild divides by it");
}

void FastModeRule(Checker& checker) {
  for (const Row& row : checker.table(kFastMode).rows) {
    CheckPositive(checker, kFastMode, row, "time", "a stream of 0 s spawns nothing and the layer is won at once");
    // A row describes two monster streams whose columns end in "_1" and "_2", and the same tests
    // apply to both.
    for (std::string_view k : {"1", "2"}) {
      const std::string num = "monsterNum_" + std::string(k), interval = "interval_" + std::string(k);
      const auto count = row.Integer(num);
      if (count && *count < 0) checker.Report(kFastMode, row, num, "must not be negative");
      // The interval matters only for a stream that has monsters, so an unused stream may keep
      // both its count and its interval at 0.
      if (count && *count > 0) CheckPositive(checker, kFastMode, row, interval, "a batch would come every frame");
    }
  }
}

void BondRule(Checker& checker) {
  for (const Row& row : checker.table(kKizuna).rows) {
    // Count of the nearest earlier tier that has one. An empty tier does not change it, so with
    // tier 2 empty, tier 3 is compared with tier 1.
    std::optional<int64_t> previous;
    for (int tier = 1; tier <= 3; ++tier) {
      const std::string num = NumberedColumn("num", tier), skill = NumberedColumn("skill", tier);
      // Both cells empty means a tier that is not used, which is fine. The problem is filed under
      // whichever of the two is empty.
      if (row.Cell(num).empty() != row.Cell(skill).empty())
        checker.Report(kKizuna, row, row.Cell(num).empty() ? skill : num,
                       "tier " + std::to_string(tier) + " needs both its count and its buff");
      const auto count = row.Integer(num);
      if (!count) continue;
      if (*count < 1) checker.Report(kKizuna, row, num, "must be at least 1");
      // The first tier whose count is reached wins, so the counts must fall from tier 1 to tier 3.
      if (previous && *count >= *previous)
        checker.Report(kKizuna, row, num,
                       "must be below the count of the tier before it (" + std::to_string(*previous) +
                           "), or the tier can never be reached");
      previous = count;
    }
    if (row.Cell("remarks") != row.key)
      checker.Report(kKizuna, row, "remarks",
                     "must equal the bond name " + Quoted(row.key) + " (the cheat panel's bond filter compares them)");
  }
}

void ShopLevelRule(Checker& checker) {
  // Counts positions, not keys: it rises by one per row whatever the row is called. Keys in the
  // order 1, 3, 2 are therefore reported at both the second and the third row.
  int64_t expected = 1;
  for (const Row& row : checker.table(kShop).rows) {
    if (row.key != std::to_string(expected))
      checker.Report(kShop, row, "",
                     "shop levels must rise 1 to 6 in file order; expected " + Quoted(std::to_string(expected)));
    ++expected;
    // An empty cell gives no value and is left to the schema, where these columns are required.
    for (std::string_view column : {"gold", "shopCardNum", "myCardNum"})
      if (const auto value = row.Integer(column); value && *value < 1)
        checker.Report(kShop, row, column, "must be at least 1");
    // Level 6 is the last one, so its experience cell is free to hold 0.
    if (const auto exp = row.Integer("exp"); exp && *exp < 1 && row.key != "6")
      checker.Report(kShop, row, "exp", "must be at least 1 below level 6");
  }
}

// Ids that have a fixed role and so must not also be sold from a pool: the fallback family, the
// block of a unit's own casts, the cards used by number and the rewards. The tutorial families are
// not among them, so pools may list those.
bool IsReservedCardId(int64_t id) {
  const std::vector<int64_t> rewards = RewardCardIds();
  return (id >= 10000 && id <= 10002) || (id >= 19100 && id <= 19129) ||
         std::find(kCardsByNumber.begin(), kCardsByNumber.end(), id) != kCardsByNumber.end() ||
         std::find(rewards.begin(), rewards.end(), id) != rewards.end();
}

void ShopPoolRule(Checker& checker) {
  // The rule looks up cards of both tables, and with one of them unread each pool entry would be
  // reported as having no card.
  if (!checker.usable(kSkills) || !checker.usable(kBuff)) return;
  for (const Row& row : checker.table(kShopRefresh).rows) {
    const auto tier = ParseInteger(row.key);
    // Counts the entries read before the pool ends, including those reported below, so one wrong
    // id does not also trigger the message about too few families.
    int families = 0;
    for (int i = 1; i <= 99; ++i) {
      const std::string column = NumberedColumn("card", i);
      const std::string_view text = row.Cell(column);
      // CheckSeries treats "0" as a proper end of the list; this rule is stricter for the shop
      // pools and wants them ended by an empty cell.
      if (text == "0") {
        checker.Report(kShopRefresh, row, column,
                       "\"0\" is listed as card 0 by the collection window; end pools with \"\"");
        break;
      }
      const auto id = ParseInteger(text);
      // An empty cell ends the pool. A malformed one stops the walk as well and has been reported
      // by CheckCell.
      if (!id) break;
      ++families;
      // From here to the grade loop the tests exclude one another, so an id gets the first
      // complaint that fits. The grade rows are looked for only once the id is known to be an
      // ordinary family id.
      if (*id < 10000 || *id > 99999) {
        checker.Report(kShopRefresh, row, column, "card ids have five digits");
      } else if (*id % 10 != 0) {
        checker.Report(kShopRefresh, row, column,
                       "lists grade " + std::to_string(*id % 10) + "; pools list grade-0 ids (the family id)");
      } else if (IsReservedCardId(*id)) {
        checker.Report(kShopRefresh, row, column, Quoted(text) + " is an id the code gives its own role");
      } else {
        // For 12340 this looks for 12341 and 12342. Row 12340 itself is left to the reference
        // check on the same column.
        for (int64_t grade = 1; grade < 3; ++grade)
          if (!CardRow(checker, *id + grade))
            checker.Report(kShopRefresh, row, column,
                           "grade " + std::to_string(grade) + " card " + Quoted(std::to_string(*id + grade)) +
                               " has no row in " + std::string(CardTableName(*id)) + " (merges make it)");
      }
      // Stands apart from the tests above, so a card can be reported for its tier as well. Two
      // optionals are compared: an empty "star" differs from the tier and is reported too.
      if (const Row* card = CardRow(checker, *id); card && tier && card->Integer("star") != tier)
        checker.Report(kShopRefresh, row, column,
                       "card " + Quoted(text) + " has \"star\" " + Quoted(card->Cell("star")) + " but sits in tier " +
                           Quoted(row.key));
    }
    // The first tier is exempt because reward choices start at tier 2.
    if (tier && *tier >= kFirstRewardTier && families < 4)
      checker.Report(kShopRefresh, row, "",
                     "lists " + std::to_string(families) + " card families; a reward choice needs at least 4");
  }
}

// Amount columns of buff properties whose amount is an id: the cell holds id x 1000 and names a row.
struct IdProperty {
  std::string_view name;
  Target target;
};
// Shared by CheckProperties, which verifies the ids, and ReachableRows, which follows them. A
// property whose amount is an id has to be added here for both to know it.
constexpr std::array<IdProperty, 9> kIdProperties = {{{"replace_Attack_ID", Target::Card},
                                                      {"golem_Property_ID", Target::Card},
                                                      {"fireBombID", Target::Skill},
                                                      {"frostKizunaID", Target::Buff},
                                                      {"petSkill", Target::Card},
                                                      {"cannibal", Target::Skill},
                                                      {"activeSkillBuffList", Target::Buff},
                                                      {"werewolfForm", Target::Buff},
                                                      {"useSkill", Target::Card}}};

void CheckProperties(Checker& checker, TableId table, const Row& row) {
  // Applies to rows whose property cells name stats or effects with an amount beside them; the
  // other uses of these cells are turned away by the test below.
  const std::string_view attackType = row.Cell("attackType");
  // Aura and master-bond rows and treasure cards use the property cells for ids, bond names and gold.
  if (IsOneOf(attackType, {"aura", "masterKizuna"}) || row.Cell("specialType") == "treasures") return;
  for (std::string_view k : {"1", "2"}) {
    const std::string property = "property" + std::string(k), amountColumn = "propertyNum" + std::string(k);
    const std::string_view name = row.Cell(property);
    if (name.empty()) continue;
    // Only the second amount is tested, because "propertyNum1" is a required column and its empty
    // cell is already reported by the schema.
    if (k == "2" && row.Cell(amountColumn).empty())
      checker.Report(table, row, amountColumn, "is empty although \"property2\" names " + Quoted(name));
    const auto amount = row.Number(amountColumn);
    if (!amount) continue;
    // The length test makes the substr legal and also keeps a bare "_Mul", with no property in
    // front of it, from counting as a multiplier.
    const bool multiplier = name.size() > 4 && name.substr(name.size() - 4) == "_Mul";
    const bool chance = IsOneOf(name, {"eva", "parry", "explode_NoDestroy"});
    if (multiplier && *amount == 0)
      checker.Report(table, row, amountColumn, "a multiplier of 0 divides by zero when the buff is removed");
    // Amounts are in thousandths, so 1000 is a chance of exactly 1.
    if (chance && *amount == 1000)
      checker.Report(table, row, amountColumn, "a chance of 1000 divides by zero when the buff is removed");
    // Amounts are multiplied by the layer count: x1.1 at two layers is x2.2, a chance of 0.3 is 0.6.
    if ((multiplier || chance) && row.Integer("maxLayer").value_or(0) >= 1)
      checker.Report(table, row, "maxLayer",
                     "must be 0: " + Quoted(name) + " would be multiplied by the layer count, not stacked");
    // At most one entry matches, as the names in the list differ. For properties that are no ids
    // the loop does nothing.
    for (const IdProperty& idProperty : kIdProperties) {
      if (name != idProperty.name) continue;
      // An amount of 20115000 stands for id 20115.
      const double id = *amount / 1000;
      // The round trip through an integer drops a fraction: 20115500 gives 20115.5, which differs
      // from 20115, so the amount is no whole id and the lookup is not tried.
      if (id != static_cast<double>(static_cast<int64_t>(id))) {
        checker.Report(table, row, amountColumn, "names an id, so it must be the id x 1000");
      } else if (auto why = Unresolved(checker, idProperty.target, std::to_string(static_cast<int64_t>(id)))) {
        checker.Report(table, row, amountColumn, *why);
      } else if (row.Integer("maxLayer").value_or(0) != 0) {
        checker.Report(table, row, "maxLayer", "must be 0: a second layer would double the id in " + Quoted(name));
      }
    }
  }
  // The two area battle-cry queues are taken off together, one entry of each per cast.
  const bool cryDamage = IsOneOf("areaBattlecry_Damage", {row.Cell("property1"), row.Cell("property2")});
  const bool cryArea = IsOneOf("areaBattlecry_Area", {row.Cell("property1"), row.Cell("property2")});
  // True when exactly one of the two is there; rows with both or neither pass. The report goes to
  // the cell holding the lone half, found by testing for the common prefix at position 0.
  if (cryDamage != cryArea)
    checker.Report(table, row, row.Cell("property1").rfind("areaBattlecry", 0) == 0 ? "property1" : "property2",
                   "\"areaBattlecry_Damage\" and \"areaBattlecry_Area\" are taken off in pairs: give the row both");
}

// Auras, damage over time and buff casts on several units.
void CheckBuffKinds(Checker& checker, TableId table, const Row& row) {
  // Called for each row of both card tables; the tests below pick out their rows by attack type,
  // special type or property name.
  const std::string_view attackType = row.Cell("attackType"), specialType = row.Cell("specialType");
  if (attackType == "aura") {
    if (!IsOneOf(row.Cell("effectTarget"), {"self", "master", "master_Pet", "pet_Sole", "friend", "enemy"}))
      checker.Report(table, row, "effectTarget",
                     "an aura grants to \"self\", \"master\", \"master_Pet\", \"pet_Sole\", \"friend\" or "
                     "\"enemy\"; anything else grants nothing");
    // A scaled grant lasts 600 ms: a longer interval leaves gaps in the cover.
    if (IsOneOf(specialType, {"percent", "kizuna"}))
      if (const auto interval = row.Number("interval"); interval && *interval >= 600)
        checker.Report(table, row, "interval", "a scaled aura's grants last 600 ms, so it must grant more often");
  }
  if (IsOneOf(row.Cell("property2"), {"shadow_DOT", "bleed_DOT"}))
    checker.Report(table, row, "property2", "damage over time only works as \"property1\"");
  // A buff on a single target may have a size of 0. From two targets on, others have to be found
  // within the reach, so it must be positive.
  if (attackType == "buff" && row.Integer("effectTargetNum").value_or(0) >= 2)
    if (const auto size = row.Number("skillSize"); size && *size <= 0)
      checker.Report(table, row, "skillSize", "a buff cast on several units needs a reach above 0");
}

// What one skill or buff row must hold for its kind.
void CheckSkillRow(Checker& checker, TableId table, const Row& row) {
  const std::string_view attackType = row.Cell("attackType"), specialType = row.Cell("specialType");
  // Kept as an optional: tests written with "cd &&" stay silent on an empty or malformed cell,
  // which the schema reports as a required number.
  const auto cd = row.Number("CD");
  const bool summon = attackType == "summon";
  if (!summon && !row.Cell("petMaxNum").empty())
    checker.Report(table, row, "petMaxNum", "must be \"\" on a row that is not a summon");
  if (summon) {
    // An absent cap fails as well as one below 1. The schema allows an empty "petMaxNum", so this
    // is the place where a summon without a cap is noticed.
    if (const auto cap = row.Integer("petMaxNum"); !cap || *cap < 1)
      checker.Report(table, row, "petMaxNum", "a summon needs a pet cap of at least 1");
    // "petNum" is a required column, so only its value is tested here.
    if (const auto num = row.Integer("petNum"); num && *num < 1)
      checker.Report(table, row, "petNum", "a summon makes at least 1 pet");
  }
  if (attackType == "bullet") {
    if (const auto num = row.Integer("bulletNum"); num && *num < 1)
      checker.Report(table, row, "bulletNum", "a bullet skill fires at least 1 projectile");
    CheckPositive(checker, table, row, "speed", "projectile lifetimes divide by it");
    // Unlike "speed", the "range" column may be empty by the schema, so the empty cell is refused
    // here together with values of 0 or less.
    if (const auto range = row.Number("range"); !range || *range <= 0)
      checker.Report(table, row, "range", "a bullet skill needs a range above 0 (its flight range)");
  }
  if (table == kSkills && attackType == "buff")
    checker.Report(table, row, "attackType", "a buff cast reads the BuffConfig row of its id, so it must be one");
  // A row that a slot can really cast: an attack type that acts, and a cooldown below 999000. The
  // three columns tested next may be empty on other rows, which is why the schema leaves them
  // optional.
  const bool castable = IsOneOf(attackType, {"bullet", "instant", "summon", "buff"}) && cd && *cd < kNever;
  if (castable) {
    if (!IsOneOf(row.Cell("atkSpeedType"), {"attack", "skill", "all"}))
      checker.Report(table, row, "atkSpeedType",
                     "must be \"attack\", \"skill\" or \"all\" on a castable row, or "
                     "the unit casts again without a pause");
    if (!IsOneOf(row.Cell("animTrigger"), {"ATK", "MAG", "SING"}))
      checker.Report(table, row, "animTrigger", "must be \"ATK\", \"MAG\" or \"SING\" on a castable row");
    if (!IsOneOf(row.Cell("target"), {"enemy", "self", "friend", "corpse"}))
      checker.Report(table, row, "target",
                     "must be \"enemy\", \"self\", \"friend\" or \"corpse\", or the AI never "
                     "casts the row");
  }
  // Cards that work by their presence in the slot list. They are recognised by attack type or by
  // special type, since some of them carry an attack type that would otherwise be cast.
  const bool modifiesOthers = IsOneOf(attackType, {"passive", "aura", "masterKizuna", "kizunaNum"}) ||
                              IsOneOf(specialType, {"endow", "hitCast", "criCast", "bullet_Combo", "curseAura",
                                                    "autoSummon", "equilibriumLevel", "treasures"});
  if (modifiesOthers && cd && *cd < kNever)
    checker.Report(table, row, "CD", "a card that only changes others needs a \"CD\" of 999000 or more");
  // The reverse of the test above: a curse is expected to take its turn, so the cooldown may not
  // be the one that means never.
  if (specialType == "curse" && cd && *cd >= kNever)
    checker.Report(table, row, "CD", "a curse card needs a \"CD\" below 999000");
  if (IsOneOf(specialType, {"hitCast", "criCast"}))
    CheckPositive(checker, table, row, "length", "the trigger card charges every \"length\" ms");
  // The bound is the same 999000 that counts as endless, so a passive length of 998999 is reported
  // and 999000 passes.
  if (attackType == "passive")
    if (const auto length = row.Number("length"); length && *length < kNever)
      checker.Report(table, row, "length",
                     "a passive buff is rebuilt only with the skill list, so it needs 999000 "
                     "or more to last the fight");
  if (IsOneOf(specialType, {"cyclone", "storm", "sing"}) && row.Cell("flashVFX").empty())
    checker.Report(table, row, "flashVFX", "a \"" + std::string(specialType) + "\" row needs a flash effect");
  if (attackType == "instant" && IsOneOf(specialType, {"sing", "sector"}))
    if (const auto num = row.Integer("bulletNum"); num && *num < 1)
      checker.Report(table, row, "bulletNum", "a \"" + std::string(specialType) + "\" row casts at least 1 beam or strip");
  // In other rows "specialType2" is a word, so the schema types it as text and cannot demand a
  // number. That demand is made here, for this one kind.
  if (attackType == "instant" && specialType == "Pyroblast" && !row.Number("specialType2"))
    checker.Report(table, row, "specialType2",
                   "a \"Pyroblast\" row holds its detonation factor here (thousandths), or every cast fails");
  if (const auto layers = row.Integer("maxLayer"); layers && *layers < 0)
    checker.Report(table, row, "maxLayer", "must not be negative");
  CheckProperties(checker, table, row);
  CheckBuffKinds(checker, table, row);

  // The unit-side rules of a summon kind only apply when the pet's row carries that type.
  if (summon && IsOneOf(specialType, {"spellTotem", "triggerElf", "summonStrike", "skeletons"}))
    if (const Row* pet = checker.table(kNpc).Find(row.Cell("petID")); pet && pet->Cell("type") != specialType)
      checker.Report(table, row, "petID",
                     "the pet of a " + Quoted(specialType) + " summon must have that type, but NPC row " +
                         Quoted(pet->key) + " has " + Quoted(pet->Cell("type")));
}

// Rules for single rows that the code relies on by number. Each is skipped when its row is absent,
// since CheckFixedRows has reported that.
void CheckNamedRows(Checker& checker) {
  if (const Row* missing = checker.table(kSkills).Find("404")) {
    const auto cd = missing->Number("CD");
    // An empty cooldown counts as a failure too: this row has to be provably out of the casting
    // order.
    if (!cd || *cd < kNever)
      checker.Report(kSkills, *missing, "CD", "row 404 stands in for missing ids: keep it never cast");
    for (std::string_view column : {"passive", "kizuna1", "kizuna2", "kizuna3"})
      if (!missing->Cell(column).empty())
        checker.Report(kSkills, *missing, column, "row 404 must stay inert: leave it empty");
    if (missing->Integer("star").value_or(0) != 0)
      checker.Report(kSkills, *missing, "star", "row 404 must have star 0");
  }
  // Guards against a row that would hand out itself: the property on 20115 would give 20115 again.
  if (const Row* resolve = checker.table(kBuff).Find("20115"))
    for (std::string_view column : {"property1", "property2"})
      if (resolve->Cell(column) == "warriorKizuna_Mul")
        checker.Report(kBuff, *resolve, column, "row 20115 is given by \"warriorKizuna_Mul\" and must not give itself");
  for (int64_t id : RewardCardIds()) {
    const Row* reward = checker.table(kBuff).Find(id);
    if (!reward) continue;
    // A reward id whose row exists has to be recognisable as a reward by its attack type, whatever
    // its tier and grade.
    if (reward->Cell("attackType") != "threeEven")
      checker.Report(kBuff, *reward, "attackType", "a reward card must be \"threeEven\"");
    if (const auto cd = reward->Number("CD"); !cd || *cd < kNever)
      checker.Report(kBuff, *reward, "CD", "a reward card needs 999000 or more (no cooldown badge)");
  }
}

// The card families of the tier pools, in pool order, each once (as the shop and the mystery boxes read
// them: up to the first empty or "0" cell of a pool).
std::vector<int64_t> PoolFamilies(const Checker& checker) {
  std::vector<int64_t> families;
  for (const Row& row : checker.table(kShopRefresh).rows) {
    for (int i = 1; i <= 99; ++i) {
      const auto id = row.Integer(NumberedColumn("card", i));
      // An empty, malformed or "0" cell ends this row's pool, and the walk goes on with the next
      // row.
      if (!id || *id == 0) break;
      // Integer division drops the grade digit: 12340 becomes family 1234. The search keeps the
      // first occurrence and so the pool order, which a set would lose.
      if (*id > 0 && std::find(families.begin(), families.end(), *id / 10) == families.end())
        families.push_back(*id / 10);
    }
  }
  return families;
}

// Every card the shop can hand out: the pools' families, the fallback and the tutorial offers, each grade.
std::set<int64_t> ShopCardIds(const Checker& checker) {
  // A set merges families that are both in a pool and named by the code, so no card is checked
  // twice.
  std::set<int64_t> families(kNamedCardFamilies.begin(), kNamedCardFamilies.end());
  for (int64_t family : PoolFamilies(checker)) families.insert(family);
  std::set<int64_t> ids;
  for (int64_t family : families)
    for (int64_t grade = 0; grade < 3; ++grade) ids.insert(family * 10 + grade);
  // The ids are formed from the families, whether or not a row exists for them, so callers have to
  // allow for CardRow giving null.
  return ids;
}

void CardRule(Checker& checker) {
  if (!checker.usable(kSkills) || !checker.usable(kBuff)) return;
  // Covers all rows of both tables, including those no pool offers; the stricter demands on shop
  // cards follow below.
  for (TableId table : {kSkills, kBuff})
    for (const Row& row : checker.table(table).rows) CheckSkillRow(checker, table, row);
  CheckNamedRows(checker);
  const std::set<int64_t> cards = ShopCardIds(checker);
  for (int64_t id : cards) {
    const Row* row = CardRow(checker, id);
    // Rows that do not exist are left to the pool rule and the fixed-row check.
    if (!row) continue;
    const TableId table = id < CardId::kFirstBuffId ? kSkills : kBuff;
    for (std::string_view column : {"cardImage", "cardImage_1", "name", "explain", "describe"})
      if (row->Cell(column).empty()) checker.Report(table, *row, column, "a shop card shows it; it is empty");
    // Star 0 is fine for a unit's own skill but not here, because the star is also the tier in
    // which the card is sold.
    if (const auto star = row->Integer("star"); star && (*star < 1 || *star > 6))
      checker.Report(table, *row, "star", "a shop card has a star tier from 1 to 6");
  }
  // Basic attacks and own skills are no cards: a star would raise the star level of boss records.
  if (!checker.usable(kNpc)) return;
  for (const Row& unit : checker.table(kNpc).rows) {
    std::vector<std::string> columns = {"attackSkill"};
    for (int i = 1; i <= 9; ++i) columns.push_back(NumberedColumn("skill", i));
    for (const std::string& column : columns) {
      const auto id = unit.Integer(column);
      // Cards the shop hands out were checked above and need a star of at least 1, so a unit that
      // uses one as its own skill is not held to star 0.
      if (!id || cards.count(*id)) continue;
      if (const Row* skill = CardRow(checker, *id); skill && skill->Integer("star").value_or(0) != 0)
        checker.Report(id < CardId::kFirstBuffId ? kSkills : kBuff, *skill, "star",
                       "a unit's own skill has star 0 (it counts in the star level of boss records)");
    }
  }
}

// Icon names as the icon set spells its keys: lower-case letters and digits in words joined by single hyphens.
// A misspelt name would show the generated badge instead of the icon, so it is caught here.
bool IsIconName(std::string_view name) {
  // Refusing a leading hyphen here is also what allows the loop to read name[i - 1]: at i = 0 the
  // character is never a hyphen.
  if (name.empty() || name.size() > 64 || name.front() == '-' || name.back() == '-') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // A hyphen passes only after something other than a hyphen: "ice-ring" is accepted,
    // "ice--ring" fails at its second hyphen and "Ice" at its capital.
    if (!word && !(c == '-' && name[i - 1] != '-')) return false;
  }
  return true;
}

// Every "icon" cell names an icon, and whatever the shop, the rewards and the talent window show names one: a
// card's icon is its family's (the grade-0 row), a talent's its own.
void IconRule(Checker& checker) {
  for (TableId table : {kNpc, kSkills, kBuff, kKizuna})
    for (const Row& row : checker.table(table).rows)
      if (const std::string* icon = row.Find("icon"); icon && !icon->empty() && !IsIconName(*icon))
        checker.Report(table, row, "icon",
                       Quoted(*icon) + " is not an icon name (lower-case letters and digits joined by hyphens)");
  if (!checker.usable(kSkills) || !checker.usable(kBuff)) return;
  // Ids whose row must carry an icon. As a set it holds a family once, although three grades lead
  // to it.
  std::set<int64_t> shown;
  // Dividing by 10 and multiplying back clears the grade: 12341 and 12342 both become 12340, the
  // row that carries the family's icon.
  for (int64_t id : ShopCardIds(checker)) shown.insert(id / 10 * 10);
  for (int64_t id : RewardCardIds()) shown.insert(id / 10 * 10);
  // Talent ids go in as they are, because each talent row has its own icon.
  if (checker.usable(kTalent))
    for (const Row& hero : checker.table(kTalent).rows)
      for (int i = 1; i <= 5; ++i)
        if (const auto talent = hero.Integer(NumberedColumn("skill", i))) shown.insert(*talent);
  // Cell treats an absent "icon" like an empty one, and that is needed here: the column is sparse,
  // so the schema does not report rows without it.
  for (int64_t id : shown)
    if (const Row* row = CardRow(checker, id); row && row->Cell("icon").empty())
      checker.Report(id < CardId::kFirstBuffId ? kSkills : kBuff, *row, "icon",
                     "the card face, reward or talent window shows this row's icon; it is empty");
}

void PassiveChainRule(Checker& checker) {
  if (!checker.usable(kSkills) || !checker.usable(kBuff)) return;
  for (TableId table : {kSkills, kBuff}) {
    for (const Row& start : checker.table(table).rows) {
      const auto startId = ParseInteger(start.key);
      if (!startId) continue;
      // The ids walked so far from this start, in order; they serve to notice a return and to
      // print the path.
      std::vector<int64_t> chain = {*startId};
      const Row* row = &start;
      // The walk ends by itself at a row whose "passive" is empty or malformed.
      while (const auto next = row->Integer("passive")) {
        // Moves on to the next row within the condition. A "0" or a negative number ends the chain
        // before a lookup is tried, and an id without a row ends it after one.
        if (*next <= 0 || !(row = CardRow(checker, *next))) break;
        // An id seen before closes a loop. The walk always gets here or leaves earlier, because
        // each step adds a new id and the tables are finite.
        if (std::find(chain.begin(), chain.end(), *next) != chain.end()) {
          // Report each loop once, at its smallest id.
          if (*next == *startId && *startId == *std::min_element(chain.begin(), chain.end())) {
            std::string path;
            for (int64_t id : chain) path += std::to_string(id) + " -> ";
            checker.Report(table, start, "passive", "the chain " + path + std::to_string(*next) + " never ends");
          }
          break;
        }
        chain.push_back(*next);
      }
    }
  }
}

void HeroRule(Checker& checker) {
  if (!checker.usable(kTalent)) return;
  int heroes = 0;
  for (const Row& row : checker.table(kTalent).rows) {
    if (row.key.find_first_of(":;,") != std::string::npos)
      checker.Report(kTalent, row, "", "a hero name must not hold \":\", \";\" or \",\" (boss archives split on them)");
    // The tutorial hero is not offered in the list, so it does not count towards the eight.
    if (row.key != "tutorial") ++heroes;
    // The usable test sits in the loop condition, so without BuffConfig the talents are passed
    // over while the checks on the hero's unit still run.
    for (int i = 1; i <= 5 && checker.usable(kBuff); ++i) {
      const std::string column = NumberedColumn("skill", i);
      const Row* talent = checker.table(kBuff).Find(row.Cell(column));
      // A talent id without a row is reported by the reference check on the same column.
      if (!talent) continue;
      for (std::string_view cell : {"cardImage", "name", "explain"})
        if (talent->Cell(cell).empty())
          checker.Report(kBuff, *talent, cell,
                         "the talent window of hero " + Quoted(row.key) + " shows it; it is empty");
    }
    // Null both when NpcConfig is unread and when the id has no row; the hero's remaining checks
    // need the unit and are skipped.
    const Row* unit = checker.usable(kNpc) ? checker.table(kNpc).Find(row.Cell("id")) : nullptr;
    if (!unit) continue;
    // Looked up in SkillsConfig alone, so a buff id in "attackSkill" gives null and is reported as
    // not being a basic attack.
    const Row* attack =
        unit->Cell("attackSkill").empty() ? nullptr : checker.table(kSkills).Find(unit->Cell("attackSkill"));
    if (checker.usable(kSkills) && (!attack || attack->Cell("specialType") != "attack"))
      checker.Report(kNpc, *unit, "attackSkill",
                     "hero " + Quoted(row.key) + " needs a basic attack (specialType \"attack\")");
    // Covers the nine numbered slots only; "attackSkill" is a separate column and has to stay
    // filled.
    for (int i = 1; i <= 9; ++i) {
      const std::string column = NumberedColumn("skill", i);
      if (!unit->Cell(column).empty())
        checker.Report(kNpc, *unit, column,
                       "hero " + Quoted(row.key) +
                           " must have no own skills: mode \"battle\" would "
                           "drop a deployed card per own skill");
    }
  }
  if (heroes < 8)
    checker.Report(kTalent, "", "", "holds " + std::to_string(heroes) + " heroes; the hero list has 8 buttons");
}

void MapRule(Checker& checker) {
  if (!checker.usable(kMapMonster)) return;
  // Map names the table has to serve: the common one, the mini boss, and a boss map such as
  // "2001_Boss_15" for each layer in the list.
  std::vector<std::string> maps = {"2001", "2001_MiniBoss"};
  for (int layer : {15, 30, 45, 60, 75, 90, 100}) maps.push_back("2001_Boss_" + std::to_string(layer));
  for (const std::string& map : maps) {
    const auto& rows = checker.table(kMapMonster).rows;
    // One matching row is enough. The comparison is exact, so a row for "2001_Boss_15" does not
    // serve "2001".
    if (std::none_of(rows.begin(), rows.end(), [&](const Row& row) { return row.Cell("map") == map; }))
      checker.Report(kMapMonster, "", "map",
                     "no row serves map " + Quoted(map) + " (the spawner picks from an empty set)");
  }
}

// The bond names a card family puts on a unit: its grade-0 card's names, and once more the names of every
// "kizunaNum" row on that card's passive chain (the card itself included), which count twice.
std::vector<std::string_view> BondNamesOfFamily(const Checker& checker, int64_t family) {
  // The names are views into the checker's rows and hold only while the tables stay unchanged. A
  // name may occur more than once, and BondTierRule counts each occurrence.
  std::vector<std::string_view> names;
  const auto addNames = [&](const Row& row) {
    for (int k = 1; k <= 3; ++k)
      if (const std::string_view name = row.Cell(NumberedColumn("kizuna", k)); !name.empty()) names.push_back(name);
  };
  // Grade 0 speaks for the whole family, as the bonds of the other grades are not looked at.
  const Row* card = CardRow(checker, family * 10);
  if (!card) return names;
  addNames(*card);
  std::set<int64_t> seen;  // a looping chain is reported by the passive chain rule
  // The insert in the loop condition ends the walk at an id already visited, and a "passive" of 0
  // ends it too. The walk starts at the card itself, so a grade-0 card of type "kizunaNum" has its
  // names added a second time.
  for (int64_t id = family * 10; id > 0 && seen.insert(id).second;) {
    const Row* link = CardRow(checker, id);
    if (!link) break;
    if (id >= CardId::kFirstBuffId && link->Cell("attackType") == "kizunaNum") addNames(*link);
    id = link->Integer("passive").value_or(0);
  }
  return names;
}

void BondTierRule(Checker& checker) {
  if (!checker.usable(kBuff)) return;
  // How many bond names of each bond the shop's card families can gather on one unit, one card per family
  // (card families are rows of both card tables).
  const bool pools = checker.usable(kShopRefresh) && checker.usable(kSkills);
  // Keyed by views of the bond names in the rows, which outlive this function.
  std::map<std::string_view, int64_t> reach;
  if (pools)
    for (int64_t family : PoolFamilies(checker))
      for (std::string_view name : BondNamesOfFamily(checker, family)) ++reach[name];
  for (const Row& bond : checker.table(kKizuna).rows) {
    for (int tier = 1; tier <= 3; ++tier) {
      // An empty "skill" cell or an id without a row is passed over here.
      if (const Row* buff = checker.table(kBuff).Find(bond.Cell(NumberedColumn("skill", tier))))
        if (const auto length = buff->Number("length"); length && *length < kNever)
          checker.Report(kBuff, *buff, "length",
                         "bond " + Quoted(bond.key) + " tier " + std::to_string(tier) +
                             " is rebuilt only with the skill list; it needs 999000 or more");
      const std::string num = NumberedColumn("num", tier);
      const auto count = bond.Integer(num);
      // A bond that no pool card carries gets the value 0 here. With five families, one of which
      // counts twice, the value is 6: a tier needing 6 can be reached and one needing 7 is
      // reported.
      const int64_t reached = reach[bond.key];
      if (!count || !pools || reached >= *count) continue;
      checker.Report(kKizuna, bond, num,
                     "tier " + std::to_string(tier) + " needs " + std::to_string(*count) +
                         " bond cards, but the shop pools hold only " + std::to_string(reached) +
                         " card families of bond " + Quoted(bond.key) +
                         " (a \"kizunaNum\" card counting twice), so the tier is out of reach");
    }
  }
}

// ------------------------------------------------------------------------------------------------ derived ids

// A unit's own slots in slot order: "attackSkill", then "skill9" down to "skill1" (the highest own slot).
std::vector<int64_t> OwnSlots(const Row& unit) {
  std::vector<int64_t> slots;
  // Ids of 0 or less fill no slot, so the positions in the result are those of the slots in use.
  // With "attackSkill" 101, "skill1" 102 and "skill3" 103 the result is 101, 103, 102.
  if (const auto id = unit.Integer("attackSkill"); id && *id > 0) slots.push_back(*id);
  for (int i = 9; i >= 1; --i)
    if (const auto id = unit.Integer(NumberedColumn("skill", i)); id && *id > 0) slots.push_back(*id);
  return slots;
}

// An id without a row simply lacks the type, so callers may ask about ids that were only computed.
bool HasSpecialType(const Checker& checker, int64_t id, std::string_view specialType) {
  const Row* row = CardRow(checker, id);
  return row && row->Cell("specialType") == specialType;
}

// The ids that can sit in the slot directly below a card of `specialType`. When the shop offers such a card:
// every shop card (a deployed row is in the player's order), and a hero's highest own slot, which lies below
// the row's last card. And in every unit's own slots, the slot under such a skill.
std::set<int64_t> SlotsBelow(const Checker& checker, const std::set<int64_t>& shopCards,
                             std::string_view specialType) {
  std::set<int64_t> below;
  // If the shop cannot hand out such a card, no deployed row can contain one, and only the units'
  // own slots below matter.
  const bool offered = std::any_of(shopCards.begin(), shopCards.end(),
                                   [&](int64_t id) { return HasSpecialType(checker, id, specialType); });
  if (offered) {
    below = shopCards;
    // A hero has two possible units, the ordinary one and the boss one. The last entry of OwnSlots
    // is the highest own slot, which is the one the player's first card can sit on.
    for (const Row& hero : checker.table(kTalent).rows)
      for (std::string_view column : {"id", "bossID"})
        if (const Row* unit = checker.table(kNpc).Find(hero.Cell(column)))
          if (const std::vector<int64_t> own = OwnSlots(*unit); !own.empty()) below.insert(own.back());
  }
  for (const Row& unit : checker.table(kNpc).rows) {
    const std::vector<int64_t> own = OwnSlots(unit);
    // Entries of OwnSlots run from the bottom up, so own[i] lies directly under own[i + 1].
    // Comparing i + 1 with the size also copes with a unit that has no slots, where size - 1 would
    // wrap.
    for (std::size_t i = 0; i + 1 < own.size(); ++i)
      if (HasSpecialType(checker, own[i + 1], specialType)) below.insert(own[i]);
  }
  return below;
}

// The card a mystery box of grade g casts from family f is f x 10 + g, unless its row is left out of the boxes.
bool FitsAMysteryBox(const Row& row) {
  const auto cd = row.Number("CD");
  const bool leftOut = IsOneOf(row.Cell("specialType"), {"sing", "cyclone", "demonCome", "bearForm", "Form"}) ||
                       row.Cell("specialType2") == "ES";
  // An empty or malformed cooldown keeps the card out, as a box can use only what is known to be
  // castable.
  return cd && *cd < kNever && !leftOut;
}

// Looks at all rows, whether or not the game reaches them, so a single row naming the property is
// enough to switch on the mystery box check.
bool GivesProperty(const Checker& checker, std::string_view property) {
  for (TableId table : {kSkills, kBuff})
    for (const Row& row : checker.table(table).rows)
      if (row.Cell("property1") == property || row.Cell("property2") == property) return true;
  return false;
}

// Rows the battle code reaches by adding to an id: curses and their auras, auto-summon auras, summon strikes,
// skeleton mages, and the cards of mystery boxes.
void DerivedIdRule(Checker& checker) {
  if (!checker.usable(kSkills) || !checker.usable(kBuff) || !checker.usable(kNpc)) return;
  const std::set<int64_t> shopCards = ShopCardIds(checker);
  // Starts from the shop's cards and adds the units' own skills; ids without a row drop out in the
  // loop below.
  std::set<int64_t> slotIds = shopCards;  // every id a unit's slot can hold
  for (const Row& unit : checker.table(kNpc).rows)
    for (int64_t id : OwnSlots(unit)) slotIds.insert(id);
  // Files the problem under the card from which the id was formed, because the absent row has no
  // place of its own in the file.
  const auto require = [&](int64_t from, std::string_view column, TableId table, int64_t id, const std::string& why) {
    if (checker.table(table).Find(id)) return;
    checker.Report(from < CardId::kFirstBuffId ? kSkills : kBuff, std::to_string(from), column,
                   why + " " + std::string(kTableNames[table]) + " row " + Quoted(std::to_string(id)) +
                       ", which is missing");
  };
  for (int64_t id : slotIds) {
    const Row* row = CardRow(checker, id);
    if (!row) continue;
    const std::string_view attackType = row->Cell("attackType"), specialType = row->Cell("specialType");
    if (specialType == "curse") {
      if (id < CardId::kFirstBuffId)
        checker.Report(kSkills, *row, "specialType", "a curse card is a BuffConfig row: its curses are buffs");
      else
        require(id, "specialType", kBuff, id + 3, "a curse card becomes the passive curse");
    }
    if (attackType == "instant" && specialType == "summonStrike")
      require(id, "specialType", kSkills, id + 4, "a summon strike summons with");
  }
  // The offset combines the aura card's grade with the curse's own: curse 25001 under an aura of
  // grade 2 needs 25001 + 10000 + 6 = 35007. All three aura grades are demanded for each curse
  // found.
  for (int64_t id : SlotsBelow(checker, shopCards, "curseAura"))
    if (HasSpecialType(checker, id, "curse") && id >= CardId::kFirstBuffId)
      for (int64_t grade = 0; grade < 3; ++grade)
        require(id, "specialType", kBuff, id + 10000 + 3 * grade,
                "under a curse aura card of grade " + std::to_string(grade) + " the curse becomes");
  for (int64_t id : SlotsBelow(checker, shopCards, "autoSummon")) {
    const Row* row = CardRow(checker, id);
    // A "replication" summon is passed over, as are rows that are no summons, so neither needs a
    // row at id + 40000.
    if (!row || row->Cell("attackType") != "summon" || row->Cell("specialType") == "replication") continue;
    if (const auto cd = row->Number("CD"); cd && *cd < kNever)
      require(id, "attackType", kBuff, id + 40000, "under an auto-summon card the summon becomes the aura");
  }
  // Goes through all rows of both tables, not just slot ids. A summon with pet 50 needs the NPC
  // rows 60, 63 and 66.
  for (TableId table : {kSkills, kBuff})
    for (const Row& row : checker.table(table).rows)
      if (row.Cell("attackType") == "summon" && row.Cell("specialType") == "skeletons")
        if (const auto pet = row.Integer("petID"); pet && *pet > 0)
          for (int64_t offset : {10, 13, 16})
            if (!checker.table(kNpc).Find(*pet + offset))
              checker.Report(table, row, "petID",
                             "skeleton mages need NPC row " + Quoted(std::to_string(*pet + offset)));
  // The last check concerns boxes only, so it is dropped when nothing grants them or the pools
  // cannot be read.
  if (!checker.usable(kShopRefresh) || !GivesProperty(checker, "mysteryBoxes")) return;
  const std::vector<int64_t> families = PoolFamilies(checker);
  // One fitting family per grade is enough, since the box then has something to draw. Each grade
  // is judged separately, as a family's grades may have different cooldowns or kinds.
  for (int64_t grade = 0; grade < 3; ++grade) {
    const bool any = std::any_of(families.begin(), families.end(), [&](int64_t family) {
      const Row* card = CardRow(checker, family * 10 + grade);
      return card && FitsAMysteryBox(*card);
    });
    if (!any)
      checker.Report(kShopRefresh, "", "",
                     "no pool card of grade " + std::to_string(grade) +
                         " can fill a mystery box (each has a \"CD\" of 999000 or more or a kind the boxes leave "
                         "out), so a box would be drawn from an empty list");
  }
}

// ------------------------------------------------------------------------------------------------ mechanics

// Which skill table a mechanic's rows belong in: buff casts, passive chains, buff scalings and curses read
// BuffConfig rows, an endow card is read as a SkillsConfig row; the others may sit in either.
enum class CardTables { Either, Skills, Buffs };

// Cell values the battle code compares with, of one column. The content is designed so that every such rule is
// played by some row, and the check holds it to that. With `attackType` set, only rows of that attack type
// count. Column "kizuna" stands for "kizuna1" to "kizuna3".
struct Mechanics {
  // Entries may repeat a column with another attack type or table choice; each is checked by
  // itself, so a value has to be found under exactly the conditions of its entry.
  std::string_view column;
  std::string_view attackType;
  CardTables tables;
  std::vector<std::string_view> values;
};

// Every value the battle code switches on, in one place.
const std::vector<Mechanics>& AllMechanics() {
  // Short names for the three choices, to keep the entries of the list below readable.
  constexpr CardTables either = CardTables::Either, skills = CardTables::Skills, buffs = CardTables::Buffs;
  static const std::vector<Mechanics> all = {
      // What a cast makes, and what a passive chain makes of its links.
      {"attackType", {}, either, {"bullet", "instant", "summon"}},
      {"attackType", {}, buffs, {"buff", "passive", "aura", "masterKizuna", "kizunaNum", "golemBuff"}},
      // Slots, casting and damage.
      {"specialType",
       {},
       either,
       {"attack", "shadowStrike", "burstShield", "bonusDamage_HP", "ES_Overflow", "detonate", "fireShield", "fireBomb",
        "corpseExplosion", "resurgence_AI", "hitCast", "criCast", "gelidTrial", "moonfire", "iceRing",
        "equilibriumLevel"}},
      {"specialType", "instant", either, {"sing", "cyclone", "storm", "sector", "Pyroblast", "summonStrike"}},
      {"specialType", "bullet", either, {"cutBlade", "corpse"}},
      {"specialType", {}, buffs, {"bullet_Combo"}},
      // Slot lists, pets and curses; the forms the mystery boxes leave out.
      {"specialType", {}, skills, {"endow"}},
      {"specialType", {}, buffs, {"curse"}},
      {"specialType", {}, either, {"curseAura", "autoSummon", "demonCome", "bearForm", "Form"}},
      {"specialType",
       "summon",
       either,
       {"replication", "spellTotem", "golem", "triggerElf", "summonStrike", "cannibal", "skeletons"}},
      // Buff scalings and aura kinds.
      {"specialType",
       {},
       buffs,
       {"frost", "pet_Add", "loneWolf_Damage", "berserkerBlood", "improvedShield_atk", "golem_Add", "golem_Mul",
        "curseDamage", "level_Add"}},
      {"specialType", "aura", buffs, {"kizuna", "percent", "intervalCD", "loneWolf"}},
      {"property1", {}, buffs, {"shadow_DOT", "bleed_DOT"}},  // damage over time
      {"specialType2", {}, either, {"attack", "ES", "shadow_DOT", "sizeRange", "frostStorm"}},
      {"specialType2", "summon", either, {"force"}},
      {"specialType2", "instant", either, {"bulletNum"}},
      {"specialType2", {}, buffs, {"share"}},
      {"specialType2", "aura", buffs, {"area"}},
      // Targets: of the slot and the cast; of hits, buff casts on several units and aura grants.
      {"target", {}, either, {"enemy", "self", "friend", "corpse"}},
      {"effectTarget", {}, either, {"friend", "self"}},
      {"effectTarget", "buff", buffs, {"pet", "our", "otherFriend"}},
      {"effectTarget", "aura", buffs, {"master", "master_Pet", "pet_Sole", "enemy"}},
      {"damageType",
       {},
       either,
       {"AD", "AP", "FireDamage", "FrostDamage", "LightningDamage", "ElementDamage", "ChaosDamage", "AD_FrostDamage"}},
      {"atkSpeedType", {}, either, {"attack", "skill", "all"}},
      {"animTrigger", {}, either, {"ATK", "MAG", "SING"}},
      // The bonds with rules of their own.
      {"kizuna", {}, either, {kBondsWithRules.begin(), kBondsWithRules.end()}},
  };
  return all;
}

// The unit kinds (NpcConfig "type") with rules of their own.
constexpr std::array<std::string_view, 6> kUnitTypes = {"player",       "skeletons",  "spellTotem",
                                                        "summonStrike", "triggerElf", "cannibal"};

// Whether this row plays the given value. Reachability and the choice of table are settled by the
// caller.
bool Holds(const Row& row, const Mechanics& mechanics, std::string_view value) {
  if (!mechanics.attackType.empty() && row.Cell("attackType") != mechanics.attackType) return false;
  if (mechanics.column != "kizuna") return row.Cell(mechanics.column) == value;
  // One of the three bond cells is enough, whichever it is.
  for (int k = 1; k <= 3; ++k)
    if (row.Cell(NumberedColumn("kizuna", k)) == value) return true;
  return false;
}

// The rows the game can come to: the cards the shop hands out, the reward cards and the rows the code names,
// the talents and bond tiers; the heroes, the monsters of the groups and streams and the corpse unit; then, from
// every row reached, the rows it names (own skills, passive links, aura grants, ids held as amounts, pets) and
// those the code forms from its id (curses, curse auras, auto-summon auras, summon strikes, skeleton mages).
struct ReachedRows {
  // Ids that were reached, which need not have a row. Users compare them with the keys of existing
  // rows, so ids formed on suspicion do no harm.
  std::set<int64_t> cards;
  std::set<int64_t> units;
};

ReachedRows ReachableRows(const Checker& checker) {
  ReachedRows reached;
  // Work lists of ids that are reached but not yet expanded; the sets in the result remember those
  // already queued.
  std::vector<int64_t> cards, units;
  const auto card = [&](int64_t id) {
    // Queues an id only on its first insertion, so loops between rows come to an end. The test for
    // above 0 lets callers pass value_or(0) for empty cells.
    if (id > 0 && reached.cards.insert(id).second) cards.push_back(id);
  };
  const auto unit = [&](int64_t id) {
    if (id > 0 && reached.units.insert(id).second) units.push_back(id);
  };
  const auto cellIds = [](const Row& row, std::string_view prefix, int count, const auto& add) {
    // Walks the whole series without stopping at an empty cell, so slots behind a gap are taken as
    // well.
    for (int i = 1; i <= count; ++i)
      if (const auto id = row.Integer(NumberedColumn(prefix, i))) add(*id);
  };
  for (int64_t id : ShopCardIds(checker)) card(id);
  for (int64_t id : RewardCardIds()) card(id);
  for (int64_t id : kCardsByNumber) card(id);
  for (const Row& row : checker.table(kKizuna).rows) cellIds(row, "skill", 3, card);
  for (const Row& row : checker.table(kTalent).rows) {
    cellIds(row, "skill", 5, card);
    for (std::string_view column : {"id", "bossID"})
      if (const auto id = row.Integer(column)) unit(*id);
  }
  for (const Row& row : checker.table(kMapMonsterGroup).rows) cellIds(row, "monster", 99, unit);
  for (const Row& row : checker.table(kFastMode).rows)
    for (std::string_view column : {"monsterID_1", "monsterID_2"})
      if (const auto id = row.Integer(column)) unit(*id);
  unit(1);
  // Runs until both lists are empty. Expanding a unit can queue cards and expanding a card can
  // queue units, so neither list can be finished alone.
  while (!cards.empty() || !units.empty()) {
    if (!units.empty()) {
      const int64_t id = units.back();
      units.pop_back();
      // A unit leads on to its own skills only; what those summon is found when the cards are
      // expanded.
      if (const Row* row = checker.table(kNpc).Find(id))
        for (int64_t slot : OwnSlots(*row)) card(slot);
      continue;
    }
    const int64_t id = cards.back();
    cards.pop_back();
    const Row* row = CardRow(checker, id);
    if (!row) continue;
    const std::string_view attackType = row->Cell("attackType"), specialType = row->Cell("specialType");
    card(row->Integer("passive").value_or(0));
    // Ordinary auras hold buff ids in the property cells. Bond auras hold a bond name there and
    // are left out.
    if (attackType == "aura" && specialType != "kizuna")
      for (std::string_view column : {"property1", "property2"}) card(row->Integer(column).value_or(0));
    for (std::string_view k : {"1", "2"})
      for (const IdProperty& idProperty : kIdProperties)
        if (row->Cell("property" + std::string(k)) == idProperty.name)
          if (const auto amount = row->Number("propertyNum" + std::string(k)))
            card(static_cast<int64_t>(*amount / 1000));
    if (specialType == "curse")
      for (int64_t offset : {3, 10000, 10003, 10006}) card(id + offset);
    if (attackType == "instant" && specialType == "summonStrike") card(id + 4);
    if (attackType == "summon") {
      // Added for each summon without asking whether an auto-summon card can lie above it; when
      // there is no such row, the id leads nowhere.
      card(id + 40000);
      const int64_t pet = row->Integer("petID").value_or(0);
      unit(pet);
      if (specialType == "skeletons" && pet > 0)
        for (int64_t offset : {10, 13, 16}) unit(pet + offset);
    }
  }
  return reached;
}

// Turns the usual question round: instead of testing rows against the code, it tests that each
// listed value is used by some row the game can reach. Without the three tables the reach would be
// cut short and values would be reported wrongly.
void MechanicRule(Checker& checker) {
  if (!checker.usable(kSkills) || !checker.usable(kBuff) || !checker.usable(kNpc)) return;
  const ReachedRows reached = ReachableRows(checker);
  // Only keys that are canonical numbers can be reached, so a row with another key never counts as
  // using a value.
  const auto reachable = [&](const Row& row) {
    const auto id = ParseInteger(row.key);
    return id && reached.cards.count(*id);
  };
  for (const Mechanics& mechanics : AllMechanics()) {
    // Never empty: each of the three choices leaves at least one table in, which is what allows
    // front() further down.
    std::vector<TableId> tables;
    if (mechanics.tables != CardTables::Buffs) tables.push_back(kSkills);
    if (mechanics.tables != CardTables::Skills) tables.push_back(kBuff);
    for (std::string_view value : mechanics.values) {
      const bool used = std::any_of(tables.begin(), tables.end(), [&](TableId table) {
        const auto& rows = checker.table(table).rows;
        return std::any_of(rows.begin(), rows.end(),
                           [&](const Row& row) { return reachable(row) && Holds(row, mechanics, value); });
      });
      // "kizuna" stands for three columns and is none itself, so the problem is filed under the
      // first of them.
      const std::string column = mechanics.column == "kizuna" ? "kizuna1" : std::string(mechanics.column);
      if (used) continue;
      std::string rows = tables.size() == 2 ? "no SkillsConfig or BuffConfig row" : "no row";
      if (!mechanics.attackType.empty()) rows += " of attackType " + Quoted(mechanics.attackType);
      // When a value may sit in either table the problem goes to SkillsConfig, the first in the
      // list; the text then names both tables.
      checker.Report(tables.front(), "", column,
                     rows + " that the game reaches holds " + Quoted(value) +
                         ", so the battle rule for it is never played");
    }
  }
  const auto& units = checker.table(kNpc).rows;
  for (std::string_view type : kUnitTypes)
    if (std::none_of(units.begin(), units.end(), [&](const Row& unit) {
          // The same demand for unit types: a row with the type exists but does not count until
          // something leads to its id.
          const auto id = ParseInteger(unit.key);
          return id && reached.units.count(*id) && unit.Cell("type") == type;
        }))
      checker.Report(kNpc, "", "type",
                     "no unit has type " + Quoted(type) + ", so the battle rule for it is never played");
}

using Rule = void (*)(Checker&);
// The rules only read the tables and append problems, so none depends on another having run; their
// order is just the order of the report. A new rule needs its entry here and a larger array size.
constexpr std::array<Rule, 14> kRules = {UnitRule,      LevelRule,    FastModeRule,     BondRule,
                                         ShopLevelRule, ShopPoolRule, CardRule,         PassiveChainRule,
                                         HeroRule,      MapRule,      BondTierRule,     DerivedIdRule,
                                         MechanicRule,  IconRule};

}  // namespace

// A full problem reads like: BuffConfig row "20115" column "CD": and then the message. Parts left
// empty are dropped, so a problem of a whole table starts with its name alone.
std::string TableProblem::Describe() const {
  std::string text = table;
  if (!row.empty()) text += " row " + Quoted(row);
  if (!column.empty()) text += " column " + Quoted(column);
  return text + ": " + message;
}

// Owns copies of the names in TableId order, built on the first call, and the returned reference
// stays good until the program ends.
const std::vector<std::string>& ConfigTableNames() {
  static const std::vector<std::string> names(kTableNames.begin(), kTableNames.end());
  return names;
}

TableSources LoadShippedTables() {
  TableSources sources;
  // A resource that cannot be loaded gets no entry instead of an empty text, so Load can tell an
  // absent table from one that is not JSON.
  for (const std::string& name : ConfigTableNames())
    if (auto text = engine::Resources::LoadText("Config/" + name)) sources.emplace(name, std::move(*text));
  return sources;
}

// Works on a Checker of its own, so calls do not affect one another, and the problems returned
// hold their own texts and outlive the parsed tables.
std::vector<TableProblem> CheckTables(const TableSources& sources) {
  Checker checker;
  Load(checker, sources);
  // The basic checks come before the rules, so the report opens with malformed cells; the rules
  // pass over such cells and count on their being reported here.
  for (const Schema& schema : Schemas()) CheckSchema(checker, schema);
  CheckReferences(checker);
  CheckFixedRows(checker);
  for (Rule rule : kRules) rule(checker);
  return checker.TakeProblems();
}

}  // namespace game
