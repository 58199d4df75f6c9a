// The two analytics services the tracking facade sends to, as interfaces: the game ships with local ones that
// record every event to a file in the data folder and send nothing anywhere (tracking_record.h).
//  - AnalyticsService: named events with typed parameters and user properties; usable only once its
//    dependency check has reported that everything it needs is there.
//  - AttributionService: custom events whose parameters travel as one text, ad revenue and custom user
//    attributes; usable from the start.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <variant>
#include <vector>

namespace game {

// A parameter of an analytics event: a name and a text, whole number or real number.
struct TrackingParameter {
  using Value = std::variant<std::string, int64_t, double>;
  std::string name;
  Value value;

  bool operator==(const TrackingParameter&) const = default;
};

// What the analytics service's dependency check found: whether everything it needs is there, and a status
// for the log when it is not.
struct DependencyStatus {
  bool available = false;
  std::string status;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Starts the dependency check on a worker thread; the future holds its result once it is done.
  virtual std::future<DependencyStatus> CheckDependencies() = 0;
  // Nothing is collected until collection is switched on.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// The kind of advert a revenue report is booked under.
enum class AdRevenueType { Rewarded, Banner };

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  virtual void Initialize() = 0;
  // `text` carries the parameters ("name=value;" each); empty for an event without any.
  virtual void TrackCustomEvent(const std::string& name, const std::string& text) = 0;
  virtual void TrackAdRevenue(AdRevenueType type, const std::string& platform, const std::string& adUnitId,
                              double revenue) = 0;
  virtual void SetCustomUserAttribute(const std::string& name, const std::string& value) = 0;
};

}  // namespace game
