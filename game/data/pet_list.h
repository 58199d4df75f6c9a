// The pets a unit carries from layer to layer, grouped by the card family of the skill that summons them.
// The lists run in parallel: entry g of each belongs to group g, and per pet within it.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

class PetList {
 public:
  std::vector<int32_t> petNameList;                               // per group: the summoning card's family
  std::vector<std::vector<int32_t>> petList;                      // per group: the pets' NPC ids
  std::vector<std::vector<PetList>> pet_PetList;                  // per group, per pet: its own carried pets
  std::vector<std::vector<std::vector<int32_t>>> petList_talentList;  // per group, per pet: talent ids
  std::vector<std::vector<std::vector<int32_t>>> petList_skillsList;  // per group, per pet: skill ids
};

}  // namespace game
