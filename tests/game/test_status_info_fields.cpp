// The unit record's field table: names reach exactly their members, nothing else is reachable, every numeric
// field of the record is listed, and by-name writes round the way buff rows need.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/status_info_fields.h"

namespace game {
namespace {

// Spells a type the way the record's header does, so that pairs built from the table can equal
// pairs scanned from the source. A value outside the three enumerators gives an empty name, which
// matches no scanned type.
std::string_view TypeName(FieldType type) {
  switch (type) {
    case FieldType::Int32: return "int32_t";
    case FieldType::Int64: return "int64_t";
    case FieldType::Float: return "float";
  }
  return "";
}

TEST(StatusInfoFields, NamesReadAndWriteTheirMembers) {
  struct Case {
    std::string_view name;
    FieldType type;
    double written;   // handed to WriteField
    // Differs from `written` where the member cannot hold the value: integers round to the nearest
    // with halves going to the even neighbour, so 2.5 is kept as 2 and 3.5 as 4, and 0.1 comes
    // back as the nearest float widened to double.
    double stored;    // what the member then holds
  };
  const Case cases[] = {
      {"atk_Add", FieldType::Float, 0.25, 0.25},
      {"physicalDamage_Add", FieldType::Float, -1.5, -1.5},
      {"cri", FieldType::Float, 0.1, static_cast<double>(0.1f)},
      {"goldMax", FieldType::Int32, 7, 7},
      {"frostBuffLayer", FieldType::Int32, 2.5, 2},
      {"refreshOwnCard", FieldType::Int32, 3.5, 4},
      {"atk", FieldType::Int32, -2.5, -2},
      {"HP", FieldType::Int64, 5e12, 5e12},
      {"ES_OverflowDamage_Damage", FieldType::Int64, 10.5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const std::optional<FieldRef> field = FindField(c.name);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->name, c.name);
    EXPECT_EQ(field->type(), c.type);

    // A fresh record for each case, so a value left by an earlier write cannot pass for this one.
    StatusInfo status;
    WriteField(status, *field, c.written);
    EXPECT_EQ(ReadField(status, *field), c.stored);
  }

  // The members themselves, seen from the record's side.
  StatusInfo status;
  // These lookups are dereferenced unchecked: the loop above has already found all four names, or
  // the test has ended there.
  WriteField(status, *FindField("atk_Add"), 0.5);
  WriteField(status, *FindField("physicalDamage_Add"), 2);
  WriteField(status, *FindField("goldMax"), 9);
  WriteField(status, *FindField("HP"), 123456789012.0);
  EXPECT_EQ(status.atk_Add, 0.5f);
  EXPECT_EQ(status.physicalDamage_Add, 2.0f);
  EXPECT_EQ(status.goldMax, 9);
  EXPECT_EQ(status.HP, int64_t{123456789012});
  // The expected values here are the record's initial ones, several of them not zero, so a changed
  // default in StatusInfo shows up in these lines too.
  EXPECT_EQ(status.atk_Mul, 1.0f);  // neighbours untouched
  EXPECT_EQ(status.physicalDamage, 1.0f);
  EXPECT_EQ(status.refreshOwnCard, 1);
  EXPECT_EQ(status.maxHP, 0);

  // The other direction: members are set directly and read by name. ReadField hands back a double
  // whatever the member's own type is.
  status.fate = 3;
  status.catapultSelf_Bool = 0;
  status.maxES = -4;
  EXPECT_EQ(ReadField(status, *FindField("fate")), 3.0);
  EXPECT_EQ(ReadField(status, *FindField("catapultSelf_Bool")), 0.0);
  EXPECT_EQ(ReadField(status, *FindField("maxES")), -4.0);
}

TEST(StatusInfoFields, OnlyExactNumericFieldNamesAreFound) {
  // A name must match to the letter: other case, a blank at either end and the empty text all
  // miss. So does skillsList, a member that is a vector and no number.
  for (std::string_view name : {"Atk_Add", "atk_add", "PhysicalDamage_Add", "hp", "Hp", "atk_Add ", " atk_Add",
                                "", "levelType", "NPCtype", "m_Fighting", "skillReady",
                                "detonating_Bool", "master", "skillsList", "m_currentNpcList", "evaText",
                                "unknownField"}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(FindField(name).has_value());
    EXPECT_FALSE(FindBuffField(name).has_value());
  }
  // The length of 9 keeps the zero byte and the x inside the view. A comparison that stopped at
  // the zero byte would see plain atk_Add and wrongly find it.
  EXPECT_FALSE(FindField(std::string_view("atk_Add\0x", 9)).has_value());
}

TEST(StatusInfoFields, BuffRowsReachIntAndFloatFieldsButNotSixtyFourBitOnesOrTheBarSize) {
  for (std::string_view name : {"goldMax", "cri", "atk_Add", "frostBuffLayer", "silence", "ID"}) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(FindBuffField(name).has_value());
    EXPECT_TRUE(FindBuffField(name)->byBuffName);
  }
  // Both lookups are needed: FindField shows that the entry exists, so the miss in FindBuffField
  // comes from its flag and not from an unknown name.
  for (std::string_view name : {"HP", "maxHP", "maxHP_Base", "ES", "maxES", "ES_OverflowDamage_Damage",
                                "sliderSize"}) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(FindField(name).has_value());
    EXPECT_FALSE(FindField(name)->byBuffName);
    EXPECT_FALSE(FindBuffField(name).has_value());
  }
  // States the rule for the whole table and in both directions, so an entry put into the wrong one
  // of the two lists fails here under its own name.
  for (const FieldRef& field : AllFields())
    EXPECT_EQ(field.byBuffName, field.type() != FieldType::Int64 && field.name != "sliderSize") << field.name;
}

// Every entry of the two lists points at the member of the same name: a value put into the member is what
// the table reads, and a value written through the table is what the member holds.
template <class T>
void ExpectEntryIsMember(std::string_view name, T StatusInfo::*member, bool byBuffName) {
  SCOPED_TRACE(std::string(name));
  const std::optional<FieldRef> field = FindField(name);
  ASSERT_TRUE(field.has_value());
  EXPECT_EQ(field->byBuffName, byBuffName);
  // Fatal, because std::get on a variant that holds another type throws.
  ASSERT_TRUE(std::holds_alternative<T StatusInfo::*>(field->member));
  // Comparing the member pointers catches an entry with the right name and type that is aimed at a
  // different member.
  EXPECT_EQ(std::get<T StatusInfo::*>(field->member), member);

  StatusInfo status;
  // 41 and 17 are whole numbers small enough for a float to hold exactly, so plain equality works
  // for all three types.
  status.*member = T{41};
  EXPECT_EQ(ReadField(status, *field), 41.0);
  WriteField(status, *field, 17);
  EXPECT_EQ(status.*member, T{17});
}

TEST(StatusInfoFields, EveryListedEntryIsItsMember) {
  // Counts an entry even when its check fails, since a fatal assertion in the helper leaves just
  // the helper. The comparison with the table's size then shows entries that the two lists do not
  // account for.
  std::size_t listed = 0;
// The list macros apply this to each pair of type and name. The text and the member pointer come
// from the same token, so they cannot drift apart. The semicolons belong to the macro because the
// list is expanded with nothing after it.
#define EXPECT_BUFF_ENTRY(type, name) \
  ExpectEntryIsMember<type>(#name, &StatusInfo::name, true);                      \
  ++listed;
#define EXPECT_OTHER_ENTRY(type, name) \
  ExpectEntryIsMember<type>(#name, &StatusInfo::name, false);                     \
  ++listed;
  GAME_STATUS_INFO_BUFF_FIELDS(EXPECT_BUFF_ENTRY)
  GAME_STATUS_INFO_OTHER_NUMERIC_FIELDS(EXPECT_OTHER_ENTRY)
#undef EXPECT_BUFF_ENTRY
#undef EXPECT_OTHER_ENTRY
  EXPECT_EQ(AllFields().size(), listed);

  // insert reports false for a name already in the set, so a duplicate entry is named in the
  // failure.
  std::set<std::string_view> names;
  for (const FieldRef& field : AllFields()) EXPECT_TRUE(names.insert(field.name).second) << field.name;
}

// The record's declaration is the other side of the table: every int32_t, int64_t and float field declared in
// StatusInfo (one per line, as the header writes them) must be in the table with the same type, and the
// table must hold nothing else.
TEST(StatusInfoFields, TableListsEveryNumericFieldOfTheRecord) {
  // Three steps up from this source file: tests/game, then tests, then the root that also holds
  // game/. The test therefore needs the source tree in place when it runs, not only the built
  // program.
  const std::filesystem::path header =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "game/battle/units/status_info.h";
  std::ifstream in(header);
  ASSERT_TRUE(in) << "cannot read " << header;

  // Captures the type and the name, with an optional "= value" before the semicolon. A method does
  // not match because a parenthesis follows its name. Neither does "float a, b;" nor a brace
  // initialiser, so numeric fields in the record have to keep to one plain declaration a line.
  const std::regex declaration(R"(^\s*(int32_t|int64_t|float)\s+(\w+)\s*(=[^;]*)?;)");
  std::set<std::pair<std::string, std::string>> declared;
  bool inRecord = false;
  for (std::string line; std::getline(in, line);) {
    // The blank after the name keeps a forward declaration, "class StatusInfo;", from starting the
    // scan. Only a closing brace in the first column ends it, so an indented nested type does not
    // cut the record short.
    if (line.starts_with("class StatusInfo ")) inRecord = true;
    else if (inRecord && line.starts_with("};")) break;
    std::smatch m;
    if (inRecord && std::regex_search(line, m, declaration)) declared.emplace(m[2].str(), m[1].str());
  }
  ASSERT_GT(declared.size(), 200u);  // the scan found the record

  std::set<std::pair<std::string, std::string>> tabled;
  for (const FieldRef& field : AllFields())
    tabled.emplace(std::string(field.name), std::string(TypeName(field.type())));
  // Set equality works both ways: a field missing from the table, an entry without a field and a
  // type that differs each make the sets unequal.
  EXPECT_EQ(declared, tabled);
}

TEST(StatusInfoFields, IntFieldsRoundHalvesToEvenAndSaturate) {
  const FieldRef goldMax = *FindField("goldMax");
  const FieldRef hp = *FindField("HP");
  // Halves go to the even neighbour on both sides of zero: 0.5 gives 0, 1.5 gives 2 and -1.5 gives
  // -2. Values past the 32-bit range stop at its ends instead of wrapping.
  const struct {
    double written;
    int32_t stored;
  } ints[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-1.5, -2}, {2.4999, 2}, {-0.6, -1}, {1e12, INT32_MAX},
              {-1e12, INT32_MIN}};
  for (const auto& c : ints) {
    StatusInfo status;
    WriteField(status, goldMax, c.written);
    EXPECT_EQ(status.goldMax, c.stored) << c.written;
  }
  StatusInfo status;
  WriteField(status, hp, 1e30);
  EXPECT_EQ(status.HP, std::numeric_limits<int64_t>::max());
  // -7.5 lies midway between -8 and -7, and -8 is the even one.
  WriteField(status, hp, -7.5);
  EXPECT_EQ(status.HP, -8);
}

TEST(StatusInfoFields, AddingByNameRoundsTheAmountNotTheSum) {
  StatusInfo status;
  const FieldRef frostBuffLayer = *FindBuffField("frostBuffLayer");
  // Rounding the amount before adding lets an ending buff take back exactly what it gave, since
  // halves to even is symmetric about zero. Rounding the sum would make the change depend on what
  // the field held at the time.
  status.frostBuffLayer = 1;
  AddToField(status, frostBuffLayer, 2.5f);  // rises by 2 (1 + 2.5 rounded would be 4)
  EXPECT_EQ(status.frostBuffLayer, 3);
  AddToField(status, frostBuffLayer, 3.5f);  // rises by 4
  EXPECT_EQ(status.frostBuffLayer, 7);
  AddToField(status, frostBuffLayer, -3.5f);  // a removal takes the same 4 away
  EXPECT_EQ(status.frostBuffLayer, 3);

  // One below the limit plus 10 would overflow a 32-bit sum, so the addition itself has to
  // saturate.
  status.goldMax = INT32_MAX - 1;
  AddToField(status, *FindBuffField("goldMax"), 10.0f);
  EXPECT_EQ(status.goldMax, INT32_MAX);

  const FieldRef cri = *FindBuffField("cri");
  AddToField(status, cri, 0.1f);
  AddToField(status, cri, 0.2f);
  EXPECT_EQ(status.cri, 0.1f + 0.2f);  // float arithmetic on the float field
  AddToField(status, cri, -0.2f);
  // Repeats the float steps instead of expecting 0.1f, because adding and then removing 0.2f need
  // not restore the exact bits.
  EXPECT_EQ(status.cri, (0.1f + 0.2f) - 0.2f);
}

TEST(StatusInfoRecord, MasterListRefReadsTheLiveListUntilTheMasterIsGone) {
  MasterListRef<StatusInfo::ObjectList> unset;
  EXPECT_FALSE(unset);
  EXPECT_EQ(unset.get(), nullptr);

  auto master = std::make_unique<StatusInfo>();
  MasterListRef<StatusInfo::ObjectList> golems(*master, &StatusInfo::golemList);
  ASSERT_TRUE(golems);
  EXPECT_TRUE(golems.get()->empty());
  // The list grows after the reference was made; seeing both entries proves that it looks into the
  // master and holds no copy.
  master->golemList.emplace_back();
  master->golemList.emplace_back();
  EXPECT_EQ(golems.get()->size(), 2u);
  // Destroying the master turns the reference false, so a holder must test it before each use
  // rather than keep the pointer that get() returned.
  master.reset();
  EXPECT_FALSE(golems);
}

TEST(DamageMulList, FindGivesTheEntryOfTheType) {
  const DamageMulList list = {{"AD", 1.5f}, {"FireDamage", 0.25f}};
  ASSERT_NE(FindDamageMul(list, "FireDamage"), nullptr);
  EXPECT_EQ(*FindDamageMul(list, "FireDamage"), 0.25f);
  EXPECT_EQ(*FindDamageMul(list, "AD"), 1.5f);
  // Types match with their case, and an absent one gives null instead of a neutral factor, so a
  // caller has to check before dereferencing.
  EXPECT_EQ(FindDamageMul(list, "ad"), nullptr);
  EXPECT_EQ(FindDamageMul(list, "AP"), nullptr);
}

}  // namespace
}  // namespace game
