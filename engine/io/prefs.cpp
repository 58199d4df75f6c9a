/*
 * Keeps the settings in a map inside one mutex-guarded state object and carries them to and from a
 * JSON file of tagged entries. Each public method takes the lock and then calls helpers that
 * expect it held; the mutex is not recursive, so a helper must not call back into PlayerPrefs.
 * Gets, sets and deletes open the store on first use, while Save, FlushIfDirty and the questions
 * about the store itself leave a closed one closed. Changes touch just the map and the flags until
 * SaveLocked writes the whole map out.
 */
#include "engine/io/prefs.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/printable_text.h"

namespace engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;

// The flags steer saving together: dirty asks for a write, lastWriteFailed holds FlushIfDirty back
// until the next change, and mustNotOverwrite turns a pending save into a refusal until the store
// is closed or opened again.
struct PrefsState {
  std::mutex mutex;
  bool open = false;
  std::filesystem::path file;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
  bool lastWriteFailed = false;
  // Set when the file could not be read, or was corrupt and could not be moved aside: writing would destroy
  // it, so nothing is written this session.
  bool mustNotOverwrite = false;
  bool refusalLogged = false;  // the refused save has been logged once
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// The tag is needed because JSON has a single number type: without it a stored float with a whole
// value could come back as an int, and GetFloat would then give its default.
JsonValue EncodeValue(const Value& value) {
  JsonValue entry = JsonValue::MakeObject();
  if (const auto* i = std::get_if<int32_t>(&value)) {
    entry.Set("t", "int");
    entry.Set("v", *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    entry.Set("t", "float");
    // JSON has no Infinity or NaN: those go as text, which the float parser reads back.
    entry.Set("v", std::isfinite(*f) ? JsonValue(*f) : JsonValue(numbers::FormatFloat(*f)));
  } else {
    entry.Set("t", "string");
    entry.Set("v", std::get<std::string>(value));
  }
  return entry;
}

// Gives nullopt when "t" or "v" is absent, the tag is unknown, or the value does not fit the tag.
// Find returns nullptr on a non-object, so a bare member such as "volume": 0.8 is refused here
// too.
std::optional<Value> DecodeValue(const JsonValue& entry) {
  const JsonValue* type = entry.Find("t");
  const JsonValue* v = entry.Find("v");
  if (!type || !v) return std::nullopt;
  const std::string& name = type->AsString();
  if (name == "int") {
    int32_t i;
    if (v->IsNumber() && numbers::TryParseInt32(v->NumberText(), i)) return i;
  } else if (name == "float") {
    float f;
    // Text is accepted as well as a number, since EncodeValue writes Infinity and NaN that way.
    // For any other type AsString gives an empty string, and the check below stops before parsing
    // it.
    const std::string_view text = v->IsNumber() ? v->NumberText() : std::string_view(v->AsString());
    if ((v->IsNumber() || v->IsString()) && numbers::TryParseFloat(text, f)) return f;
  } else if (name == "string" && v->IsString()) {
    return v->AsString();
  }
  return std::nullopt;
}

// Reads the parsed file into the state. Returns what is wrong with it, or an empty string when it is fine.
std::string ReadInto(PrefsState& state, const std::string& text) {
  std::string error;
  const std::optional<JsonValue> root = JsonValue::Parse(text, &error);
  if (!root) return "is not valid JSON (" + error + ")";
  if (!root->IsObject()) return "does not hold a JSON object";
  std::size_t unreadable = 0;
  for (const auto& [key, entry] : root->members()) {
    // A bad entry costs only itself: of three entries with one undecodable, two reach the map and
    // the result is "has 1 unreadable entries".
    if (std::optional<Value> value = DecodeValue(entry)) state.values.insert_or_assign(key, std::move(*value));
    else ++unreadable;
  }
  if (unreadable > 0) return "has " + numbers::FormatInt(static_cast<int64_t>(unreadable)) + " unreadable entries";
  return {};
}

void WarnNotSaved(PrefsState& state, const std::string& why) {
  state.mustNotOverwrite = true;
  Debug::LogWarning(PrintableText("Preferences file " + state.file.string() + " " + why +
                                  "; running on defaults, and nothing is saved this session, so that file is kept"));
}

// Moves a file that was read but is not wholly valid aside, and writes the values it did give back clean.
void MoveCorruptAside(PrefsState& state, const std::string& problem) {
  std::string why;
  const std::filesystem::path aside = MoveFileAside(state.file, why);
  if (aside.empty()) {
    // Some entries may have decoded already; they are dropped so that the session really runs on
    // defaults, as the warning says.
    state.values.clear();
    WarnNotSaved(state, problem + " and cannot be moved aside (" + why + ")");
    return;
  }
  Debug::LogWarning(PrintableText("Preferences file " + state.file.string() + " " + problem + "; keeping it as " +
                                  aside.string() + " and starting with " +
                                  numbers::FormatInt(static_cast<int64_t>(state.values.size())) + " readable values"));
  // The file is gone from its place, so the recovered values must be written again by the next
  // flush. With none recovered there is nothing to write, and the next open finds no file, as on a
  // first run.
  state.dirty = !state.values.empty();
}

// Drops the old values and path, so pending changes must be saved before the call. The store
// counts as open whatever the read gives, so a missing or unreadable file is not tried again on
// every access.
void OpenLocked(PrefsState& state, const std::filesystem::path& file) {
  state.open = true;
  state.file = file;
  state.values.clear();
  state.dirty = state.lastWriteFailed = state.mustNotOverwrite = state.refusalLogged = false;
  if (file.empty()) {  // no data folder (already reported): the values live for this session only
    // Marking the refusal as logged beforehand keeps SaveLocked from warning about a file that has
    // no path.
    state.mustNotOverwrite = state.refusalLogged = true;
    return;
  }
  std::error_code readError;
  const std::optional<std::string> text = ReadFile(file, &readError);
  if (!text) {
    // Not there is a first run. Anything else that stops the read says nothing about the file's contents,
    // which may well be the player's settings: keep it as it is.
    if (readError != std::errc::no_such_file_or_directory)
      WarnNotSaved(state, "cannot be read (" + readError.message() + ")");
    return;
  }
  if (const std::string problem = ReadInto(state, *text); !problem.empty()) MoveCorruptAside(state, problem);
}

void EnsureOpen(PrefsState& state) {
  if (state.open) return;
  const std::filesystem::path folder = DataFolder();
  // An empty folder is passed on as it is: joined with the name it would become the relative path
  // "prefs.json", a file in the working directory.
  OpenLocked(state, folder.empty() ? folder : folder / "prefs.json");
}

bool SaveLocked(PrefsState& state) {
  // A closed or unchanged store counts as saved, so Open and Close can call this without checking
  // first.
  if (!state.open || !state.dirty) return true;
  if (state.mustNotOverwrite) {
    if (!state.refusalLogged)
      Debug::LogWarning(PrintableText("Preferences are not saved: " + state.file.string() +
                                      " could not be taken in at the start and is kept as it is"));
    state.refusalLogged = true;
    state.lastWriteFailed = true;
    return false;
  }
  JsonValue root = JsonValue::MakeObject();
  // The map iterates in key order, which is what sorts the members in the file.
  for (const auto& [key, value] : state.values) root.Set(key, EncodeValue(value));
  state.lastWriteFailed = !WriteFileAtomic(state.file, root.Dump(2) + "\n");
  // Cleared only after a successful write, so after a failure the changes are still pending for a
  // later Save.
  if (!state.lastWriteFailed) state.dirty = false;
  return !state.lastWriteFailed;
}

// Replaces whatever the key held, even of another type: after SetInt("a", 1), SetFloat("a", 2)
// leaves just the float. The store turns dirty even if the value is the same.
template <class T>
void SetValue(std::string_view key, T value) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureOpen(state);
  state.values.insert_or_assign(std::string(key), Value(std::move(value)));
  state.dirty = true;
  state.lastWriteFailed = false;
}

template <class T>
T GetValue(std::string_view key, T defaultValue) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureOpen(state);
  const auto found = state.values.find(key);
  if (found == state.values.end()) return defaultValue;
  // No conversion between types: get_if gives null for an int read through GetFloat, and the
  // default is returned.
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { SetValue(key, value); }
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return GetValue(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { SetValue(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetValue(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetValue(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureOpen(state);
  return state.values.find(key) != state.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureOpen(state);
  const auto found = state.values.find(key);
  // Deleting an absent key leaves the store as it was, so it causes no write.
  if (found == state.values.end()) return;
  state.values.erase(found);
  state.dirty = true;
  state.lastWriteFailed = false;
}

void PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  // Opening first matters: on a store not yet open, a later first use would read the old values
  // back from the file.
  EnsureOpen(state);
  state.values.clear();
  state.dirty = true;
  state.lastWriteFailed = false;
}

bool PlayerPrefs::Save() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return SaveLocked(state);
}

void PlayerPrefs::FlushIfDirty() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.lastWriteFailed) SaveLocked(state);
}

bool PlayerPrefs::IsDirty() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.dirty;
}

void PlayerPrefs::Open(const std::filesystem::path& file) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  // Must come before OpenLocked, which replaces the path and values this save needs.
  SaveLocked(state);
  OpenLocked(state, file);
}

void PlayerPrefs::Close() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  // Saves while the path and values are still there; clearing `open` afterwards makes the next
  // access read the file again.
  SaveLocked(state);
  state.open = false;
  state.file.clear();
  state.values.clear();
  state.dirty = state.lastWriteFailed = state.mustNotOverwrite = state.refusalLogged = false;
}

bool PlayerPrefs::IsOpen() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.open;
}

std::filesystem::path PlayerPrefs::FilePath() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.file;
}

}  // namespace engine
