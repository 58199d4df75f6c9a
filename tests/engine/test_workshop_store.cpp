// The workshop of the local storefront stand-in: publishing items with their slot files, the lists and their
// pages and keyword, one vote per user, the favourite and subscription toggles, and what it does with a broken
// folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/services/workshop_store.h"

namespace engine {
namespace {

constexpr uint64_t kAlice = 11;
constexpr uint64_t kBob = 22;
constexpr uint64_t kCarol = 33;

// Gives each test its own folder, one slot file to publish and a clock that moves only when a
// store reads it. Stores opened on the same workshop subfolder share what is on disk, which is how
// the tests imitate a restart.
class WorkshopStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests do not share items. It is emptied here
    // rather than after the test, so what a run leaves behind stays until that test runs again.
    folder = DataFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    slot = folder / "PlayerData.VASK";
    ASSERT_TRUE(WriteFileAtomic(slot, "slot contents"));
  }
  // Each item made one second after the one before, so "newest" is the order of making.
  WorkshopStore Store() {
    // The clock captures the fixture, so every store made here draws from the same counter, even
    // after a restart. The post-increment makes the first reading 1,000,000 and the next
    // 1,000,001. Such a store must not outlive the fixture.
    return WorkshopStore(folder / "workshop", [this] { return now++; });
  }
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
  // one. A failed publish therefore records the failure and returns 0, and the test carries on.
  uint64_t Publish(WorkshopStore& store, uint64_t author, const std::string& title,
                   const std::string& description = "a boss archive") {
    const std::optional<uint64_t> id = store.Create({author, "Player"}, title, description, "knight:10020;:", slot);
    EXPECT_TRUE(id) << title;
    return id.value_or(0);
  }
  // Keeps the order of the items, so comparing its result checks the sorting as well as which
  // items are listed.
  static std::vector<std::string> Titles(const std::vector<WorkshopItem>& items) {
    std::vector<std::string> titles;
    for (const WorkshopItem& item : items) titles.push_back(item.title);
    return titles;
  }

  std::filesystem::path folder;
  std::filesystem::path slot;
  int64_t now = 1'000'000;
};

TEST_F(WorkshopStoreTest, APublishedItemKeepsItsDescriptionAndSlotFile) {
  WorkshopStore store = Store();
  const std::optional<uint64_t> id = store.Create({kAlice, "Alice"}, "Seven bosses", "Hard ones", "knight:30250,10020;:", slot);
  ASSERT_TRUE(id);
  // A second store opened on the same folder has to read the item from disk, so this shows that
  // the description was written and not just held by the first store.
  const std::optional<WorkshopItem> item = WorkshopStore(folder / "workshop").Find(*id);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, *id);
  EXPECT_EQ(item->title, "Seven bosses");
  EXPECT_EQ(item->description, "Hard ones");
  EXPECT_EQ(item->metadata, "knight:30250,10020;:");
  EXPECT_EQ(item->author, kAlice);
  EXPECT_EQ(item->authorName, "Alice");
  // The first reading of the fixture's clock.
  EXPECT_EQ(item->createdTime, 1'000'000);
  EXPECT_TRUE(item->votes.empty() && item->favourites.empty() && item->subscribers.empty());
  EXPECT_EQ(ReadFile(store.SlotFilePath(*id)), "slot contents");
  // Overwrites the player's file after publishing; the item's file must still hold the old
  // contents.
  ASSERT_TRUE(WriteFileAtomic(slot, "played on"));
  EXPECT_EQ(ReadFile(store.SlotFilePath(*id)), "slot contents") << "the item holds a copy, not the player's file";
}

// Each call breaks one rule and is otherwise acceptable, so each refusal points to a single cause.
// The sizes are one byte over their limits, the nearest values that must fail.
TEST_F(WorkshopStoreTest, WhatCannotBePublishedMakesNoItem) {
  WorkshopStore store = Store();
  LogCapture log;
  EXPECT_FALSE(store.Create({kAlice, "Alice"}, "", "d", "m", slot)) << "no title";
  EXPECT_FALSE(store.Create({kAlice, "Alice"}, std::string(kMaxWorkshopTitleBytes + 1, 't'), "d", "m", slot));
  EXPECT_FALSE(store.Create({kAlice, "Alice"}, "t", "d", std::string(kMaxWorkshopMetadataBytes + 1, 'm'), slot));
  EXPECT_FALSE(store.Create({kAlice, "Alice"}, "t", "d", "m", folder / "missing.VASK")) << "no slot file";
  EXPECT_FALSE(store.Create({kAlice, std::string(kMaxProfileNameBytes + 1, 'a')}, "t", "d", "m", slot));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.VASK"));
  // Alice is the author in all five attempts, and the list of new items must still be empty, so a
  // refused call leaves no half-made item to be listed.
  EXPECT_TRUE(store.Query(WorkshopQuery::New, kAlice, 1).empty());
}

TEST_F(WorkshopStoreTest, TheCounterSurvivesARestartAndIdsAreNeverReused) {
  uint64_t first = 0, second = 0;
  {
    WorkshopStore store = Store();
    first = Publish(store, kAlice, "one");
    second = Publish(store, kAlice, "two");
  }
  EXPECT_NE(first, second);
  // Removes the newest item, so the highest folder left is the first one. An id worked out from
  // the folders alone could repeat the second id; only a stored counter can know that it was used.
  std::filesystem::remove_all(WorkshopStore(folder / "workshop").ItemFolder(second));
  WorkshopStore restarted = Store();
  const uint64_t third = Publish(restarted, kBob, "three");
  EXPECT_GT(third, second) << "a removed item's id is not given again";

  // A broken counter goes on past the highest item rather than over it.
  LogCapture log;
  ASSERT_TRUE(WriteFileAtomic(folder / "workshop" / "next_id.txt", "garbage"));
  // With the counter unreadable, the next id must come from the items on disk. Starting again from
  // a low number could land on an existing item, so the test also checks that the third still has
  // its title.
  const uint64_t fourth = Publish(restarted, kBob, "four");
  EXPECT_GT(fourth, third);
  EXPECT_EQ(restarted.Find(third)->title, "three");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "next_id.txt"));
}

TEST_F(WorkshopStoreTest, ListsKeepTheirOrdersAndOwners) {
  WorkshopStore store = Store();
  // The four items get creation times 1,000,000 to 1,000,003 in this order, which is what the
  // newest-first lists below rely on.
  const uint64_t old = Publish(store, kAlice, "old");
  const uint64_t liked = Publish(store, kBob, "liked");
  const uint64_t fresh = Publish(store, kAlice, "fresh");
  const uint64_t disliked = Publish(store, kCarol, "disliked");
  ASSERT_TRUE(store.Like(liked, kAlice));
  ASSERT_TRUE(store.Like(liked, kCarol));
  ASSERT_TRUE(store.Like(old, kBob));
  ASSERT_TRUE(store.Dislike(disliked, kBob));
  // A toggle returns an optional, so this assertion checks only that the item was found, not which
  // way the mark went. The Favorited and Subscribed lists below show the resulting state.
  ASSERT_TRUE(store.ToggleFavourite(old, kBob));
  ASSERT_TRUE(store.ToggleSubscription(fresh, kBob));
  ASSERT_TRUE(store.ToggleSubscription(liked, kBob));

  using Names = std::vector<std::string>;
  // Net votes are likes minus dislikes: liked has 2, old has 1, fresh has 0 and disliked has -1.
  // An item nobody voted on therefore ranks above one with more dislikes than likes.
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::Hot, kBob, 1)), (Names{"liked", "old", "fresh", "disliked"}))
      << "net votes first; an equal count (none) goes newest first";
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::New, kBob, 1)), (Names{"disliked", "fresh", "liked", "old"}));
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::My, kAlice, 1)), (Names{"fresh", "old"}));
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::Favorited, kBob, 1)), (Names{"old"}));
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::Subscribed, kBob, 1)), (Names{"fresh", "liked"}));
  EXPECT_TRUE(store.Query(WorkshopQuery::Subscribed, kAlice, 1).empty()) << "marks are per user";
}

TEST_F(WorkshopStoreTest, PagesHoldFiftyItemsEach) {
  WorkshopStore store = Store();
  // Three more than a page, so the first page runs from the newest item down to item 4 and the
  // second holds the last three.
  const uint32_t count = kWorkshopItemsPerPage + 3;
  for (uint32_t i = 1; i <= count; ++i) Publish(store, kAlice, "item " + std::to_string(i));
  const std::vector<WorkshopItem> first = store.Query(WorkshopQuery::New, kBob, 1);
  const std::vector<WorkshopItem> second = store.Query(WorkshopQuery::New, kBob, 2);
  // Must be an ASSERT, because front() on an empty vector is undefined.
  ASSERT_EQ(first.size(), kWorkshopItemsPerPage);
  EXPECT_EQ(first.front().title, "item " + std::to_string(count));
  EXPECT_EQ(Titles(second), (std::vector<std::string>{"item 3", "item 2", "item 1"}));
  EXPECT_TRUE(store.Query(WorkshopQuery::New, kBob, 3).empty()) << "a page past the end";
  EXPECT_TRUE(store.Query(WorkshopQuery::New, kBob, 0).empty()) << "pages count from 1";
  // The start of this page does not fit in 32 bits, and the answer must still be an empty list.
  EXPECT_TRUE(store.Query(WorkshopQuery::New, kBob, UINT32_MAX).empty());
}

TEST_F(WorkshopStoreTest, AKeywordMatchesTitleOrDescriptionIgnoringCase) {
  WorkshopStore store = Store();
  Publish(store, kAlice, "Dragon Lair", "fire");
  Publish(store, kAlice, "Frost", "the DRAGON sleeps");
  Publish(store, kAlice, "Meadow", "grass");
  struct Case {
    const char* keyword;
    std::vector<std::string> titles;
  };
  // Titles are expected newest first, so Frost comes before Dragon Lair. The keyword is matched as
  // a run of characters, not as whole words: "on l" is found across the space in Dragon Lair,
  // while "dragons" fails against "DRAGON sleeps" because of the space.
  for (const Case& c : {Case{"dragon", {"Frost", "Dragon Lair"}}, Case{"GRASS", {"Meadow"}},
                        Case{"on l", {"Dragon Lair"}}, Case{"", {"Meadow", "Frost", "Dragon Lair"}},
                        Case{"dragons", {}}})
    EXPECT_EQ(Titles(store.Query(WorkshopQuery::New, kBob, 1, c.keyword)), c.titles) << '"' << c.keyword << '"';
}

TEST_F(WorkshopStoreTest, EachUserHasOneVote) {
  WorkshopStore store = Store();
  const uint64_t id = Publish(store, kAlice, "vote on me");
  ASSERT_TRUE(store.Like(id, kBob));
  ASSERT_TRUE(store.Like(id, kBob));
  EXPECT_EQ(store.Find(id)->Likes(), 1) << "liking twice is one like";
  ASSERT_TRUE(store.Dislike(id, kBob));
  // Bob's vote moves from one side to the other, so one call changes both counts.
  EXPECT_EQ(store.Find(id)->Likes(), 0);
  EXPECT_EQ(store.Find(id)->Dislikes(), 1) << "a dislike replaces the like";
  ASSERT_TRUE(store.Like(id, kCarol));
  // Bob's dislike and Carol's like cancel out to 0, read through a new store to show that both
  // votes reached the disk.
  EXPECT_EQ(WorkshopStore(folder / "workshop").Find(id)->NetVotes(), 0) << "votes are kept";
  EXPECT_FALSE(store.Like(id + 100, kBob)) << "no such item";
}

// A toggle returns the state after the call: true when the mark was set, false when it was taken
// away. Bob subscribes and then unsubscribes, which must leave Carol's subscription and his own
// favourite alone.
TEST_F(WorkshopStoreTest, FavouriteAndSubscriptionToggle) {
  WorkshopStore store = Store();
  const uint64_t id = Publish(store, kAlice, "mark me");
  EXPECT_EQ(store.ToggleSubscription(id, kBob), true);
  EXPECT_EQ(store.ToggleFavourite(id, kBob), true);
  EXPECT_EQ(store.ToggleSubscription(id, kCarol), true);
  EXPECT_EQ(store.ToggleSubscription(id, kBob), false);
  const WorkshopItem item = *WorkshopStore(folder / "workshop").Find(id);
  EXPECT_EQ(item.subscribers, (std::set<uint64_t>{kCarol}));
  EXPECT_EQ(item.favourites, (std::set<uint64_t>{kBob}));
  // An unknown item gives no value at all, which a caller can tell apart from false, a mark just
  // removed.
  EXPECT_EQ(store.ToggleFavourite(id + 100, kBob), std::nullopt);
}

TEST_F(WorkshopStoreTest, ABrokenDescriptionIsSkippedAndLogged) {
  WorkshopStore store = Store();
  const uint64_t good = Publish(store, kAlice, "good");
  const uint64_t bad = Publish(store, kAlice, "bad");
  const uint64_t unfinished = Publish(store, kAlice, "unfinished");
  // The description stops after the title's colon, so it is not valid JSON.
  ASSERT_TRUE(WriteFileAtomic(store.DescriptionPath(bad), "{\"id\":\"" + std::to_string(bad) + "\",\"title\":"));
  // Leaves the item folder without a description, which the store takes as a publish in progress
  // and skips without a warning.
  std::filesystem::remove(store.DescriptionPath(unfinished));
  // A copy under another spelling of the same id is not a second item.
  std::filesystem::copy(store.ItemFolder(good), store.folder() / "items" / ("0" + std::to_string(good)));
  // Starts after the damage is done, so the messages checked below come from the query.
  LogCapture log;
  EXPECT_EQ(Titles(store.Query(WorkshopQuery::New, kBob, 1)), (std::vector<std::string>{"good"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, store.DescriptionPath(bad).string()));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, store.DescriptionPath(unfinished).string()))
      << "an item still being published is not an error";
  EXPECT_FALSE(store.Like(bad, kBob));
  EXPECT_TRUE(store.Like(good, kBob));
}

TEST(WorkshopItemText, TheReaderRefusesWhatIsNotAnItem) {
  WorkshopItem item;
  // The largest 64-bit id, which a double cannot hold exactly, so the round trip fails if the id
  // ever passes through a floating-point number.
  item.id = 18446744073709551615u;
  item.title = "t";
  item.author = 5;
  item.authorName = "Bo";
  item.createdTime = -3;
  item.votes = {{7, true}, {8, false}};
  item.subscribers = {9};
  std::string why;
  EXPECT_EQ(ReadWorkshopItem(WriteWorkshopItem(item), why), item) << why;

  const std::string good = WriteWorkshopItem(item);
  // Changes the first match in a fresh copy of the good text. If the writer's format changes and
  // the text is not found, replace throws out_of_range, so a case cannot quietly test an unchanged
  // item.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Apart from the first three, each text is the good item with one change. User ids must be
  // strings holding a positive number, so the author 5 without quotes is refused. A vote is 1 for
  // a like, so 2 is refused, and the metadata key must be present even when its text is empty.
  for (const std::string& bad :
       {std::string("[]"), std::string("{"), std::string(kMaxWorkshopItemFileBytes + 1, ' '),
        replaced("\"title\":\"t\"", "\"title\":\"\""), replaced("\"title\":\"t\"", "\"title\":7"),
        replaced("\"title\":\"t\"", "\"title\":\"" + std::string(kMaxWorkshopTitleBytes + 1, 't') + "\""),
        replaced("\"author\":\"5\"", "\"author\":\"0\""), replaced("\"author\":\"5\"", "\"author\":5"),
        replaced("\"created\":-3", "\"created\":1.5"), replaced("\"7\":1", "\"7\":2"),
        replaced("\"7\":1", "\"x\":1"), replaced("[\"9\"]", "[\"-9\"]"), replaced(",\"metadata\":\"\"", ""),
        replaced("\"authorName\":\"Bo\"", "\"authorName\":\"" + std::string(kMaxProfileNameBytes + 1, 'b') + "\""),
        replaced("\"authorName\":\"Bo\"", "\"authorName\":3")}) {
    // Cleared each time so that the reason left by one case cannot satisfy the check for the next.
    why.clear();
    // The message is cut to 200 bytes because some of these texts are over the size limits.
    EXPECT_FALSE(ReadWorkshopItem(bad, why)) << bad.substr(0, 200);
    EXPECT_FALSE(why.empty());
  }
  // Items published before authors' names were kept have none, and still read.
  const std::optional<WorkshopItem> older = ReadWorkshopItem(replaced(",\"authorName\":\"Bo\"", ""), why);
  ASSERT_TRUE(older) << why;
  EXPECT_EQ(older->authorName, "");
}

}  // namespace
}  // namespace engine
