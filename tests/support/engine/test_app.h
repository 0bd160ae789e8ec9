#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/data/asset.h"
#include "platform/scene/game_object.h"

namespace tovake {

inline constexpr double kTestFrameSeconds = 1.0 / 60;

// An Application on a virtual clock that fails the test for every error line that the test did not expect.
// Set TOVAKE_TEST_LOG to see its whole log.
class TestApp : public Application {
 public:
  explicit TestApp(ApplicationSettings settings = {}, std::string name = "app");

  void RunFrames(int count);
  void RunFor(double seconds);
  // False if the condition still does not hold after `seconds`.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10);

  // Adds a file to the assets, in memory; a path without an extension gets ".yaml".
  void AddFile(const std::string& path, std::string contents);
  // Loads a template written in place and puts a copy in the scene. Throws if the data is wrong.
  GameObject& Spawn(std::string yaml);
  // Replaces the scene by one written in place. Throws if the data is wrong.
  void LoadScene(std::string yaml);

  // Some error line containing `text` must come before the Application ends; all such lines are then accepted.
  void ExpectError(std::string text);
  // The same for an error that may or may not come.
  void TolerateError(std::string text);
  // Whether a line of any level contained `text`.
  bool HasLogged(std::string_view text) const;

 private:
  class Record;
  std::shared_ptr<Record> record;
  int inlineFiles = 0;
};

// A fixture whose TestApp is the running Application throughout.
class EngineTest : public testing::Test {
 protected:
  explicit EngineTest(ApplicationSettings settings = {}) : app(std::move(settings)) {}

  TestApp app;
  Application::Scope scope{app};
};

}  // namespace tovake
