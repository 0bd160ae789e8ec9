#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tovake {

// A new, empty folder that is removed with all it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    if (!mkdtemp(path.data())) throw std::runtime_error("Cannot make " + path);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  // A helper that the test started may still be removing its own files, such as a socket, as the folder goes.
  ~TemporaryFolder() {
    std::error_code error;
    for (int attempt = 0; attempt < 3 && std::filesystem::exists(path, error); ++attempt) {
      std::filesystem::remove_all(path, error);
    }
  }

  std::string path = std::filesystem::temp_directory_path() / "tovake-XXXXXX";
};

}  // namespace tovake
