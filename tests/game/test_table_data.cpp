// The shipped tables under resources/Config pass the data check, and broken copies of them are reported with
// the table, row and column at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/json.h"
#include "game/data/table_check.h"

namespace game {
namespace {

// Builds the text appended to failure messages, one indented Describe() line for each problem in
// the order given. An empty list gives an empty string.
std::string Report(const std::vector<TableProblem>& problems) {
  std::string text;
  for (const TableProblem& problem : problems) text += "  " + problem.Describe() + "\n";
  return text;
}

// Loads the tables on the first call and hands out the same object afterwards, so the many
// parameterized cases do not load them again. The reference is const: a test that wants broken
// tables must take a copy, as the later tests do with `TableSources sources = Shipped();`.
const TableSources& Shipped() {
  static const TableSources sources = LoadShippedTables();
  return sources;
}

TEST(TableData, ShippedTablesPassTheCheck) {
  // The count is asserted before the check runs, so a table that failed to load stops the test
  // here with its own message.
  ASSERT_EQ(Shipped().size(), ConfigTableNames().size()) << "a table is missing under resources/Config";
  const std::vector<TableProblem> problems = CheckTables(Shipped());
  // A failure prints the number of problems and then the whole list, so all broken cells can be
  // mended after one run.
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << Report(problems);
}

TEST(TableData, EveryMissingTableIsNamed) {
  // An empty set of sources makes each configured table missing at once. The check must still
  // return normally and give one problem per table, with no extra ones for references between
  // them.
  const std::vector<TableProblem> problems = CheckTables({});
  // This has to be an assertion: the loop below uses the problem index to read ConfigTableNames(),
  // so a longer problem list would run past the end of the names.
  ASSERT_EQ(problems.size(), ConfigTableNames().size()) << Report(problems);
  // Matching by index also pins the order: missing tables are reported in the order of
  // ConfigTableNames().
  for (std::size_t i = 0; i < problems.size(); ++i)
    EXPECT_EQ(problems[i].Describe(),
              ConfigTableNames()[i] + ": is missing (no resource \"Config/" + ConfigTableNames()[i] + "\")");
}

TEST(TableData, AnUnreadableTableIsOneProblemNotOnePerReference) {
  // The replacement text is valid JSON of the wrong shape, an array where rows keyed by id are
  // expected. A table in that state must be reported once and then left out of the reference
  // checks.
  TableSources sources = Shipped();
  sources["NpcConfig"] = "[]";  // every unit id of six other tables now names nothing
  const std::vector<TableProblem> problems = CheckTables(sources);
  // Asserting the exact count proves that no dangling-id reports were added, and it also guards
  // the access to problems[0] below.
  ASSERT_EQ(problems.size(), 1u) << Report(problems);
  EXPECT_EQ(problems[0].Describe(), "NpcConfig: is not a Dictionary table (an object of rows) but an array");
}

TEST(TableData, ProblemsNameTableRowAndColumn) {
  // The fields are table, row, column and message. With both row and column filled, Describe()
  // writes them in that order, each in quotes, before the colon.
  EXPECT_EQ((TableProblem{"SkillsConfig", "10011", "petID", "NPC id \"9999\" has no row in NpcConfig"}).Describe(),
            "SkillsConfig row \"10011\" column \"petID\": NPC id \"9999\" has no row in NpcConfig");
  // An empty row drops the whole row part, which is the form used for a fault in a header or in a
  // column as a whole.
  EXPECT_EQ((TableProblem{"Talent", "", "id", "is the key column"}).Describe(),
            "Talent column \"id\": is the key column");
  // An empty column drops the column part, the form used when a whole row is at fault. The
  // BrokenTables cases rely on all three forms in their expected texts.
  EXPECT_EQ((TableProblem{"Level", "7", "", "is missing"}).Describe(), "Level row \"7\": is missing");
}

// ---------------------------------------------------------------------------------------------------------
// Edits on a copy of the shipped tables.

using Edit = std::function<void(TableSources&)>;

// Every edit that changes rows starts here and ends by writing text back, because TableSources
// holds the raw text of each table. An unknown table name throws from at(), and text that does not
// parse throws below, so a badly written case fails with an exception instead of quietly testing
// unbroken tables.
engine::JsonValue Parsed(const TableSources& sources, const std::string& table) {
  std::optional<engine::JsonValue> root = engine::JsonValue::Parse(sources.at(table));
  if (!root) throw std::runtime_error(table + " does not parse");
  // Moves the tree out of the optional, which is about to be destroyed, instead of copying a whole
  // table.
  return std::move(*root);
}

// Index of the List row keyed `key` (the header is keyed by its key column's name), and of column `column`.
std::size_t ListRow(const engine::JsonValue& root, const std::string& key) {
  // The scan starts at row 0, the header, on purpose: SetText("ShopConfig", "level", "exp_Fast",
  // "expFast") finds the row whose first cell is "level" and so renames a header column. With
  // duplicate keys the first row wins.
  for (std::size_t i = 0; i < root.size(); ++i)
    if (root[i][0].AsString() == key) return i;
  // Throwing keeps a case from passing or failing for the wrong reason once its row has been
  // renamed or dropped from the shipped table.
  throw std::runtime_error("no row " + key);
}
std::size_t ListColumn(const engine::JsonValue& root, const std::string& column) {
  // Column names are looked up in row 0, so after an edit has renamed a header cell, a later edit
  // in the same case must use the new name.
  for (std::size_t c = 0; c < root[0].size(); ++c)
    if (root[0][c].AsString() == column) return c;
  throw std::runtime_error("no column " + column);
}

// Swaps the entire text without parsing it, which is what lets a case plant cut-off JSON. The
// lambda captures by value because the edit is stored in a case and runs long after these
// parameters are gone.
Edit Replace(std::string table, std::string text) {
  return [=](TableSources& sources) { sources[table] = text; };
}

// Changes one cell in either table shape. It takes a JsonValue rather than a string so that a case
// can also plant a wrong type, as CellIsANumber does with the number 12.
Edit Set(std::string table, std::string row, std::string column, engine::JsonValue value) {
  return [=](TableSources& sources) {
    engine::JsonValue root = Parsed(sources, table);
    // An object is a Dictionary table, where the row is found by key and must exist, since the
    // result of Find is used directly. A column the row lacks is added, which is how
    // MisspeltColumn plants "atkspeed". In a List table both the row and the column must already
    // be there, or the lookups throw.
    if (root.IsObject())
      root.Find(row)->Set(column, value);
    else
      root[ListRow(root, row)][ListColumn(root, column)] = value;
    // Writing the table back as text lets the next edit in a chain parse the result of this one,
    // and gives CheckTables the same kind of input as a shipped table.
    sources[table] = root.Dump(2);
  };
}

// The usual way to break a cell. Table cells hold texts even for numbers, so a bad number is
// planted as "1.5" or "02" and not as a JSON number.
Edit SetText(std::string table, std::string row, std::string column, std::string value) {
  return Set(std::move(table), std::move(row), std::move(column), engine::JsonValue(std::move(value)));
}

// Rebuilds the table from the rows that stay. A key that matches nothing leaves the rows as they
// were, so a mistyped key shows up as the expected problem not being reported.
Edit RemoveRow(std::string table, std::string row) {
  return [=](TableSources& sources) {
    const engine::JsonValue root = Parsed(sources, table);
    // The copy must have the same shape as the original; otherwise the check would report a wrong
    // table kind and stop short of the missing row.
    engine::JsonValue kept = root.IsObject() ? engine::JsonValue::MakeObject() : engine::JsonValue::MakeArray();
    if (root.IsObject()) {
      for (const auto& [key, value] : root.members())
        if (key != row) kept.Set(key, value);
    } else {
      // List rows are matched by their first cell. The header passes through this test too and is
      // kept, because its first cell is the name of the key column and not a row key.
      for (const engine::JsonValue& item : root.items())
        if (item[0].AsString() != row) kept.Push(item);
    }
    sources[table] = kept.Dump(2);
  };
}

using RowTest = std::function<bool(const std::string& key, const engine::JsonValue& row)>;

// Sets `column` to `value` in every row of the Dictionary table `table` that `matches`.
Edit SetWhere(std::string table, RowTest matches, std::string column, std::string value) {
  // Works on Dictionary tables, since it walks the members of the root object. When no row
  // matches, the table keeps its content.
  return [=](TableSources& sources) {
    engine::JsonValue root = Parsed(sources, table);
    // The keys are gathered first and the rows changed afterwards, so `matches` sees each row as
    // it was before this edit and nothing is written while members() is being walked.
    std::vector<std::string> keys;
    for (const auto& [key, row] : root.members())
      if (matches(key, row)) keys.push_back(key);
    for (const std::string& key : keys) root.Find(key)->Set(column, engine::JsonValue(value));
    sources[table] = root.Dump(2);
  };
}

// A row without the column counts as not matching. That lets one test run over both skill tables
// and over rows that leave the column out.
bool CellIs(const engine::JsonValue& row, const std::string& column, const std::string& text) {
  const engine::JsonValue* cell = row.Find(column);
  return cell && cell->AsString() == text;
}

// SetWhere in both skill tables.
Edit SetInSkillTables(RowTest matches, std::string column, std::string value) {
  return [=](TableSources& sources) {
    // SetWhere only builds an edit; the trailing `(sources)` runs it at once. The same row test is
    // applied to SkillsConfig and then to BuffConfig.
    for (const char* table : {"SkillsConfig", "BuffConfig"}) SetWhere(table, matches, column, value)(sources);
  };
}

// The rows whose `column` holds `value`.
RowTest Holding(std::string column, std::string value) {
  // Ignores the row key and looks at one cell. A case that selects by key passes its own lambda
  // instead, as MysteryBoxesWithoutCards does for keys ending in '1'.
  return [=](const std::string&, const engine::JsonValue& row) { return CellIs(row, column, value); };
}

// Empties every cell of `column` that holds `value`, in both skill tables (the mechanic then goes unused).
Edit ClearEverywhere(std::string column, std::string value) {
  // Covers one column only. A bond name can sit in "kizuna1", "kizuna2" or "kizuna3", so
  // BondRuleOnNoCard needs three of these to take "combat" off all cards.
  return SetInSkillTables(Holding(column, value), column, "");
}

// A copy of Dictionary row `from` under the new key `to`, named by nothing.
Edit CopyRow(std::string table, std::string from, std::string to) {
  return [=](TableSources& sources) {
    engine::JsonValue root = Parsed(sources, table);
    // The row is copied by value before the new key is set, so the new member is not built from a
    // pointer into an object that is being changed. The `from` row must exist.
    const engine::JsonValue row = *root.Find(from);
    root.Set(to, row);
    sources[table] = root.Dump(2);
  };
}

// Runs two edits in order, the second on the result of the first; nesting gives longer chains. The
// order matters: MechanicOnlyInTheOtherTable first clears "curse" from both tables and then puts
// it on row 10010, and the other way round the clearing would wipe that cell as well.
Edit Both(Edit first, Edit second) {
  return [=](TableSources& sources) {
    first(sources);
    second(sources);
  };
}

// One way to break the shipped tables, together with the report it must cause. The edit is kept as
// a function and not as a finished table, so it runs inside its own test.
struct BrokenCase {
  const char* name;
  Edit edit;
  std::string expected;  // the Describe() text of one reported problem (a prefix where the parser words it)
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would have its parameter printed as raw bytes.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

// Holds no state of its own; it only gives the tests access to GetParam().
class BrokenTables : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTables, AreReportedAtTheirTableRowAndColumn) {
  // A fresh copy for each case, so that no edit leaks into the shared tables or into the next
  // case.
  TableSources sources = Shipped();
  GetParam().edit(sources);
  const std::vector<TableProblem> problems = CheckTables(sources);
  // One matching problem is enough. A single edit may cause several reports, and those beyond the
  // expected one are not held against the case.
  const bool found = std::any_of(problems.begin(), problems.end(), [&](const TableProblem& problem) {
    // rfind with position 0 can only match at the start, so this is a "starts with" test. Expected
    // texts may therefore stop early, as BondTierOutOfReach does just before the number of cards
    // held.
    return problem.Describe().rfind(GetParam().expected, 0) == 0;
  });
  EXPECT_TRUE(found) << "expected: " << GetParam().expected << "\nreported:\n" << Report(problems);
}

// The reported place need not be the edited one: CardInTheWrongTier sets "star" to "3" in
// SkillsConfig row 10040, and the report names ShopRefresh row 2, the pool that lists the card. In
// BondTiersRising "num1" becomes 2, and the report falls on "num2", which must be below 2, since
// tier 1 needs the most cards. Row ids are those of the shipped tables, so a case must follow when
// its row is renumbered.
const BrokenCase kBrokenCases[] = {
    {"IconMisspelt", SetText("NpcConfig", "201", "icon", "Goblin Head"),
     "NpcConfig row \"201\" column \"icon\": \"Goblin Head\" is not an icon name"},
    {"BondWithoutIcon", SetText("KizunaBuff", "fire", "icon", ""), "KizunaBuff row \"fire\" column \"icon\": is empty"},
    {"CardFamilyWithoutIcon", SetText("SkillsConfig", "10010", "icon", ""),
     "SkillsConfig row \"10010\" column \"icon\": the card face, reward or talent window shows this row's icon"},
    {"TalentWithoutIcon", SetText("BuffConfig", "70010", "icon", ""),
     "BuffConfig row \"70010\" column \"icon\": the card face, reward or talent window shows this row's icon"},
    {"TableIsNotJson", Replace("NpcConfig", "{\"1\": {\"model\": "), "NpcConfig: is not JSON: parse error at line 1"},
    {"ListTableIsAnObject", Replace("Talent", "{\"knight\": {\"id\": \"101\"}}"),
     "Talent: is not a List table (an array of rows, header first) but an object"},
    {"ListRowShorterThanHeader",
     Replace("ShopConfig", R"([["level", "gold", "exp", "exp_Fast", "shopCardNum", "myCardNum"], ["1", "10", "2"]])"),
     "ShopConfig row \"1\": has 3 cells, the header has 6 (pad the row with \"\")"},
    {"ListRowLongerThanHeader",
     Replace("ShopConfig", R"([["level", "gold", "exp", "exp_Fast", "shopCardNum", "myCardNum"],
                              ["1", "10", "2", "2", "3", "4", "9"]])"),
     "ShopConfig row \"1\": has 7 cells, the header has 6; the cells past the header are never read"},
    {"DictionaryRowIsNotAnObject", Replace("AnimConfig", R"({"Goblin": ["800", "1000", "1800"]})"),
     "AnimConfig row \"Goblin\": is an array, not an object of column texts"},
    {"CellIsANumber", Set("ShopConfig", "2", "gold", engine::JsonValue(12)),
     "ShopConfig row \"2\" column \"gold\": holds a number, not a text"},
    {"KeyColumnMisnamed", SetText("MapMonster", "ID", "ID", "set"),
     "MapMonster column \"set\": is the key column; it must be named \"ID\""},
    {"TalentKeyedById", SetText("Talent", "hero", "hero", "id"),
     "Talent column \"id\": is the key column; the column lookups start after it"},
    {"HeaderColumnMissing", SetText("ShopConfig", "level", "exp_Fast", "expFast"),
     "ShopConfig column \"exp_Fast\": is missing from the header"},
    {"MisspeltColumn", SetText("NpcConfig", "201", "atkspeed", "1000"),
     "NpcConfig row \"201\" column \"atkspeed\": is not a column of this table (nothing reads it)"},
    {"FractionInIntegerColumn", SetText("NpcConfig", "101", "atk", "1.5"),
     "NpcConfig row \"101\" column \"atk\": \"1.5\" is not a canonical 32-bit integer"},
    {"NotAPlainDecimal", SetText("Level", "3", "layerHp", "1,5"),
     "Level row \"3\" column \"layerHp\": \"1,5\" is not a plain decimal number"},
    {"EmptyRequiredNumber", SetText("SkillsConfig", "10010", "CD", ""),
     "SkillsConfig row \"10010\" column \"CD\": is empty; the code parses a number here"},
    {"KeyWithLeadingZero", SetText("ShopRefresh", "2", "star", "02"),
     "ShopRefresh row \"02\": key \"02\" is not the canonical decimal text of a number"},
    {"DuplicateListKey", SetText("MapMonsterGroup", "2", "ID", "1"),
     "MapMonsterGroup row \"1\": the key appears again after row #1; only the first row is ever read"},
    {"DanglingPetId", SetText("SkillsConfig", "10060", "petID", "9999"),
     "SkillsConfig row \"10060\" column \"petID\": NPC id \"9999\" has no row in NpcConfig"},
    {"DanglingOwnSkill", SetText("NpcConfig", "204", "skill1", "16049"),
     "NpcConfig row \"204\" column \"skill1\": card id \"16049\" has no row in SkillsConfig"},
    {"TalentIsNoBuff", SetText("Talent", "knight", "skill1", "10010"),
     "Talent row \"knight\" column \"skill1\": buff id \"10010\" has no row in BuffConfig"},
    {"UnknownBond", SetText("SkillsConfig", "10010", "kizuna1", "wind"),
     "SkillsConfig row \"10010\" column \"kizuna1\": bond \"wind\" has no row in KizunaBuff"},
    {"UnknownTextKey", SetText("BuffConfig", "30250", "name", "card_9999_name"),
     "BuffConfig row \"30250\" column \"name\": text key \"card_9999_name\" has no row in Language"},
    {"ModelWithoutController", SetText("NpcConfig", "201", "model", "Models/Monster/Troll"),
     "NpcConfig row \"201\" column \"model\": animation controller \"Troll\" of model \"Models/Monster/Troll\" has no "
     "row in AnimConfig"},
    {"UnknownMonsterGroup", SetText("MapMonster", "1", "group2", "77"),
     "MapMonster row \"1\" column \"group2\": group id \"77\" has no row in MapMonsterGroup"},
    {"StreamOfUnknownUnit", SetText("FastMode", "2_4", "monsterID_2", "999"),
     "FastMode row \"2_4\" column \"monsterID_2\": NPC id \"999\" has no row in NpcConfig"},
    {"MonsterAfterTheEndOfItsGroup",
     Both(SetText("MapMonsterGroup", "1", "monster2", "0"), SetText("MapMonsterGroup", "1", "monster3", "201")),
     "MapMonsterGroup row \"1\" column \"monster3\": comes after the end of the list at \"monster2\" and is never "
     "read"},
    {"MissingNamedRow", RemoveRow("SkillsConfig", "404"),
     "SkillsConfig row \"404\": is missing: the code casts or offers it by number"},
    {"MissingLevelRows", Both(RemoveRow("Level", "150"), RemoveRow("Level", "151")),
     "Level row \"150\": is missing, and so are the rows up to \"151\""},
    {"MissingFastModeRow", RemoveRow("FastMode", "3_17"), "FastMode row \"3_17\": is missing"},
    {"MissingLanguageRow", RemoveRow("Language", "102"), "Language row \"102\": is missing: a text the code shows"},
    {"EmptyTranslation", SetText("Language", "7", "thai", ""), "Language row \"7\" column \"thai\": is empty"},
    {"MapKeyWithoutMonsters", RemoveRow("MapMonster", "9"),
     "MapMonster column \"map\": no row serves map \"2001_Boss_45\""},
    {"StarDamageZero", SetText("Level", "12", "starDamage", "0"),
     "Level row \"12\" column \"starDamage\": must not be 0: the next shop rebuild divides by it"},
    {"UnitWithoutAttackSpeed", SetText("NpcConfig", "203", "atkSpeed", "0"),
     "NpcConfig row \"203\" column \"atkSpeed\": must be above 0 (the attack timers divide by it)"},
    {"BondTiersRising", Both(SetText("KizunaBuff", "fire", "num1", "2"), SetText("KizunaBuff", "fire", "num3", "6")),
     "KizunaBuff row \"fire\" column \"num2\": must be below the count of the tier before it (2)"},
    {"BondRemarksDiffer", SetText("KizunaBuff", "frost", "remarks", "ice"),
     "KizunaBuff row \"frost\" column \"remarks\": must equal the bond name \"frost\""},
    {"PoolListsAGradeOneCard", SetText("ShopRefresh", "1", "card2", "10021"),
     "ShopRefresh row \"1\" column \"card2\": lists grade 1; pools list grade-0 ids"},
    {"PoolEndsWithZero", SetText("ShopRefresh", "1", "card5", "0"),
     "ShopRefresh row \"1\" column \"card5\": \"0\" is listed as card 0 by the collection window"},
    {"CardInTheWrongTier", SetText("SkillsConfig", "10040", "star", "3"),
     "ShopRefresh row \"2\" column \"card1\": card \"10040\" has \"star\" \"3\" but sits in tier \"2\""},
    {"PassiveChainLoops",
     Both(SetText("BuffConfig", "30250", "passive", "30251"), SetText("BuffConfig", "30251", "passive", "30250")),
     "BuffConfig row \"30250\" column \"passive\": the chain 30250 -> 30251 -> 30250 never ends"},
    {"PetCapOnANonSummon", SetText("SkillsConfig", "10010", "petMaxNum", "2"),
     "SkillsConfig row \"10010\" column \"petMaxNum\": must be \"\" on a row that is not a summon"},
    {"CastableRowWithoutSpeedType", SetText("SkillsConfig", "10040", "atkSpeedType", "fast"),
     "SkillsConfig row \"10040\" column \"atkSpeedType\": must be \"attack\", \"skill\" or \"all\""},
    {"PassiveCardThatCasts", SetText("BuffConfig", "30290", "CD", "5000"),
     "BuffConfig row \"30290\" column \"CD\": a card that only changes others needs a \"CD\" of 999000 or more"},
    {"HeroWithOwnSkill", SetText("NpcConfig", "102", "skill1", "15120"),
     "NpcConfig row \"102\" column \"skill1\": hero \"ranger\" must have no own skills"},
    {"IdPropertyNotTimesThousand",
     Both(SetText("BuffConfig", "30251", "property1", "fireBombID"),
          SetText("BuffConfig", "30251", "propertyNum1", "19100")),
     "BuffConfig row \"30251\" column \"propertyNum1\": names an id, so it must be the id x 1000"},
    {"BulletWithoutRange", SetText("SkillsConfig", "10010", "range", ""),
     "SkillsConfig row \"10010\" column \"range\": a bullet skill needs a range above 0 (its flight range)"},
    {"TotemPetOfWrongType", SetText("SkillsConfig", "10060", "specialType", "spellTotem"),
     "SkillsConfig row \"10060\" column \"petID\": the pet of a \"spellTotem\" summon must have that type, but NPC "
     "row \"401\" has \"pet\""},
    {"BondTierRunsOut", SetText("BuffConfig", "29011", "length", "5000"),
     "BuffConfig row \"29011\" column \"length\": bond \"fire\" tier 1 is rebuilt only with the skill list"},
    {"StandInRowWithBond", SetText("SkillsConfig", "404", "kizuna1", "fire"),
     "SkillsConfig row \"404\" column \"kizuna1\": row 404 must stay inert: leave it empty"},
    {"RewardCardWithCooldown", SetText("BuffConfig", "90030", "CD", "1000"),
     "BuffConfig row \"90030\" column \"CD\": a reward card needs 999000 or more (no cooldown badge)"},
    {"ShopLevelsOutOfOrder", SetText("ShopConfig", "3", "level", "7"),
     "ShopConfig row \"7\": shop levels must rise 1 to 6 in file order; expected \"3\""},
    {"StreamWithoutTime", SetText("FastMode", "1_1", "time", "0"),
     "FastMode row \"1_1\" column \"time\": must be above 0"},
    {"FewerThanEightHeroes", RemoveRow("Talent", "druid"), "Talent: holds 7 heroes; the hero list has 8 buttons"},
    {"SectorWithoutStrips", SetText("SkillsConfig", "10260", "bulletNum", "0"),
     "SkillsConfig row \"10260\" column \"bulletNum\": a \"sector\" row casts at least 1 beam or strip"},
    {"PyroblastWithoutFactor", SetText("SkillsConfig", "10300", "specialType2", "double"),
     "SkillsConfig row \"10300\" column \"specialType2\": a \"Pyroblast\" row holds its detonation factor"},
    {"StormWithoutFlash", SetText("SkillsConfig", "10290", "flashVFX", ""),
     "SkillsConfig row \"10290\" column \"flashVFX\": a \"storm\" row needs a flash effect"},
    {"AuraWithoutTargets", SetText("BuffConfig", "30550", "effectTarget", "everyone"),
     "BuffConfig row \"30550\" column \"effectTarget\": an aura grants to \"self\""},
    {"ScaledAuraWithGaps", SetText("BuffConfig", "30540", "interval", "600"),
     "BuffConfig row \"30540\" column \"interval\": a scaled aura's grants last 600 ms"},
    {"DamageOverTimeAsSecondProperty",
     Both(SetText("BuffConfig", "30580", "property2", "bleed_DOT"), SetText("BuffConfig", "30580", "propertyNum2", "100")),
     "BuffConfig row \"30580\" column \"property2\": damage over time only works as \"property1\""},
    {"MultiTargetCastWithoutReach", SetText("BuffConfig", "30590", "skillSize", "0"),
     "BuffConfig row \"30590\" column \"skillSize\": a buff cast on several units needs a reach above 0"},
    {"MechanicNeverUsed", ClearEverywhere("specialType", "gelidTrial"),
     "SkillsConfig column \"specialType\": no SkillsConfig or BuffConfig row that the game reaches holds "
     "\"gelidTrial\", so the battle rule for it is never played"},
    {"MechanicOnlyOnRowsItDoesNotApplyTo",
     SetWhere("SkillsConfig", Holding("specialType", "sing"), "attackType", "bullet"),
     "SkillsConfig column \"specialType\": no SkillsConfig or BuffConfig row of attackType \"instant\" that the game "
     "reaches holds \"sing\""},
    {"MechanicOnlyInTheOtherTable",
     Both(ClearEverywhere("specialType", "curse"), SetText("SkillsConfig", "10010", "specialType", "curse")),
     "BuffConfig column \"specialType\": no row that the game reaches holds \"curse\""},
    {"BondRuleOnNoCard",
     Both(ClearEverywhere("kizuna1", "combat"),
          Both(ClearEverywhere("kizuna2", "combat"), ClearEverywhere("kizuna3", "combat"))),
     "SkillsConfig column \"kizuna1\": no SkillsConfig or BuffConfig row that the game reaches holds \"combat\""},
    {"MechanicOnlyOnARowNothingReaches",
     Both(ClearEverywhere("specialType", "moonfire"),
          Both(CopyRow("SkillsConfig", "16010", "16999"), SetText("SkillsConfig", "16999", "specialType", "moonfire"))),
     "SkillsConfig column \"specialType\": no SkillsConfig or BuffConfig row that the game reaches holds "
     "\"moonfire\""},
    {"UnitTypeNeverUsed",
     SetWhere("NpcConfig", Holding("type", "triggerElf"), "type", "pet"),
     "NpcConfig column \"type\": no unit has type \"triggerElf\""},
    {"CurseCardInSkillsConfig", SetText("SkillsConfig", "10010", "specialType", "curse"),
     "SkillsConfig row \"10010\" column \"specialType\": a curse card is a BuffConfig row"},
    {"CursePassiveMissing", RemoveRow("BuffConfig", "36013"),
     "BuffConfig row \"36010\" column \"specialType\": a curse card becomes the passive curse BuffConfig row \"36013\", "
     "which is missing"},
    {"CurseAuraMissing", RemoveRow("BuffConfig", "46026"),
     "BuffConfig row \"36020\" column \"specialType\": under a curse aura card of grade 2 the curse becomes BuffConfig "
     "row \"46026\", which is missing"},
    {"AutoSummonAuraMissing", RemoveRow("BuffConfig", "50060"),
     "SkillsConfig row \"10060\" column \"attackType\": under an auto-summon card the summon becomes the aura "
     "BuffConfig row \"50060\", which is missing"},
    {"SummonStrikeRowMissing", RemoveRow("SkillsConfig", "10344"),
     "SkillsConfig row \"10340\" column \"specialType\": a summon strike summons with SkillsConfig row \"10344\", which "
     "is missing"},
    {"SkeletonMageMissing", RemoveRow("NpcConfig", "514"),
     "SkillsConfig row \"10500\" column \"petID\": skeleton mages need NPC row \"514\""},
    {"MysteryBoxesWithoutCards",
     SetInSkillTables([](const std::string& key, const engine::JsonValue&) { return key.back() == '1'; }, "CD",
                      "999000"),
     "ShopRefresh: no pool card of grade 1 can fill a mystery box"},
    {"SkillsPassiveChainNamesItself", SetText("SkillsConfig", "10010", "passive", "10010"),
     "SkillsConfig row \"10010\" column \"passive\": the chain 10010 -> 10010 never ends"},
    {"BondTierOutOfReach", SetText("KizunaBuff", "fire", "num1", "40"),
     "KizunaBuff row \"fire\" column \"num1\": tier 1 needs 40 bond cards, but the shop pools hold only"},
    {"BuffCastInSkillsConfig", SetText("SkillsConfig", "10010", "attackType", "buff"),
     "SkillsConfig row \"10010\" column \"attackType\": a buff cast reads the BuffConfig row of its id"},
    {"StackingMultiplier",
     Both(SetText("BuffConfig", "30250", "property1", "damage_Mul"), SetText("BuffConfig", "30250", "maxLayer", "2")),
     "BuffConfig row \"30250\" column \"maxLayer\": must be 0: \"damage_Mul\" would be multiplied by the layer count"},
    {"AreaBattleCryAlone",
     Both(SetText("BuffConfig", "30250", "property2", "areaBattlecry_Area"),
          SetText("BuffConfig", "30250", "propertyNum2", "500")),
     "BuffConfig row \"30250\" column \"property2\": \"areaBattlecry_Damage\" and \"areaBattlecry_Area\" are taken off "
     "in pairs"},
    // Billions of star levels: one report, at once, instead of a row key built for each.
    {"StarLevelsPastInt32", SetText("SkillsConfig", "10000", "star", "2000000000"),
     "Level row \"201\": is missing, and so are the rows up to \"2147483647\""},
};

// The case name becomes the end of the test name, as in
// TableData/BrokenTables.AreReportedAtTheirTableRowAndColumn/IconMisspelt. GoogleTest needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TableData, BrokenTables, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

// A "kizunaNum" card puts its bond names on a unit twice, so it counts twice toward the reach of a bond's tiers.
TEST(TableData, AKizunaNumCardCountsTwiceTowardTheReachOfItsBond) {
  const engine::JsonValue buffs = Parsed(Shipped(), "BuffConfig");
  std::string card, bond;
  // Takes the first fitting card from the shipped data, so no card id is fixed here. The key must
  // end in '0' because the pools list grade-0 ids, and "kizuna1" must be filled because that bond
  // is the one measured below.
  for (const auto& [key, row] : buffs.members())
    if (CellIs(row, "attackType", "kizunaNum") && key.back() == '0' && !row.Find("kizuna1")->AsString().empty()) {
      card = key;
      bond = row.Find("kizuna1")->AsString();
      break;
    }
  // Stops the test when no such card exists; without a bond name the edits below would have no row
  // to work on.
  ASSERT_FALSE(card.empty()) << "the shipped tables hold no \"kizunaNum\" card";
  // With a tier count no pool reaches, the report says how many bond cards the pools hold.
  const auto heldBondCards = [&](const Edit& edit) {
    // Each call starts again from the shipped tables, so the two measurements do not affect each
    // other.
    TableSources sources = Shipped();
    // Setting the first tier to 40 cards provokes the out-of-reach report, the only place where
    // this test can read the number of bond cards counted by the check.
    SetText("KizunaBuff", bond, "num1", "40")(sources);
    edit(sources);
    // Ends exactly where the number begins. std::stoi then reads the digits and stops at the first
    // other character, so the wording after the number does not matter.
    const std::string prefix = "KizunaBuff row \"" + bond + "\" column \"num1\": tier 1 needs 40 bond cards, but the "
                               "shop pools hold only ";
    for (const TableProblem& problem : CheckTables(sources))
      if (const std::string text = problem.Describe(); text.rfind(prefix, 0) == 0)
        return std::stoi(text.substr(prefix.size()));
    // Reached when the report is absent. The value cannot slip through below: a `single` of -1
    // fails the "above 0" test, and a `doubled` of -1 can only equal `single + 1` if `single` were
    // -2.
    return -1;
  };
  // The empty edit measures the shipped state, in which the chosen card still has attackType
  // "kizunaNum".
  const int doubled = heldBondCards([](TableSources&) {});
  // Changing only the attackType keeps the card in its pool with its bond name, so the sole
  // difference from the first measurement is the second count.
  const int single = heldBondCards(SetText("BuffConfig", card, "attackType", "passive"));
  EXPECT_GT(single, 0);
  // If the other cards of the bond add up to 9, the passive card brings the count to 10 and the
  // "kizunaNum" card brings it to 11, one more.
  EXPECT_EQ(doubled, single + 1) << "card " << card << " of bond " << bond;
}

}  // namespace
}  // namespace game
