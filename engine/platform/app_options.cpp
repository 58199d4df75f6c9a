#include "engine/platform/app_options.h"

#include <cmath>

#include "engine/core/numbers.h"

namespace engine {

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--seed") {
      const std::string* v = value();
      int64_t seed = 0;
      if (!v) return std::nullopt;
      if (!numbers::TryParseInt64(*v, seed) || seed < 0 || seed > UINT32_MAX) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<uint32_t>(seed);
    } else if (flag == "--data-dir") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (flag == "--frames") {
      const std::string* v = value();
      int64_t frames = 0;
      if (!v) return std::nullopt;
      if (!numbers::TryParseInt64(*v, frames) || frames < 1) {
        error = "--frames needs a whole number above 0, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = frames;
    } else if (flag == "--time-step") {
      const std::string* v = value();
      double step = 0;
      if (!v) return std::nullopt;
      if (!numbers::TryParseDouble(*v, step) || !std::isfinite(step) || step <= 0 || step > 1) {
        error = "--time-step needs seconds above 0 and at most 1, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.timeStep = step;
    } else if (flag == "--screenshot") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      o.screenshot = *v;
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  return o;
}

std::string AppUsage(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --headless          run without a window\n"
         "  --seed N            seed the random source\n"
         "  --data-dir DIR      keep settings and saves in DIR\n"
         "  --frames N          quit after N frames\n"
         "  --time-step S       advance S seconds per frame (headless default 1/60)\n"
         "  --screenshot FILE   write the last frame as a PNG\n";
}

}  // namespace engine
