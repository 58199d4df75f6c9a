// The challenge entry: playing a shared boss archive (a workshop item) as mode "challenge". Entering writes the
// preferences the challenge run reads ("mode" = "challenge", "fileId" = the item's id, "fileId_metadata" = its
// archive text), replaces the save slot store's content in memory by the archive's boss records and opens the
// main screen's start screen for the run, where the player picks a hero and its start button starts the run as
// for every mode (StartInterface::StartGame). The start screen's way back leads to the item's details again.
//
// The store is neither read nor written in mode "challenge", so the player's own slot file is never touched: the
// downloaded slot file of the item is never read, and the player's records come back from their file at the
// next arrival at the normal-mode start screen.
//
// The archive text is outside input (archive_text.h reads it): a record is made only for an entry naming a hero
// of the game, with the cards of the game that the entry lists; the hero's basic attack, which the archive does
// not carry, is the hero's own. Records carry no talents and no pets.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class MainScreen;
class PlayerPrefEx;

namespace challenge_entry {

// Empties `store` and writes the boss records of `archiveText` into it ("player" + L, and "Boss_" + L +
// "_skillsList_" + i from 0, the basic attack, upward). An entry makes a record only when its hero is a hero of
// the game with a boss form and a basic attack in the tables; the others are skipped (logged). The number of
// records written.
int32_t FillSlotStore(PlayerPrefEx& store, std::string_view archiveText);

// Enters the challenge of workshop item `itemId` (nonzero) with its archive text and opens the start screen.
// False, with nothing changed (logged), when the id is 0, the archive text makes no record (FillSlotStore), the
// main screen has no start screen or there is no shop object.
bool EnterChallenge(MainScreen& mainScreen, uint64_t itemId, std::string_view archiveText);

}  // namespace challenge_entry
}  // namespace game
