/*
 * Turns YAML text into a tree of Nodes and gives the checked access to it that reports mistakes by
 * file and line. The parser's events drive NodeBuilder: a list or map waits on a stack while its
 * contents arrive, and each finished node goes through Add to the one that encloses it. The
 * outermost node becomes the root.
 */
#include "platform/data/node.h"

#include <fmt/core.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace tovake {
namespace {

// Builds the tree straight from the parser's events, which is quicker than its own tree and shows duplicate keys.
class NodeBuilder : public YAML::EventHandler {
 public:
  explicit NodeBuilder(std::string_view file) : root{.line = 1, .file = file} {}

  Node root;

 private:
  // Aliases can multiply a small file into a huge tree.
  static constexpr size_t kMostAliasedNodes = 200'000;

  // A list or map whose end has not come yet. In a map, pendingKey holds the key whose value is
  // still to come.
  struct OpenNode {
    Node node;
    YAML::anchor_t anchor;
    std::optional<Node> pendingKey;
  };

  Node Make(Node::Kind kind, const YAML::Mark& mark) const {
    // The parser counts lines from 0.
    return {.kind = kind, .line = mark.line + 1, .file = root.file};
  }

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(Make(Node::Kind::Null, mark), anchor); }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    // An anchor is stored only when its node is complete, so one that is still open is not found
    // here.
    const auto found = anchors.find(anchor);
    if (found == anchors.end()) Make(Node::Kind::Null, mark).Fail("an alias cannot stand inside its own anchor");
    // Counted over the whole file and before the copy is made: an anchor of 1,000 nodes can be
    // used 200 times, and the next use fails.
    aliasedNodes += CountNodes(found->second);
    if (aliasedNodes > kMostAliasedNodes) Make(Node::Kind::Null, mark).Fail("aliases make this file too large");
    Add(found->second, YAML::NullAnchor);
  }

  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override {
    Node node = Make(Node::Kind::Scalar, mark);
    node.text = value;
    Add(std::move(node), anchor);
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    open.push_back({Make(Node::Kind::List, mark), anchor});
  }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    open.push_back({Make(Node::Kind::Map, mark), anchor});
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapEnd() override { Close(); }

  void Close() {
    OpenNode closed = std::move(open.back());
    // Popped before Add, which must see the enclosing node on top.
    open.pop_back();
    // The trees of the data files last as long as the program: none keeps room for more entries than it has.
    closed.node.items.shrink_to_fit();
    Add(std::move(closed.node), closed.anchor);
  }

  void Add(Node node, YAML::anchor_t anchor) {
    // Stored before the node gets a key, so an alias brings only the value.
    if (anchor != YAML::NullAnchor) anchors[anchor] = node;
    if (open.empty()) {
      root = std::move(node);
      return;
    }
    OpenNode& parent = open.back();
    // In a map, keys and values arrive in turn. For "speed: 3" the first call keeps "speed" as the
    // pending key, and the second gives that key to the 3 and adds it.
    if (parent.node.IsMap() && !parent.pendingKey) {
      if (parent.node.Find(node.Scalar())) node.Fail(fmt::format("duplicate key '{}'", node.text));
      parent.pendingKey = std::move(node);
      return;
    }
    if (const std::optional<Node> key = std::exchange(parent.pendingKey, std::nullopt)) {
      node.key = key->text;
      // A list or map that begins below its key is reported at the key's line.
      node.line = key->line;
    }
    parent.node.items.push_back(std::move(node));
  }

  static size_t CountNodes(const Node& node) {
    size_t count = 1;
    for (const Node& item : node.items) count += CountNodes(item);
    return count;
  }

  std::vector<OpenNode> open;
  std::map<YAML::anchor_t, Node> anchors;
  size_t aliasedNodes = 0;
};

}  // namespace

Node Node::Parse(const std::string& yaml, std::string_view file) {
  std::istringstream stream(yaml);
  NodeBuilder builder(file);
  try {
    // Reads the first document only. A DataError thrown by the builder is no YAML::Exception and
    // passes through with its own location.
    YAML::Parser(stream).HandleNextDocument(builder);
  } catch (const YAML::Exception& error) {
    Node{.line = error.mark.line + 1, .file = file}.Fail(error.msg);
  }
  return std::move(builder.root);
}

const std::string& Node::Scalar() const {
  if (!IsScalar()) Fail(key.empty() ? "expected a single value" : fmt::format("'{}' takes a single value", key));
  return text;
}

const std::vector<Node>& Node::List() const {
  if (!IsList() && !IsNull()) Fail(key.empty() ? "expected a list" : fmt::format("'{}' takes a list", key));
  return items;
}

const std::vector<Node>& Node::Map() const {
  if (!IsMap() && !IsNull()) Fail(key.empty() ? "expected a map" : fmt::format("'{}' takes a map", key));
  return items;
}

const Node* Node::Find(std::string_view name) const {
  // Any kind of node may be asked: one that is not a map simply has no such entry.
  if (!IsMap()) return nullptr;
  for (const Node& entry : items) {
    if (entry.key == name) return &entry;
  }
  return nullptr;
}

Node* Node::Find(std::string_view name) { return const_cast<Node*>(std::as_const(*this).Find(name)); }

Node Node::KeyNode() const { return {.kind = Kind::Scalar, .line = line, .file = file, .text = key}; }

std::string Node::ToString() const {
  // The lengths keep texts that contain brackets or colons from being mistaken for structure: the
  // scalar "ab" gives "12:ab()", which is kind 1, length 2. File and line are left out, but the
  // order of a map's entries counts.
  std::string result = fmt::format("{}{}:{}(", static_cast<int>(kind), text.size(), text);
  for (const Node& item : items) result += fmt::format("{}:{}{}", item.key.size(), item.key, item.ToString());
  return result + ")";
}

void Node::Fail(std::string_view message) const {
  // Marked as located, so that FinishLoading does not put a second position in front.
  throw DataError(fmt::format("{}:{}: {}", file, line, message), true);
}

}  // namespace tovake
