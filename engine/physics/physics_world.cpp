/*
 * Keeps the enabled colliders in reusable slots and turns their overlaps into enter and exit
 * messages once per frame. A step gathers the live colliders, finds the overlapping pairs through
 * the grid, compares them with the pairs of the step before and then tells the handlers. Handles
 * made of slot and generation let the delivery notice colliders that left meanwhile. Overlap
 * queries read the slots directly and do not depend on a step having run.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/trigger_handler.h"

namespace engine::physics {

namespace {
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }
bool MaskHas(int mask, int layer) { return ((static_cast<uint32_t>(mask) >> LayerIndex(layer)) & 1u) != 0; }
}  // namespace

World& World::Get() {
  static World* world = new World();  // never freed, like the runtime: colliders may leave it at exit
  return *world;
}

void World::Register(Collider& c) {
  // The step hook exists only while at least one collider is registered; Unregister removes it
  // with the last.
  if (registered_ == 0)
    hookId_ = Runtime::Get().AddHook(Runtime::HookPhase::BeforeUpdate, [] { World::Get().Step(); });
  uint32_t s = 0;
  if (freeSlots_.empty()) {
    s = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    s = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[s].collider = &c;
  // A reused slot still holds the centre of its former collider, which must not become the start
  // of this one's movement.
  slots_[s].hasPrevious = false;
  c.slot_ = static_cast<int>(s);
  ++registered_;
}

void World::Unregister(Collider& c) {
  if (c.slot_ < 0) return;
  const auto s = static_cast<uint32_t>(c.slot_);
  slots_[s].collider = nullptr;
  // Handles taken earlier stop resolving, even once another collider has moved into the slot.
  ++slots_[s].generation;
  freeSlots_.push_back(s);
  c.slot_ = -1;
  --registered_;
  // Its overlaps end without a word (see trigger_handler.h).
  const uint64_t id = c.GetInstanceID();
  // Erasing keeps the remaining pairs in order, which the merge in CollectMessages relies on. A
  // collider enabled again inside an overlap gets a new enter, as its old pair is gone.
  std::erase_if(pairs_, [id](const Pair& p) { return p.idA == id || p.idB == id; });
  if (registered_ == 0) {
    Runtime::Get().RemoveHook(hookId_);
    hookId_ = 0;
  }
}

Collider* World::Resolve(Handle h) const {
  if (h.slot >= slots_.size()) return nullptr;
  const Slot& slot = slots_[h.slot];
  if (slot.generation != h.generation || !slot.collider || slot.collider->destroying()) return nullptr;
  return slot.collider;
}

void World::SetIgnoreLayers(int layer1, int layer2, bool ignore) {
  const int a = LayerIndex(layer1), b = LayerIndex(layer2);
  if (ignore) {
    ignoredLayers_[a] |= 1u << b;
    ignoredLayers_[b] |= 1u << a;
  } else {
    ignoredLayers_[a] &= ~(1u << b);
    ignoredLayers_[b] &= ~(1u << a);
  }
}

bool World::IgnoresLayers(int layer1, int layer2) const {
  return ((ignoredLayers_[LayerIndex(layer1)] >> LayerIndex(layer2)) & 1u) != 0;
}

bool World::Interacts(const Live& a, const Live& b) const {
  return a.object != b.object && (a.trigger || b.trigger) && !IgnoresLayers(a.layer, b.layer);
}

void World::GatherLive() {
  live_.clear();
  swept_.clear();
  for (uint32_t s = 0; s < slots_.size(); ++s) {
    Slot& slot = slots_[s];
    Collider* c = slot.collider;
    if (!c || c->destroying()) continue;
    const Shape shape = c->worldShape();
    // A collider's first step has no earlier position, so it counts as not having moved.
    const Vector3 from = slot.hasPrevious ? slot.previousCenter : shape.center;
    slot.previousCenter = shape.center;
    slot.hasPrevious = true;
    live_.push_back({{s, slot.generation}, c->GetInstanceID(), c, c->gameObject(), shape, from, c->isTrigger,
                     LayerIndex(c->gameObject()->layer)});
    // The box spans the start and end of the movement, so the grid also pairs colliders that only
    // met on the way.
    swept_.push_back(Bounds::Union(BoundsOf(shape), BoundsOf(shape.MovedTo(from))));
  }
}

void World::FindOverlaps() {
  stats_ = {};
  stats_.colliders = live_.size();
  found_.clear();
  grid_.Build(swept_);
  grid_.ForEachPair([this](uint32_t i, uint32_t j) {
    ++stats_.testedPairs;
    const Live& a = live_[i];
    const Live& b = live_[j];
    if (!Interacts(a, b)) return;
    const StepContact contact = ContactDuringStep(a.shape, a.from, b.shape, b.from);
    if (!contact.overlapping) return;
    // The lower id goes first whatever the grid's order, so a lasting overlap compares equal from
    // step to step.
    const Live& lo = a.id < b.id ? a : b;
    const Live& hi = a.id < b.id ? b : a;
    found_.push_back({{lo.id, hi.id, lo.handle, hi.handle, lo.collider, hi.collider}, contact.time});
  });
  std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.pair < y.pair; });
  stats_.overlappingPairs = found_.size();
}

void World::CollectMessages() {
  // Both lists are sorted by pair: a merge gives the pairs that ended (exits) and began (enters).
  messages_.clear();
  enters_.clear();
  size_t i = 0, j = 0;
  // With old pairs 1-2, 1-3 and new pairs 1-3, 2-3, this gives an exit for 1-2, nothing for 1-3
  // and an enter for 2-3.
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i] < found_[j].pair)) {
      messages_.push_back({false, pairs_[i++]});
    } else if (i == pairs_.size() || found_[j].pair < pairs_[i]) {
      enters_.push_back(found_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  // Exits are already queued and come first; enters follow by contact time, and equal times keep
  // their pair order.
  std::stable_sort(enters_.begin(), enters_.end(), [](const Found& x, const Found& y) { return x.time < y.time; });
  for (const Found& f : enters_) messages_.push_back({true, f.pair});
  // The new pairs are stored before any handler runs, so an Unregister from a handler removes its
  // pairs from the current list.
  pairs_.clear();
  for (const Found& f : found_) pairs_.push_back(f.pair);
  stats_.events = messages_.size();
}

void World::Step() {
  GatherLive();
  FindOverlaps();
  CollectMessages();
  // The messages are a snapshot of this step that handlers cannot change; as handlers may enable, disable, move
  // or destroy colliders, both sides are checked again before each message.
  for (const Message& m : messages_) {
    if (!Resolve(m.pair.a) || !Resolve(m.pair.b)) continue;
    Tell(m.enter, m.pair.a, *m.pair.colliderB);
    Tell(m.enter, m.pair.b, *m.pair.colliderA);
  }
}

void World::Tell(bool enter, Handle self, Collider& other) {
  // The first side's handlers may have taken this collider out since Step checked it.
  Collider* me = Resolve(self);
  if (!me) return;
  GameObject* go = me->gameObject();
  for (ITriggerHandler* h : go->GetComponents<ITriggerHandler>()) {
    if (!Resolve(self)) return;  // an earlier handler took this collider out
    if (enter)
      RunGuarded("OnTriggerEnter", go, [&] { h->OnTriggerEnter(other); });
    else
      RunGuarded("OnTriggerExit", go, [&] { h->OnTriggerExit(other); });
  }
}

std::vector<Collider*> World::Overlap(const Shape& query, int layerMask, bool includeTriggers) const {
  std::vector<Collider*> out;
  for (const Slot& slot : slots_) {
    Collider* c = slot.collider;
    if (!c || c->destroying()) continue;
    if ((!includeTriggers && c->isTrigger) || !MaskHas(layerMask, c->gameObject()->layer)) continue;
    // The shape is computed now rather than taken from the last step, so moves made since then
    // count.
    if (Overlaps(query, c->worldShape())) out.push_back(c);
  }
  // Slots are reused, so their order says nothing about age; sorting by instance id makes the
  // result independent of it.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

}  // namespace engine::physics
