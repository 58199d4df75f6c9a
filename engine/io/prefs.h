// The player's settings: a typed key-value store (int, float, string) kept in "prefs.json" in the data folder.
// Static like the rest of the engine's facades; safe to call from any thread.
//
// The file is read when the store opens (on first use, or by Open). Every Set or Delete marks the store dirty;
// the engine calls FlushIfDirty at the end of every frame and at quit, and each flush replaces the file
// atomically, so a crash keeps either the old or the new settings whole. A file that was read but does not
// parse is logged as a warning and moved aside before anything can overwrite it, to "prefs.json.corrupt", or
// "prefs.json.corrupt.1", ".2", ... when earlier copies are there. A file that cannot be read at all (no
// permission, a folder of that name, a disk error) says nothing about its contents: the store runs on defaults
// for the session, says so, and never writes over it (saves are refused, logged once).
//
// File format, one member per key, sorted by key:
//   {"volume": {"t": "float", "v": 0.8}, "name": {"t": "string", "v": "Ana"}, "level": {"t": "int", "v": 3}}
// Floats are written as their shortest exact text ("Infinity" and "NaN" as strings), so they read back
// bit for bit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // A get of a missing key, or of a key holding another type, gives the default.
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now if anything changed since the last write. Returns false if that write failed; the
  // changes then stay pending.
  static bool Save();
  // The frame loop's flush: Save, except that after a failed write it waits for the next change before trying
  // again, so a read-only disk gives one error rather than one a frame.
  static void FlushIfDirty();
  static bool IsDirty();

  // Opens the store at `file`, reading what it holds; a store already open is closed (and flushed) first.
  // Without a call, the first use opens DataFolder()/"prefs.json"; without a data folder the store holds its
  // values for the session only.
  static void Open(const std::filesystem::path& file);
  // Flushes and forgets the values; the next use opens the file again, as a restarted process would.
  static void Close();
  static bool IsOpen();
  // The file of the open store (empty when closed).
  static std::filesystem::path FilePath();
};

}  // namespace engine
