/*
 * Stores files under random codes and reads them back. Put makes the folder, draws codes until one
 * names no existing file, and writes there; Get checks the code's form before PathOf turns it into
 * a path. The store holds nothing but the folder path, so what is kept under a code is looked up
 * on disk at each call.
 */
#include "engine/services/cloud_store.h"

#include <algorithm>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/printable_text.h"

namespace engine {

namespace {

// A new code has never been drawn twice in practice; the few tries only guard against a broken entropy source.
constexpr int kCodeTries = 8;

std::string NewCode() {
  std::random_device entropy;
  // Both bounds are inclusive, hence the minus one: 36 characters give indexes 0 to 35.
  std::uniform_int_distribution<std::size_t> pick(0, CloudStore::kCodeAlphabet.size() - 1);
  std::string code(CloudStore::kCodeLength, ' ');
  for (char& c : code) c = CloudStore::kCodeAlphabet[pick(entropy)];
  return code;
}

}  // namespace

std::filesystem::path CloudStore::FolderOf(const std::filesystem::path& storefrontFolder) {
  return storefrontFolder / "cloud";
}

bool CloudStore::IsCode(std::string_view text) {
  // The length test also turns away the empty text, for which all_of alone would be true.
  return text.size() == kCodeLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return kCodeAlphabet.find(c) != std::string_view::npos; });
}

// The code is not checked here, so callers must pass one from NewCode or one that IsCode has
// accepted.
std::filesystem::path CloudStore::PathOf(std::string_view code) const {
  return folder_ / (std::string(code) + ".VASK");
}

std::optional<std::string> CloudStore::Put(std::string_view contents) const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    Debug::LogError(PrintableText("The cloud folder " + folder_.string() + " cannot be made: " + error.message()));
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kCodeTries; ++attempt) {
    const std::string code = NewCode();
    const std::filesystem::path file = PathOf(code);
    // Anything but a clear "not found" costs a try: an existing file, a dangling link, or a status
    // that cannot be read.
    if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) continue;
    // A failed write ends the call at once; the remaining tries are for taken codes.
    if (!WriteFileAtomic(file, contents)) return std::nullopt;
    return code;
  }
  Debug::LogError("The cloud found no free code: every one drawn was taken");
  return std::nullopt;
}

std::optional<std::string> CloudStore::Get(std::string_view code, std::uintmax_t maxBytes, std::string& why) const {
  if (!IsCode(code)) {
    why = "is not a code of " + std::to_string(kCodeLength) + " lowercase letters and digits";
    return std::nullopt;
  }
  const std::filesystem::path file = PathOf(code);
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(file, error).type();
  if (type == std::filesystem::file_type::not_found) {
    why = "has nothing kept under it";
    return std::nullopt;
  }
  // Anyone who can write the shared folder could leave a link there to a file of this player's own.
  if (type != std::filesystem::file_type::regular) {
    why = "is kept as something other than a plain file";
    return std::nullopt;
  }
  return ReadBoundedFile(file, maxBytes, why);
}

}  // namespace engine
