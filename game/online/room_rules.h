// The room's rules, apart from the page that shows them: when the host may start the match, the host's start,
// a guest's ready toggle, and how every process whose player is ready follows the host into the match.
#pragma once

#include "engine/net/network_context.h"

namespace game::RoomRules {

// The host may start: at least two players, nobody in a match yet, and every player but the host ready (the
// host's own flag plays no part).
bool StartRuleHolds(engine::NetworkContext& network);
// The host's start button: its record joins the match at full health, and the ready guests follow. False
// (nothing sent) when the rule does not hold or this process is not the host.
bool StartMatch(engine::NetworkContext& network);
// A guest's ready button: asks for the opposite of the flag as the host last sent it; gives the value asked.
bool ToggleReady(engine::NetworkContext& network);
// Every frame in the room: once the host's player is in the match, a ready player joins it at full health; once
// its own record is in the match it clears its ready flag and gives true: this process enters the battle mode.
bool FollowIntoMatch(engine::NetworkContext& network);

}  // namespace game::RoomRules
