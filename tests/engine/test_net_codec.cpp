// The byte codec and the message decoder: values round-trip, and no input makes a read go past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/net_codec.h"
#include "engine/net/net_message.h"

namespace engine {
namespace {

TEST(NetCodec, ValuesRoundTripInOrder) {
  NetWriter w;
  w.WriteU8(0xAB);
  w.WriteU16(0xBEEF);
  w.WriteI32(-30);
  w.WriteU64(76561198000000001ull);
  w.WriteBool(true);
  w.WriteString("Zoë");
  w.WriteRef({42, 1});
  // The string takes a two-byte length plus four bytes, because ë is two bytes in UTF-8, and the
  // reference takes five: 1 + 2 + 4 + 8 + 1 + 6 + 5 = 27.
  EXPECT_EQ(w.size(), 1u + 2 + 4 + 8 + 1 + (2 + 4) + 5);

  NetReader r(w.bytes());
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint64_t u64 = 0;
  bool flag = false;
  std::string text;
  NetRecordRef ref;
  // The && chain evaluates left to right, so the reads follow the order of the writes and stop at
  // the first failure.
  EXPECT_TRUE(r.ReadU8(u8) && r.ReadU16(u16) && r.ReadI32(i32) && r.ReadU64(u64) && r.ReadBool(flag) &&
              r.ReadString(text) && r.ReadRef(ref));
  EXPECT_TRUE(r.Finished());
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(i32, -30);
  EXPECT_EQ(u64, 76561198000000001ull);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "Zoë");
  EXPECT_EQ(ref, (NetRecordRef{42, 1}));
}

TEST(NetCodec, ABadReadFailsTheReaderAndLeavesItsOutputAlone) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t cap;
  };
  // A string is a two-byte length, low byte first, then its bytes: {5, 0, 'a', 'b'} claims five
  // and has two. C0 AF spells a slash in two bytes where one will do, and ED A0 80 encodes the
  // surrogate U+D800; UTF-8 forbids both.
  const Case cases[] = {
      {"length past the end", {5, 0, 'a', 'b'}, 64},
      {"length cut", {5}, 64},
      {"over the cap", {3, 0, 'a', 'b', 'c'}, 2},
      {"lone continuation byte", {1, 0, 0x80}, 64},
      {"overlong slash", {2, 0, 0xC0, 0xAF}, 64},
      {"surrogate", {3, 0, 0xED, 0xA0, 0x80}, 64},
  };
  for (const Case& c : cases) {
    NetReader r(c.bytes);
    std::string out = "kept";
    EXPECT_FALSE(r.ReadString(out, c.cap)) << c.name;
    EXPECT_EQ(out, "kept") << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
    uint8_t next = 7;
    EXPECT_FALSE(r.ReadU8(next)) << c.name << ": a failed reader stays failed";
    EXPECT_EQ(next, 7) << c.name;
    // Bytes may still be left in the buffer, but a failed reader hands out none of them.
    EXPECT_TRUE(r.ReadRest().empty()) << c.name;
  }
  // A bool must be 0 or 1 on the wire, so 2 is refused and not read as true.
  const std::vector<uint8_t> two = {2};
  NetReader boolean(two);
  bool flag = true;
  EXPECT_FALSE(boolean.ReadBool(flag));
  EXPECT_TRUE(flag);
  const std::vector<uint8_t> three = {1, 2, 3};
  NetReader shortRead(three);
  uint32_t word = 9;
  EXPECT_FALSE(shortRead.ReadU32(word));
  EXPECT_EQ(word, 9u);
}

TEST(NetMessage, EveryMessageDecodesToWhatWasEncoded) {
  const NetMessage messages[] = {
      HelloMessage{2001, "Alice"},
      WelcomeMessage{3},
      SpawnMessage{7, 3, {1, 2, 3}},
      UpdateMessage{7, {}},
      DestroyMessage{7},
      CommandMessage{7, 12, {9, 9}},
  };
  for (const NetMessage& m : messages) {
    const auto bytes = EncodeNetMessage(m);
    const auto back = DecodeNetMessage(bytes);
    ASSERT_TRUE(back) << NetMessageTypeName(m);
    EXPECT_EQ(*back, m) << NetMessageTypeName(m);
    // Encoding again and comparing bytes also catches a difference that the messages' own equality
    // would overlook.
    EXPECT_EQ(EncodeNetMessage(*back), bytes) << NetMessageTypeName(m);
  }
}

TEST(NetMessage, TheHostCanTellAnotherVersionFromGarbage) {
  auto hello = EncodeNetMessage(HelloMessage{1, "A"});
  // The type takes byte 0 and the magic bytes 1 to 4, so the version's low byte is at 5.
  hello[5] = 9;  // version 9
  std::string why;
  EXPECT_FALSE(DecodeNetMessage(hello, &why));
  EXPECT_EQ(why, "hello of another protocol version");
  EXPECT_EQ(HelloVersion(hello), 9);
  // Three bytes end before the version field, so there is no version to report.
  EXPECT_EQ(HelloVersion(std::vector<uint8_t>{1, 0x42, 0x52}), std::nullopt);
  EXPECT_EQ(HelloVersion(EncodeNetMessage(WelcomeMessage{2})), std::nullopt);
}

}  // namespace
}  // namespace engine
