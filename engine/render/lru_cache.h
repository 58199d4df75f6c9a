// A least-recently-used cache bounded by a total cost (bytes, usually), so caches of rendered text
// stay within a memory budget however long the game runs.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t maxCost) : maxCost_(maxCost) {}

  // The cached value, now the most recently used; nullptr when absent.
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->value;
  }

  // Stores (or replaces) a value, then evicts the least recently used entries until the total cost
  // fits the budget. The new entry itself always stays, even when it alone is over budget.
  Value& Insert(const Key& key, Value value, std::size_t cost) {
    Erase(key);
    entries_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, entries_.begin());
    totalCost_ += cost;
    while (totalCost_ > maxCost_ && entries_.size() > 1) Erase(entries_.back().key);
    return entries_.front().value;
  }

  void Erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    totalCost_ -= it->second->cost;
    entries_.erase(it->second);
    index_.erase(it);
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    totalCost_ = 0;
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t totalCost() const { return totalCost_; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
  std::size_t maxCost_;
  std::size_t totalCost_ = 0;
};

}  // namespace engine
