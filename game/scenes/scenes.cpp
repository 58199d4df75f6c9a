#include "game/scenes/scenes.h"

#include "game/devtest/devtest_scene.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/map_scenes.h"
#include "game/scenes/prefabs.h"
#include "game/scenes/startup_scenes.h"

namespace game {

void RegisterScenes() {
  RegisterStartupScenes();  // the splash is registered first: the program starts there
  RegisterMainScreenScene();
  RegisterFightScene();
  RegisterMapScenes();
  RegisterDevTestScene();
  RegisterPrefabs();
}

}  // namespace game
