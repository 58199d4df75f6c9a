/*
 * Keeps one slot per advert kind and moves it through pending, ready and on screen as calls and
 * script answers arrive. Load marks the slot pending, FinishLoad turns that into a ready advert,
 * Show moves it on screen, and Close or FailDisplay takes it off. The state changes before the
 * event handler runs, so a handler that calls back in sees the new state. A script answer returns
 * false when the slot is not in the state it answers.
 */
#include "game/sdk/ads_sdk.h"

#include <utility>

namespace game {

void ScriptedAdsSdk::Initialize(std::function<void()> initialised) {
  initialized_ = true;
  if (initialised) initialised();
}

void ScriptedAdsSdk::Load(AdKind kind, const std::string& adUnitId) {
  Slot& s = slot(kind);
  s.adUnitId = adUnitId;
  // Loads asked for before an answer share this one flag: two calls count 2 in `loadRequests`, yet
  // a single FinishLoad answers both. An advert that is already ready stays ready meanwhile.
  s.loadPending = true;
  ++s.loadRequests;
}

bool ScriptedAdsSdk::IsReady(AdKind kind, const std::string&) const { return slot(kind).hasReady; }

void ScriptedAdsSdk::Show(AdKind kind, const std::string& adUnitId) {
  Slot& s = slot(kind);
  if (!s.hasReady) {
    if (s.events.displayFailed) s.events.displayFailed(adUnitId, "No advert loaded");
    return;
  }
  // The advert counts as on screen until the script closes it or fails its display; nothing is drawn.
  s.showing = std::exchange(s.ready, AdInfo{});
  s.hasReady = false;
  s.onScreen = true;
  ++s.shows;
  if (s.events.displayed) s.events.displayed(s.adUnitId, s.showing);
}

void ScriptedAdsSdk::CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive) {
  // The previous background is carried over, so a colour set before the banner is created is kept;
  // the banner starts created but hidden.
  banner_ = Banner{adUnitId, position, adaptive, banner_.background, true, false};
  Load(AdKind::Banner, adUnitId);
}

void ScriptedAdsSdk::SetBannerBackgroundColor(const std::string&, engine::Color color) {
  banner_.background = color;
}

void ScriptedAdsSdk::ShowBanner(const std::string&) {
  if (banner_.created) banner_.visible = true;
}

void ScriptedAdsSdk::HideBanner(const std::string&) { banner_.visible = false; }

ScriptedAdsSdk::Slot* ScriptedAdsSdk::EndLoad(AdKind kind) {
  Slot& s = slot(kind);
  if (!std::exchange(s.loadPending, false)) return nullptr;
  return &s;
}

ScriptedAdsSdk::Slot* ScriptedAdsSdk::TakeOffScreen(AdKind kind) {
  Slot& s = slot(kind);
  if (!std::exchange(s.onScreen, false)) return nullptr;
  return &s;
}

bool ScriptedAdsSdk::FinishLoad(AdKind kind, AdInfo info) {
  Slot* s = EndLoad(kind);
  if (!s) return false;
  if (info.adUnitIdentifier.empty()) info.adUnitIdentifier = s->adUnitId;
  s->ready = std::move(info);
  s->hasReady = true;
  if (s->events.loaded) s->events.loaded(s->adUnitId, s->ready);
  return true;
}

bool ScriptedAdsSdk::FailLoad(AdKind kind, const std::string& error) {
  Slot* s = EndLoad(kind);
  if (!s) return false;
  if (s->events.loadFailed) s->events.loadFailed(s->adUnitId, error);
  return true;
}

bool ScriptedAdsSdk::FailDisplay(AdKind kind, const std::string& error) {
  Slot* s = TakeOffScreen(kind);
  if (!s) return false;
  if (s->events.displayFailed) s->events.displayFailed(s->adUnitId, error);
  return true;
}

bool ScriptedAdsSdk::Click(AdKind kind) {
  Slot& s = slot(kind);
  // ShowBanner does not set `onScreen`, so a visible banner is accepted on its own and reports the
  // ready advert.
  const bool bannerUp = kind == AdKind::Banner && banner_.visible;
  if (!s.onScreen && !bannerUp) return false;
  if (s.events.clicked) s.events.clicked(s.adUnitId, s.onScreen ? s.showing : s.ready);
  return true;
}

bool ScriptedAdsSdk::Close(AdKind kind) {
  Slot* s = TakeOffScreen(kind);
  if (!s) return false;
  if (s->events.hidden) s->events.hidden(s->adUnitId, s->showing);
  return true;
}

bool ScriptedAdsSdk::Reward() {
  Slot& s = slot(AdKind::Rewarded);
  if (!s.onScreen) return false;
  if (s.events.rewardReceived) s.events.rewardReceived(s.adUnitId, s.showing);
  return true;
}

bool ScriptedAdsSdk::PayRevenue(AdKind kind, double revenue) {
  Slot& s = slot(kind);
  if (!s.onScreen) return false;
  // Stored in `showing`, so a later Close reports the same revenue: pay 0.02, and `hidden` gets
  // 0.02 too.
  s.showing.revenue = revenue;
  if (s.events.revenuePaid) s.events.revenuePaid(s.adUnitId, s.showing);
  return true;
}

}  // namespace game
