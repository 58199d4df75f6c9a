// The scenes the program starts with: the splash, then the loading scene (which holds the shop object that
// lives for the whole program), then the main screen.
#include "game/scenes/startup_scenes.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/initialize.h"
#include "game/scenes/online_rows.h"
#include "game/scenes/shop_canvas.h"
#include "game/scenes/ui_factory.h"
#include "game/sdk/z_ads_manager.h"
#include "game/sdk/z_splash_screen.h"
#include "game/sdk/z_tracking_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using ui::Place;

const Color kBackdrop{0.06f, 0.07f, 0.1f, 1};
const Color kAccent{0.95f, 0.62f, 0.2f, 1};
constexpr float kSplashMinimumSeconds = 1.5f;
bool splashMinimumSkipped = false;

void BuildSplash() {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  ui::MakeImage("Backdrop", canvas->transform(), Place::Fill(), kBackdrop);
  ui::MakeText("Title", canvas->transform(), Place::Centered({0, 60}, {1400, 220}), "BRAWNEL", 180, kAccent);
  ui::MakeText("Subtitle", canvas->transform(), Place::Centered({0, -90}, {1400, 80}), "a card auto-battler", 48,
               Color(0.8f, 0.82f, 0.88f));
  auto* splash = GameObject::Create("Splash")->AddComponent<ZSplashScreen>();
  splash->startSceneName = kLoadingScene;
  splash->loadingTime = splashMinimumSkipped ? 0 : kSplashMinimumSeconds;
  // The analytics facade is up before the main screen sends its first event, and stays for the program; it
  // starts the advertising manager beside it once its first service is ready.
  GameObject::Create("Ads")->AddComponent<ZAdsManager>();
  GameObject::Create("Tracking")->AddComponent<ZTrackingManager>();
}

void BuildLoading() {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  engine::Transform* root = canvas->transform();
  ui::MakeImage("Backdrop", root, Place::Fill(), kBackdrop);
  ui::MakeText("Title", root, Place::Centered({0, 160}, {1400, 160}), "BRAWNEL", 120, kAccent);
  ui::MakeImage("BarBack", root, Place::Centered({0, -120}, {1200, 36}), Color(0.2f, 0.22f, 0.28f));
  engine::Image* fill = ui::MakeImage("BarFill", root, Place::Centered({0, -120}, {1200, 36}), kAccent);
  fill->type = engine::Image::Type::Filled;
  fill->fillAmount = 0;
  engine::Text* percent = ui::MakeText("Percentage", root, Place::Centered({0, -200}, {600, 80}), "0%", 56);

  auto* init = GameObject::Create("Initialize")->AddComponent<Initialize>();
  init->percentageText = percent;
  init->percentageImageFill = fill;
  BuildShopObject();
  BuildNetworkManager();
}

}  // namespace

void SkipSplashMinimumTime() { splashMinimumSkipped = true; }

void RegisterStartupScenes() {
  engine::SceneManager::RegisterScene(kSplashScene, [](engine::Scene&) { BuildSplash(); });
  engine::SceneManager::RegisterScene(kLoadingScene, [](engine::Scene&) { BuildLoading(); });
}

}  // namespace game
