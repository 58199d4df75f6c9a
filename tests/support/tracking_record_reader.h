// Reading back what the local analytics services recorded in a data folder, for tests of what the game sends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "game/sdk/tracking_local_services.h"
#include "game/sdk/z_tracking_manager.h"

namespace game::testing {

struct RecordedParameter {
  std::string name, type, value;  // the value as text, whatever its type
  bool operator==(const RecordedParameter&) const = default;
};

struct RecordedLine {
  std::string service, kind, name;
  std::vector<RecordedParameter> parameters;
  std::string time;

  // "name key=value key=value", leaving out the parameters named in `skip`.
  std::string Summary(const std::vector<std::string>& skip = {}) const {
    std::string text = name;
    for (const RecordedParameter& p : parameters)
      if (std::find(skip.begin(), skip.end(), p.name) == skip.end()) text += " " + p.name + "=" + p.value;
    return text;
  }
};

// Every line of the record file, in order; a line that is not a whole record object fails the test.
inline std::vector<RecordedLine> ReadRecord(const std::filesystem::path& file) {
  std::vector<RecordedLine> lines;
  const std::string text = engine::ReadFile(file).value_or("");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "every line ends with a line break";
    if (end == std::string::npos) end = text.size();
    std::optional<engine::JsonValue> json = engine::JsonValue::Parse(text.substr(start, end - start));
    start = end + 1;
    EXPECT_TRUE(json && json->IsObject());
    if (!json) continue;
    RecordedLine line;
    for (const char* key : {"service", "kind", "name", "parameters", "time"})
      EXPECT_NE(json->Find(key), nullptr) << "a line has its " << key;
    line.service = json->Find("service") ? json->Find("service")->AsString() : "";
    line.kind = json->Find("kind") ? json->Find("kind")->AsString() : "";
    line.name = json->Find("name") ? json->Find("name")->AsString() : "";
    line.time = json->Find("time") ? json->Find("time")->AsString() : "";
    if (const engine::JsonValue* parameters = json->Find("parameters"))
      for (const engine::JsonValue& p : parameters->items()) {
        const engine::JsonValue* value = p.Find("value");
        const std::string type = p.Find("type") ? p.Find("type")->AsString() : "";
        line.parameters.push_back({p.Find("name") ? p.Find("name")->AsString() : "", type,
                                   !value ? "" : value->IsString() ? value->AsString() : std::string(value->NumberText())});
      }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Lines of one service and kind, summarised (RecordedLine::Summary).
inline std::vector<std::string> Summaries(const std::vector<RecordedLine>& lines, const std::string& service,
                                          const std::string& kind, const std::vector<std::string>& skip = {}) {
  std::vector<std::string> summaries;
  for (const RecordedLine& line : lines)
    if (line.service == service && line.kind == kind) summaries.push_back(line.Summary(skip));
  return summaries;
}

// Waits (in real time, a few seconds at most) until the facade's dependency check has finished on its worker
// thread, so that the next frame step takes its result in: the runs under test then send with the first
// service ready, whatever the machine's load. By default the facade is the Instance.
inline void WaitForDependencyCheck(ZTrackingManager* tracking = ZTrackingManager::Instance()) {
  ASSERT_NE(tracking, nullptr) << "the analytics facade is up";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!tracking->DependencyCheckDone() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(tracking->DependencyCheckDone()) << "the dependency check finished";
}

}  // namespace game::testing
