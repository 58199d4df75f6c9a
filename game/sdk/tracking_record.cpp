/*
 * Turns each tracked call into one line of JSON and appends it to a file of limited size. Append
 * builds the whole line first, because RotateIfFull needs its length to decide whether the file
 * must move aside before the write. The file is opened anew for each line, so a rename between two
 * calls never meets an open stream of this record.
 */
#include "game/sdk/tracking_record.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/io/json.h"

namespace game {

namespace {

engine::JsonValue ParameterJson(const TrackingParameter& parameter) {
  engine::JsonValue json = engine::JsonValue::MakeObject();
  json.Set("name", parameter.name);
  // The type tag follows the alternative held in the variant, so a real 2.0 stays distinct from
  // the whole number 2 however the value is printed.
  std::visit(
      [&json](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) json.Set("type", "text");
        else if constexpr (std::is_same_v<T, int64_t>) json.Set("type", "int");
        else json.Set("type", "real");
        json.Set("value", value);
      },
      parameter.value);
  return json;
}

}  // namespace

TrackingRecord::TrackingRecord(std::filesystem::path file, std::function<TimePoint()> now, std::uintmax_t maxBytes)
    : file_(std::move(file)), now_(std::move(now)), maxBytes_(maxBytes) {}

std::filesystem::path TrackingRecord::RotatedFile() const {
  std::filesystem::path rotated = file_;
  // Appends to the name itself, giving "events.jsonl.1"; the / operator would name a child of the
  // file.
  rotated += ".1";
  return rotated;
}

std::string TrackingRecord::UtcText(TimePoint time) {
  // Rounding down, not towards zero, keeps the fraction in 0..999 for times before 1970 too: -1 ms
  // becomes second -1 with fraction 999.
  const auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(millis);
  const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[96];  // room for any int the compiler can imagine in each field
  const auto fraction = static_cast<int>((millis - seconds).count());
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
  return text;
}

void TrackingRecord::Append(std::string_view service, std::string_view kind, std::string_view name,
                            const std::vector<TrackingParameter>& parameters) {
  if (file_.empty()) return;
  engine::JsonValue line = engine::JsonValue::MakeObject();
  line.Set("service", service);
  line.Set("kind", kind);
  line.Set("name", name);
  engine::JsonValue& list = line.Set("parameters", engine::JsonValue::MakeArray());
  for (const TrackingParameter& parameter : parameters) list.Push(ParameterJson(parameter));
  line.Set("time", UtcText(now_()));
  const std::string text = line.Dump() + "\n";

  RotateIfFull(text.size());
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << text;
  // Pushes buffered bytes out now, so that a failed write shows in the stream state tested next.
  out.flush();
  if (!out && !failureLogged_) {
    failureLogged_ = true;
    engine::Debug::LogWarning("Analytics record cannot be written: " + file_.string());
  }
}

void TrackingRecord::RotateIfFull(std::uintmax_t lineBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  // A file that does not exist yet gives an error here and needs no rotation. With a limit of 100,
  // a file of 90 takes a line of 10 but is rotated for one of 11.
  if (error || size + lineBytes <= maxBytes_) return;
  std::filesystem::rename(file_, RotatedFile(), error);
  // If the move fails the file is dropped, giving up its lines to keep the size bounded.
  if (error) std::filesystem::remove(file_, error);
}

}  // namespace game
