// Scenes by name, built by registered builder functions (what an editor would have saved as scene data).
// Loading a scene replaces the current one: every object not marked to survive loads is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  bool isLoaded() const { return activated_; }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  std::vector<GameObject*> roots_;
  bool activated_ = false;  // lifecycle callbacks run only once the scene is activated
};

// Progress of a background load. progress climbs to 0.9 once the scene is built and stays there while
// allowSceneActivation is false; when activation is allowed the scene replaces the current one and the
// operation reports 1 and isDone.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Runtime;
  float progress_ = 0;
  bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Registers a builder; the first registered scene is the one the program starts with.
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  // The registered scenes' names, in the order they were registered.
  static std::vector<std::string> SceneNames();
  static const std::string& FirstSceneName();
  static void ClearRegistry();

  // Replaces the current scene at the end of this frame. An unknown name is logged and ignored.
  static void LoadScene(std::string_view name);
  // Loads in the background (see AsyncOperation); null for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();

  // How long a background load takes to reach 0.9, in real seconds (0: at the end of the frame it was asked
  // for). Loads are quick here; a longer time makes loading screens and their tests see progress rise.
  static void SetBackgroundLoadSeconds(float seconds);
  static float BackgroundLoadSeconds();
};

// Object templates by resource path ("Prefabs/Npc"): a builder fills a fresh root object each time one is
// instantiated. The copy's lifecycle starts only once the builder is done.
using PrefabBuilder = std::function<void(GameObject& root)>;
// Makes the copy's root transform: a plain Transform unless the template says otherwise (UI templates have a
// RectTransform root).
using TransformFactory = std::function<std::unique_ptr<Transform>()>;

class Prefab {
 public:
  Prefab(std::string path, PrefabBuilder build, TransformFactory makeRoot = {})
      : path_(std::move(path)), build_(std::move(build)), makeRoot_(std::move(makeRoot)) {}
  const std::string& path() const { return path_; }
  const PrefabBuilder& builder() const { return build_; }
  std::unique_ptr<Transform> MakeRootTransform() const;

 private:
  std::string path_;
  PrefabBuilder build_;
  TransformFactory makeRoot_;
};

class Prefabs {
 public:
  static void Register(std::string path, PrefabBuilder build, TransformFactory makeRoot = {});
  // A template whose root carries a transform subclass, such as the UI's RectTransform.
  template <class TTransform>
  static void RegisterWith(std::string path, PrefabBuilder build) {
    Register(std::move(path), std::move(build), [] { return std::unique_ptr<Transform>(new TTransform()); });
  }
  // The template registered under the path, or null.
  static const Prefab* Find(std::string_view path);
  static void ClearRegistry();
};

}  // namespace engine
