// Routines: timed sequences written as C++20 coroutines and owned by a component.
//
//   Routine Blink(Component& self) {
//     co_await WaitForSeconds(0.5f);   // scaled game time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await Other();                // runs a nested routine to its end
//   }
//   component.StartCoroutine(Blink(component));
//
// The first step runs inside StartCoroutine; later steps run in the frame's routine phase, in start order.
// A routine stops when its owner is deactivated or destroyed, or on StopCoroutine. An exception inside a step
// is logged and ends that routine only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, ScaledTime, RealTime, Condition, Async } kind = Kind::None;
  int64_t frame = 0;          // Frame: resume in a frame after this one
  double until = 0;           // ScaledTime / RealTime: resume once the clock reaches this
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> async;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // nested routine to run before resuming this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Ownership passes to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested routine; the awaiting one resumes when it ends.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) { parent.promise().child = Release(); }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
detail::WaitAwaiter NextFrame();
// Resume once `seconds` of scaled game time have passed (in the first frame at or after that time).
detail::WaitAwaiter WaitForSeconds(float seconds);
// The same in unscaled (real) time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resume in the first routine phase in which the condition holds (checked from the next frame on).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
// Resume once the asynchronous operation is done.
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op);

// A handle to a started routine, for StopCoroutine. Empty when the routine could not be started.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

}  // namespace engine
