// Calls from the unit record into battle work that is not written yet (summons). Each such
// call goes through one small virtual function here, grouped by the work that will answer it. The default bodies do not act: they
// record the request (which call, for which unit, with which arguments) in SeamLog, so that tests and the
// later work see exactly what the record asked for and when. A call that needs an answer gets std::nullopt
// from the default body ("not answered"), and its caller says at the call site what it does without one.
//
// The work that fills a seam replaces its default body with the real call. Tests install their own
// implementation for a scope with ScopedSeam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/data/my_read_csv.h"

namespace game {

class StatusInfo;

// ---------------------------------------------------------------------------------------------------------
// Recording and installing seams (shared by every section below).

// One recorded request. Fields a call does not have keep their defaults.
struct SeamRequest {
  SeamRequest() = default;
  SeamRequest(std::string callName, engine::Ref<StatusInfo> asking, int32_t slotArgument = -1,
              std::vector<int32_t> idsArgument = {}, std::string textArgument = {},
              engine::Ref<engine::GameObject> targetArgument = nullptr, float factorArgument = 0)
      : call(std::move(callName)),
        unit(std::move(asking)),
        slot(slotArgument),
        ids(std::move(idsArgument)),
        text(std::move(textArgument)),
        target(std::move(targetArgument)),
        factor(factorArgument) {}

  std::string call;                        // e.g. "StatusInfo.GetPetMaxNumList"
  engine::Ref<StatusInfo> unit;            // the asking unit's record
  int32_t slot = -1;                       // slot argument
  std::vector<int32_t> ids;                // list argument (skill or talent ids)
  std::string text;                        // text argument (target kind, casting mode)
  engine::Ref<engine::GameObject> target;  // object argument
  float factor = 0;                        // number argument (damage multiplier)
};

// The most recent requests, oldest first. Bounded, so a long run that keeps asking does not grow it.
class SeamLog {
 public:
  static constexpr std::size_t kKept = 512;

  static void Record(SeamRequest request) {
    std::deque<SeamRequest>& kept = Storage();
    kept.push_back(std::move(request));
    if (kept.size() > kKept) kept.pop_front();
  }
  static const std::deque<SeamRequest>& requests() { return Storage(); }
  // The kept requests of one call, oldest first.
  static std::vector<SeamRequest> Of(std::string_view call) {
    std::vector<SeamRequest> found;
    for (const SeamRequest& request : Storage())
      if (request.call == call) found.push_back(request);
    return found;
  }
  static void Clear() { Storage().clear(); }

 private:
  static std::deque<SeamRequest>& Storage() {
    static std::deque<SeamRequest> kept;
    return kept;
  }
};

// Where the live implementation of seam interface `Seams` is kept.
template <class Seams>
struct SeamSlot {
  static inline Seams fallback;
  static inline Seams* current = &fallback;
};

// The live implementation of seam interface `Seams`: the default (recording) one unless a ScopedSeam has
// installed another.
template <class Seams>
Seams& Seam() {
  return *SeamSlot<Seams>::current;
}

// Installs `seams` as the live implementation for its lifetime; the previous one comes back afterwards.
template <class Seams>
class ScopedSeam {
 public:
  explicit ScopedSeam(Seams& seams) : previous_(SeamSlot<Seams>::current) { SeamSlot<Seams>::current = &seams; }
  ~ScopedSeam() { SeamSlot<Seams>::current = previous_; }
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

 private:
  Seams* previous_;
};

}  // namespace game
