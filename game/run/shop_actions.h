// The shop's actions: the effect of every drop of a card widget and of every shop button, in one place. The
// card widgets' drag handlers call these when a card is dropped, and the bot calls them to play; neither keeps
// a second copy of the rules. Each action checks what the widget would check before it acts (the input lock,
// gold, the bench cap, room in the deployed row), tells the player why when it refuses (the shop's hint) and
// then changes nothing; after acting it raises the input lock and rebuilds the hero as the drop would.
//
// Slots are the pooled objects of the three rows (ShopConfig::Slots); an index in the deployed row or the bench
// is a sibling index, clamped to the row.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"

namespace game {

class ShopConfig;

enum class ShopActionResult {
  Done,
  Locked,     // the input lock runs: nothing happened, no hint
  NoGold,     // hint of Language row 7
  BenchFull,  // hint of Language row 10
  RowFull,    // hint of Language row 8 (row 9 at the highest shop level)
  NotAllowed  // the card cannot go there (not a slot of that row, not a reward card, highest level, ...)
};

namespace ShopActions {

// Whether the card of a row's slot may be picked up to be dragged: never while the input lock runs, and an offer
// only with the gold to buy it (else the hint of Language row 7). Changes nothing else.
ShopActionResult PickUp(ShopConfig& shop, engine::GameObject* slot);
// An offer bought onto the bench (needs fewer than 15 bench cards), or into the deployed row before the slot
// at `index` (needs room in the row). Costs the card price; the card is gained (merges included).
ShopActionResult BuyToBench(ShopConfig& shop, engine::GameObject* offerSlot);
ShopActionResult BuyToRow(ShopConfig& shop, engine::GameObject* offerSlot, int32_t index);
// A bench card deployed before the slot at `index`. A card above grade 0 leaves a reward card on the bench.
ShopActionResult Deploy(ShopConfig& shop, engine::GameObject* benchSlot, int32_t index);
// A slot moved to `index` within its own row (offers, deployed row or bench).
ShopActionResult Reorder(ShopConfig& shop, engine::GameObject* slot, int32_t index);
// A bench or deployed card sold: 1 gold, or a treasure card's "property1".
ShopActionResult Sell(ShopConfig& shop, engine::GameObject* slot);
// A reward card on the bench consumed: it opens the four-card choice.
ShopActionResult ConsumeReward(ShopConfig& shop, engine::GameObject* benchSlot);
// One of the four choices (0..3) of the open choice window taken onto the bench; closes the window.
ShopActionResult ChooseReward(ShopConfig& shop, int32_t choice);
// The buttons.
ShopActionResult Refresh(ShopConfig& shop);  // paid refresh
ShopActionResult LevelUp(ShopConfig& shop);  // buy experience
void Freeze(ShopConfig& shop);               // toggle; free
void StartFight(ShopConfig& shop);           // the start button

}  // namespace ShopActions

}  // namespace game
