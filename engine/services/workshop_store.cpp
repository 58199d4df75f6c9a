/*
 * Keeps published items as folders on disk, each with a slot file and a JSON description. Create
 * claims an id, then writes the slot and the description; Find reads a description back and checks
 * it, and Query filters, sorts and pages what ReadAll gathers through Find. Votes, favourites and
 * subscriptions live inside the description, so changing one reads the item, edits it and rewrites
 * the whole text. Items are not cached between calls: the folder is the shared state, also between
 * processes.
 */
#include "engine/services/workshop_store.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/json.h"

namespace engine {

namespace {

// The largest 64-bit id has 20 digits, so every counter fits.
constexpr std::uintmax_t kMaxCounterBytes = 32;

// Ids and users are written as decimal texts: a JSON number cannot carry every 64-bit value to every reader.
bool ReadUserId(const JsonValue& value, uint64_t& out) {
  return value.IsString() && numbers::TryParseUInt64(value.AsString(), out) && out != 0;
}

// A missing key and a value of the wrong type give the same reason. The cap counts bytes, and out
// is left alone on failure.
bool ReadText(const JsonValue& object, std::string_view key, std::size_t cap, std::string& out, std::string& why) {
  const JsonValue* value = object.Find(key);
  if (!value || !value->IsString()) {
    why = "\"" + std::string(key) + "\" is not a text";
    return false;
  }
  if (value->AsString().size() > cap) {
    why = "\"" + std::string(key) + "\" is longer than " + std::to_string(cap) + " bytes";
    return false;
  }
  out = value->AsString();
  return true;
}

// A user listed twice collapses into one. On failure out may already hold the users before the bad
// one, so the caller must drop it, as ReadWorkshopItem does with its whole item.
bool ReadUserSet(const JsonValue& object, std::string_view key, std::set<uint64_t>& out, std::string& why) {
  const JsonValue* value = object.Find(key);
  if (!value || !value->IsArray()) {
    why = "\"" + std::string(key) + "\" is not a list";
    return false;
  }
  for (const JsonValue& item : value->items()) {
    uint64_t user = 0;
    if (!ReadUserId(item, user)) {
      why = "\"" + std::string(key) + "\" holds something that is not a user";
      return false;
    }
    out.insert(user);
  }
  return true;
}

// A set is walked in increasing order, so the text depends on who is in it and not on who came
// first.
JsonValue UserSetJson(const std::set<uint64_t>& users) {
  JsonValue list = JsonValue::MakeArray();
  for (const uint64_t user : users) list.Push(std::to_string(user));
  return list;
}

// ASCII case folding only: titles are matched byte for byte otherwise, whatever the system's locale.
bool HoldsIgnoringCase(std::string_view text, std::string_view keyword) {
  const auto same = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  };
  // An empty keyword is found at the start of any text that is not empty. Read items always have a
  // title, so an empty keyword filters none of them out.
  return std::search(text.begin(), text.end(), keyword.begin(), keyword.end(), same) != text.end();
}

// Items made in the same second fall back to the higher id: of 4 and 7, item 7 comes first. This
// keeps the order, and so the pages, the same from one query to the next.
bool Newer(const WorkshopItem& a, const WorkshopItem& b) {
  return a.createdTime != b.createdTime ? a.createdTime > b.createdTime : a.id > b.id;
}

// The id an item folder's name stands for: only its own decimal text, so "007" and "7" are never both item 7.
std::optional<uint64_t> ItemIdOf(const std::filesystem::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  uint64_t id = 0;
  if (!numbers::TryParseUInt64(name, id) || id == 0 || std::to_string(id) != name) return std::nullopt;
  return id;
}

int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int64_t WorkshopItem::Likes() const {
  // A vote's value is true for a like, so Dislikes is the rest: 5 votes with 3 likes leave 2.
  return std::count_if(votes.begin(), votes.end(), [](const auto& vote) { return vote.second; });
}

int64_t WorkshopItem::Dislikes() const { return static_cast<int64_t>(votes.size()) - Likes(); }

std::string WriteWorkshopItem(const WorkshopItem& item) {
  JsonValue object = JsonValue::MakeObject();
  object.Set("id", std::to_string(item.id));
  object.Set("title", item.title);
  object.Set("description", item.description);
  object.Set("metadata", item.metadata);
  object.Set("author", std::to_string(item.author));
  object.Set("authorName", item.authorName);
  object.Set("created", item.createdTime);
  JsonValue votes = JsonValue::MakeObject();
  // A vote is written as 1 or -1, the two values ReadWorkshopItem accepts.
  for (const auto& [user, like] : item.votes) votes.Set(std::to_string(user), like ? 1 : -1);
  object.Set("votes", std::move(votes));
  object.Set("favourites", UserSetJson(item.favourites));
  object.Set("subscribers", UserSetJson(item.subscribers));
  return object.Dump();
}

std::optional<WorkshopItem> ReadWorkshopItem(std::string_view text, std::string& why) {
  // An empty why means "no problem so far" in the checks below, so text left by the caller would
  // make a good item fail.
  why.clear();
  if (text.size() > kMaxWorkshopItemFileBytes) {
    why = "it is longer than " + std::to_string(kMaxWorkshopItemFileBytes) + " bytes";
    return std::nullopt;
  }
  std::string parseError;
  const std::optional<JsonValue> json = JsonValue::Parse(text, &parseError);
  if (!json || !json->IsObject()) {
    why = json ? "it is not a JSON object" : parseError;
    return std::nullopt;
  }
  WorkshopItem item;
  // These point into json, which has to outlive them; votes is still read at the end of the
  // function.
  const JsonValue* id = json->Find("id");
  const JsonValue* author = json->Find("author");
  const JsonValue* created = json->Find("created");
  const JsonValue* votes = json->Find("votes");
  // Each branch tests for a missing member before using it, and the first failure alone sets the
  // reason.
  if (!id || !ReadUserId(*id, item.id)) why = "\"id\" is not a nonzero decimal id";
  else if (!author || !ReadUserId(*author, item.author)) why = "\"author\" is not a nonzero decimal id";
  else if (!created || !created->IsNumber() || !numbers::TryParseInt64(created->NumberText(), item.createdTime))
    why = "\"created\" is not a whole number of seconds";
  else if (!votes || !votes->IsObject()) why = "\"votes\" is not an object";
  if (!why.empty()) return std::nullopt;
  // The chain stops at the first failure, so why describes that one. authorName may be absent and
  // then stays empty, but when present it must pass like the others.
  if (!ReadText(*json, "title", kMaxWorkshopTitleBytes, item.title, why) ||
      !ReadText(*json, "description", kMaxWorkshopDescriptionBytes, item.description, why) ||
      !ReadText(*json, "metadata", kMaxWorkshopMetadataBytes, item.metadata, why) ||
      (json->Find("authorName") && !ReadText(*json, "authorName", kMaxProfileNameBytes, item.authorName, why)) ||
      !ReadUserSet(*json, "favourites", item.favourites, why) ||
      !ReadUserSet(*json, "subscribers", item.subscribers, why))
    return std::nullopt;
  if (item.title.empty()) {
    why = "its title is empty";
    return std::nullopt;
  }
  for (const auto& [key, vote] : votes->members()) {
    uint64_t user = 0;
    // The fallback 0 is neither 1 nor -1, so a value that does not convert is refused along with
    // other numbers.
    const int64_t value = vote.AsInt64(0);
    if (!numbers::TryParseUInt64(key, user) || user == 0 || (value != 1 && value != -1)) {
      why = "\"votes\" holds something that is not a user's 1 or -1";
      return std::nullopt;
    }
    item.votes[user] = value == 1;
  }
  return item;
}

// An empty clock means the system's time; passing one in lets the caller decide the creation
// times. The folder is not touched until an operation needs it.
WorkshopStore::WorkshopStore(std::filesystem::path folder, Clock clock)
    : folder_(std::move(folder)), clock_(clock ? std::move(clock) : Clock(&SystemSeconds)) {}

std::filesystem::path WorkshopStore::ItemFolder(uint64_t id) const {
  return folder_ / "items" / std::to_string(id);
}

// A missing items folder gives an empty walk and the result 0, so the first id handed out is 1.
// Names that are not item ids are passed over.
uint64_t WorkshopStore::HighestItemId() const {
  uint64_t highest = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "items", ec))
    if (const std::optional<uint64_t> id = ItemIdOf(entry)) highest = std::max(highest, *id);
  return highest;
}

// The counter names the next id to try; its folder is made as the claim, and an id whose folder is already
// there (taken by another process, or by an item the counter lost) is passed over. A lost or broken counter
// starts again past the highest item, so no id is ever given twice.
std::optional<uint64_t> WorkshopStore::ClaimId() {
  const std::filesystem::path counter = folder_ / "next_id.txt";
  std::error_code ec;
  // The items folder must exist before the loop, because create_directory makes a single level and
  // would fail without its parent.
  std::filesystem::create_directories(folder_ / "items", ec);
  if (ec) {
    Debug::LogError("Workshop folder " + folder_.string() + " cannot be made: " + ec.message());
    return std::nullopt;
  }
  uint64_t next = 0;
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(counter, kMaxCounterBytes, why);
  if (!text || !numbers::TryParseUInt64(*text, next) || next == 0) {
    if (std::filesystem::exists(counter))
      Debug::LogWarning("Workshop id counter " + counter.string() + " is unreadable; going on past the highest item.");
    // With items 3 and 9 this goes on at 10. If the highest id is the largest possible, the sum
    // wraps to 0, which the loop takes as the end.
    next = HighestItemId() + 1;
  }
  for (;; ++next) {
    if (next == 0) return std::nullopt;  // every id is taken
    // create_directory returns true only for the caller that made the folder, so two processes
    // cannot both claim an id. With the counter at 5 and folders 5 and 6 present, 7 is claimed and
    // 8 is written.
    if (std::filesystem::create_directory(ItemFolder(next), ec)) break;
    // Taken by an item, or by anything else that holds the name: either way the next id is tried.
    if (ec && !std::filesystem::exists(ItemFolder(next))) {
      Debug::LogError("Workshop item folder " + ItemFolder(next).string() + " cannot be made: " + ec.message());
      return std::nullopt;
    }
  }
  // Written after the claim: if the process stops in between, the old counter still works, since
  // the next claim steps over the folder that now exists.
  if (!WriteFileAtomic(counter, std::to_string(next + 1))) return std::nullopt;
  return next;
}

std::optional<uint64_t> WorkshopStore::Create(const LocalProfile& author, std::string_view title,
                                              std::string_view description, std::string_view metadata,
                                              const std::filesystem::path& slotFile) {
  // The checks and the reading of the slot file come before ClaimId, so a refused publication uses
  // up no id and leaves no folder. The title and author rules match what ReadWorkshopItem demands;
  // an item breaking them could not be read back.
  if (title.empty() || title.size() > kMaxWorkshopTitleBytes || description.size() > kMaxWorkshopDescriptionBytes ||
      metadata.size() > kMaxWorkshopMetadataBytes || author.userId == 0 ||
      author.displayName.size() > kMaxProfileNameBytes) {
    Debug::LogError("A workshop item needs a title of 1 to " + std::to_string(kMaxWorkshopTitleBytes) +
                    " bytes, a description and archive within their caps, and an author.");
    return std::nullopt;
  }
  std::string why;
  const std::optional<std::string> slot = ReadBoundedFile(slotFile, kMaxWorkshopSlotFileBytes, why);
  if (!slot) {
    Debug::LogError("Slot file " + slotFile.string() + " cannot be published: " + why);
    return std::nullopt;
  }
  const std::optional<uint64_t> id = ClaimId();
  if (!id) return std::nullopt;
  WorkshopItem item;
  item.id = *id;
  item.title = title;
  item.description = description;
  item.metadata = metadata;
  item.author = author.userId;
  item.authorName = author.displayName;
  item.createdTime = clock_();
  // The description goes last: until it is there the item is not listed, so nobody sees it without its slot.
  if (!WriteFileAtomic(SlotFilePath(*id), *slot) || !WriteFileAtomic(DescriptionPath(*id), WriteWorkshopItem(item))) {
    std::error_code ec;
    // Removes the claimed folder with whatever was written in it. The counter has already moved
    // on, so the failed id is simply left out.
    std::filesystem::remove_all(ItemFolder(*id), ec);
    return std::nullopt;
  }
  return id;
}

std::optional<WorkshopItem> WorkshopStore::Find(uint64_t id) const {
  const std::filesystem::path path = DescriptionPath(id);
  // Tested apart from the read so that an absent item and a damaged one are logged differently.
  if (!std::filesystem::exists(path)) {
    Debug::LogWarning("Workshop item " + std::to_string(id) + " is not there.");
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(path, kMaxWorkshopItemFileBytes, why);
  std::optional<WorkshopItem> item;
  if (text) item = ReadWorkshopItem(*text, why);
  // A folder copied under another number would hold a foreign id. Refusing it matters because
  // changes are saved by the requested id, not by the one in the text.
  if (item && item->id != id) {
    why = "it holds the item " + std::to_string(item->id);
    item.reset();
  }
  if (!item) Debug::LogWarning("Workshop item " + path.string() + " is skipped: " + why);
  return item;
}

std::vector<WorkshopItem> WorkshopStore::ReadAll() const {
  std::vector<WorkshopItem> items;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "items", ec)) {
    // A folder without its description is an item still being published, or one that failed to be.
    const std::optional<uint64_t> id = ItemIdOf(entry);
    // Checking here keeps Find from warning about each unfinished item during a listing.
    if (!id || !std::filesystem::exists(DescriptionPath(*id))) continue;
    // A damaged item is logged by Find and left out; the others are still returned.
    if (std::optional<WorkshopItem> item = Find(*id)) items.push_back(std::move(*item));
  }
  return items;
}

std::vector<WorkshopItem> WorkshopStore::Query(WorkshopQuery query, uint64_t user, uint32_t page,
                                               std::string_view keyword) const {
  // Pages count from 1. Page 0 would also wrap around in the subtraction below.
  if (page == 0) return {};
  std::vector<WorkshopItem> items = ReadAll();
  std::erase_if(items, [&](const WorkshopItem& item) {
    // Only the three personal lists look at user; any other query keeps every item for the keyword
    // test, which is met by the title or the description.
    const bool kept = query == WorkshopQuery::My          ? item.author == user
                      : query == WorkshopQuery::Favorited  ? item.favourites.contains(user)
                      : query == WorkshopQuery::Subscribed ? item.subscribers.contains(user)
                                                           : true;
    return !kept || !(HoldsIgnoringCase(item.title, keyword) || HoldsIgnoringCase(item.description, keyword));
  });
  std::sort(items.begin(), items.end(), [query](const WorkshopItem& a, const WorkshopItem& b) {
    // Hot puts the higher net vote first and lets Newer settle ties; the other queries go by age
    // alone.
    if (query == WorkshopQuery::Hot && a.NetVotes() != b.NetVotes()) return a.NetVotes() > b.NetVotes();
    return Newer(a, b);
  });
  // Widened before multiplying, so a huge page number cannot overflow 32 bits and land on an early
  // page.
  const uint64_t first = uint64_t{page - 1} * kWorkshopItemsPerPage;
  if (first >= items.size()) return {};
  const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
  // first is below the size here, so the subtraction cannot wrap. If a page held 10, page 3 of 25
  // items would start at 20 with 5 left, and so run to the end.
  const auto end = items.size() - first > kWorkshopItemsPerPage ? begin + kWorkshopItemsPerPage : items.end();
  // The items are moved out, not copied; the local list is dropped right after.
  return {std::make_move_iterator(begin), std::make_move_iterator(end)};
}

bool WorkshopStore::Vote(uint64_t id, uint64_t user, bool like) {
  std::optional<WorkshopItem> item = Find(id);
  if (!item || user == 0) return false;
  // Each user has one vote, so a second call replaces the first: a like followed by a dislike
  // counts as one dislike. User 0 is refused above because ReadWorkshopItem rejects an item with
  // such a vote, which would make the whole item unreadable.
  item->votes[user] = like;
  return WriteFileAtomic(DescriptionPath(id), WriteWorkshopItem(*item));
}

// marks selects which of the item's user sets to change. The result is the new state, so false
// means "now unmarked", while none means that the item, the user or the write failed.
std::optional<bool> WorkshopStore::Toggle(uint64_t id, uint64_t user, std::set<uint64_t> WorkshopItem::*marks) {
  std::optional<WorkshopItem> item = Find(id);
  if (!item || user == 0) return std::nullopt;
  std::set<uint64_t>& users = (*item).*marks;
  // erase returns how many it removed: 1 means the user was marked and now is not, 0 means the
  // user was not there and is added next.
  const bool marked = !users.erase(user);
  if (marked) users.insert(user);
  if (!WriteFileAtomic(DescriptionPath(id), WriteWorkshopItem(*item))) return std::nullopt;
  return marked;
}

std::optional<bool> WorkshopStore::ToggleFavourite(uint64_t id, uint64_t user) {
  return Toggle(id, user, &WorkshopItem::favourites);
}

// Changes just the subscribers; a favourite of the same user on the same item stays as it is.
std::optional<bool> WorkshopStore::ToggleSubscription(uint64_t id, uint64_t user) {
  return Toggle(id, user, &WorkshopItem::subscribers);
}

}  // namespace engine
