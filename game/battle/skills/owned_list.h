// A list of running objects owned by a component (a unit's running skills, its attack jobs), and a weak handle
// on it that the entries keep so that they can take themselves out when they are done.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

template <class Entry>
using OwnedList = std::vector<std::shared_ptr<Entry>>;

// Null once the owning component is gone, so an entry never reaches into a list that no longer exists.
template <class Entry>
class OwnedListRef {
 public:
  OwnedListRef() = default;
  OwnedListRef(engine::Component& owner, OwnedList<Entry>& list) : owner_(&owner), list_(&list) {}

  OwnedList<Entry>* get() const { return owner_ ? list_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<engine::Component> owner_;
  OwnedList<Entry>* list_ = nullptr;  // a member of owner_, valid exactly while owner_ lives
};

// Takes `entry` out of `list` (only that entry: the walks from the last entry to the first stay valid).
template <class Entry>
void RemoveFromList(OwnedList<Entry>& list, const Entry& entry) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const std::shared_ptr<Entry>& e) { return e.get() == &entry; });
  if (it != list.end()) list.erase(it);
}

}  // namespace game
