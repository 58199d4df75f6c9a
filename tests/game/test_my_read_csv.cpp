// The table loaders and lookups, on small tables written here and read through the same parser as the
// shipped resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {
namespace {

using Texts = std::vector<std::string>;

// Key column "ID"; "map" and "ID" repeated later in the header (only the first counts); row 07 is not id 7;
// two rows keyed 3 (the first wins); the row keyed -4 is two cells short of the header.
constexpr const char* kMapMonster = R"([
  ["ID", "map", "group1", "name", "map", "ID", "note"],
  ["3", "2001", "11", "first", "x", "key-named cell", "n"],
  ["07", "2002", "12", "padded", "x", "", "n"],
  ["3", "2001", "13", "second", "x", "", "n"],
  ["5", "2002", " 12", "", "x", "", "n"],
  ["-4", "2001", "+5", "neg", "x"],
  ["6", "2003", "1.5", "frac", "x", "", "n"],
  ["text", "2001", "9", "by key", "x", "", "n"]
])";

// Rows in an order that is not sorted; the bond "B" has no "num2".
constexpr const char* kKizuna = R"({
  "Zeal":  {"num1": "2", "num2": "4", "skill1": "20010"},
  "Abyss": {"num1": "3", "num2": "", "skill1": "20020"},
  "Mist":  {"num1": "2", "num2": "5", "skill1": "20030"},
  "B":     {"num1": "1", "skill1": "20040"}
})";

// Both tables are loaded anew before each test. The list is an array of rows whose first row is
// the header and whose first column is the key; the dictionary is an object whose member names are
// the row keys and whose rows need not carry the same columns.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The capture ends with SetUp, so a test that checks warnings has to open its own before it
    // loads.
    engine::LogCapture quiet;  // the short row is reported; that warning has its own test
    list = MyReadCSV::LoadListListFromText(kMapMonster, "MapMonster fixture");
    dict = MyReadCSV::LoadDictionaryFromText(kKizuna, "KizunaBuff fixture");
  }
  ListTable list;
  DictionaryTable dict;
};

// An id is matched as its decimal text against the key cells, from the first row down, and the
// column name is looked up in the header after the key column. A missing row, column or cell reads
// as an empty text, so the caller can't tell these apart.
TEST_F(TablesTest, ListLookupByIdAndKeyGivesTheFirstRowAndFirstDataColumn) {
  struct Case {
    int32_t id;
    const char* column;
    const char* expected;
  };
  const Case cases[] = {
      {3, "group1", "11"},    // first of the two rows keyed 3
      {3, "name", "first"},   //
      {3, "map", "2001"},     // the first "map" column, not the later one
      {-4, "name", "neg"},    // a negative id is "-4"
      {7, "name", ""},        // "07" is not the text of 7
      {99, "name", ""},       // no such row
      {3, "absent", ""},      // no such column
      {-4, "ID", ""},         // the later "ID" column is the row's missing last cell
      {3, "ID", "key-named cell"},  // the key column's name, found again later in the header
  };
  for (const Case& c : cases)
    EXPECT_EQ(MyReadCSV::FindInList(list, c.id, c.column), c.expected) << c.id << " / " << c.column;

  // The text overload reaches keys that no integer is written as, such as "07" and "text". For "3"
  // it gives the same first row as the id overload.
  EXPECT_EQ(MyReadCSV::FindInList(list, std::string_view("07"), "name"), "padded");
  EXPECT_EQ(MyReadCSV::FindInList(list, std::string_view("text"), "group1"), "9");
  EXPECT_EQ(MyReadCSV::FindInList(list, std::string_view("3"), "group1"), "11");
  EXPECT_EQ(MyReadCSV::FindInList(list, std::string_view("missing"), "group1"), "");
}

TEST(ListTableTest, TheKeyColumnsOwnNameIsNoDataColumn) {
  const ListTable table = MyReadCSV::LoadListListFromText(R"([["id", "english"], ["49", "Hello"]])", "t");
  EXPECT_EQ(MyReadCSV::FindInList(table, 49, "english"), "Hello");
  // Here "id" stands only at the head of the key column, which the lookup skips, so nothing is
  // found. In the MapMonster fixture the same kind of lookup succeeds because "ID" occurs again
  // later in the header.
  EXPECT_EQ(MyReadCSV::FindInList(table, 49, "id"), "");
  EXPECT_EQ(MyReadCSV::FindInList_Int(table, 49, "id"), 0);
}

// The arguments are the column to search, the text to match and the column to give. Unlike
// FindInList, both columns may be the key column, and every matching row contributes a cell,
// duplicates included.
TEST_F(TablesTest, GetListOfTypeSearchesBothColumnsFromTheKeyColumnInFileOrder) {
  EXPECT_EQ(MyReadCSV::GetListOfType(list, "map", "2001", "ID"), (Texts{"3", "3", "-4", "text"}));
  // Both rows keyed 3 are returned here, where FindInList would stop at "first".
  EXPECT_EQ(MyReadCSV::GetListOfType(list, "ID", "3", "name"), (Texts{"first", "second"}));
  // Cells are compared and returned exactly as written: " 12" keeps its space, and only
  // FindInList_Int reads it as 12.
  EXPECT_EQ(MyReadCSV::GetListOfType(list, "map", "2002", "group1"), (Texts{"12", " 12"}));
  // The cells a short row lacks read as empty texts, both to match and to give.
  EXPECT_EQ(MyReadCSV::GetListOfType(list, "name", "neg", "note"), (Texts{""}));
  // Every other row has "n" under "note", so the only match for the empty text is the row keyed
  // -4, which ends before that column.
  EXPECT_EQ(MyReadCSV::GetListOfType(list, "note", "", "name"), (Texts{"neg"}));
  // An unknown column on either side gives an empty list, the same result as a value that matches
  // no row.
  EXPECT_TRUE(MyReadCSV::GetListOfType(list, "absent", "2001", "ID").empty());
  EXPECT_TRUE(MyReadCSV::GetListOfType(list, "map", "2001", "absent").empty());
  EXPECT_TRUE(MyReadCSV::GetListOfType(list, "map", "9999", "ID").empty());
}

TEST_F(TablesTest, FindInListIntReadsZeroForNothingAndParsesDecimalText) {
  const DictionaryRow* zeal = MyReadCSV::FindInDictionary(dict, "Zeal");
  const DictionaryRow* abyss = MyReadCSV::FindInDictionary(dict, "Abyss");
  ASSERT_NE(zeal, nullptr);
  ASSERT_NE(abyss, nullptr);
  // A null row is accepted, so the result of FindInDictionary can be passed straight on without a
  // check for a missing key.
  EXPECT_EQ(MyReadCSV::FindInList_Int(nullptr, "num1"), 0);
  EXPECT_EQ(MyReadCSV::FindInList_Int(zeal, "absent"), 0);
  EXPECT_EQ(MyReadCSV::FindInList_Int(abyss, "num2"), 0);  // empty cell
  EXPECT_EQ(MyReadCSV::FindInList_Int(zeal, "skill1"), 20010);

  struct Case {
    int32_t id;
    int32_t expected;
  };
  // The cells behind these ids are " 12", "+5" and "11": a leading space and a plus sign are both
  // accepted. Id 99 has no row and reads 0.
  for (const Case c : {Case{5, 12}, Case{-4, 5}, Case{3, 11}, Case{99, 0}})
    EXPECT_EQ(MyReadCSV::FindInList_Int(list, c.id, "group1"), c.expected) << c.id;
  // An empty cell and an absent column both read 0, so a caller can't tell them from a stored "0".
  EXPECT_EQ(MyReadCSV::FindInList_Int(list, 5, "name"), 0);  // empty cell
  EXPECT_EQ(MyReadCSV::FindInList_Int(list, 3, "absent"), 0);
}

TEST_F(TablesTest, FindInListIntFailsOnAFractionWithAFormatError) {
  // The exception is caught by hand because its message is checked as well: it must quote the cell
  // and name the column, so that the faulty entry can be found in the table.
  try {
    MyReadCSV::FindInList_Int(list, 6, "group1");
    FAIL() << "1.5 was read as an integer";
  } catch (const engine::FormatError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("\"1.5\""), std::string::npos) << message;
    EXPECT_NE(message.find("group1"), std::string::npos) << message;
  }
  // The overload that takes a dictionary row must fail in the same way; only missing or empty
  // cells may turn into 0.
  const DictionaryTable bad = MyReadCSV::LoadDictionaryFromText(R"({"1": {"atk": "1.5"}})", "t");
  EXPECT_THROW(MyReadCSV::FindInList_Int(MyReadCSV::FindInDictionary(bad, "1"), "atk"), engine::FormatError);
}

TEST_F(TablesTest, DictionaryRowsByKeyWithMissingRowsAndColumnsReadingEmpty) {
  const DictionaryRow* mist = MyReadCSV::FindInDictionary(dict, "Mist");
  EXPECT_EQ(MyReadCSV::FindInList(mist, "num2"), "5");
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(dict, "B"), "num2"), "");  // column not carried
  EXPECT_EQ(MyReadCSV::FindInDictionary(dict, "mist"), nullptr);  // keys are case-sensitive
  EXPECT_EQ(MyReadCSV::FindInDictionary(dict, "Nope"), nullptr);
  // The missing row comes back as null and FindInList reads it as an empty text, so the two calls
  // can be chained.
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(dict, "Nope"), "num1"), "");

  // The integer overload looks for the key "7". The row "07" has a different "atk", so matching by
  // numeric value instead of by text could show up as "1".
  const DictionaryTable npc = MyReadCSV::LoadDictionaryFromText(R"({"7": {"atk": "30"}, "07": {"atk": "1"}})", "t");
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(npc, 7), "atk"), "30");
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(npc, 8), "atk"), "");
}

TEST_F(TablesTest, GetTypeListKeepsFileOrder) {
  // The fixture's keys are in neither ascending nor descending order, so a container that sorted
  // them would fail here.
  EXPECT_EQ(MyReadCSV::GetTypeList(dict), (Texts{"Zeal", "Abyss", "Mist", "B"}));
  EXPECT_TRUE(MyReadCSV::GetTypeList(DictionaryTable()).empty());
}

TEST(DictionaryTableTest, ARepeatedKeyKeepsItsPlaceAndTakesTheLaterCellsAsTheJsonReaderDoes) {
  const DictionaryTable table =
      MyReadCSV::LoadDictionaryFromText(R"({"a": {"x": "1", "y": "2"}, "b": {}, "a": {"x": "3"}})", "t");
  // The second "a" replaces the whole row without merging: x becomes "3" and the old y is gone,
  // while the key keeps its place ahead of "b".
  EXPECT_EQ(MyReadCSV::GetTypeList(table), (Texts{"a", "b"}));
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(table, "a"), "x"), "3");
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(table, "a"), "y"), "");
  // The same rule when a table is built from rows in code.
  const DictionaryTable built({{"a", {{"x", "1"}, {"y", "2"}}}, {"b", {}}, {"a", {{"x", "3"}}}});
  // The constructor has to apply the rule for repeated keys itself, since no JSON reader has
  // removed the duplicate beforehand.
  EXPECT_EQ(built.keys(), (Texts{"a", "b"}));
  EXPECT_EQ(MyReadCSV::FindInList(built.Find("a"), "x"), "3");
  EXPECT_EQ(MyReadCSV::FindInList(built.Find("a"), "y"), "");
}

TEST(TableLoadTest, NumbersAndNullAreCellsOtherValuesReadEmptyWithAWarning) {
  engine::LogCapture log;
  const ListTable table =
      MyReadCSV::LoadListListFromText(R"([["id", "a", "b", "c"], [7, 1.50, null, true]])", "Config/Fixture");
  // The number keeps its spelling from the source. Converting it to a floating-point value and
  // back could lose the last zero and give "1.5".
  EXPECT_EQ(MyReadCSV::FindInList(table, 7, "a"), "1.50");
  EXPECT_EQ(MyReadCSV::FindInList(table, 7, "b"), "");
  EXPECT_EQ(MyReadCSV::FindInList(table, 7, "c"), "");
  // The count is 1 because only the value true under "c" is reported; null under "b" reads empty
  // without a warning.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Config/Fixture: 1 cell(s)"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "column \"c\""));
}

TEST(TableLoadTest, AShortListRowIsWarnedAndReadsEmptyCells) {
  engine::LogCapture log;
  const ListTable table = MyReadCSV::LoadListListFromText(R"([["id", "a", "b"], ["1", "x"], []])", "Config/Short");
  // The header has three columns. The row ["1", "x"] lacks one cell and [] lacks all three, so two
  // rows are counted in a single message.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Config/Short: 2 row(s) have fewer cells"));
  EXPECT_EQ(MyReadCSV::FindInList(table, 1, "a"), "x");
  EXPECT_EQ(MyReadCSV::FindInList(table, 1, "b"), "");
  EXPECT_EQ(MyReadCSV::GetListOfType(table, "id", "", "id"), (Texts{""}));  // the empty row is kept, keyed ""
}

TEST(TableLoadTest, BrokenTextOrShapeIsAnErrorNamingTheSourceAndGivesAnEmptyTable) {
  struct Case {
    const char* text;
    const char* expectedInLog;
  };
  const Case dictionaryCases[] = {
      {R"({"1": {"a": "x"})", "Config/Broken: table is not valid JSON: parse error"},
      {R"([["id"]])", "Config/Broken: a dictionary table must be a JSON object"},
      {R"({"1": {"a": "x"}, "2": ["y"]})", "Config/Broken: row \"2\" is not a JSON object"},
  };
  // In the last case row "1" is well formed, yet the table must still be empty: one bad row
  // discards the whole table, so callers never work with half of it.
  for (const Case& c : dictionaryCases) {
    // A new capture for each case keeps a message logged by an earlier case from satisfying this
    // check.
    engine::LogCapture log;
    EXPECT_TRUE(MyReadCSV::LoadDictionaryFromText(c.text, "Config/Broken").empty()) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expectedInLog)) << c.text;
  }
  const Case listCases[] = {
      {R"([["id"], ["1")", "Config/Broken: table is not valid JSON: parse error"},
      {R"({"1": {}})", "Config/Broken: a list table must be a JSON array"},
      {R"([["id", "a"], "1"])", "Config/Broken: row 1 is not a JSON array"},
  };
  for (const Case& c : listCases) {
    engine::LogCapture log;
    const ListTable table = MyReadCSV::LoadListListFromText(c.text, "Config/Broken");
    // The header is checked too, because it is read before the faulty row. The row number in the
    // last message counts the header as row 0, so "1" is the first data row.
    EXPECT_TRUE(table.empty() && table.header().empty()) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expectedInLog)) << c.text;
  }
}

TEST(TableLoadTest, AMissingResourceIsAnErrorNamingThePath) {
  engine::LogCapture log;
  EXPECT_TRUE(MyReadCSV::LoadDictionary("Config/NoSuchTable").empty());
  EXPECT_TRUE(MyReadCSV::LoadListList("Config/NoSuchTable").empty());
  // Each of the two loaders reports its missing resource once and returns an empty table instead
  // of throwing.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/NoSuchTable: table resource not found"));
}

TEST(CardIdTest, TableGradeAndFamily) {
  struct Case {
    int32_t id;
    bool buff;
    int32_t grade, family, familyId;
  };
  // Grade is the last digit, Family is the id without it, and FamilyId is the id with that digit
  // set to 0: 20031 gives 1, 2003 and 20030. The neighbours 19999 and 20000 fix the boundary at
  // which ids start to count as buffs.
  const Case cases[] = {{19999, false, 9, 1999, 19990},
                        {20000, true, 0, 2000, 20000},
                        {10012, false, 2, 1001, 10010},
                        {20031, true, 1, 2003, 20030}};
  for (const Case& c : cases) {
    EXPECT_EQ(CardId::IsBuff(c.id), c.buff) << c.id;
    EXPECT_EQ(CardId::Grade(c.id), c.grade) << c.id;
    EXPECT_EQ(CardId::Family(c.id), c.family) << c.id;
    EXPECT_EQ(CardId::FamilyId(c.id), c.familyId) << c.id;
  }
}

// ---- CSV helpers ----

class CsvTest : public ::testing::Test {
 protected:
  // The separator and the trimming flag are static and outlive a test. Without this reset, the ';'
  // and the trimming set in the last test would carry over to whichever test ran next.
  void TearDown() override {
    MyReadCSV::_csvSeparator = ',';
    MyReadCSV::_trimColumns = false;
  }
};

TEST_F(CsvTest, FormatQuotesOnlyTextsWithACommaDoublingTheirQuotes) {
  EXPECT_EQ(MyReadCSV::GetCSVFormat("plain"), "plain");
  // A quote that isn't the first character of its cell is plain text to ParseLine, so this text
  // needs no quoting to be read back.
  EXPECT_EQ(MyReadCSV::GetCSVFormat("say \"hi\""), "say \"hi\"");
  EXPECT_EQ(MyReadCSV::GetCSVFormat("a,b"), "\"a,b\"");
  // Each inner quote is doubled first and the whole is then wrapped in one more pair, which is why
  // the result opens with three quotes.
  EXPECT_EQ(MyReadCSV::GetCSVFormat("\"a\",b"), "\"\"\"a\"\",b\"");
  EXPECT_EQ(MyReadCSV::GetCSVFormatLine({"1", "a,b", "x\"y"}), "1,\"a,b\",x\"y\r\n");
  EXPECT_EQ(MyReadCSV::GetCSVFormatLine({"only"}), "only\r\n");
}

TEST_F(CsvTest, ParseLineSplitsAtTheSeparatorHonouringQuotedCells) {
  struct Case {
    const char* line;
    Texts cells;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"a,b,", {"a", "b", ""}},                      // trailing separator: a last, empty cell
      {"", {""}},                                    //
      {"\"x,y\",z", {"x,y", "z"}},                   // the separator inside quotes is text
      {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},  // doubled quotes
      {"a\"b,c\"", {"a\"b", "c\""}},                 // quotes inside an unquoted cell are text
      {"\"\",x", {"", "x"}},                         //
      {"1,\"open, still", {"1", "open, still\r\n"}},  // the line ends inside the quoted cell
      {" a , b ", {" a ", " b "}},                   // no trimming unless asked
  };
  for (const Case& c : cases) EXPECT_EQ(MyReadCSV::ParseLine(c.line), c.cells) << c.line;
  // What GetCSVFormatLine writes reads back.
  const Texts cells = {"1", "a,\"b\"", "x\"y"};
  std::string line = MyReadCSV::GetCSVFormatLine(cells);
  // Removes the two characters of the line break that GetCSVFormatLine appends, because ParseLine
  // takes a line without its ending and would otherwise read them as part of the last cell.
  line.resize(line.size() - 2);
  EXPECT_EQ(MyReadCSV::ParseLine(line), cells);
}

TEST_F(CsvTest, ParseLineRejectsAClosingQuoteFollowedByText) {
  // After a closing quote only the separator or the end of the line may follow, so even the space
  // in the second line is an error. In the third, the first two quotes after a stand for one quote
  // character, the next closes the cell, and the b is then out of place.
  for (const char* line : {"\"ab\"c,d", "x,\"a\" ,y", "\"a\"\"\"b\""}) {
    try {
      MyReadCSV::ParseLine(line);
      // Records the failure without leaving the test, so the remaining lines are still tried.
      ADD_FAILURE() << "accepted " << line;
    } catch (const CsvFormatError& error) {
      EXPECT_STREQ(error.what(), "格式错误，错误的双引号转义");
    }
  }
}

TEST_F(CsvTest, SeparatorAndTrimmingSettings) {
  MyReadCSV::_csvSeparator = ';';
  // With ';' as the separator a comma is ordinary text, while a ';' inside quotes still doesn't
  // split the cell.
  EXPECT_EQ(MyReadCSV::ParseLine("a,b;\"c;d\""), (Texts{"a,b", "c;d"}));
  MyReadCSV::_trimColumns = true;
  // The second cell starts with a space, so its quotes don't open a quoted cell and survive the
  // trimming. The third does start with a quote: its quotes are removed and the text inside them
  // is trimmed to "c".
  EXPECT_EQ(MyReadCSV::ParseLine(" a ; \"b\" ;\" c \""), (Texts{"a", "\"b\"", "c"}));
  // The open quoted cell keeps its line break after trimming, so the next line can be joined to it.
  EXPECT_EQ(MyReadCSV::ParseLine("x;\" open "), (Texts{"x", "open\r\n"}));
}

}  // namespace
}  // namespace game
