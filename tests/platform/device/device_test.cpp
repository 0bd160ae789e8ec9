/*
 * Opens one profile folder in app after app to see what lasts. Run builds a new TestApp and
 * destroys it on return, so a value reaches the next run only through the files in the folder. The
 * second test damages those files before the profile is opened.
 */
#include "platform/device/device.h"

#include "platform/device/preferences.h"
#include "platform/files/files.h"
#include "support/engine/test_app.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

class ProfileTest : public testing::Test {
 protected:
  // One run of the program on this profile.
  void Run(const std::function<void(TestApp&)>& body) {
    TestApp app;
    // Declared after the app, so the scope ends before the app is destroyed.
    const Application::Scope scope(app);
    app.Get<Device>().OpenProfile(folder.path);
    body(app);
  }

  TemporaryFolder folder;
};

TEST_F(ProfileTest, PreferencesAndTheIdOutliveTheRunAndSecretsDoNot) {
  std::string id;
  Run([&](TestApp& app) {
    Preferences& preferences = app.Get<Preferences>();
    preferences.SetInt("count", -3);
    preferences.SetFloat("volume", 1);
    // JSON has no way to write NaN. This value is not read back, but the ones saved beside it must
    // still load.
    preferences.SetFloat("broken", NAN);
    preferences.SetString("name", "Åsa \"A\"\n");
    preferences.SetInt("gone", 1);
    preferences.DeleteKey("gone");
    app.Get<Device>().WriteSecret("SavedPassword", "hunter2");
    id = app.Get<Device>().UniqueId();
  });
  Run([&](TestApp& app) {
    const Preferences& preferences = app.Get<Preferences>();
    EXPECT_EQ(preferences.GetInt("count"), -3);
    EXPECT_EQ(preferences.GetFloat("volume"), 1);
    // The key holds a float, so asking for an integer gives the default 7 and not 1.
    EXPECT_EQ(preferences.GetInt("volume", 7), 7);
    EXPECT_EQ(preferences.GetString("name"), "Åsa \"A\"\n");
    EXPECT_FALSE(preferences.HasKey("gone"));
    EXPECT_EQ(app.Get<Device>().UniqueId(), id);
  });
  EXPECT_EQ(id.size(), 32u);
  // Looks through each file of the profile, whatever its name, so the secret would be found
  // wherever it was stored. Each must also be readable and writable by its owner only.
  for (const std::string& file : ListFiles(folder.path)) {
    EXPECT_THAT(*ReadFile(folder.path + "/" + file), testing::Not(testing::HasSubstr("hunter2")));
    EXPECT_EQ(static_cast<int>(std::filesystem::status(folder.path + "/" + file).permissions()), 0600);
  }
}

TEST_F(ProfileTest, DamagedFilesGiveDefaultsAndTheIdIsNotOverwritten) {
  // The text breaks off before its closing braces, so even the count that can be made out is
  // dropped for the default.
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/preferences.json", R"({"integers": {"count": 3)"));
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/device-id", "0123"));
  TestApp app;
  const Application::Scope scope(app);
  app.ExpectError("holds no device id");
  app.Get<Device>().OpenProfile(folder.path);

  EXPECT_TRUE(app.HasLogged("Using the defaults"));
  EXPECT_EQ(app.Get<Preferences>().GetInt("count", 9), 9);
  // This run still gets an id of full length, while the short one stays on disk as it was.
  EXPECT_EQ(app.Get<Device>().UniqueId().size(), 32u);
  EXPECT_EQ(ReadFile(folder.path + "/device-id"), "0123");
}

}  // namespace
}  // namespace tovake
