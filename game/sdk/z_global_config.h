// The advertising SDK's key and ad unit ids. They belong to whoever publishes a build, so none is in the
// code: they are read from "ads.json" in the data folder, e.g.
//   {"ADS_INTER_ID": "0123456789abcdef", "ADS_RV_ID": "fedcba9876543210", "ADS_BANNER": "", "ADS_OAA": "",
//    "ADS_MAX_SDK_KEY": "<86 letters, digits, - and _>", "ADS_PLATFORM": "..."}
// Without the file every value stays empty (and the platform "Local"), which the local SDK takes as it takes
// any id. A value of the wrong form is refused with a warning and leaves its default.
#pragma once

#include <filesystem>
#include <string>

namespace game {

class ZGlobalConfig {
 public:
  static inline std::string ADS_INTER_ID;     // 16 lower-case hexadecimal digits
  static inline std::string ADS_RV_ID;        // 16 lower-case hexadecimal digits
  static inline std::string ADS_BANNER;       // empty, or 16 lower-case hexadecimal digits
  static inline std::string ADS_OAA;          // empty, or 16 lower-case hexadecimal digits
  static inline std::string ADS_MAX_SDK_KEY;  // empty, or 86 letters, digits, "-" and "_"
  // The advertising platform's name, as ad revenue is reported under it.
  static inline std::string ADS_PLATFORM = "Local";

  static constexpr const char* kFileName = "ads.json";

  // Reads the values from the data folder's "ads.json" the first time it is called (later calls keep them).
  static void EnsureLoaded();
  // Reads `file` now, over the defaults; a missing file leaves the defaults and says nothing.
  static void Load(const std::filesystem::path& file);
  // Back to the defaults, as a fresh program has them (tests).
  static void Reset();
};

}  // namespace game
