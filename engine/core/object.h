// Base of everything that lives in a scene: game objects and their components.
// A scene object is referred to through Ref<T>, a weak handle that reads as null once the object has been
// destroyed (at the end of the frame in which Destroy was called). Nothing holds a raw pointer across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared liveness token: the object clears it when it is finally destroyed; handles keep the token alive.
struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  // Unique per process run, never reused.
  uint64_t GetInstanceID() const { return instanceId_; }
  bool alive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

  // Destroys the object at the end of the frame (or after `delaySeconds` of scaled time). Destroying a
  // game object destroys its children and components; destroying a component removes only it.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);

 protected:
  std::string name_;

 private:
  friend class Runtime;
  void MarkDead() { life_->alive = false; }
  std::shared_ptr<ObjectLife> life_;
  uint64_t instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->life();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
