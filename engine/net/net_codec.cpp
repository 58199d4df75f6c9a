/*
 * Writes message fields into a growing byte buffer and reads them back from a borrowed span. Wider
 * integers are written as narrower ones, low half first, and the reads expect that order. The
 * typed reads go through Take, directly or by way of a narrower read; it advances the position or
 * marks the reader failed, and checks on a value's content set the same flag.
 */
#include "engine/net/net_codec.h"

#include "engine/render/utf8.h"

namespace engine {

void NetWriter::WriteU16(uint16_t v) {
  WriteU8(static_cast<uint8_t>(v));
  WriteU8(static_cast<uint8_t>(v >> 8));
}

// 0x11223344 goes out as 44 33 22 11.
void NetWriter::WriteU32(uint32_t v) {
  WriteU16(static_cast<uint16_t>(v));
  WriteU16(static_cast<uint16_t>(v >> 16));
}

void NetWriter::WriteU64(uint64_t v) {
  WriteU32(static_cast<uint32_t>(v));
  WriteU32(static_cast<uint32_t>(v >> 32));
}

void NetWriter::WriteString(std::string_view text) {
  constexpr std::size_t kLimit = 0xFFFF;
  if (text.size() > kLimit) {
    // text[end] is the first byte dropped. If a three-byte character starts at 65534, the byte at
    // 65535 is a continuation, so end steps back to 65534 and the whole character is left out.
    std::size_t end = kLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
    text = text.substr(0, end);
  }
  WriteU16(static_cast<uint16_t>(text.size()));
  WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void NetWriter::WriteRef(NetRecordRef ref) {
  WriteU32(ref.netId);
  WriteU8(ref.component);
}

bool NetReader::Take(std::size_t count, const uint8_t*& start) {
  // at_ never exceeds the size, so the subtraction cannot wrap, whereas at_ + count could.
  if (!ok_ || count > bytes_.size() - at_) {
    ok_ = false;
    return false;
  }
  start = bytes_.data() + at_;
  at_ += count;
  return true;
}

bool NetReader::ReadU8(uint8_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(1, p)) return false;
  out = p[0];
  return true;
}

bool NetReader::ReadU16(uint16_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(2, p)) return false;
  out = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool NetReader::ReadU32(uint32_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(4, p)) return false;
  out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
  return true;
}

bool NetReader::ReadI32(int32_t& out) {
  uint32_t bits = 0;
  if (!ReadU32(bits)) return false;
  out = static_cast<int32_t>(bits);
  return true;
}

bool NetReader::ReadU64(uint64_t& out) {
  uint32_t low = 0;
  uint32_t high = 0;
  if (!ReadU32(low) || !ReadU32(high)) return false;
  out = (static_cast<uint64_t>(high) << 32) | low;
  return true;
}

bool NetReader::ReadBool(bool& out) {
  uint8_t v = 0;
  if (!ReadU8(v)) return false;
  if (v > 1) {
    ok_ = false;
    return false;
  }
  out = v == 1;
  return true;
}

bool NetReader::ReadString(std::string& out, std::size_t maxBytes) {
  uint16_t length = 0;
  if (!ReadU16(length)) return false;
  // The cap is tested before the text bytes are taken; a length of 0 passes and gives an empty
  // string.
  if (length > maxBytes) {
    ok_ = false;
    return false;
  }
  const uint8_t* p = nullptr;
  if (!Take(length, p)) return false;
  const std::string_view text(reinterpret_cast<const char*>(p), length);
  if (!IsWellFormedUtf8(text)) {
    ok_ = false;
    return false;
  }
  out.assign(text);
  return true;
}

bool NetReader::ReadRef(NetRecordRef& out) {
  uint32_t id = 0;
  uint8_t component = 0;
  if (!ReadU32(id) || !ReadU8(component)) return false;
  out = {id, component};
  return true;
}

std::span<const uint8_t> NetReader::ReadRest() {
  if (!ok_) return {};
  // The span views the reader's input without copying, so it is valid only as long as those bytes
  // are.
  const auto rest = bytes_.subspan(at_);
  at_ = bytes_.size();
  return rest;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    // A length of 0 marks a malformed sequence; testing it also keeps the loop from standing
    // still.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace engine
