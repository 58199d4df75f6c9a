/*
 * Publishes, removes and looks up host addresses as small files, one per host id. Publish and Find
 * share the format, an address and a line end, and EntryPath gives all three operations the same
 * file name. Nothing is cached, so a Find sees what the folder holds at that moment.
 */
#include "engine/services/room_registry.h"

#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/bounded_read.h"
#include "engine/io/printable_text.h"

namespace engine {

namespace {
// "255.255.255.255:65535" and a line end, with room to spare.
constexpr std::uintmax_t kMaxEntryBytes = 64;
}  // namespace

std::filesystem::path RoomRegistry::EntryPath(uint64_t hostId) const {
  return folder_ / (std::to_string(hostId) + ".room");
}

bool RoomRegistry::Publish(uint64_t hostId, NetAddress address) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Debug::LogError("Room folder " + folder_.string() + " cannot be made: " + ec.message());
    return false;
  }
  return WriteFileAtomic(EntryPath(hostId), FormatNetAddress(address) + "\n");
}

void RoomRegistry::Withdraw(uint64_t hostId) const {
  std::error_code ec;
  // Removing an entry that is not there sets no error, so withdrawing twice, or without having
  // published, logs nothing.
  std::filesystem::remove(EntryPath(hostId), ec);
  if (ec) Debug::LogWarning("Room entry " + EntryPath(hostId).string() + " cannot be removed: " + ec.message());
}

std::optional<NetAddress> RoomRegistry::Find(uint64_t hostId) const {
  const std::filesystem::path path = EntryPath(hostId);
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(path, kMaxEntryBytes, why);
  if (!text) {
    Debug::LogError("No room of " + std::to_string(hostId) + " is open here (" + path.string() + ": " + why + ").");
    return std::nullopt;
  }
  // Takes off the line end Publish adds, so the parser gets the bare address; an entry without one
  // is accepted too.
  if (text->ends_with('\n')) text->pop_back();
  std::optional<NetAddress> address = ParseNetAddress(*text);
  if (!address) Debug::LogError("Room entry " + path.string() + " holds no address: \"" + PrintableText(*text) + "\".");
  return address;
}

}  // namespace engine
