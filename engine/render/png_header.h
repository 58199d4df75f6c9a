// What a PNG file must pass before it is decoded: every chunk fits in the file, the image header comes first,
// the image is of a size a sprite can sensibly have, and there is enough compressed data to fill it. The
// decoder allocates for the size the header claims, so a small file claiming a huge image is refused here, in
// no time, instead of costing seconds and a large allocation to fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::uint32_t kMaxPngSide = 16384;
inline constexpr std::uint64_t kMaxPngPixels = 4096ull * 4096;  // 64 MB as RGBA

// Whether `file` may be handed to the decoder; false with `why` set.
bool CheckPngHeader(std::string_view file, std::string& why);

}  // namespace engine
