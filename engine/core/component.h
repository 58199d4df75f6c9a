// A component gives a game object behaviour. The runtime calls its lifecycle in this order:
//   Awake      once, when the object is first active (or at once if added to an active object)
//   OnEnable   every time it becomes active and enabled
//   Start      once per lifetime, at the start of the frame after it was first enabled
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  every time it stops being active and enabled
//   OnDestroy  once, when destroyed, if it ever woke
// Every callback runs behind an exception barrier: a throw is logged and the rest of the frame goes on.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines: timed sequences owned by this component. They run while the object is active and are stopped
  // when it is deactivated or destroyed. Starting one on an inactive object logs an error and does nothing.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // The transform takes no part in the lifecycle at all.
  virtual bool takesLifecycle() const { return true; }
  // Components with nothing to do per frame (colliders, markers) skip the Update and LateUpdate passes but
  // keep the rest of the lifecycle.
  virtual bool takesUpdates() const { return true; }
  // Destroy has been called on it (or its object); it goes at the end of the frame.
  bool destroying() const { return destroying_; }

 private:
  friend class Runtime;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;       // OnEnable has run and OnDisable has not
  bool destroying_ = false;
  int updateSlot_ = -1;     // index in the runtime's update list while live
};

// The templates above are defined in game_object.h, which every user of components includes.

}  // namespace engine
