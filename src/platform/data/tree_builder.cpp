/*
 * Builds a tree of game objects from a parsed document in two passes. Assemble creates every
 * object and component depth first and records the node that each came from; ReadFields then fills
 * the components' fields. This order lets a field refer to an object that appears later in the
 * document. While fields are read, the builder is also the Reader that resolves their paths and
 * component keys through those records.
 */
#include "platform/data/tree_builder.h"

#include <unordered_map>

#include "platform/data/describe.h"
#include "platform/scene/world.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

class TreeBuilder : Reader {
 public:
  void Assemble(GameObject& object, const Node& node) {
    nodes[&object] = &node;
    for (const Node& entry : node.Map()) ReadEntry(object, entry);
  }

  void ReadFields() {
    for (const auto& [component, node] : components) {
      // Relative paths in the fields start from this object, so it is set before they are read.
      reading = &component->GetGameObject();
      // The cast to void* gives the start of the complete object, which field addresses are
      // counted from; a Component pointer may point inside it.
      component->FindType()->info().ReadFields(dynamic_cast<void*>(component), *node, *this);
    }
    // A separate loop, so that no OnLoaded runs while another component's fields are still unread.
    for (const auto& [component, node] : components) FinishLoading(*component, *node);
  }

 private:
  template <class T>
  T Read(const Node& node) {
    T value{};
    Codec<T>::Read(value, node, *this);
    return value;
  }

  void ReadEntry(GameObject& object, const Node& entry) {
    Transform& transform = object.GetTransform();
    const std::string& key = entry.key;
    if (key == "components") {
      for (const Node& component : entry.Map()) AddComponent(object, component);
    } else if (key == "children") {
      AddChildren(transform, entry);
    } else if (key == "position") {
      transform.SetLocalPosition(Read<Vec3>(entry));
    } else if (key == "rotation") {
      transform.SetLocalRotation(Read<Quat>(entry));
    } else if (key == "scale") {
      transform.SetLocalScale(Read<Vec3>(entry));
    } else if (key == "active") {
      object.SetActive(Read<bool>(entry));
    } else if (key == "name") {
      object.name = entry.Scalar();
    } else if (key == "tag") {
      object.tag = entry.Scalar();
    } else if (key == "layer") {
      object.layer = ReadLayer(entry);
    } else if (key != "before") {
      entry.Fail(fmt::format(
          "an object has no '{}'; it has extends, with, name, tag, layer, active, position, rotation, scale, before, "
          "components and children",
          key));
    }
  }

  void AddComponent(GameObject& object, const Node& node) {
    // A suffix tells apart several components of one class: "Light#2" gives the class "Light".
    // Without a '#', find gives npos and the whole key is taken.
    const std::string_view className = std::string_view(node.key).substr(0, node.key.find('#'));
    const RegisteredType* type = FindRegisteredType(className);
    if (!type || !type->info().IsOrExtends("Component") || className == "Transform") {
      node.Fail(fmt::format("unknown component type '{}'", className));
    }
    Component& component = object.AddComponent(type->CreateAs<Component>());
    components.emplace_back(&component, &node);
    nodes[&component] = &node;
  }

  void AddChildren(Transform& parent, const Node& children) {
    for (const Node& node : children.Map()) {
      GameObject& child = App().GetWorld().CreateOutsideScene(node.key, &parent);
      if (const Node* before = node.Find("before")) {
        // Children are created in document order, so only siblings listed earlier can be found.
        const Transform* sibling = parent.Find(before->Scalar());
        if (!sibling) before->Fail(fmt::format("there is no earlier sibling '{}'", before->text));
        child.GetTransform().SetSiblingIndex(sibling->SiblingIndex());
      }
      Assemble(child, node);
    }
  }

  GameObject* FindObject(const Node& node, std::string_view path) override {
    Transform* at = path.starts_with('/') ? &RootOfFile(node.file) : &reading->GetTransform();
    for (const std::string& step : Split(path, '/')) {
      // Split leaves an empty step for a leading or doubled slash, so "/Door//Handle" walks Door,
      // then Handle.
      if (step.empty() || step == ".") continue;
      at = step == ".." ? at->Parent() : at->Find(step);
      if (!at) return nullptr;
    }
    return &at->GetGameObject();
  }

  // Where the top level of `file` landed, at or above the object being read.
  Transform& RootOfFile(std::string_view file) {
    Transform* at = &reading->GetTransform();
    // The topmost object is the answer when no object below it lists the file.
    while (at->Parent()) {
      const std::vector<std::string_view>& files = nodes.at(&at->GetGameObject())->rootOf;
      if (std::find(files.begin(), files.end(), file) != files.end()) break;
      at = at->Parent();
    }
    return *at;
  }

  Object* FindComponent(GameObject& object, std::string_view key) override {
    Component* ofClass = nullptr;
    for (const auto& component : object.Components()) {
      const auto node = nodes.find(component.get());
      // An exact key wins at once, even over an earlier component whose class fits; that one is
      // only remembered as the fallback.
      if (node != nodes.end() && node->second->key == key) return component.get();
      if (!ofClass && component->FindType()->info().IsOrExtends(key)) ofClass = component.get();
    }
    return ofClass;
  }

  std::vector<std::pair<Component*, const Node*>> components;
  std::unordered_map<const Object*, const Node*> nodes;
  // Null until ReadFields runs, so nothing read during Assemble may resolve a relative path.
  GameObject* reading = nullptr;
};

}  // namespace

GameObject& BuildTree(const Node& document, std::string name, const std::function<void(GameObject&)>& onAssembled) {
  GameObject& root = App().GetWorld().CreateOutsideScene(std::move(name), nullptr);
  try {
    TreeBuilder builder;
    builder.Assemble(root, document);
    if (onAssembled) onAssembled(root);
    builder.ReadFields();
  } catch (...) {
    Destroy(root);
    throw;
  }
  return root;
}

}  // namespace tovake
