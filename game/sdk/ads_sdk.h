// The advertising SDK the ads manager drives, and the one backend this game has.
//
// There is no advert network here. `ScriptedAdsSdk` keeps the requests it is given (loads, shows, the banner)
// and answers them only when told to: a test scripts each load, failure, display, close, reward and revenue
// payment; in the game nobody does, so a load stays pending for ever and nothing is ever shown to the player.
// It reports on the thread that scripts it (the main thread, in tests). It says it is initialised at once.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

enum class AdKind { Interstitial, Rewarded, AppOpen, Banner };
inline constexpr std::size_t kAdKindCount = 4;

// One advert as the SDK describes it.
struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string placement;
  double revenue = 0;
};

// The handlers of one advert kind; unset ones are skipped. Each gets the ad unit id it was requested with.
struct AdEvents {
  using InfoHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
  using ErrorHandler = std::function<void(const std::string& adUnitId, const std::string& error)>;
  InfoHandler loaded;
  ErrorHandler loadFailed;
  ErrorHandler displayFailed;
  InfoHandler displayed;
  InfoHandler clicked;
  InfoHandler hidden;
  InfoHandler revenuePaid;
  InfoHandler rewardReceived;  // rewarded adverts only
};

enum class BannerPosition { TopCenter, BottomCenter };

// An SDK reports every event on the main thread; one whose own reports come on another thread hands them over
// first.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // `initialised` runs once the SDK is ready for loads.
  virtual void Initialize(std::function<void()> initialised) = 0;
  virtual void SetEvents(AdKind kind, AdEvents events) = 0;

  virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
  virtual void Show(AdKind kind, const std::string& adUnitId) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

class ScriptedAdsSdk : public AdsSdk {
 public:
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void Initialize(std::function<void()> initialised) override;
  void SetEvents(AdKind kind, AdEvents events) override { slot(kind).events = std::move(events); }
  void Load(AdKind kind, const std::string& adUnitId) override;
  bool IsReady(AdKind kind, const std::string& adUnitId) const override;
  void Show(AdKind kind, const std::string& adUnitId) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position, bool adaptive) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // The script. Each answers the kind's pending load or the advert on screen; without one it does nothing
  // and returns false.
  bool FinishLoad(AdKind kind, AdInfo info);
  bool FailLoad(AdKind kind, const std::string& error = "No fill");
  bool FailDisplay(AdKind kind, const std::string& error = "Display failed");
  bool Click(AdKind kind);
  bool Close(AdKind kind);  // the advert on screen is hidden
  bool Reward();            // the rewarded advert on screen grants its reward
  bool PayRevenue(AdKind kind, double revenue);

  // What the manager asked for.
  const std::string& sdkKey() const { return sdkKey_; }
  bool initialized() const { return initialized_; }
  int loadRequests(AdKind kind) const { return slot(kind).loadRequests; }
  bool loadPending(AdKind kind) const { return slot(kind).loadPending; }
  const std::string& lastAdUnitId(AdKind kind) const { return slot(kind).adUnitId; }
  int shows(AdKind kind) const { return slot(kind).shows; }
  bool onScreen(AdKind kind) const { return slot(kind).onScreen; }

  struct Banner {
    std::string adUnitId;
    BannerPosition position = BannerPosition::TopCenter;
    bool adaptive = true;
    engine::Color background{1, 1, 1, 1};
    bool created = false;
    bool visible = false;
  };
  const Banner& banner() const { return banner_; }

 private:
  struct Slot {
    AdEvents events;
    std::string adUnitId;  // of the last load
    AdInfo ready;          // the loaded advert, valid while `hasReady`
    AdInfo showing;        // the advert on screen, valid while `onScreen`
    bool hasReady = false;
    bool loadPending = false;
    bool onScreen = false;
    int loadRequests = 0;
    int shows = 0;
  };
  Slot& slot(AdKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
  // The kind's slot with its pending load (or its advert on screen) ended; null when there was none.
  Slot* EndLoad(AdKind kind);
  Slot* TakeOffScreen(AdKind kind);
  const Slot& slot(AdKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }

  std::array<Slot, kAdKindCount> slots_;
  Banner banner_;
  std::string sdkKey_;
  bool initialized_ = false;
};

}  // namespace game
