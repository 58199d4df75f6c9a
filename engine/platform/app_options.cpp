#include "engine/platform/app_options.h"

#include <cmath>

#include "engine/core/numbers.h"

namespace engine {

namespace {

// Reads the values that follow the flags; each reader sets a message for the user when the value is bad.
class ArgReader {
 public:
  ArgReader(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}
  bool done() const { return next_ >= args_.size(); }
  const std::string& NextFlag() { return args_[next_++]; }

  bool Whole(const std::string& flag, int64_t min, int64_t max, const char* needs, int64_t& out) {
    const std::string* v = Value(flag);
    if (!v) return false;
    if (!numbers::TryParseInt64(*v, out) || out < min || out > max) return Bad(flag, needs, *v);
    return true;
  }
  bool Seconds(const std::string& flag, double min, double max, const char* needs, double& out) {
    const std::string* v = Value(flag);
    if (!v) return false;
    if (!numbers::TryParseDouble(*v, out) || !std::isfinite(out) || out <= min || out > max)
      return Bad(flag, needs, *v);
    return true;
  }
  bool Text(const std::string& flag, const char* needs, std::string& out) {
    const std::string* v = Value(flag);
    if (!v) return false;
    if (v->empty()) return Bad(flag, needs, *v);
    out = *v;
    return true;
  }

 private:
  const std::string* Value(const std::string& flag) {
    if (done()) {
      error_ = flag + " needs a value";
      return nullptr;
    }
    return &args_[next_++];
  }
  bool Bad(const std::string& flag, const char* needs, const std::string& value) {
    error_ = flag + " needs " + needs + ", not \"" + value + "\"";
    return false;
  }

  const std::vector<std::string>& args_;
  std::string& error_;
  size_t next_ = 0;
};

}  // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  ArgReader in(args, error);
  while (!in.done()) {
    const std::string& flag = in.NextFlag();
    bool ok = true;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--seed") {
      int64_t seed = 0;
      ok = in.Whole(flag, 0, UINT32_MAX, "a whole number from 0 to 4294967295", seed);
      o.seed = static_cast<uint32_t>(seed);
    } else if (flag == "--data-dir") {
      ok = in.Text(flag, "a folder", o.dataDir);
    } else if (flag == "--frames") {
      int64_t frames = 0;
      ok = in.Whole(flag, 1, INT64_MAX, "a whole number above 0", frames);
      o.frames = frames;
    } else if (flag == "--time-step") {
      double step = 0;
      ok = in.Seconds(flag, 0, 1, "seconds above 0 and at most 1", step);
      o.timeStep = step;
    } else if (flag == "--screenshot") {
      ok = in.Text(flag, "a file name", o.screenshot);
    } else {
      error = "unknown option \"" + flag + "\"";
      ok = false;
    }
    if (!ok) return std::nullopt;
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
