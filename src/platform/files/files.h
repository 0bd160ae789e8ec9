// Whole-file reading and writing, and where the program finds its own files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovake {

// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file so that a crash leaves the old or the new contents, never a mix. Makes missing folders.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view contents, bool ownerOnly = false);

bool FileExists(const std::string& path);

// Every file below `folder`, relative to it and sorted. Empty when there is no such folder.
std::vector<std::string> ListFiles(const std::string& folder);

// The folder of the running executable, with no trailing slash.
std::string ProgramFolder();
std::string AssetsFolder();

}  // namespace tovake
