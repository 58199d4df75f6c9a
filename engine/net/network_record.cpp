/*
 * Answers a record's questions about its connection and process from its context, and passes its
 * commands there.
 */
#include "engine/net/network_record.h"

#include <string>

#include "engine/core/log.h"
#include "engine/net/network_context.h"

namespace engine {

bool NetworkRecord::isLocalRecord() const {
  // Without the zero test, a record with no ids yet would match a context whose local connection
  // is still 0.
  return context_ && connectionId_ != 0 && context_->localConnectionId() == connectionId_;
}

bool NetworkRecord::isServer() const { return context_ && context_->isServer(); }

void NetworkRecord::CallCommand(uint16_t index, const NetWriter& args) {
  if (context_) {
    context_->CallCommand(*this, index, args);
    return;
  }
  const auto all = commands();
  Debug::LogWarning("Command " + (index < all.size() ? std::string(all[index].name) : std::to_string(index)) +
                    " called on client.");
}

}  // namespace engine
