// What a WAV file must pass before SDL decodes it. SDL's reader allocates whatever sizes a header claims (4 GB
// for a file of a few hundred bytes that says so), so every size in the header is held against the bytes the
// file really has, and the format fields against what a sound can be.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The RIFF chunk of `file` (the bytes to hand to the decoder, without anything trailing it), or nullopt with
// `why` set: not a RIFF WAVE file, a chunk that claims more bytes than follow it, no "fmt " or "data" chunk,
// or a format of no channels, more than 8, a sample rate outside 1000 to 384000 Hz, or no block size.
std::optional<std::string_view> CheckWavHeader(std::string_view file, std::string& why);

}  // namespace engine
