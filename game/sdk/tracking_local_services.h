// The analytics services this game has: both record what they are given to a TrackingRecord in the data folder
// and send nothing anywhere. The analytics service's dependency check runs on a worker thread; by default it
// checks that the record's folder can be written (a test can give its own check).
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/sdk/tracking_record.h"
#include "game/sdk/tracking_services.h"
#include "game/sdk/z_tracking_manager.h"

namespace game {

class LocalAnalyticsService : public AnalyticsService {
 public:
  using Check = std::function<DependencyStatus()>;
  static constexpr const char* kServiceName = "analytics";

  // `check` runs on the worker thread; empty: the record's folder check.
  explicit LocalAnalyticsService(std::shared_ptr<TrackingRecord> record, Check check = {});

  std::future<DependencyStatus> CheckDependencies() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  void LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  std::shared_ptr<TrackingRecord> record_;
  Check check_;
  bool collecting_ = false;
};

class LocalAttributionService : public AttributionService {
 public:
  static constexpr const char* kServiceName = "attribution";

  explicit LocalAttributionService(std::shared_ptr<TrackingRecord> record) : record_(std::move(record)) {}

  // Nothing is recorded before it is initialised.
  void Initialize() override { initialized_ = true; }
  void TrackCustomEvent(const std::string& name, const std::string& text) override;
  void TrackAdRevenue(AdRevenueType type, const std::string& platform, const std::string& adUnitId,
                      double revenue) override;
  void SetCustomUserAttribute(const std::string& name, const std::string& value) override;

 private:
  std::shared_ptr<TrackingRecord> record_;
  bool initialized_ = false;
};

// Whether the record's folder is there (made if missing) and takes a file; the status names what failed.
DependencyStatus CheckRecordFolder(const std::filesystem::path& folder);

// This installation's identifier: 32 random hexadecimal digits made once and kept in `file` (made again when the
// file is missing or holds anything else). Random, so that it says nothing about the machine.
std::string InstallationId(const std::filesystem::path& file);

// The record file "analytics/events.jsonl" and the identifier file "analytics/installation_id" in `dataFolder`.
std::filesystem::path TrackingRecordFile(const std::filesystem::path& dataFolder);
std::filesystem::path InstallationIdFile(const std::filesystem::path& dataFolder);

// Both local services on one record in the data folder, this installation's identifier and the system clock.
TrackingEnvironment LocalTrackingEnvironment();

}  // namespace game
