// The sprite image loader on any file contents: it loads or fails with a message, without harm and within the
// fuzzer's time and memory limits; only a PNG loads (sprites are PNG files, whatever other decoders could read),
// and a loaded image is a non-empty RGBA buffer of its stated size.
#include "engine/render/pixel_buffer.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteScratchFile("sprite.png", fuzz::AsText(data, size));
  engine::PixelBuffer image;
  std::string error;
  if (!engine::LoadImageFile(file.string(), image, &error)) {
    fuzz::Check(!error.empty(), "a refused image has no message");
    return 0;
  }
  fuzz::Check(fuzz::AsText(data, size).starts_with("\x89PNG\r\n\x1a\n"), "a file that is no PNG loaded as a sprite");
  fuzz::Check(!image.empty() && image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                           static_cast<std::size_t>(image.height),
              "a loaded image is empty or not its stated size");
  return 0;
}
