// The records screens: the boss records of the current save slot (`ViewArchive`) and those of a challenge
// archive read from its archive text (`ViewArchive_Challenge`). Each entry (`ViewArchive_Boss`, made from its
// template under `content`) shows the boss layer, the record hero's portrait and the record's cards as small
// card views (`ShowCard`) that open the screen's big card while the pointer rests on them.
//
// Both screens rebuild their list when they start and every time they are shown; nothing else drives them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerPrefEx;
class SaveFile_Window;

// One entry of a records screen; its card views are its children after the label and the portrait.
class ViewArchive_Boss : public engine::Component {
 public:
  engine::Ref<engine::Text> layerText;
  engine::Ref<engine::Image> playerImage;
  bool takesUpdates() const override { return false; }
};

// What both screens hold and how they fill an entry.
class ArchiveList : public engine::Component {
 public:
  static constexpr const char* kEntryTemplate = "Prefabs/ViewArchive_Boss";
  static constexpr const char* kCardTemplate = "Prefabs/ShowCard";
  static constexpr const char* kPortraitFolder = "Arts/PlayerImage/";

  engine::Ref<PlayerPrefEx> playerPrefEx;
  engine::Ref<engine::GameObject> content;  // parent of the entries
  std::string viewArchive_Boss = kEntryTemplate;
  std::string showCard = kCardTemplate;
  engine::Ref<engine::GameObject> bigCard;  // the big-card holder the card views open
  engine::Ref<engine::GameObject> emptyNote;  // says so while the list has no entry

  bool takesUpdates() const override { return false; }
  void Start() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  virtual void View() = 0;

 protected:
  void ClearContent();
  // The list rebuilt, and the note shown when it is empty.
  void Refresh();
  // A new entry for boss layer `layer` with the portrait of `hero` (none for an empty name), then a card view
  // for each of `cards` in order. Null without the templates.
  game::ViewArchive_Boss* AddEntry(int32_t layer, const std::string& hero, const std::vector<int32_t>& cards);
};

// The records of the current save slot: layers 15, 30, 45, 60, 75, 90 and 100 in order, up to the first one
// without a record; an entry's cards are the record's skills from the first on (the basic attack is not
// shown), last first.
class ViewArchive : public ArchiveList {
 public:
  static constexpr std::array<int32_t, 7> kBossLayers = {15, 30, 45, 60, 75, 90, 100};

  void View() override;
  // Shows the record of `m_Layer`; false when the slot holds none.
  bool ViewArchive_Boss(int32_t m_Layer);
};

// The records of a challenge archive: its text is the one of the item open in `saveFile_Window`, else the
// preference "fileId_metadata".
class ViewArchive_Challenge : public ArchiveList {
 public:
  engine::Ref<SaveFile_Window> saveFile_Window;

  void View() override;
  // Shows entry `m_Layer` (1 to 7) of `metadata` when the text holds one.
  void ViewArchive_Boss(int32_t m_Layer, const std::string& metadata);
  // The archive text the screen shows.
  std::string Metadata() const;
};

}  // namespace game
