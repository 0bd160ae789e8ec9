/*
 * Compares dotted versions as lists of whole numbers, and writes the running version on a label.
 */
#include "menus/startup/app_version.h"

#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "platform/ui/text.h"

namespace tovake {

REGISTER_TYPE(AppVersionChecker);

bool AppVersionChecker::IsVersionValid(const std::string& minVersion, const std::string& appVersion) {
  const std::vector<int> minimum = GetVersionCodes(minVersion);
  const std::vector<int> app = GetVersionCodes(appVersion);
  // Lists compare from the left, number by number, so 1.10.0 passes a minimum of 1.9.3, which a
  // comparison of texts would refuse. A version without numbers fails even against an equally
  // empty minimum.
  return !app.empty() && app.size() == minimum.size() && app >= minimum;
}

std::vector<int> AppVersionChecker::GetVersionCodes(const std::string& versionString) {
  std::vector<int> codes;
  for (const std::string& piece : Split(versionString, '.')) {
    // A piece that is no number is dropped, not read as zero: "1.2.beta" gives 1 and 2.
    if (const std::optional<int> code = ParseInt(piece)) codes.push_back(*code);
  }
  return codes;
}

void VersionText::Describe(Type<VersionText>& type) { type.Extends<Component>().FIELD(prefix).FIELD(postfix); }
REGISTER_TYPE(VersionText);

void VersionText::OnCreate() {
  if (Text* label = GetComponent<Text>()) label->text = prefix + App().version + postfix;
}

}  // namespace tovake
