#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

#include "support/temporary_folder.h"

namespace tovake {

// A disk of its own, small enough to fill: a memory file system, which only root may mount.
class SmallDisk {
 public:
  SmallDisk() { isMounted = mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=48m") == 0; }
  ~SmallDisk() {
    if (isMounted) umount2(folder.path.c_str(), MNT_DETACH);
  }
  // Takes all the room there is, but for what the disk's own bookkeeping needs.
  void Fill() {
    const int file = open(Filler().c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(1 << 16, 'x');
    while (write(file, block.data(), block.size()) > 0) {
    }
    close(file);
  }
  void Empty() { unlink(Filler().c_str()); }
  std::string Filler() const { return folder.path + "/filler"; }

  const TemporaryFolder folder;
  bool isMounted = false;
};

}  // namespace tovake
