/*
 * Forwards game events to an analytics and an attribution service, with isInited gating what each
 * receives. Awake builds the environment and starts the dependency check, Update polls for its
 * result, and OnDependencyCheck opens the gate and starts the ads. The Track methods build
 * parameter lists and pass them to the text overload of LogEvent. Level events share
 * level_context_id and level_start_time, which TrackLevelStart sets, so it must run before the
 * other level events.
 */
#include "game/sdk/z_tracking_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "game/meta/pref_keys.h"
#include "game/sdk/tracking_local_services.h"
#include "game/sdk/z_ads_manager.h"

namespace game {

namespace {

ZTrackingManager* g_instance = nullptr;
std::function<TrackingEnvironment()> g_environmentFactory;

std::string IntText(int32_t value) { return engine::numbers::FormatInt(value); }

}  // namespace

ZTrackingManager* ZTrackingManager::Instance() { return g_instance; }

void ZTrackingManager::SetEnvironmentFactory(std::function<TrackingEnvironment()> factory) {
  g_environmentFactory = std::move(factory);
}

void ZTrackingManager::Awake() {
  // A later facade still sets itself up but does not replace the first as Instance.
  if (!g_instance) g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
  isInited = false;
  environment_ = g_environmentFactory ? g_environmentFactory() : LocalTrackingEnvironment();
  // Must come before any event, because text events go to attribution even while the dependency
  // check is running.
  environment_.attribution->Initialize();
  rewardAdsWatched = engine::PlayerPrefs::GetInt(pref_keys::kRewardAdsWatched, 0);
  dependencyCheck_ = environment_.analytics->CheckDependencies();
}

bool ZTrackingManager::DependencyCheckDone() const {
  // A zero wait only polls, so the frame never blocks; valid() is false before the check starts
  // and after its result is taken.
  return dependencyCheck_.valid() &&
         dependencyCheck_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ZTrackingManager::Update() {
  // get() empties the future, so the result is handled once and later frames skip this.
  if (DependencyCheckDone()) OnDependencyCheck(dependencyCheck_.get());
}

void ZTrackingManager::OnDestroy() {
  // Another facade going away must not clear the registered one.
  if (g_instance == this) g_instance = nullptr;
}

void ZTrackingManager::OnDependencyCheck(const DependencyStatus& status) {
  analytics().SetAnalyticsCollectionEnabled(true);
  if (!status.available) {
    engine::Debug::LogError("Could not resolve all analytics dependencies: " + status.status);
    return;
  }
  // Set before InitAds, so events logged during that call already pass the gate.
  isInited = true;
  if (ZAdsManager* ads = ZAdsManager::Instance()) ads->InitAds();
  analytics().LogEvent("Session_Start", {});
}

void ZTrackingManager::LogEvent(const std::string& name, const Parameters& parameters) {
  if (isInited) {
    std::vector<TrackingParameter> typed;
    for (const auto& [key, value] : parameters) typed.push_back({key, value});
    analytics().LogEvent(name, typed);
  }
  // Attribution takes one flat string: ui_name Shop and action open become
  // "ui_name=Shop;action=open;".
  std::string text;
  for (const auto& [key, value] : parameters) text += key + "=" + value + ";";
  attribution().TrackCustomEvent(name, text);
}

void ZTrackingManager::LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters) {
  if (!isInited) return;
  // Only the analytics name loses its spaces, so "level up" is sent as "levelup"; this overload
  // never reaches attribution.
  std::string withoutBlanks = name;
  std::erase(withoutBlanks, ' ');
  analytics().LogEvent(withoutBlanks, parameters);
}

void ZTrackingManager::LogEvent(const std::string& name) {
  if (!isInited) return;
  analytics().LogEvent(name, {});
  attribution().TrackCustomEvent(name, "");
}

void ZTrackingManager::TrackAd(const std::string& adsType, const std::string& location, const std::string& action) {
  // Naming Parameters picks the text overload, the one that also feeds attribution before the
  // check has succeeded.
  LogEvent("track_ads", Parameters{{"ads_type", adsType}, {"location", location}, {"action", action}});
}

void ZTrackingManager::TrackButtonClick(const std::string& uiName) {
  LogEvent("button_click", Parameters{{"ui_name", uiName}});
}

void ZTrackingManager::TrackPopupShow(const std::string& popupName, const std::string& action) {
  LogEvent("popup", Parameters{{"ui_name", popupName}, {"action", action}});
}

void ZTrackingManager::TrackLevelStart(int32_t levelId, const std::string& gameMode) {
  // One clock reading serves both the id and the start time, so they agree. At 1700000000000 ms
  // with device abc the id is 1700000000000_abc.
  const TimePoint now = environment_.now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  level_context_id = engine::numbers::FormatInt(millis) + "_" + environment_.deviceId;
  level_start_time = now;
  LogEvent("level_start",
           Parameters{{"level_context_id", level_context_id}, {"level_id", IntText(levelId)}, {"game_mode", gameMode}});
}

void ZTrackingManager::TrackLevelEnd(int32_t levelId, const std::string& gameMode, const std::string& result) {
  LogEvent("level_end", Parameters{{"level_context_id", level_context_id},
                                   {"level_id", IntText(levelId)},
                                   {"game_mode", gameMode},
                                   {"result", result},
                                   {"ingame_duration", InGameDuration()}});
}

void ZTrackingManager::TrackInGameAction(int32_t levelId, const std::string& gameMode, const std::string& action) {
  LogEvent("ingame_action", Parameters{{"level_context_id", level_context_id},
                                       {"level_id", IntText(levelId)},
                                       {"game_mode", gameMode},
                                       {"ingame_duration", InGameDuration()},
                                       {"action", action}});
}

void ZTrackingManager::TrackTutorial(int32_t step, const std::string& stepName, int32_t playerLevel,
                                     const std::string& action) {
  LogEvent("tutorial", Parameters{{"step", IntText(step)},
                                  {"step_name", stepName},
                                  {"player_level", IntText(playerLevel)},
                                  {"action", action}});
}

void ZTrackingManager::SetUserProperty(const std::string& name, const std::string& value) {
  if (!isInited) return;
  analytics().SetUserProperty(name, value);
  attribution().SetCustomUserAttribute(name, value);
}

void ZTrackingManager::SetUserSoftCurrency(float amount) {
  SetUserProperty("soft", engine::numbers::FormatFloat(amount));
}

void ZTrackingManager::SetUserHardCurrency(float amount) {
  SetUserProperty("gem", engine::numbers::FormatFloat(amount));
}

void ZTrackingManager::SetUserAdsWatched() {
  // Counted and saved before the property is sent, because SetUserProperty drops it while isInited
  // is false; the next one that gets through carries the full total.
  ++rewardAdsWatched;
  engine::PlayerPrefs::SetInt(pref_keys::kRewardAdsWatched, rewardAdsWatched);
  SetUserProperty("rv_watched", IntText(rewardAdsWatched));
}

std::string ZTrackingManager::InGameDuration() const {
  // duration<double> counts in seconds, so 12500 ms gives 12.5 rather than a whole number.
  const std::chrono::duration<double> elapsed = environment_.now() - level_start_time;
  return engine::numbers::FormatDouble(elapsed.count());
}

}  // namespace game
