/*
 * Runs the loading scene in two phases that share one percentage display. Update counts down a
 * short wait while the display climbs to 80 %, then hides the shop, clears the stored mode and
 * starts LoadMainScreen, which drives the display from the progress of the background load.
 */
#include "game/data/initialize.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <locale>

#include "engine/core/numbers.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/set_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {
// Fifteen significant digits, as the display format of a double shows it ("58", not "57.99999999999999").
std::string FormatDisplayNumber(double value) {
  // Ample for fifteen digits with sign, point and exponent.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

void Initialize::Awake() {
  engine::Application::set_targetFrameRate(60);
  // Every parse of table texts relies on a point as the decimal separator, whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
}

void Initialize::Start() {
  // Replaces the value the field was declared or set with in the scene.
  timer = kWaitSeconds;
  ApplyStoredSettings();
}

void Initialize::Update() {
  // Once the wait is over this returns early, so the hand-over below runs a single time.
  if (timer <= 0) return;
  timer -= engine::Time::deltaTime();
  // With 0.25 s left this shows 0.8 * (1 - 0.5) = 40 %. Clamping the timer at 0 keeps a long last
  // frame from passing 80 %.
  SetLoadingPercentage(kLoadPhaseStart * (1 - std::max(timer, 0.0f) / kWaitSeconds));
  if (timer > 0) return;
  if (engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig")) {
    if (auto* shop = shopObject->GetComponent<ShopConfig>()) {
      shop->ConcealShop();
      shop->ConcealShopUI();
    }
  }
  engine::PlayerPrefs::DeleteKey("mode");
  StartCoroutine(LoadMainScreen());
}

void Initialize::SetLoadingPercentage(float percentage) {
  const double rounded = engine::numbers::RoundHalfToEven(static_cast<double>(percentage) * 100.0) / 100.0;
  if (percentageText) percentageText->set_text(FormatDisplayNumber(rounded * 100) + "%");
  if (percentageImageFill) percentageImageFill->fillAmount = percentage;
}

engine::Routine Initialize::LoadMainScreen() {
  co_await engine::NextFrame();
  load_ = engine::SceneManager::LoadSceneAsync("Main Screen");
  // Without an operation the coroutine ends and the display stays where the wait left it.
  if (!load_) co_return;
  load_->allowSceneActivation = false;
  while (!load_->isDone()) {
    // Progress 0.5 shows 80 + 10 = 90 %.
    SetLoadingPercentage(kLoadPhaseStart + 0.2f * load_->progress());
    // Activation is held back until here; isDone() ends the loop afterwards.
    if (load_->progress() >= 0.9f) load_->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
}

}  // namespace game
