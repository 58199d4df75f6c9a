// Screenshots of what a test's scene draws, for a person to look at: with BRAWNEL_SHOT_DIR set, the frame as
// drawn by the cameras and canvases is written there as <name>_<width>.png at each size asked for (the canvases
// follow the size as they draw). Without it nothing is drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/draw_sources.h"
#include "engine/render/surface_render_backend.h"
#include "engine/ui/screen.h"

namespace game::testing {

inline void ShotOfFrame(const std::string& name,
                        const std::vector<std::pair<int, int>>& sizes = {{1280, 720}, {1920, 1080}}) {
  const char* dir = std::getenv("BRAWNEL_SHOT_DIR");
  if (!dir) return;
  const engine::Vector2 kept = engine::Screen::size();
  for (auto [width, height] : sizes) {
    engine::Screen::SetSize(width, height);
    engine::SurfaceRenderBackend backend(width, height);
    engine::DrawList frame;
    engine::DrawSources::DrawAll(frame, engine::Screen::size());
    backend.Present(frame);
    const std::string path = std::string(dir) + "/" + name + "_" + std::to_string(width) + ".png";
    EXPECT_TRUE(backend.SaveScreenshot(path)) << backend.LastError();
  }
  engine::Screen::SetSize(static_cast<int>(kept.x), static_cast<int>(kept.y));
}

}  // namespace game::testing
