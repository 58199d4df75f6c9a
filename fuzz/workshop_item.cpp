// A workshop item's description, which anyone who can write the shared folder can make. An item read from it
// keeps every field within its cap, has a title, an id and an author, and only users' likes and dislikes; it
// writes back to a text that reads as the same item; and the store lists it only when it is that item.
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/services/workshop_store.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietEngine(), true);
  (void)quiet;
  const std::string_view text = fuzz::AsText(data, size);
  std::string why;
  const std::optional<engine::WorkshopItem> item = engine::ReadWorkshopItem(text, why);
  fuzz::Check(item.has_value() == why.empty(), "a refusal without its reason, or a reason for an item");
  if (item) {
    fuzz::Check(item->id != 0 && item->author != 0, "an item without its id or author");
    fuzz::Check(!item->title.empty() && item->title.size() <= engine::kMaxWorkshopTitleBytes &&
                    item->description.size() <= engine::kMaxWorkshopDescriptionBytes &&
                    item->metadata.size() <= engine::kMaxWorkshopMetadataBytes,
                "a text outside its cap");
    fuzz::Check(!item->votes.contains(0) && !item->favourites.contains(0) && !item->subscribers.contains(0),
                "a mark of the user 0");
    std::string again;
    fuzz::Check(engine::ReadWorkshopItem(engine::WriteWorkshopItem(*item), again) == item,
                "an item does not read back as written");
  }

  // Through the store, as the description of the item 1 in a shared folder.
  const engine::WorkshopStore store(fuzz::ScratchFolder() / "workshop");
  std::filesystem::create_directories(store.ItemFolder(1));
  fuzz::WriteScratchFile("workshop/items/1/item.json", text);
  const std::vector<engine::WorkshopItem> listed = store.Query(engine::WorkshopQuery::Hot, 1, 1);
  const bool isItemOne = item && item->id == 1;
  fuzz::Check(listed.size() == (isItemOne ? 1u : 0u) && (!isItemOne || listed.front() == *item),
              "the store lists something other than the description's item");
  return 0;
}
