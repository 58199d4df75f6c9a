// The local stand-in for the storefront's workshop: shared boss archives kept in a folder that every profile on
// the machine can reach. Each item is a folder "items/<id>/" holding its description ("item.json": title,
// description, archive text, author and the name they went by, created time, each user's vote, who favourited
// and who subscribed) and a
// copy of the slot file it was published from ("slot.VASK"). Every file is written through a temporary file and
// a rename. Ids come from a counter kept in "next_id.txt"; an id is claimed by making its folder, so two
// processes publishing at once never share one.
//
// Descriptions come from whoever can write the folder, so they are read as hostile input: bounded in size, each
// field checked, and one that fails is skipped (and logged) rather than shown. Votes and toggles rewrite the
// whole description; two players changing the same item in the same instant can lose one of the two changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/local_profile.h"

namespace engine {

struct WorkshopItem {
  uint64_t id = 0;
  std::string title;
  std::string description;
  std::string metadata;  // the boss archive text
  uint64_t author = 0;
  std::string authorName;  // as the author's profile named them when publishing; empty in older items
  int64_t createdTime = 0;           // seconds since 1970
  std::map<uint64_t, bool> votes;    // user -> true for a like, false for a dislike
  std::set<uint64_t> favourites;     // users
  std::set<uint64_t> subscribers;    // users

  int64_t Likes() const;
  int64_t Dislikes() const;
  int64_t NetVotes() const { return Likes() - Dislikes(); }
  bool operator==(const WorkshopItem&) const = default;
};

inline constexpr std::size_t kMaxWorkshopTitleBytes = 128;
inline constexpr std::size_t kMaxWorkshopDescriptionBytes = 8000;
inline constexpr std::size_t kMaxWorkshopMetadataBytes = 64 * 1024;
// Room for the texts and some ten thousand users' votes and toggles.
inline constexpr std::uintmax_t kMaxWorkshopItemFileBytes = 1024 * 1024;
inline constexpr std::uintmax_t kMaxWorkshopSlotFileBytes = 16 * 1024 * 1024;
inline constexpr uint32_t kWorkshopItemsPerPage = 50;

// The description's text; ReadWorkshopItem(WriteWorkshopItem(item)) gives the item back for any item within the
// caps.
std::string WriteWorkshopItem(const WorkshopItem& item);
// The item a description holds, or nullopt with `why` saying what is wrong: not a JSON object within
// kMaxWorkshopItemFileBytes, a missing or mistyped field, a text over its cap (the author's name may be missing,
// and is at most kMaxProfileNameBytes), an empty title, an id or user
// that is not a nonzero decimal 64-bit number, or a vote that is neither 1 nor -1.
std::optional<WorkshopItem> ReadWorkshopItem(std::string_view text, std::string& why);

enum class WorkshopQuery { Hot, New, My, Favorited, Subscribed };

class WorkshopStore {
 public:
  using Clock = std::function<int64_t()>;
  // `clock` gives the created time of new items (seconds since 1970); the system clock by default.
  explicit WorkshopStore(std::filesystem::path folder, Clock clock = {});

  // Publishes a new item by `author` (their id and name) with a copy of `slotFile`; its id, or nullopt (logged)
  // when the title is empty, a text is over its cap, the slot file cannot be read, or a file cannot be written.
  std::optional<uint64_t> Create(const LocalProfile& author, std::string_view title, std::string_view description,
                                 std::string_view metadata, const std::filesystem::path& slotFile);

  // Page `page` (from 1; kWorkshopItemsPerPage a page) of the list `query` names for `user`, keeping the items
  // whose title or description holds `keyword` (ignoring ASCII case; an empty keyword keeps all). Hot: net votes,
  // then newest first; New: newest first; My: the user's own, Favorited and Subscribed: those the user marked,
  // each newest first. A page past the end, or page 0, is empty.
  std::vector<WorkshopItem> Query(WorkshopQuery query, uint64_t user, uint32_t page,
                                  std::string_view keyword = {}) const;

  // The item, or nullopt (logged) when it is not there or its description is unreadable.
  std::optional<WorkshopItem> Find(uint64_t id) const;

  // The user's one vote on the item becomes a like or a dislike; false when the item cannot be read or written.
  bool Like(uint64_t id, uint64_t user) { return Vote(id, user, true); }
  bool Dislike(uint64_t id, uint64_t user) { return Vote(id, user, false); }
  // Flip the user's mark; the new state, or nullopt when the item cannot be read or written.
  std::optional<bool> ToggleFavourite(uint64_t id, uint64_t user);
  std::optional<bool> ToggleSubscription(uint64_t id, uint64_t user);

  std::filesystem::path ItemFolder(uint64_t id) const;
  std::filesystem::path DescriptionPath(uint64_t id) const { return ItemFolder(id) / "item.json"; }
  std::filesystem::path SlotFilePath(uint64_t id) const { return ItemFolder(id) / "slot.VASK"; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  bool Vote(uint64_t id, uint64_t user, bool like);
  std::optional<bool> Toggle(uint64_t id, uint64_t user, std::set<uint64_t> WorkshopItem::*marks);
  std::optional<uint64_t> ClaimId();
  uint64_t HighestItemId() const;
  std::vector<WorkshopItem> ReadAll() const;

  std::filesystem::path folder_;
  Clock clock_;
};

}  // namespace engine
