/*
 * Builds the tracking services that write to a local file, along with the identifier and clock
 * that go with them. LocalTrackingEnvironment makes one TrackingRecord and shares it between both
 * services, so their lines land in the same file in the order of the calls. Each service drops
 * what it is given until its own switch is on: collection for analytics, Initialize for
 * attribution.
 */
#include "game/sdk/tracking_local_services.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"

namespace game {

namespace {

constexpr std::size_t kInstallationIdDigits = 32;

// Exactly what RandomInstallationId writes: upper-case digits or a trailing newline (33
// characters) fail, and the caller then makes a new identifier. The cast matters because the ctype
// functions are undefined for negative char values.
bool IsInstallationId(const std::string& text) {
  return text.size() == kInstallationIdDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) &&
                                                                   !std::isupper(static_cast<unsigned char>(c)); });
}

std::string RandomInstallationId() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (std::size_t i = 0; i < kInstallationIdDigits; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

std::vector<TrackingParameter> ValueParameter(const std::string& value) { return {{"value", value}}; }

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(std::shared_ptr<TrackingRecord> record, Check check)
    : record_(std::move(record)), check_(std::move(check)) {
  // The default check captures a copy of the folder path and not the record, so the worker thread
  // shares no state with the calls that append.
  if (!check_) check_ = [folder = record_->file().parent_path()] { return CheckRecordFolder(folder); };
}

std::future<DependencyStatus> LocalAnalyticsService::CheckDependencies() {
  // Without the explicit async policy the check could be deferred and run on whichever thread asks
  // the future for its result.
  return std::async(std::launch::async, check_);
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters) {
  if (collecting_) record_->Append(kServiceName, "event", name, parameters);
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  if (collecting_) record_->Append(kServiceName, "user_property", name, ValueParameter(value));
}

void LocalAttributionService::TrackCustomEvent(const std::string& name, const std::string& text) {
  if (!initialized_) return;
  std::vector<TrackingParameter> parameters;
  // An event without text gets an empty parameter list, not a parameter with an empty value.
  if (!text.empty()) parameters.push_back({"text", text});
  record_->Append(kServiceName, "custom_event", name, parameters);
}

void LocalAttributionService::TrackAdRevenue(AdRevenueType type, const std::string& platform,
                                             const std::string& adUnitId, double revenue) {
  if (!initialized_) return;
  record_->Append(kServiceName, "ad_revenue", type == AdRevenueType::Rewarded ? "rewarded" : "banner",
                  {{"platform", platform}, {"ad_unit_id", adUnitId}, {"revenue", revenue}});
}

void LocalAttributionService::SetCustomUserAttribute(const std::string& name, const std::string& value) {
  if (initialized_) record_->Append(kServiceName, "user_attribute", name, ValueParameter(value));
}

DependencyStatus CheckRecordFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return {false, "no data folder"};
  std::error_code error;
  // The error is not looked at here: the is_directory test below decides, whether the folder was
  // just made, was there before or could not be made.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return {false, "no folder at " + folder.string()};
  const std::filesystem::path probe = folder / ".write_check";
  // The temporary stream is closed at the end of this statement, so the probe file is no longer
  // open when it is removed.
  const bool written = static_cast<bool>(std::ofstream(probe, std::ios::binary) << "ok");
  std::filesystem::remove(probe, error);
  if (!written) return {false, "cannot write in " + folder.string()};
  return {true, "available"};
}

std::string InstallationId(const std::filesystem::path& file) {
  if (std::optional<std::string> kept = engine::ReadFile(file); kept && IsInstallationId(*kept)) return *kept;
  std::string id = RandomInstallationId();
  // Failing to make the folder or keep the file does not stop the caller: it still gets a valid
  // identifier, but the next run finds none and makes another.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  engine::WriteFileAtomic(file, id);
  return id;
}

std::filesystem::path TrackingRecordFile(const std::filesystem::path& dataFolder) {
  // An empty folder must stay an empty path, which TrackingRecord::Append takes as "record
  // nothing". Joining it would give a relative path and put the file in the working directory.
  return dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics" / "events.jsonl";
}

std::filesystem::path InstallationIdFile(const std::filesystem::path& dataFolder) {
  return dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics" / "installation_id";
}

TrackingEnvironment LocalTrackingEnvironment() {
  const std::filesystem::path dataFolder = engine::DataFolder();
  auto now = [] { return std::chrono::system_clock::now(); };
  auto record = std::make_shared<TrackingRecord>(TrackingRecordFile(dataFolder), now);
  TrackingEnvironment environment;
  environment.analytics = std::make_unique<LocalAnalyticsService>(record);
  environment.attribution = std::make_unique<LocalAttributionService>(record);
  // Without a data folder nothing is kept: the identifier then lasts for this program run only.
  environment.deviceId = dataFolder.empty() ? RandomInstallationId() : InstallationId(InstallationIdFile(dataFolder));
  environment.now = now;
  return environment;
}

}  // namespace game
