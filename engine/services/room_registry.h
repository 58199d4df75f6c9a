// The local stand-in for the storefront's rooms: a shared folder in which a running host publishes where its
// guests reach it, one small file per host id ("<id>.room" holding "a.b.c.d:port"), written atomically and
// removed when the host stops. A guest that was told the host's id reads the address there. An entry whose host
// died without removing it stays until that id hosts again; joining through it just finds nobody.
//
// Whoever can write the folder can point an id anywhere: it is meant for one machine (the player's own data
// folder by default), like the plain traffic of the rooms themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/net/net_address.h"

namespace engine {

class RoomRegistry {
 public:
  explicit RoomRegistry(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Makes the folder when needed; false (logged) when the entry could not be written.
  bool Publish(uint64_t hostId, NetAddress address) const;
  void Withdraw(uint64_t hostId) const;
  // The address the host of `hostId` published; none (logged) when there is no entry or it is not an address.
  std::optional<NetAddress> Find(uint64_t hostId) const;

  std::filesystem::path EntryPath(uint64_t hostId) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
