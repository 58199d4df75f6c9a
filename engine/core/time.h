// Frame time. deltaTime = real frame time x timeScale; a headless run steps a fixed time per frame.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float timeScale() { return timeScale_; }
  // Negative scales are refused (kept at 0); 0 freezes scaled time.
  static void set_timeScale(float scale) { timeScale_ = scale < 0 ? 0.0f : scale; }
  // Scaled seconds since start, at the beginning of this frame.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
  static int64_t frameCount() { return frameCount_; }

 private:
  friend class Runtime;
  static void Advance(double unscaledDelta);
  static void Reset();
  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double levelLoadTime_ = 0;
  static inline int64_t frameCount_ = 0;
};

class Application {
 public:
  // Frames per second the windowed loop aims for; -1 means as fast as possible.
  static int targetFrameRate() { return targetFrameRate_; }
  static void set_targetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Asks the main loop to end after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }
  // Whether the program runs without a window (tests, --headless).
  static bool isHeadless() { return headless_; }
  static void set_isHeadless(bool h) { headless_ = h; }

 private:
  static inline int targetFrameRate_ = -1;
  static inline bool quitRequested_ = false;
  static inline bool headless_ = true;
};

}  // namespace engine
