/*
 * Drives an Application in fixed steps, feeds it templates and scenes written in place, and judges
 * its log. Each line goes to a Record: an error that nothing expects fails the test when it is
 * logged, and an expectation that was not met fails it when the Record is destroyed. Expectations
 * must therefore be added before the error can occur.
 */
#include "support/engine/test_app.h"

#include <cstdlib>

#include "platform/data/asset_folder.h"
#include "platform/scene/scenes.h"

namespace tovake {

// Held by the log's sink as well, so that it sees the lines written while the Application is taken down.
class TestApp::Record {
 public:
  explicit Record(std::string name) : name(std::move(name)) {}

  // Runs when the last holder lets go, be it the TestApp or the log's sink, so an error logged
  // during the teardown can still meet its expectation.
  ~Record() {
    for (const Expectation& expected : expectations) {
      EXPECT_TRUE(expected.met) << name << " never logged the error: " << expected.text;
    }
  }

  void Write(LogLevel level, std::string_view line) {
    if (std::getenv("TOVAKE_TEST_LOG")) Log::WriteToStandardError(level, fmt::format("[{}] {}", name, line));
    // Stored before the check below, which takes a count of one to mean that the line is new.
    lines.emplace_back(line);
    if (level != LogLevel::Error) return;

    bool isExpected = false;
    for (Expectation& expected : expectations) {
      // Any part of the line may match, and one line can meet several expectations.
      if (line.find(expected.text) != std::string_view::npos) expected.met = isExpected = true;
    }
    // One fault in a frame hook repeats every frame.
    if (!isExpected && std::count(lines.begin(), lines.end(), line) == 1) ADD_FAILURE() << name << " logged: " << line;
  }

  struct Expectation {
    std::string text;
    bool met = false;
  };

  std::string name;
  std::vector<std::string> lines;
  std::vector<Expectation> expectations;
};

TestApp::TestApp(ApplicationSettings settings, std::string name)
    : Application(std::move(settings)), record(std::make_shared<Record>(std::move(name))) {
  // Captures the pointer and not this, since the TestApp's own members are destroyed before its
  // base.
  log.sink = [record = record](LogLevel level, std::string_view line) { record->Write(level, line); };
}

void TestApp::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame(kTestFrameSeconds);
}

// Rounds to the nearest frame, so a quotient just under 30 still gives 30 frames.
void TestApp::RunFor(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kTestFrameSeconds))); }

// The condition is tried before the first frame and once more after the last. The deadline is on
// the unscaled clock, so a paused game still times out.
bool TestApp::RunUntil(const std::function<bool()>& condition, double seconds) {
  const Scope scope(*this);
  const double deadline = clock.preciseUnscaledTime + seconds;
  while (!condition()) {
    if (clock.preciseUnscaledTime >= deadline) return false;
    RunFrames(1);
  }
  return true;
}

void TestApp::AddFile(const std::string& path, std::string contents) {
  // A dot anywhere in the path counts as an extension: templates/helper becomes
  // templates/helper.yaml.
  settings.assets->Add(path.find('.') == std::string::npos ? path + ".yaml" : path, std::move(contents));
}

GameObject& TestApp::Spawn(std::string yaml) {
  const Scope scope(*this);
  // The counter, shared with LoadScene, gives each text a path of its own, so that it is not
  // mistaken for an asset loaded earlier.
  const std::string path = fmt::format("templates/{}{}", record->name, ++inlineFiles);
  AddFile(path, std::move(yaml));
  const GameObject* loaded = LoadAsset<GameObject>(path);
  if (!loaded) throw std::runtime_error("The template did not load");
  return Instantiate(*loaded);
}

void TestApp::LoadScene(std::string yaml) {
  const Scope scope(*this);
  const std::string name = fmt::format("{}{}", record->name, ++inlineFiles);
  AddFile("scenes/" + name, std::move(yaml));
  if (!Get<Scenes>().LoadNow(name)) throw std::runtime_error("The scene did not load");
}

void TestApp::ExpectError(std::string text) { record->expectations.push_back({std::move(text)}); }

// Starts out as met, so the error is allowed but its absence is no failure.
void TestApp::TolerateError(std::string text) { record->expectations.push_back({std::move(text), true}); }

bool TestApp::HasLogged(std::string_view text) const {
  return std::any_of(record->lines.begin(), record->lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace tovake
