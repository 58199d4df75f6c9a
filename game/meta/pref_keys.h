// Every key the game keeps in the preferences store (engine::PlayerPrefs) and in the save slot store
// (PlayerPrefEx), with the type its value is read and written as. A key converts to its text, so it can be
// handed straight to the stores: engine::PlayerPrefs::GetInt(pref_keys::kLayer),
// playerPrefEx->GetInt(pref_keys::kMaxLayer).
//
// Values read back through these keys come from files on the player's disk: check them with saved_values.h
// before building units or resource paths from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// A key whose value has type T (int32_t, float or std::string; a save slot value is always text, and an
// int32_t one is decimal text written with SetInt).
template <class T>
struct PrefKey {
  std::string_view name;
  constexpr operator std::string_view() const { return name; }
  operator std::string() const { return std::string(name); }  // for the save slot store's lookups
  std::string str() const { return std::string(name); }
};

namespace pref_keys {

// ---- preferences store ----
// Game mode of the run: one of the mode texts below, or the empty text between runs.
inline constexpr PrefKey<std::string> kMode{"mode"};
inline constexpr PrefKey<int32_t> kLayer{"Layer"};                                  // current layer, 1 to 100
inline constexpr PrefKey<std::string> kPlayer{"player"};                            // hero of the run (Talent row key)
inline constexpr PrefKey<int32_t> kDifficultyLevel{"Difficulty_Level"};             // mode "fast": 1 to 5
inline constexpr PrefKey<std::string> kStartFightingBattle{"startFightingBattle"};  // "true" / "false"
inline constexpr PrefKey<int32_t> kBattlePreparationTime{"battlePreparationTime"};  // seconds
inline constexpr PrefKey<std::string> kLanguage{"language"};                        // a Language table column
inline constexpr PrefKey<float> kVolume{"Volume"};                                  // 0 to 1
inline constexpr PrefKey<std::string> kBgm{"bgm"};                                  // "true" / "false"
inline constexpr PrefKey<std::string> kResolution{"Resolution"};                    // width + "*" + height
inline constexpr PrefKey<int32_t> kPlayerDataNum{"playerData_Num"};                 // current save slot
inline constexpr PrefKey<std::string> kFileId{"fileId"};                            // workshop item being played
inline constexpr PrefKey<std::string> kFileIdMetadata{"fileId_metadata"};           // boss archive text
inline constexpr PrefKey<int32_t> kRemoveAds{"removeAds"};
inline constexpr PrefKey<int32_t> kRewardAdsWatched{"rewardAdsWatched"};
inline constexpr PrefKey<int32_t> kCountAds{"countAds"};              // daily gifts left, 5 when absent
inline constexpr PrefKey<std::string> kLastimeWatch{"lastimeWatch"};  // 64-bit binary time as decimal text
inline constexpr PrefKey<std::string> kLastimePlay{"lastimePlay"};

// The texts of kMode.
inline constexpr std::string_view kModeNormal = "normal";
inline constexpr std::string_view kModeFast = "fast";
inline constexpr std::string_view kModeTutorial = "tutorial";
inline constexpr std::string_view kModeBattle = "battle";
inline constexpr std::string_view kModeChallenge = "challenge";

// Display name of save slot n (text).
inline std::string PlayerDataNameKey(int32_t slot) { return "playerData_Name_" + std::to_string(slot); }
// The card record of a card's family: the highest grade (int, 0 to 2) ever met, keyed by the family's
// grade-0 id as decimal text (id / 10 * 10).
inline std::string CardRecordKey(int32_t cardId) { return std::to_string(cardId / 10 * 10); }
// Card family banned from the shop (int), n from 1.
inline std::string NonuseCardsKey(int32_t n) { return "nonuseCards_" + std::to_string(n); }

// ---- save slot store ----
inline constexpr PrefKey<std::string> kPlayerDataName{"playerData_Name"};  // slot name
inline constexpr PrefKey<int32_t> kMaxLayer{"maxLayer"};                   // highest layer won on the slot, only raised
inline constexpr PrefKey<int32_t> kGameOver{"GameOver"};                   // 1: layer 100 beaten against its record

// Map scene of map block k (text): "Map1" for layers 1-15 up to "Map7" for layers 91-100.
inline std::string MapKey(int32_t block) { return "Map" + std::to_string(block); }

// Boss record of boss layer L (15, 30, 45, 60, 75, 90, 100).
// Hero of the record (text).
inline std::string BossPlayerKey(int32_t layer) { return "player" + std::to_string(layer); }
// Skill i of the record's hero (int), slot 0 the basic attack.
inline std::string BossSkillKey(int32_t layer, int32_t i) {
  return "Boss_" + std::to_string(layer) + "_skillsList_" + std::to_string(i);
}
// Talent i of the record's hero (int).
inline std::string BossTalentKey(int32_t layer, int32_t i) {
  return "Boss_" + std::to_string(layer) + "_talentList_" + std::to_string(i);
}
// Prefix of the record's pet tree; nested pet records extend it with BossPetOwnPetsKey.
inline std::string BossPetPrefix(int32_t layer) { return "Boss_" + std::to_string(layer); }
// Pet tree keys under a prefix P, all int: group key g, pet j of group g, talent or skill i of that pet
// (pets of type "player" only), and the 1 marking that pet's own pets (their record uses this key as prefix).
inline std::string BossPetGroupKey(const std::string& prefix, int32_t g) {
  return prefix + "_petNameList_" + std::to_string(g);
}
inline std::string BossPetKey(const std::string& prefix, int32_t g, int32_t j) {
  return prefix + "_petList_" + std::to_string(g) + "_" + std::to_string(j);
}
inline std::string BossPetTalentKey(const std::string& prefix, int32_t g, int32_t j, int32_t i) {
  return prefix + "_talent_" + std::to_string(g) + "_" + std::to_string(j) + "_" + std::to_string(i);
}
inline std::string BossPetSkillKey(const std::string& prefix, int32_t g, int32_t j, int32_t i) {
  return prefix + "_skill_" + std::to_string(g) + "_" + std::to_string(j) + "_" + std::to_string(i);
}
inline std::string BossPetOwnPetsKey(const std::string& prefix, int32_t g, int32_t j) {
  return prefix + "_pet_PetList_" + std::to_string(g) + "_" + std::to_string(j);
}
// Readers of indexed keys stop at the first missing index and never read past this one.
inline constexpr int32_t kMaxRecordIndex = 998;

}  // namespace pref_keys
}  // namespace game
