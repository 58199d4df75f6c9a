/*
 * Holds the channels and pending notifications in memory and mirrors them to a JSON file. Get
 * builds the one schedule and loads it; after that a change rewrites the whole file through Save,
 * and DeliverDue takes out what is due and hands it to the shower. Loading is all or nothing: one
 * entry that fails to read empties both lists. Without a data folder `file_` stays empty, which
 * turns Save into a no-op.
 */
#include "game/sdk/notification_schedule.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/printable_text.h"
#include "engine/platform/desktop_notifier.h"

namespace game {

namespace {

constexpr const char* kFileName = "notifications.json";
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // far beyond any schedule the game makes

// The pointer lets Forget drop the object and the next Get build a new one. References taken from
// Get before a Forget dangle afterwards.
std::unique_ptr<NotificationSchedule>& TheSchedule() {
  static std::unique_ptr<NotificationSchedule> schedule;
  return schedule;
}

// The texts come from the schedule file, so the log gets them escaped.
void ShowOnDesktop(const ScheduledNotification& n) {
  if (!engine::DesktopNotifier::Show(n.title, n.text))
    engine::Debug::Log(engine::PrintableText("Notification \"" + n.title + "\": " + n.text));
}

NotificationSchedule::Shower& TheShower() {
  static NotificationSchedule::Shower show = ShowOnDesktop;
  return show;
}

// The member's text, or nullopt when it is missing or not a text.
std::optional<std::string> TextOf(const engine::JsonValue& object, std::string_view key) {
  const engine::JsonValue* value = object.Find(key);
  if (!value || !value->IsString()) return std::nullopt;
  return value->AsString();
}

std::optional<NotificationChannel> ReadChannel(const engine::JsonValue& entry) {
  auto id = TextOf(entry, "id"), name = TextOf(entry, "name"), description = TextOf(entry, "description");
  const engine::JsonValue* importance = entry.Find("importance");
  if (!id || !name || !description || !importance || !importance->IsNumber()) return std::nullopt;
  return NotificationChannel{*id, *name, *description, importance->AsInt32(NotificationChannel::kDefaultImportance)};
}

// The five members must all be present as text and `fireTime` must decode; otherwise the result is
// nullopt and Load rejects the whole file.
std::optional<ScheduledNotification> ReadNotification(const engine::JsonValue& entry) {
  auto channel = TextOf(entry, "channel"), title = TextOf(entry, "title"), text = TextOf(entry, "text"),
       icon = TextOf(entry, "icon"), fireTime = TextOf(entry, "fireTime");
  if (!channel || !title || !text || !icon || !fireTime) return std::nullopt;
  const std::optional<LocalDateTime> when = DecodeStoredTime(*fireTime);
  if (!when) return std::nullopt;
  return ScheduledNotification{*channel, *title, *text, *icon, *when};
}

engine::JsonValue Entry(std::initializer_list<std::pair<std::string_view, engine::JsonValue>> members) {
  engine::JsonValue entry = engine::JsonValue::MakeObject();
  for (const auto& [key, value] : members) entry.Set(key, value);
  return entry;
}

}  // namespace

NotificationSchedule& NotificationSchedule::Get() {
  auto& schedule = TheSchedule();
  if (!schedule) {
    schedule = std::make_unique<NotificationSchedule>();
    schedule->Load();
  }
  return *schedule;
}

void NotificationSchedule::Forget() { TheSchedule().reset(); }

// An empty function brings the default back, so DeliverDue has something to call.
void NotificationSchedule::SetShowerForTesting(Shower show) { TheShower() = show ? std::move(show) : ShowOnDesktop; }

void NotificationSchedule::CancelAll() {
  // With nothing pending there is nothing to change, so the file is not written. Registered
  // channels stay either way.
  if (pending_.empty()) return;
  pending_.clear();
  Save();
}

void NotificationSchedule::RegisterChannel(NotificationChannel channel) {
  auto same = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
  // An identical channel costs no write, which matters because SendNotification registers its
  // channel at each call. A changed one is replaced in place, a new id goes to the end.
  if (same != channels_.end() && *same == channel) return;
  if (same != channels_.end()) *same = std::move(channel);
  else channels_.push_back(std::move(channel));
  Save();
}

void NotificationSchedule::Schedule(ScheduledNotification notification) {
  pending_.push_back(std::move(notification));
  Save();
}

void NotificationSchedule::DeliverDue(LocalDateTime now) {
  std::vector<ScheduledNotification> due;
  // The predicate moves a due entry out just before erase_if drops it; a `fireTime` equal to `now`
  // is due. Showing from the separate `due` list lets a shower schedule more without disturbing
  // the loop.
  std::erase_if(pending_, [&](ScheduledNotification& n) {
    if (n.fireTime > now) return false;
    due.push_back(std::move(n));
    return true;
  });
  if (due.empty()) return;
  Save();  // first, so a notification is never shown twice
  for (const ScheduledNotification& n : due) TheShower()(n);
}

void NotificationSchedule::Load() {
  const std::filesystem::path folder = engine::DataFolder();
  if (folder.empty()) return;
  // Set before the existence check, so a first run with no file still knows where Save should
  // create it.
  file_ = folder / kFileName;
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;
  std::string why;
  const std::optional<std::string> text = engine::ReadBoundedFile(file_, kMaxFileBytes, why);
  std::optional<engine::JsonValue> json = text ? engine::JsonValue::Parse(*text, &why) : std::nullopt;
  const engine::JsonValue* channels = json ? json->Find("channels") : nullptr;
  const engine::JsonValue* pending = json ? json->Find("pending") : nullptr;
  // A failed read or parse leaves `json` empty and both pointers null, so `whole` is false and the
  // loops are skipped. The first bad entry clears it as well and stops both loops.
  bool whole = channels && channels->IsArray() && pending && pending->IsArray();
  for (size_t i = 0; whole && i < channels->size(); ++i) {
    auto channel = ReadChannel((*channels)[i]);
    if (!channel) whole = false;
    else channels_.push_back(std::move(*channel));
  }
  for (size_t i = 0; whole && i < pending->size(); ++i) {
    auto notification = ReadNotification((*pending)[i]);
    if (!notification) whole = false;
    else pending_.push_back(std::move(*notification));
  }
  if (whole) return;
  engine::Debug::LogWarning("The notification schedule " + file_.string() + " does not read (" +
                            (why.empty() ? "an entry is malformed" : why) + "); it starts empty.");
  // Entries read before the bad one are already in the lists, so both are cleared. The file itself
  // stays as it is until the next Save.
  channels_.clear();
  pending_.clear();
}

void NotificationSchedule::Save() const {
  if (file_.empty()) return;
  engine::JsonValue channels = engine::JsonValue::MakeArray();
  for (const NotificationChannel& c : channels_)
    channels.Push(Entry({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}}));
  engine::JsonValue pending = engine::JsonValue::MakeArray();
  // Ticks of present-day dates are about 6.4e17, above 2^53, where a double stops holding every
  // integer; as text they come back exact.
  for (const ScheduledNotification& n : pending_) {
    // A wall-clock reading: the stored-time form with no flag.
    pending.Push(Entry({{"channel", n.channel}, {"title", n.title}, {"text", n.text}, {"icon", n.icon},
                        {"fireTime", std::to_string(n.fireTime.ticks)}}));
  }
  engine::JsonValue file = Entry({{"channels", std::move(channels)}, {"pending", std::move(pending)}});
  engine::WriteFileAtomic(file_, file.Dump(1));  // a failed write is logged there; the schedule stays in memory
}

}  // namespace game
