/*
 * Turns a locale string into a language name, taking the string from environment variables when
 * the caller gives none. The environment reader picks one string and hands it to the locale
 * parser, which splits it into lower-case subtags, settles Chinese and Brazilian Portuguese by
 * their later subtags, and looks up the rest in a table. No state is kept between calls.
 */
#include "engine/core/system_language.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {
namespace {

// ISO 639 language codes (two-letter, plus the old or three-letter ones glibc still uses) to language names.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},   {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"hi", "Hindi"},      {"ms", "Malay"},     {"fa", "Persian"},    {"fil", "Filipino"},  {"tl", "Filipino"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // Maps ASCII letters by hand because std::tolower depends on the C locale and is undefined for
  // negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}: the language, then the lower-cased subtags.
std::vector<std::string> Subtags(std::string_view locale) {
  // The cut must come before the split, or the '-' in "UTF-8" would count as a separator and add
  // false subtags.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  while (!locale.empty()) {
    const std::size_t end = locale.find_first_of("_-");
    parts.push_back(Lower(locale.substr(0, end)));
    if (end == std::string_view::npos) break;
    locale.remove_prefix(end + 1);
  }
  return parts;
}

// The first recognised subtag wins, so "zh_Hans_HK" is ChineseSimplified: "hans" is met before
// "hk". Index 0 is the language itself and is skipped.
std::string ChineseName(const std::vector<std::string>& subtags) {
  for (std::size_t i = 1; i < subtags.size(); ++i) {
    const std::string& tag = subtags[i];
    if (tag == "hans" || tag == "cn" || tag == "sg") return "ChineseSimplified";
    if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo") return "ChineseTraditional";
  }
  return "Chinese";
}

}  // namespace

std::string SystemLanguageNameFromLocale(std::string_view locale) {
  const std::vector<std::string> subtags = Subtags(locale);
  // An empty string, or one such as ".UTF-8", leaves no subtags, so this must precede the read of
  // subtags[0].
  if (subtags.empty()) return "Unknown";
  const std::string& language = subtags[0];
  if (language == "zh") return ChineseName(subtags);
  if (language == "pt" && subtags.size() > 1 && subtags[1] == "br") return "BrazilianPortuguese";
  for (const auto& [code, name] : kLanguages)
    if (code == language) return std::string(name);
  return "Unknown";  // also "c" and "posix"
}

std::string SystemLanguageNameFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  if (const char* languageList = getenv("LANGUAGE")) {
    std::string_view list = languageList;
    while (!list.empty()) {
      const std::size_t end = list.find(':');
      // The first non-empty entry decides even if its language is unknown; later ones are not
      // tried. "::de:fr" drops two colons, then gives German. A list of colons alone falls through
      // to the variables below.
      if (end != 0) return SystemLanguageNameFromLocale(list.substr(0, end));
      list.remove_prefix(1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // A variable set to an empty string counts as unset, but "C" does not: LC_ALL=C gives Unknown
    // even when LANG names a language.
    if (value && *value) return SystemLanguageNameFromLocale(value);
  }
  return "Unknown";
}

std::string SystemLanguageName() { return SystemLanguageNameFromEnvironment(std::getenv); }

}  // namespace engine
