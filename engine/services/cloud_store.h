// The local storefront stand-in's cloud: whole files a player exports and another profile imports by their code.
// Each file is "<folder>/<code>.VASK" (the folder is "cloud" inside the storefront's shared folder), written
// through a temporary file and a rename. A code is drawn from the system's entropy source, twenty letters and
// digits (about 103 bits), so one code cannot be guessed from another.
//
// A code is typed by a player, so only a text of exactly the code's length and alphabet is ever turned into a
// file name: anything else (a path, a dot, an empty or overlong text) is refused before the folder is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CloudStore {
 public:
  static constexpr std::size_t kCodeLength = 20;
  // Lowercase only, so two codes never name one file on a folder that ignores case.
  static constexpr std::string_view kCodeAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

  explicit CloudStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The cloud's folder inside the storefront's shared folder.
  static std::filesystem::path FolderOf(const std::filesystem::path& storefrontFolder);

  // Whether `text` is a code: kCodeLength characters of kCodeAlphabet.
  static bool IsCode(std::string_view text);

  // Keeps `contents` under a new code and returns it; none (logged) when the file cannot be written.
  std::optional<std::string> Put(std::string_view contents) const;
  // The file kept under `code`, or none with `why` saying what is wrong: the text is not a code, nothing is kept
  // under it, or the file cannot be read or holds more than `maxBytes`.
  std::optional<std::string> Get(std::string_view code, std::uintmax_t maxBytes, std::string& why) const;

 private:
  std::filesystem::path PathOf(std::string_view code) const;
  std::filesystem::path folder_;
};

}  // namespace engine
