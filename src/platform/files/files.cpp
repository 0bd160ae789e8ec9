/*
 * Moves whole files between disk and strings and locates the program's folders. Reading and
 * writing loop over the system calls, since one call may move only part of the data or be
 * interrupted by a signal. Writing goes through a temporary file beside the target, renamed over
 * it at the end. Expected failures come back as an empty optional, false or an empty list.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace tovake {
namespace {

namespace fs = std::filesystem;

bool WriteAll(int file, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(file, contents.data(), contents.size());
    // EINTR means a signal came before any byte was written, so the loop tries again with the same
    // contents.
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) contents.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string contents;
  char buffer[16384];
  ssize_t count = 0;
  while ((count = read(file, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
    if (count > 0) contents.append(buffer, count);
  }
  close(file);
  // The loop ends with count at 0 for the end of the file or below 0 for a real error. In that
  // case what was read so far is dropped.
  if (count < 0) return std::nullopt;
  return contents;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, bool ownerOnly) {
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);

  // The temporary file starts out owner-only, so a secret is never readable by others.
  std::string temporary = path + ".XXXXXX";
  // mkostemp fills in the Xs inside the string itself, so `temporary` then holds the real name.
  // Being in the target's folder keeps the rename within one file system, which rename needs.
  const int file = mkostemp(temporary.data(), O_CLOEXEC);
  if (file < 0) return false;
  // fsync comes before the rename, or a crash could leave the new name on data that never reached
  // the disk.
  const bool written = (ownerOnly || fchmod(file, 0644) == 0) && WriteAll(file, contents) && fsync(file) == 0;
  // close stands first in the condition so that it runs even after a failed write.
  if (close(file) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ignored)) {
    if (entry.is_regular_file(ignored)) files.push_back(entry.path().lexically_relative(folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// A program in /opt/game/bin has its assets in /opt/game/share/tovake.
std::string AssetsFolder() { return (fs::path(ProgramFolder()).parent_path() / "share/tovake").string(); }

}  // namespace tovake
