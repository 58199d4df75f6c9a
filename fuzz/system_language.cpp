// The system language from the environment. The input gives LANGUAGE, LC_ALL, LC_MESSAGES and LANG (split at
// NUL bytes; a missing one is unset). The answer is always one of the names the game knows, the same as the
// locale of the variable that decides, and does not depend on the letter case of a locale.
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

#include "engine/core/system_language.h"
#include "support/fuzz_support.h"

namespace {

const std::set<std::string, std::less<>>& KnownNames() {
  static const std::set<std::string, std::less<>> names = {
      "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian",  "Catalan",  "Czech",     "Danish",
      "Dutch",     "English",   "Estonian",   "Faroese",    "Finnish",    "French",   "German",    "Greek",
      "Hebrew",    "Hungarian", "Icelandic",  "Indonesian", "Italian",    "Japanese", "Korean",    "Latvian",
      "Lithuanian", "Norwegian", "Polish",    "Portuguese", "Romanian",   "Russian",  "SerboCroatian",
      "Slovak",    "Slovenian", "Spanish",    "Swedish",    "Thai",       "Turkish",  "Ukrainian", "Vietnamese",
      "Hindi",     "Malay",     "Persian",    "Filipino",   "Chinese",    "ChineseSimplified",
      "ChineseTraditional",     "BrazilianPortuguese",      "Unknown"};
  return names;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Environment<4> environment({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}, fuzz::AsText(data, size));
  const auto& values = environment.values();

  const std::string name = engine::SystemLanguageNameFromEnvironment(environment.Getenv());
  fuzz::Check(KnownNames().count(name) == 1, "a language name the game does not know: " + name);
  for (const auto& value : values) {
    if (!value) continue;
    const std::string fromLocale = engine::SystemLanguageNameFromLocale(*value);
    fuzz::Check(KnownNames().count(fromLocale) == 1, "a language name the game does not know: " + fromLocale);
    fuzz::Check(engine::SystemLanguageNameFromLocale(Upper(*value)) == fromLocale, "a locale's letter case matters");
  }
  // Without LANGUAGE the first non-empty of the others decides alone.
  if (!values[0]) {
    for (std::size_t i = 1; i < values.size(); ++i) {
      if (!values[i] || values[i]->empty()) continue;
      fuzz::Check(name == engine::SystemLanguageNameFromLocale(*values[i]), "another variable than the first set decided");
      break;
    }
  }
  return 0;
}
