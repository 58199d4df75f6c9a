// The network message decoder and the byte reader under it. An accepted message encodes back to exactly the bytes
// it came from (one wire form per message), a refused one says why; reads chosen by the input itself never go
// past the end, never give back more than was left, and every string they return is UTF-8 within its cap.
// The record forms a spawn or an update carries go to a player record: an accepted full form writes back to the
// same bytes, and a refused full form or delta leaves the record exactly as it was.
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/net_codec.h"
#include "engine/net/net_message.h"
#include "game/online/player.h"
#include "support/fuzz_support.h"

namespace {

game::Player& Record() {
  static game::Player* player = [] {
    fuzz::QuietEngine();
    return engine::GameObject::Create("Player")->AddComponent<game::Player>();
  }();
  return *player;
}

std::vector<uint8_t> FullForm(const game::Player& player) {
  engine::NetWriter w;
  player.SerializeSyncVars(w, true);
  return w.Take();
}

void CheckRecordForm(const std::vector<uint8_t>& form, bool initialState) {
  game::Player& player = Record();
  const std::vector<uint8_t> before = FullForm(player);
  engine::NetReader reader(form);
  if (player.DeserializeSyncVars(reader, initialState)) {
    if (initialState) fuzz::Check(FullForm(player) == form, "an accepted full form does not write back to its bytes");
  } else {
    fuzz::Check(FullForm(player) == before, "a refused record form changed the record");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string why;
  const auto message = engine::DecodeNetMessage(bytes, &why);
  if (message) {
    fuzz::Check(engine::EncodeNetMessage(*message) == std::vector<uint8_t>(bytes.begin(), bytes.end()),
                "an accepted message does not encode back to its bytes");
    fuzz::Check(size <= engine::kNetMaxMessageBytes, "a message over the size limit was accepted");
    if (const auto* spawn = std::get_if<engine::SpawnMessage>(&*message)) CheckRecordForm(spawn->state, true);
    if (const auto* update = std::get_if<engine::UpdateMessage>(&*message)) CheckRecordForm(update->delta, false);
  } else {
    fuzz::Check(!why.empty(), "a message was refused without a reason");
  }

  engine::NetReader reader(bytes);
  std::size_t left = reader.remaining();
  for (std::size_t i = 0; i < size && reader.ok(); ++i) {
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    bool flag = false;
    std::string text;
    engine::NetRecordRef ref;
    const std::size_t cap = data[i] >> 3;
    switch (data[i] % 6) {
      case 0: reader.ReadU32(u32); break;
      case 1: reader.ReadU64(u64); break;
      case 2: reader.ReadBool(flag); break;
      case 3:
        if (reader.ReadString(text, cap))
          fuzz::Check(text.size() <= cap && engine::IsWellFormedUtf8(text), "a string over its cap or not UTF-8");
        break;
      case 4: reader.ReadRef(ref); break;
      default: {
        uint8_t u8 = 0;
        reader.ReadU8(u8);
      }
    }
    fuzz::Check(reader.remaining() <= left, "a read gave bytes back");
    left = reader.remaining();
  }
  fuzz::Check(reader.ReadRest().size() == reader.remaining() || !reader.ok(), "the rest is not what was left");
  return 0;
}
