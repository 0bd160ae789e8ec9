#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovake {

// A mistake in a data file. The message is one line; when it comes from a Node it starts with "file:line: ".
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message, bool isLocated = false)
      : std::runtime_error(message), isLocated(isLocated) {}

  bool isLocated;
};

// A value in a data file, which knows where it was written.
struct Node {
  enum class Kind { Null, Scalar, List, Map };

  // `file` must outlive the result. Throws DataError for bad YAML and for a duplicate key.
  static Node Parse(const std::string& yaml, std::string_view file);

  bool IsNull() const { return kind == Kind::Null; }
  bool IsScalar() const { return kind == Kind::Scalar; }
  bool IsList() const { return kind == Kind::List; }
  bool IsMap() const { return kind == Kind::Map; }

  // Each fails when the node is of another kind. A null counts as an empty list or map.
  const std::string& Scalar() const;
  const std::vector<Node>& List() const;
  const std::vector<Node>& Map() const;

  const Node* Find(std::string_view name) const;
  Node* Find(std::string_view name);
  // A scalar holding this map entry's key.
  Node KeyNode() const;
  // Equal for nodes that hold the same value.
  std::string ToString() const;

  [[noreturn]] void Fail(std::string_view message) const;

  Kind kind = Kind::Null;
  int line = 0;
  std::string_view file;
  std::string key;  // of a map's entry
  std::string text;
  std::vector<Node> items;               // a list's items or a map's entries, in file order
  std::vector<std::string_view> rootOf;  // the files whose top level was merged into this map
};

}  // namespace tovake
