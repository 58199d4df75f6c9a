// The icon set reader and rasteriser on any icons.json contents (the file sits in a cache outside the
// repository): it reads or stays empty with a reason, and an icon it holds rasterises to an image of the size
// asked for or to nothing, without harm and within the fuzzer's limits. The seeds name their icon "a".
#include "engine/render/icon_set.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("icons.json", fuzz::AsText(data, size));
  const engine::IconSet icons(fuzz::ScratchFolder());
  fuzz::Check(icons.available() == icons.problem().empty(), "an icon set is empty without a reason, or has one");
  fuzz::Check(icons.Has("a") == icons.Svg("a").has_value(), "an icon it has gives no SVG");
  constexpr int kSide = 24;
  const engine::PixelBuffer image = icons.Rasterize("a", kSide);
  fuzz::Check(image.empty() || (image.width == kSide && image.height == kSide &&
                                image.pixels.size() == static_cast<std::size_t>(kSide * kSide)),
              "a rasterised icon is not the size asked for");
  return 0;
}
