#include "game/run/cards/my_card.h"

namespace game {

void MyCard::cardInitialized() { ShowCard(); }

}  // namespace game
