// The boss archive text: a save slot's seven boss records in one line of text, as a workshop item carries it.
// Entries are joined by ";", one per boss layer 15, 30, 45, 60, 75, 90, 100 in order; each is the record's hero
// name, ":" and its card ids from the first skill on, last first, joined by ",". A layer without a record gives
// ":" alone.
//
// The text comes from a file or a download, so it is outside input: the reader accepts only what the game
// knows and caps what it reads.
//   - Entry k is shown when the text has at least k parts and part k splits at ":" into exactly two pieces.
//   - The hero name must be a Talent row key or empty (a layer without a record); an entry naming any other
//     hero is skipped whole.
//   - Every card piece that parses as a 32-bit integer naming a card of the tables is shown, in text order;
//     other pieces are skipped, and so is every piece after the first kMaxCardsPerEntry.
//   - A text longer than kMaxTextBytes shows nothing.
// Each skipped entry and each entry with skipped pieces is logged once as a warning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/pref_keys.h"

namespace game::archive_text {

inline constexpr int32_t kEntryCount = 7;
inline constexpr std::size_t kMaxCardsPerEntry = pref_keys::kMaxRecordIndex;
// Seven full records of five-digit ids fit several times over.
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;

struct Entry {
  int32_t layer = 0;             // the boss layer the entry stands for
  std::string hero;              // a Talent row key, or empty
  std::vector<int32_t> cards;    // table card ids, in text order

  bool operator==(const Entry&) const = default;
};

// The boss layer of entry k (1 to 7): min(15 k, 100).
constexpr int32_t EntryLayer(int32_t k) { return 15 * k < 100 ? 15 * k : 100; }

// Entry k (1 to 7) of `text`, or nothing when the text shows nothing for k.
std::optional<Entry> ReadEntry(std::string_view text, int32_t k);
// Every entry the text shows, in order.
std::vector<Entry> Read(std::string_view text);

}  // namespace game::archive_text
