// A list of callbacks invoked together, the way UI controls announce things (a button's onClick, a slider's
// onValueChanged). Each listener runs behind the exception barrier: one that throws is logged and the others
// still run. Listeners may add or remove listeners while the event is being invoked; the change applies from
// the next Invoke.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    const std::vector<Entry> due = listeners_;
    for (const Entry& e : due) RunGuarded("event listener", nullptr, [&] { e.fn(args...); });
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
