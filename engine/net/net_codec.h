// The byte codec of the network messages, used the same way by the host and every client. Numbers are
// little-endian; a string is a 16-bit byte count then that many bytes of well-formed UTF-8; a bool is one byte,
// 0 or 1; a record reference is the record's network object id (32 bits, 0 for none) then the index of the
// component on its object (8 bits).
//
// The reader never reads past its end. A read that fails (too few bytes, a string past the end or over its cap,
// bytes that are not UTF-8, a bool that is neither 0 nor 1) leaves its output untouched and fails the reader:
// every later read fails too, so a caller reads all of a message and tests once (`Finished`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The default cap on a string's bytes; names and other short texts pass a lower one.
inline constexpr std::size_t kNetMaxStringBytes = 1024;

struct NetRecordRef {
  uint32_t netId = 0;     // 0: no record
  uint8_t component = 0;  // index among the record components of its object
  bool operator==(const NetRecordRef&) const = default;
};

class NetWriter {
 public:
  void WriteU8(uint8_t v) { bytes_.push_back(v); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteU64(uint64_t v);
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  // Strings longer than 65535 bytes cannot be written: the caller caps them first (the writer truncates to the
  // last whole character below the limit rather than write a broken length).
  void WriteString(std::string_view text);
  void WriteRef(NetRecordRef ref);
  void WriteBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

class NetReader {
 public:
  explicit NetReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ReadU8(uint8_t& out);
  bool ReadU16(uint16_t& out);
  bool ReadU32(uint32_t& out);
  bool ReadI32(int32_t& out);
  bool ReadU64(uint64_t& out);
  bool ReadBool(bool& out);
  bool ReadString(std::string& out, std::size_t maxBytes = kNetMaxStringBytes);
  bool ReadRef(NetRecordRef& out);
  // Everything not read yet (empty once failed).
  std::span<const uint8_t> ReadRest();

  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::size_t remaining() const { return ok_ ? bytes_.size() - at_ : 0; }
  // Every read succeeded and nothing is left over: the message was exactly what the reader expected.
  bool Finished() const { return ok_ && AtEnd(); }

 private:
  bool Take(std::size_t count, const uint8_t*& start);

  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Whether `text` is well-formed UTF-8 throughout.
bool IsWellFormedUtf8(std::string_view text);

}  // namespace engine
