#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

class AppVersionChecker : public Component {
 public:
  // Versions with different numbers of parts never match.
  static bool IsVersionValid(const std::string& minVersion, const std::string& appVersion = App().version);
  // The pieces between the dots that are numbers.
  static std::vector<int> GetVersionCodes(const std::string& versionString);
};

// Writes the application's version on the label beside it.
class VersionText : public Component {
 public:
  static void Describe(Type<VersionText>& type);

  std::string prefix;
  std::string postfix;

 private:
  void OnCreate() override;
};

}  // namespace tovake
