// The platform's user interface language, as one of the names the game's localisation knows:
// "ChineseSimplified", "ChineseTraditional", "Chinese", "Japanese", "Korean", "German", "French", "Spanish",
// "Portuguese", "BrazilianPortuguese", "Italian", "Russian", "Polish", "Turkish", "Thai", "English", "Dutch",
// "Arabic", "Vietnamese", "Indonesian", ... or "Unknown" (the game treats that as English).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Reads the environment the way gettext does on Linux and names the language.
std::string SystemLanguageName();

// Same, with the environment read through `getenv` (a function like std::getenv), so tests can supply one.
// The first non-empty of LANGUAGE (its first non-empty ':'-separated entry), LC_ALL, LC_MESSAGES, LANG decides.
std::string SystemLanguageNameFromEnvironment(const std::function<const char*(const char*)>& getenv);

// Names the language of a locale string "ll_CC.encoding@modifier" (also "ll-CC", "ll_Script_CC").
// "C", "POSIX", empty or unrecognised give "Unknown". Chinese follows the script or region: Hans, CN, SG ->
// ChineseSimplified; Hant, TW, HK, MO -> ChineseTraditional; bare "zh" -> Chinese. pt_BR -> BrazilianPortuguese.
std::string SystemLanguageNameFromLocale(std::string_view locale);

}  // namespace engine
