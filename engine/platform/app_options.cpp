/*
 * Turns the command line into an AppOptions record, or into one message naming the first bad
 * argument, and builds the usage text. Both jobs work from the same table of options, the engine's
 * own followed by the caller's, so the parser and the help cannot disagree. Each entry carries a
 * function that checks its value and stores it through a reference to the AppOptions being filled,
 * so the table must not outlive that object.
 */
#include "engine/platform/app_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/numbers.h"
#include "engine/io/printable_text.h"

namespace engine {

namespace {

// Value readers: each stores a good value and returns "", or returns what the value must be.
std::string Whole(const std::string& text, int64_t min, int64_t max, const char* needs, int64_t& out) {
  return numbers::TryParseInt64(text, out) && out >= min && out <= max ? "" : needs;
}

// Unlike Whole, the lower bound is excluded: with 0 and 1 as bounds, 0 is refused and 1 is
// accepted.
std::string Seconds(const std::string& text, double min, double max, const char* needs, double& out) {
  return numbers::TryParseDouble(text, out) && std::isfinite(out) && out > min && out <= max ? "" : needs;
}

std::string Text(const std::string& text, const char* needs, std::string& out) {
  out = text;
  return text.empty() ? needs : "";
}

std::vector<AppOption> EngineOptions(AppOptions& o) {
  // Flags use the comma operator: the field is set first, then the empty string is returned, which
  // the parser reads as success.
  return {
      {"--help", "", "show this text", [&o](const std::string&) { return o.help = true, std::string(); }},
      {"--headless", "", "run without a window", [&o](const std::string&) { return o.headless = true, std::string(); }},
      {"--seed", "N", "seed the random source",
       [&o](const std::string& v) {
         int64_t seed = 0;
         std::string bad = Whole(v, 0, UINT32_MAX, "a whole number from 0 to 4294967295", seed);
         // The narrowing loses nothing for an accepted value. After a refused one the field may
         // hold nonsense, but the parser then returns nullopt and drops the whole record.
         o.seed = static_cast<uint32_t>(seed);
         return bad;
       }},
      {"--data-dir", "DIR", "keep settings and saves in DIR",
       [&o](const std::string& v) { return Text(v, "a folder", o.dataDir); }},
      {"--frames", "N", "quit after N frames",
       [&o](const std::string& v) {
         int64_t frames = 0;
         std::string bad = Whole(v, 1, INT64_MAX, "a whole number above 0", frames);
         o.frames = frames;
         return bad;
       }},
      {"--time-step", "S", "advance S seconds per frame (headless default 1/60)",
       [&o](const std::string& v) {
         double step = 0;
         std::string bad = Seconds(v, 0, 1, "seconds above 0 and at most 1", step);
         o.timeStep = step;
         return bad;
       }},
      {"--screenshot", "FILE", "write the last frame as a PNG",
       [&o](const std::string& v) { return Text(v, "a file name", o.screenshot); }},
  };
}

// The first match wins, so an added option with the name of an engine option is never reached. The
// pointer is good only while the vector is left unchanged.
const AppOption* FindOption(const std::vector<AppOption>& options, const std::string& name) {
  for (const AppOption& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

bool LooksLikeOption(const std::string& arg) { return arg.starts_with("--"); }

}  // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error,
                                          const std::vector<AppOption>& more) {
  AppOptions o;
  std::vector<AppOption> options = EngineOptions(o);
  options.insert(options.end(), more.begin(), more.end());
  for (std::size_t next = 0; next < args.size();) {
    const std::string& arg = args[next++];
    // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". Without one, npos
    // makes the substr below keep the whole argument.
    const std::size_t equals = LooksLikeOption(arg) ? arg.find('=') : std::string::npos;
    const std::string name = arg == "-h" ? "--help" : arg.substr(0, equals);
    const AppOption* option = FindOption(options, name);
    if (!option) {
      error = "unknown option \"" + PrintableText(arg) + "\"";
      return std::nullopt;
    }
    std::string value;
    if (option->valueName.empty()) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (next < args.size() && !LooksLikeOption(args[next])) {
      value = args[next++];
    } else {
      error = name + " needs a value (" + option->valueName + ")";
      if (next < args.size())
        error += ", and \"" + PrintableText(args[next]) + "\" is an option; to give a value that starts with \"--\", write " + name +
                 "=VALUE";
      return std::nullopt;
    }
    // Runs for every occurrence, so in "--seed 1 --seed 2" the later value stays.
    if (const std::string needs = option->take(value); !needs.empty()) {
      error = name + " needs " + needs + ", not \"" + PrintableText(value) + "\"";
      return std::nullopt;
    }
  }
  return o;
}

std::string AppUsage(const std::string& program, const std::vector<AppOption>& more, const std::string& notes) {
  AppOptions unused;
  std::vector<AppOption> options = EngineOptions(unused);
  options.insert(options.end(), more.begin(), more.end());
  std::string usage = "Usage: " + program + " [options]\n";
  for (const AppOption& option : options) {
    std::string left = "  " + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
    // Pads the left part to 22 characters so the help texts line up; one already that long still
    // gets a single space.
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    usage += left + option.help + "\n";
  }
  return usage + notes;
}

}  // namespace engine
