// Component singletons. SingletonMono<T> gives the one T of the loaded scenes, found or made on first use; a
// second T that wakes removes its own object. SingletonMonoDontDestroy<T> gives a T found in the scenes or
// copied from the template "Managers/" + T's type name, which then lives to the end of the program; once such
// a component is destroyed, Instance gives none for T from then on.
//
// Each T has its own lock around Instance. The lock is recursive: the lookup may make a component whose wake
// asks for the instance again on the same thread.
#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace game {

// T's type name without its namespaces ("Header" for game::wjq::UI::Header).
std::string TypeName(const std::type_info& type);

// The first enabled T on an active object of the loaded scenes (the active scene, then the kept one), or null.
template <class T>
T* FindActiveComponent() {
  for (engine::Scene* scene : engine::Runtime::Get().LiveScenes())
    for (engine::GameObject* root : scene->rootObjects())
      for (T* found : root->GetComponentsInChildren<T>())
        if (found->enabled()) return found;
  return nullptr;
}

template <class T>
class SingletonMono : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard lock(syncRoot);
    if (!instance) {
      instance = FindActiveComponent<T>();
      if (!instance) instance = engine::GameObject::Create(TypeName(typeid(T)))->AddComponent<T>();
    }
    return instance.get();
  }
  static bool IsNull() { return !instance; }

  void Awake() override {
    if (instance && instance.get() != this)
      engine::Object::Destroy(gameObject());
    else
      instance = static_cast<T*>(this);
  }

 protected:
  static inline std::recursive_mutex syncRoot;
  static inline engine::Ref<T> instance;
};

template <class T>
class SingletonMonoDontDestroy : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard lock(_lock);
    if (applicationIsQuitting) return nullptr;
    if (_instance) return _instance.get();
    _instance = FindActiveComponent<T>();
    if (_instance) return _instance.get();
    _instance = FromTemplate();
    return _instance.get();
  }
  const std::string& GetClassName() const { return className; }

  void OnDestroy() override { applicationIsQuitting = true; }

  std::string className;  // set by nothing here; a derived manager may name itself

 protected:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;

 private:
  // A kept copy of "Managers/<T>", or null without that template (or with one that carries no T).
  static T* FromTemplate() {
    const std::string name = TypeName(typeid(T));
    const engine::Prefab* prefab = engine::Prefabs::Find("Managers/" + name);
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab);
    T* made = copy->GetComponent<T>();
    if (!made) {
      engine::Debug::LogError("The template Managers/" + name + " carries no " + name);
      engine::Object::Destroy(copy);
      return nullptr;
    }
    copy->set_name("(singleton) " + name);
    engine::DontDestroyOnLoad(copy);
    return made;
  }
};

}  // namespace game
