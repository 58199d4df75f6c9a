/*
 * Fills a window with one entry per recorded boss layer: the layer number, a hero portrait and the
 * cards. ArchiveList holds the shared work of clearing and building entries, while the two
 * subclasses supply the data, ViewArchive from the save slot store and ViewArchive_Challenge from
 * an archive's metadata text. Refresh calls the subclass's View, which clears the content, adds
 * the entries and leaves Refresh to settle the empty note.
 */
#include "game/meta/view_archive.h"

#include <optional>

#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/archive_text.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_file_window.h"
#include "game/meta/saved_values.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/show_card.h"

namespace game {

using engine::GameObject;

namespace {
// White at 8 percent opacity, so an empty portrait is only faintly visible.
constexpr engine::Color kNoPortrait{1, 1, 1, 0.08f};
}  // namespace

void ArchiveList::Refresh() {
  View();
  // Set after View, because the note depends on what View has put in. Without a content object the
  // note is shown.
  if (emptyNote) emptyNote->SetActive(!content || content->transform()->childCount() == 0);
}

void ArchiveList::ClearContent() {
  // A big card left open when the window closed under the pointer closes with the old entries.
  if (bigCard) ConcealBigCardHolder(bigCard.get());
  if (!content) return;
  // The child list is copied first, so destroying entries cannot disturb the loop that walks it.
  const std::vector<engine::Transform*> children = content->transform()->children();
  for (engine::Transform* child : children) engine::Object::Destroy(child->gameObject());
}

game::ViewArchive_Boss* ArchiveList::AddEntry(int32_t layer, const std::string& hero,
                                              const std::vector<int32_t>& cards) {
  if (!content) return nullptr;
  GameObject* made = engine::Instantiate(viewArchive_Boss, content->transform());
  auto* entry = made ? made->GetComponent<game::ViewArchive_Boss>() : nullptr;
  if (!entry) return nullptr;
  if (entry->layerText) entry->layerText->set_text(std::to_string(layer));
  if (entry->playerImage) {
    // A layer without a hero keeps the portrait's place, empty, so the entries' cards line up.
    entry->playerImage->sprite = hero.empty() ? std::string() : kPortraitFolder + hero;
    entry->playerImage->color = hero.empty() ? kNoPortrait : engine::Color::white();
  }
  for (const int32_t id : cards) {
    GameObject* view = engine::Instantiate(showCard, entry->transform());
    if (auto* card = view ? view->GetComponent<ShowCard>() : nullptr) {
      // Resets the scale after parenting, so the card has the same local size in each entry.
      view->transform()->set_localScale(engine::Vector3::one());
      card->cardInitialized(id, bigCard.get());
    }
  }
  return entry;
}

void ViewArchive::View() {
  // Looked up on each View; when no shop object is found, the earlier reference stays in use.
  if (GameObject* shop = GameObject::FindWithTag("shopConfig")) playerPrefEx = shop->GetComponent<PlayerPrefEx>();
  ClearContent();
  // The first layer without a stored hero ends the list, and later layers are not looked up.
  for (const int32_t layer : kBossLayers)
    if (!ViewArchive_Boss(layer)) break;
}

bool ViewArchive::ViewArchive_Boss(int32_t m_Layer) {
  if (!playerPrefEx) return false;
  const std::string heroKey = pref_keys::BossPlayerKey(m_Layer);
  const std::optional<std::string> hero = playerPrefEx->GetString(heroKey);
  // Only a missing key means no record. A stored hero that the game does not know still makes an
  // entry, without a portrait.
  if (!hero) return false;
  // The slot file is the player's to edit: a portrait only for a hero of the game, and only cards of the tables.
  const bool knownHero = saved_values::IsHero(heroKey, *hero);
  // Counts the unbroken run of card keys from 1. Keys 1, 2, 3 and 5 give 3, so card 5 is left out.
  // The upper limit bounds the loop however many keys the file holds.
  int32_t last = 0;
  while (last < pref_keys::kMaxRecordIndex && playerPrefEx->HasKey(pref_keys::BossSkillKey(m_Layer, last + 1))) ++last;
  std::vector<int32_t> cards;
  // Walks from the highest index down, so the card recorded under the highest number comes first.
  // A refused id is skipped and the others keep their order.
  for (int32_t i = last; i >= 1; --i) {
    const std::string key = pref_keys::BossSkillKey(m_Layer, i);
    const int32_t id = playerPrefEx->GetInt(key);
    if (saved_values::IsCard(key, id)) cards.push_back(id);
  }
  AddEntry(m_Layer, knownHero ? *hero : std::string(), cards);
  return true;
}

std::string ViewArchive_Challenge::Metadata() const {
  // The file selected in the window takes precedence; the stored preference is used only when
  // there is none.
  if (saveFile_Window && saveFile_Window->saveFile) return saveFile_Window->saveFile->metadata;
  return engine::PlayerPrefs::GetString(pref_keys::kFileIdMetadata);
}

void ViewArchive_Challenge::View() {
  ClearContent();
  const std::string metadata = Metadata();
  // Here the number passed is an entry's position in the text; the layer shown comes from the
  // entry itself. An unreadable entry is skipped and does not end the loop, unlike in ViewArchive.
  for (int32_t k = 1; k <= archive_text::kEntryCount; ++k) ViewArchive_Boss(k, metadata);
}

void ViewArchive_Challenge::ViewArchive_Boss(int32_t m_Layer, const std::string& metadata) {
  if (const std::optional<archive_text::Entry> entry = archive_text::ReadEntry(metadata, m_Layer))
    AddEntry(entry->layer, entry->hero, entry->cards);
}

}  // namespace game
