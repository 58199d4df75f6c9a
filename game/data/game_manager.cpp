/*
 * Builds the shared configuration on the first config() call and keeps it behind one static
 * pointer. Construction settles the display language first, from the stored preference or else
 * from the platform language, and then reads the tables through MyReadCSV. The source of the
 * platform language is a static function held outside the instance, so a replacement survives
 * ResetForTests(); to have an effect it must be set before the config() call that builds the
 * instance.
 */
#include "game/data/game_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/system_language.h"
#include "engine/io/prefs.h"

namespace game {

namespace {

// The same preference key that Language::ChangeLanguage writes, so a switch made there is what the
// next start reads back.
constexpr std::string_view kLanguageKey = "language";
constexpr std::string_view kFallbackLanguage = "english";

std::function<std::string()>& SystemLanguageProvider() {
  static std::function<std::string()> provider;
  return provider;
}

std::string ReadSystemLanguage() {
  const std::function<std::string()>& provider = SystemLanguageProvider();
  // An empty function selects the engine's own query, so the provider needs no initial value.
  return provider ? provider() : engine::SystemLanguageName();
}

}  // namespace

bool IsLanguageCode(std::string_view code) {
  return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

std::string GameManager::LanguageCodeFor(std::string_view systemLanguage) {
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"ChineseSimplified", "chinese"}, {"ChineseTraditional", "traditional_chinese"},
      {"Japanese", "japanese"},         {"Korean", "korea"},
      {"German", "german"},             {"French", "french"},
      {"Spanish", "spanish"},           {"Portuguese", "portuguese"},
      {"BrazilianPortuguese", "portuguese"}, {"Italian", "italian"},
      {"Russian", "russian"},           {"Polish", "polish"},
      {"Turkish", "turkish"},           {"Thai", "thai"},
  };
  // The match is exact and case-sensitive. "English" has no entry and reaches "english" through
  // the fallback below.
  for (const auto& [name, code] : kCodes)
    if (name == systemLanguage) return std::string(code);
  return std::string(kFallbackLanguage);
}

void GameManager::SetSystemLanguageProvider(std::function<std::string()> provider) {
  SystemLanguageProvider() = std::move(provider);
}

std::unique_ptr<GameManager>& GameManager::Instance() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}

GameManager& GameManager::config() {
  std::unique_ptr<GameManager>& instance = Instance();
  // The pointer is filled only once the constructor has returned. Nothing the constructor runs, a
  // replaced language provider included, may call config(): it would find the pointer still null
  // and start another build.
  if (!instance) instance.reset(new GameManager());
  return *instance;
}

// References obtained from config() before this call dangle afterwards.
void GameManager::ResetForTests() { Instance().reset(); }

// The first run takes the platform language and remembers it; later runs keep what is stored, which the
// language buttons may have changed since.
std::string GameManager::ChooseLanguage() {
  if (engine::PlayerPrefs::HasKey(kLanguageKey)) {
    std::string stored = engine::PlayerPrefs::GetString(kLanguageKey);
    if (IsLanguageCode(stored)) return stored;
    // Any other value would blank every localised text, so fall back as for an unknown platform language.
    engine::Debug::LogWarning("Stored display language \"" + stored + "\" is not a language code; using \"" +
                              std::string(kFallbackLanguage) + "\"");
    // Overwrites the bad value, so the next start finds a valid code under the key.
    engine::PlayerPrefs::SetString(kLanguageKey, kFallbackLanguage);
    return std::string(kFallbackLanguage);
  }
  // Set before the try block, so either catch leaves the fallback in place.
  std::string code(kFallbackLanguage);
  try {
    code = LanguageCodeFor(ReadSystemLanguage());
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("Could not read the system language (") + error.what() + "); using \"" +
                              std::string(kFallbackLanguage) + "\"");
  } catch (...) {
    engine::Debug::LogWarning("Could not read the system language; using \"" + std::string(kFallbackLanguage) +
                              "\"");
  }
  // The fallback after a failed read is stored as well; later runs then find the key and do not
  // ask the platform again.
  engine::PlayerPrefs::SetString(kLanguageKey, code);
  return code;
}

GameManager::GameManager() {
  m_PetList = PetList();
  language = ChooseLanguage();

  // A table that cannot be read is logged and comes back empty, so construction carries on without
  // it.
  npcList = MyReadCSV::LoadDictionary("Config/NpcConfig");
  animList = MyReadCSV::LoadDictionary("Config/AnimConfig");
  skillsList = MyReadCSV::LoadDictionary("Config/SkillsConfig");
  buffsList = MyReadCSV::LoadDictionary("Config/BuffConfig");
  kizunaList = MyReadCSV::LoadDictionary("Config/KizunaBuff");
  shopList = MyReadCSV::LoadListList("Config/ShopConfig");
  shopRefreshList = MyReadCSV::LoadListList("Config/ShopRefresh");
  languageList = MyReadCSV::LoadListList("Config/Language");
  mapMonsterList = MyReadCSV::LoadListList("Config/MapMonster");
  mapMonsterGroupList = MyReadCSV::LoadListList("Config/MapMonsterGroup");
  talentList = MyReadCSV::LoadListList("Config/Talent");
  levelList = MyReadCSV::LoadDictionary("Config/Level");
  fastModeList = MyReadCSV::LoadDictionary("Config/FastMode");

  // The live lists, the pet lists, the sound lists and the fight numbers start empty or at their
  // declared values.
  kizunaNameList = MyReadCSV::GetTypeList(kizunaList);
}

}  // namespace game
