// The start screen's boss archive upload. The upload entry opens the upload form for a save slot that has
// beaten layer 100 against its record ("GameOver"), otherwise a hint; the form's confirm, with a title typed,
// builds the slot's archive text (archive_text.h: seven entries for the boss layers 15 to 100, each the
// record's hero, ":" and its cards from the last skill down to the first, joined by ",") and hands it on with
// the slot file. An upload that cannot go on (no storefront, no slot file) hides its loading overlay again and
// shows the start screen's failure window rather than leaving the overlay up.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class InputField;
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
  bool CreateWorkshopItem(const std::string& m_metadata);
  // The full path of the current save slot's file.
  static std::filesystem::path GetFileName();

  // The archive text of the boss records in `store`.
  static std::string ArchiveText(const PlayerPrefEx& store);
};

}  // namespace game
