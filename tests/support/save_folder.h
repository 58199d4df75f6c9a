// A scratch data folder and preferences file per test for the save-file tests, put back afterwards, plus
// small file helpers. The store components sit on one game object of a fresh runtime.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/meta/save_system.h"
#include "tests/support/scene_fixture.h"

namespace game::testing {

namespace fs = std::filesystem;

// Points process-wide state (the data folder, the preferences store, the last load problem) at a
// fresh temporary directory before each test, and points it back afterwards. The file helpers
// resolve names against that same directory, so a test can plant a file, let a component on
// holder_ work with it, and then compare the bytes or the directory listing.
class SaveFolderTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::string pattern = (fs::path(::testing::TempDir()) / "brawnel-saves-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so `pattern` holds the real directory name
    // only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previousFolder_ = engine::DataFolder();
    engine::SetDataFolder(folder_);
    engine::PlayerPrefs::Open(folder_ / "prefs.json");
    SaveSystem::ClearLastLoadProblem();
    holder_ = engine::GameObject::Create("shopConfig");
  }
  void TearDown() override {
    // The hook is global, so one set by a test would otherwise still be there for the next.
    engine::testing_hooks::beforeRename = nullptr;
    engine::PlayerPrefs::Close();
    engine::SetDataFolder(previousFolder_);
    SaveSystem::ClearLastLoadProblem();
    SceneTest::TearDown();
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  static void SetMode(std::string_view mode) { engine::PlayerPrefs::SetString("mode", mode); }
  fs::path File(std::string_view name) const { return folder_ / name; }
  // A missing file reads as an empty string, just as an empty one does; Exists tells them apart.
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(std::string_view name, std::string_view text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  bool Exists(std::string_view name) const { return fs::exists(File(name)); }
  // Names in the folder other than the preferences file, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename() != "prefs.json") names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting lets a test compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  fs::path previousFolder_;
  engine::GameObject* holder_ = nullptr;
  // As a member it is constructed before SetUp and destroyed after TearDown, so it spans both.
  engine::LogCapture log_;
};

}  // namespace game::testing
