#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovake {

namespace FileHelper {

// Logs a failure as an error.
std::optional<std::string> ReadFileBytes(const std::string& path);
bool HasImageExtension(const std::string& path);
// The names, without extensions, of the files directly inside that match a pattern with * and ?. Throws when the
// directory cannot be read.
std::vector<std::string> GetFileNamesInDirectory(const std::string& directoryPath, const std::string& searchPattern);

}  // namespace FileHelper

namespace PathHelper {
inline std::string Combine(const std::string& path1, const std::string& path2) { return path1 + "/" + path2; }
}  // namespace PathHelper

}  // namespace tovake
