/*
 * Reads whole files, recognises image names by their ending and lists the files of a directory by
 * pattern.
 */
#include "framework/core/helpers/file_helpers.h"

#include <fnmatch.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/scene/log.h"
#include "platform/text/strings.h"

namespace tovake::FileHelper {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  auto bytes = ReadFile(path);
  // errno is read straight after the failed call, before other work can change it.
  if (!bytes) LogError("Cannot read {}: {}", path, std::strerror(errno));
  return bytes;
}

bool HasImageExtension(const std::string& path) {
  // Only the name is looked at, in lower case, so "A.PNG" counts.
  const std::string name = ToLower(path);
  for (const char* extension : {".jpg", ".jpeg", ".png", ".gif", ".bmp"}) {
    if (name.ends_with(extension)) return true;
  }
  return false;
}

std::vector<std::string> GetFileNamesInDirectory(const std::string& directoryPath, const std::string& searchPattern) {
  // Only * and ? stay special. Backslashes are escaped first, or the one added before "[" would be
  // doubled.
  const std::string pattern = ReplaceAll(ReplaceAll(searchPattern, "\\", "\\\\"), "[", "\\[");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directoryPath)) {
    if (entry.is_regular_file() && fnmatch(pattern.c_str(), entry.path().filename().c_str(), 0) == 0) {
      // The pattern is matched with the extension, but the stem is returned, so "a.png" and
      // "a.jpg" both give "a". The order is unspecified.
      names.push_back(entry.path().stem());
    }
  }
  return names;
}

}  // namespace tovake::FileHelper
