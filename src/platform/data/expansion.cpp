/*
 * Rewrites a parsed tree depth first: texts receive their parameters or constants, and a map that
 * extends a file is merged over that file's own expansion. ExpandFile and ExpandNode call each
 * other, and the chain of files now being expanded is what stops a cycle. A '+' inside a nested
 * map may still be needed by the merge of a map around it, so these marks are dropped only once
 * the whole tree is done.
 */
#include "platform/data/expansion.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/data/asset_folder.h"

namespace tovake {
namespace {

// Removes the entry as well as returning it, so that it does not end up among the fields. On a
// node that is not a map it takes nothing.
std::optional<Node> Take(Node& map, std::string_view key) {
  Node* entry = map.Find(key);
  if (!entry) return std::nullopt;
  Node taken = std::move(*entry);
  map.items.erase(map.items.begin() + (entry - map.items.data()));
  return taken;
}

// Maps merge key by key; anything else is replaced, and so is a map by one that extends a file of its own.
void Merge(Node& base, Node change) {
  // A key written with nothing after it leaves a base map as it is, while over a scalar or a list
  // the null does replace.
  if (base.IsMap() && change.IsNull()) return;
  if (!base.IsMap() || !change.IsMap() || !change.rootOf.empty()) {
    base = std::move(change);
    return;
  }

  base.file = change.file;
  base.line = change.line;
  for (Node& entry : change.items) {
    const bool appends = entry.key.ends_with('+');
    if (appends) entry.key.pop_back();
    // Looked up anew for every entry, since adding or taking one can move the others in the
    // vector.
    Node* existing = base.Find(entry.key);
    // Comes before the test for a new key: otherwise removing a missing key would store the text
    // "remove" as its value.
    if (entry.IsScalar() && entry.text == "remove") {
      if (!Take(base, entry.key)) entry.Fail(fmt::format("there is no '{}' to remove", entry.key));
    } else if (!existing) {
      base.items.push_back(std::move(entry));
    } else if (appends) {
      // Called for its check alone: it fails unless the base has a list or a null, and the next
      // line makes a list of the null. [a, b] with key+: [c] gives [a, b, c].
      existing->List();
      existing->kind = Node::Kind::List;
      existing->items.insert(existing->items.end(), entry.List().begin(), entry.List().end());
    } else {
      Merge(*existing, std::move(entry));
    }
  }
}

// Appending to a list that no base has is setting it.
void DropAppendMarks(Node& node) {
  if (node.key.ends_with('+')) node.key.pop_back();
  for (Node& item : node.items) DropAppendMarks(item);
}

class Expander {
 public:
  explicit Expander(AssetFolder& folder) : folder(folder), constants(folder.FindSource("constants")) {}

  Node ExpandFile(Node file, const Node& arguments) {
    if (file.IsNull()) file.kind = Node::Kind::Map;
    const std::string_view name = file.file;
    // Pushed before Bind, whose defaults may extend files too and whose errors name the last file
    // on the chain.
    chain.push_back(name);
    Take(file, "abstract");
    const Node parameters = Bind(Take(file, "params").value_or(Node()), arguments);
    ExpandNode(file, parameters);
    // For a map, bases come first: when B extends A, the list is A, B.
    file.rootOf.push_back(name);
    chain.pop_back();
    return file;
  }

 private:
  Node Bind(Node parameters, const Node& arguments) {
    parameters.Map();
    // Defaults are expanded with no parameters, so they can use constants but not one another.
    for (Node& parameter : parameters.items) ExpandNode(parameter, Node());
    for (const Node& argument : arguments.Map()) {
      Node* parameter = parameters.Find(argument.key);
      if (!parameter) argument.Fail(fmt::format("{} has no parameter '{}'", chain.back(), argument.key));
      *parameter = argument;
    }
    return parameters;
  }

  void ExpandNode(Node& node, const Node& parameters) {
    if (node.IsScalar()) return Substitute(node, parameters);
    // Children go first, so the arguments in `with` are already filled in from this file's
    // parameters before they reach the extended file.
    for (Node& item : node.items) ExpandNode(item, parameters);

    const std::optional<Node> extends = Take(node, "extends");
    if (!extends) return;
    const Node* source = folder.FindSource(extends->Scalar());
    if (!source) extends->Fail(fmt::format("there is no file {}.yaml to extend", extends->text));
    // Only files still open count, so two entries side by side may extend the same file.
    if (std::find(chain.begin(), chain.end(), source->file) != chain.end()) {
      extends->Fail(fmt::format("{} extends itself", source->file));
    }

    Node base = ExpandFile(*source, Take(node, "with").value_or(Node()));
    // The base is the root of a file and has no key of its own, so it takes the one under which it
    // will stand.
    base.key = node.key;
    Merge(base, std::move(node));
    node = std::move(base);
  }

  // "$name" becomes the value itself, of whatever kind; "${name}" is spliced into a text.
  void Substitute(Node& node, const Node& parameters) const {
    std::string& text = node.text;
    // "$" and "$5" stay plain text, because a letter must follow.
    if (text.size() > 1 && text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1]))) {
      Node value = Lookup(node, text.substr(1), parameters);
      // The copy still carries the parameter's name as its key, which would rename the entry.
      value.key = std::move(node.key);
      node = std::move(value);
      return;
    }
    for (size_t start = text.find("${"); start != std::string::npos; start = text.find("${", start)) {
      const size_t end = text.find('}', start);
      if (end == std::string::npos) node.Fail("'${' is not closed");
      const std::string& value = Lookup(node, text.substr(start + 2, end - start - 2), parameters).Scalar();
      text.replace(start, end + 1 - start, value);
      // Goes on after the inserted value, so a "${" within it is not expanded again. With x = 12,
      // "a${x}b" becomes "a12b" and start moves from 1 to 3.
      start += value.size();
    }
  }

  const Node& Lookup(const Node& user, const std::string& name, const Node& parameters) const {
    // A parameter hides a constant of the same name.
    const Node* value = parameters.Find(name);
    if (!value && constants) value = constants->Find(name);
    if (!value) user.Fail(fmt::format("'${}' is neither one of this file's params nor in constants.yaml", name));
    return *value;
  }

  AssetFolder& folder;
  const Node* constants;
  std::vector<std::string_view> chain;  // the files being expanded, outermost first
};

}  // namespace

Node Expand(const Node& source, AssetFolder& folder) {
  Node document = Expander(folder).ExpandFile(source, Node());
  DropAppendMarks(document);
  return document;
}

}  // namespace tovake
