#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/node.h"

namespace tovake {

// The read-only files that ship with the game. Only files listed when it was opened can be reached, so no path leads
// out of it. Each YAML file is parsed once, however many Applications share the folder.
class AssetFolder {
 public:
  static std::shared_ptr<AssetFolder> Installed();
  explicit AssetFolder(std::string root);

  // Adds or replaces a file, in memory only. Call it before the file is first used.
  void Add(std::string file, std::string contents);

  bool Has(std::string_view file) const { return files.contains(file); }
  std::optional<std::string> Read(std::string_view file) const;
  // The files whose path starts with `prefix`, sorted.
  std::vector<std::string> List(std::string_view prefix = {}) const;

  // `path`.yaml as written, for the files that extend it: it lasts as long as the folder. None when there is no such
  // file; throws DataError when it is not sound YAML.
  const Node* FindSource(std::string_view path);
  // The same with `extends` and parameters worked out. The node lasts as long as the folder.
  const Node* FindDocument(std::string_view path);

 private:
  struct File {
    std::optional<std::string> addedContents;
    std::optional<Node> source;
    std::optional<Node> document;
    bool isExtended = false;  // or read for its constants
  };

  const Node& Parse(std::pair<const std::string, File>& entry);

  std::string root;
  std::map<std::string, File, std::less<>> files;
};

}  // namespace tovake
