/*
 * Cuts an archive text into its numbered parts and turns each into an entry on its own: ReadEntry
 * picks out part k, splits it at its colon, checks the hero against the talent table, then filters
 * the card pieces against the card tables. Read collects what the calls give back, so one refused
 * part does not hide those after it. Nothing is kept between calls, but the outcome depends on the
 * tables in GameManager::config().
 */
#include "game/meta/archive_text.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/printable_text.h"
#include "game/data/game_manager.h"

namespace game::archive_text {
namespace {

// Piece `index` (from 0) of `text` split at `separator`, or nothing when there are fewer pieces.
std::optional<std::string_view> Piece(std::string_view text, char separator, int32_t index) {
  std::size_t begin = 0;
  for (int32_t i = 0; i < index; ++i) {
    const std::size_t at = text.find(separator, begin);
    if (at == std::string_view::npos) return std::nullopt;
    begin = at + 1;
  }
  // On the last piece find gives npos, and npos - begin still covers all that is left, so substr
  // clips at the end of the text: piece 1 of "a;b" is "b".
  return text.substr(begin, text.find(separator, begin) - begin);
}

bool IsKnownHero(std::string_view hero) {
  return hero.empty() || GameManager::config().talentList.RowOf(hero) != ListTable::npos;
}

bool IsKnownCard(int32_t id) {
  // The sign is tested first, so zero and negative ids never reach CardTable.
  return id > 0 && MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id) != nullptr;
}

constexpr std::size_t kLoggedNameBytes = 64;  // of a refused hero name, in its warning

void Warn(int32_t k, const std::string& what) {
  engine::Debug::LogWarning("Archive entry " + std::to_string(k) + ": " + what);
}

}  // namespace

std::optional<Entry> ReadEntry(std::string_view text, int32_t k) {
  if (k < 1 || k > kEntryCount) return std::nullopt;
  if (text.size() > kMaxTextBytes) {
    Warn(k, "not read: the archive text of " + std::to_string(text.size()) + " bytes is longer than " +
                std::to_string(kMaxTextBytes));
    return std::nullopt;
  }
  const std::optional<std::string_view> part = Piece(text, ';', k - 1);
  if (!part) return std::nullopt;
  const std::size_t colon = part->find(':');
  if (colon == std::string_view::npos || part->find(':', colon + 1) != std::string_view::npos) return std::nullopt;

  const std::string_view hero = part->substr(0, colon);
  if (!IsKnownHero(hero)) {
    Warn(k, "skipped, \"" + engine::PrintableText(hero.substr(0, kLoggedNameBytes)) + "\" is no hero of the game");
    return std::nullopt;
  }
  Entry entry{EntryLayer(k), std::string(hero), {}};
  const std::string_view cards = part->substr(colon + 1);
  std::size_t skipped = 0;
  // An empty list is passed over, since the loop would count it as one skipped piece.
  if (!cards.empty())
    for (std::size_t begin = 0, read = 0; begin <= cards.size(); ++read) {
      // The min turns npos into the list's size, so begin then passes the end and the loop stops.
      // "12,x," gives three pieces, the last one empty.
      const std::size_t end = std::min(cards.find(',', begin), cards.size());
      int32_t id = 0;
      if (read < kMaxCardsPerEntry && engine::numbers::TryParseInt32(cards.substr(begin, end - begin), id) &&
          IsKnownCard(id))
        entry.cards.push_back(id);
      else
        ++skipped;
      begin = end + 1;
    }
  if (skipped > 0) Warn(k, std::to_string(skipped) + " card pieces skipped, not cards of the game");
  return entry;
}

std::vector<Entry> Read(std::string_view text) {
  std::vector<Entry> entries;
  for (int32_t k = 1; k <= kEntryCount; ++k)
    if (std::optional<Entry> entry = ReadEntry(text, k)) entries.push_back(std::move(*entry));
  return entries;
}

}  // namespace game::archive_text
