#include "platform/data/asset_folder.h"

#include "platform/data/expansion.h"
#include "platform/files/files.h"

namespace tovake {
namespace {

// Merging adds to the lists of entries one by one, each of which then has room for up to twice as many; a document is
// kept as long as its folder.
void ShrinkToFit(Node& node) {
  node.items.shrink_to_fit();
  for (Node& item : node.items) ShrinkToFit(item);
}

std::string YamlFile(std::string_view path) { return std::string(path) + ".yaml"; }

}  // namespace

std::shared_ptr<AssetFolder> AssetFolder::Installed() { return std::make_shared<AssetFolder>(AssetsFolder()); }

AssetFolder::AssetFolder(std::string root) : root(std::move(root)) {
  for (std::string& file : ListFiles(this->root)) files.try_emplace(std::move(file));
}

void AssetFolder::Add(std::string file, std::string contents) { files[std::move(file)] = {std::move(contents)}; }

std::optional<std::string> AssetFolder::Read(std::string_view file) const {
  const auto found = files.find(file);
  if (found == files.end()) return std::nullopt;
  return found->second.addedContents ? found->second.addedContents : ReadFile(root + "/" + found->first);
}

std::vector<std::string> AssetFolder::List(std::string_view prefix) const {
  std::vector<std::string> names;
  for (auto file = files.lower_bound(prefix); file != files.end() && file->first.starts_with(prefix); ++file) {
    names.push_back(file->first);
  }
  return names;
}

const Node* AssetFolder::FindSource(std::string_view path) {
  const auto found = files.find(YamlFile(path));
  if (found == files.end()) return nullptr;
  found->second.isExtended = true;
  return &Parse(*found);
}

const Node* AssetFolder::FindDocument(std::string_view path) {
  const auto found = files.find(YamlFile(path));
  if (found == files.end()) return nullptr;
  File& file = found->second;
  if (!file.document) {
    file.document = Expand(Parse(*found), *this);
    ShrinkToFit(*file.document);
    // Only a file that others extend needs its text as written again; any other is read anew if one ever does.
    if (!file.isExtended) file.source.reset();
  }
  return &*file.document;
}

const Node& AssetFolder::Parse(std::pair<const std::string, File>& entry) {
  auto& [name, file] = entry;
  if (!file.source) {
    const std::optional<std::string> contents = Read(name);
    if (!contents) Node{.line = 1, .file = name}.Fail("the file cannot be read");
    file.source = Node::Parse(*contents, name);
  }
  return *file.source;
}

}  // namespace tovake
