// The boss archive text, which comes from a file or a download. Every entry shown stands for a boss layer, in
// order; it names a hero of the game or none and holds no more cards than the cap, each a card of the tables;
// a text over the length cap shows nothing; a second reading shows the same; and what follows the seventh
// entry never changes what is shown.
#include <algorithm>
#include <string>

#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/archive_text.h"
#include "support/fuzz_support.h"

namespace {

bool IsBossLayer(int32_t layer) {
  for (int32_t k = 1; k <= game::archive_text::kEntryCount; ++k)
    if (game::archive_text::EntryLayer(k) == layer) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  fuzz::Check(!game::GameManager::config().talentList.empty(), "the shipped tables did not load");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace archive = game::archive_text;
  const std::string text(fuzz::AsText(data, size));
  const game::GameManager& config = game::GameManager::config();
  const std::vector<archive::Entry> entries = archive::Read(text);
  if (text.size() > archive::kMaxTextBytes) fuzz::Check(entries.empty(), "an over-long text shows entries");

  int32_t previous = 0;
  for (const archive::Entry& entry : entries) {
    fuzz::Check(IsBossLayer(entry.layer) && entry.layer > previous, "an entry out of the boss layers' order");
    previous = entry.layer;
    fuzz::Check(entry.hero.empty() || config.talentList.RowOf(entry.hero) != game::ListTable::npos,
                "an entry names a hero the game lacks");
    fuzz::Check(entry.cards.size() <= archive::kMaxCardsPerEntry, "an entry holds more cards than the cap");
    for (const int32_t id : entry.cards)
      fuzz::Check(id > 0 && game::MyReadCSV::FindInDictionary(config.CardTable(id), id), "a card the tables lack");
  }
  fuzz::Check(archive::Read(text) == entries, "a second reading differs");

  const bool pastSeventh = std::count(text.begin(), text.end(), ';') >= archive::kEntryCount;
  const std::string longer = text + ";knight:10010";
  if (pastSeventh && longer.size() <= archive::kMaxTextBytes)
    fuzz::Check(archive::Read(longer) == entries, "a part after the seventh changed what is shown");
  return 0;
}
