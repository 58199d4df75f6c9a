/*
 * Walks the chunks of a WAV file held in memory and accepts it only when the sizes it reads fit in
 * the bytes present and both a usable format and a data chunk turn up. The outer RIFF size is
 * checked first and cuts the view, so the walk measures chunks against that and not against the
 * whole file. The first problem found ends the check with its text in `why`, which success leaves
 * untouched.
 */
#include "engine/audio/wav_header.h"

#include <cstdint>

namespace engine {

namespace {

constexpr std::size_t kChunkHeader = 8;  // four-letter id, then the size of what follows (little-endian)
constexpr std::size_t kFormatFields = 16;
constexpr std::uint32_t kMaxChannels = 8;
constexpr std::uint32_t kMinRate = 1000, kMaxRate = 384000;

// Goes from the last byte to the first, so bytes 44 AC 00 00 give 0xAC44 = 44100. Nothing is
// bounds-checked: the caller makes sure that offset + count lies within `bytes`.
std::uint32_t Little(std::string_view bytes, std::size_t offset, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::string Claim(std::string_view what, std::uint32_t claimed, std::size_t there) {
  return std::string(what) + " claims " + std::to_string(claimed) + " bytes but the file holds only " +
         std::to_string(there);
}

// What is wrong with the format fields of a "fmt " chunk, or an empty text.
std::string FormatProblem(std::string_view fields) {
  const std::uint32_t channels = Little(fields, 2, 2);
  const std::uint32_t rate = Little(fields, 4, 4);
  const std::uint32_t blockAlign = Little(fields, 12, 2);
  if (channels == 0 || channels > kMaxChannels)
    return "its format has " + std::to_string(channels) + " channels (1 to 8 are read)";
  if (rate < kMinRate || rate > kMaxRate)
    return "its format has a sample rate of " + std::to_string(rate) + " Hz (1000 to 384000 are read)";
  if (blockAlign == 0) return "its format has a block size of 0 bytes";
  return {};
}

}  // namespace

std::optional<std::string_view> CheckWavHeader(std::string_view file, std::string& why) {
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
    why = "is not a RIFF WAVE file";
    return std::nullopt;
  }
  const std::uint32_t riffSize = Little(file, 4, 4);
  // The size includes the four letters "WAVE", hence at least 4. The subtraction cannot wrap, as
  // 12 bytes are known to be there.
  if (riffSize < 4 || riffSize > file.size() - kChunkHeader) {
    why = Claim("its RIFF header", riffSize, file.size() - kChunkHeader);
    return std::nullopt;
  }
  const std::string_view riff = file.substr(0, kChunkHeader + riffSize);
  bool format = false, data = false;
  for (std::size_t at = 12; at + kChunkHeader <= riff.size();) {
    const std::string_view id = riff.substr(at, 4);
    const std::uint32_t size = Little(riff, at + 4, 4);
    const std::size_t body = at + kChunkHeader, left = riff.size() - body;
    if (size > left) {
      why = Claim("its \"" + std::string(id) + "\" chunk", size, left);
      return std::nullopt;
    }
    if (id == "fmt ") {
      const std::string problem =
          size < kFormatFields ? "its \"fmt \" chunk is " + std::to_string(size) + " bytes, too short for a format"
                               : FormatProblem(riff.substr(body, size));
      if (!problem.empty()) {
        why = problem;
        return std::nullopt;
      }
      format = true;
    }
    data = data || id == "data";
    // A 5-byte chunk puts the next header 6 bytes on. If the last pad byte is missing, `at` passes
    // the end by one and the loop just stops.
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  if (!format || !data) {
    why = format ? "has no \"data\" chunk" : "has no \"fmt \" chunk";
    return std::nullopt;
  }
  return riff;
}

}  // namespace engine
