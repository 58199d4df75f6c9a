// The start screen's boss archive upload. The upload entry opens the upload form for a save slot that has
// beaten layer 100 against its record ("GameOver"), otherwise a hint; the form's confirm, with a title typed,
// builds the slot's archive text (archive_text.h: seven entries for the boss layers 15 to 100, each the
// record's hero, ":" and its cards from the last skill down to the first, joined by ",") and hands it on with
// the slot file to the storefront's workshop, where it becomes an item with the form's title and description
// and a copy of the whole slot file. The upload's end hides its loading overlay and shows the start screen's
// success or failure window in place of the form; one that cannot go on (no storefront, no slot file, a refused
// item) never leaves the overlay up.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class InputField;
struct Storefront;
}  // namespace engine

namespace game {

class PlayerPrefEx;
class StartInterface;

class SaveGameManager : public engine::Component {
 public:
  engine::Ref<PlayerPrefEx> playerPrefEx;  // the shop object's save slot store
  std::string metadata;                    // the archive text of the last upload that passed its checks
  engine::Ref<StartInterface> startInterface;
  engine::Ref<engine::InputField> ArchiveNameField;         // the archive's title
  engine::Ref<engine::InputField> ArchiveDescriptionField;  // the archive's description
  engine::Ref<engine::GameObject> load;                     // the upload's loading overlay

  bool takesUpdates() const override { return false; }
  void Awake() override;

  void OnClickUploadArchive();
  void OnClickUploadArchive2();
  // Builds the slot's archive text and hands it on; false when the upload cannot go on.
  bool CreateWorkshopItem();
  // Publishes the text with the form's fields and the slot file; false when it is not published.
  bool CreateWorkshopItem(const std::string& m_metadata);
  // The full path of the current save slot's file.
  static std::filesystem::path GetFileName();

  // The workshop's folder inside the storefront's shared folder.
  static std::filesystem::path WorkshopFolder(const engine::Storefront& storefront);

  // The archive text of the boss records in `store`.
  static std::string ArchiveText(const PlayerPrefEx& store);
};

}  // namespace game
