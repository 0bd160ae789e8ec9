/*
 * Creates, copies, finds and destroys game objects, and leaves to the World what enters the scene,
 * is refreshed or is doomed. Objects are made outside the scene and entered afterwards, so a
 * copied tree is whole before EnterScene gets it. Both Instantiate functions for game objects go
 * through InstantiateInactive, which has a TreeCopier duplicate the tree, and they restore the
 * original's active flag as their last step. Component lookups on one object are cached, and
 * AddComponent clears that cache.
 */
#include "platform/scene/game_object.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/describe.h"
#include "platform/scene/world.h"

namespace tovake {
namespace {

// Copies a tree in two passes: first the objects and fields, then the links, once all that they can point to exists.
class TreeCopier : LinkVisitor {
 public:
  // Links wait until the whole tree stands, because a component near the root may refer to one
  // further down that is copied later.
  GameObject& Copy(const GameObject& original) {
    GameObject& root = CopyObject(original, nullptr);
    for (Component* component : components) VisitLinks(*component, *this);
    return root;
  }

 private:
  GameObject& CopyObject(const GameObject& original, Transform* parent) {
    GameObject& copy = App().GetWorld().CreateOutsideScene(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.SetActive(original.IsActiveSelf());

    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    copies[&original] = &copy;
    // The Transform needs its own entry, since CopyComponent, which records the other components,
    // does not run for it.
    copies[&from] = &to;

    // Starts at 1 because the Transform, at index 0, already exists on the new object and was
    // filled in above.
    for (size_t i = 1; i < original.Components().size(); ++i) CopyComponent(*original.Components()[i], copy);
    for (const Transform* child : from.Children()) CopyObject(child->GetGameObject(), &to);
    return copy;
  }

  void CopyComponent(const Component& original, GameObject& owner) {
    const RegisteredType* type = original.FindType();
    if (!type) throw std::logic_error(original.DebugName() + " cannot be copied: its class lacks REGISTER_TYPE");
    Component& copy = owner.AddComponent(type->CreateAs<Component>());
    CopyFields(original, copy);
    copies[&original] = &copy;
    components.push_back(&copy);
  }

  // A reference that is absent, or points outside the original tree, finds no entry in the map and
  // is left as it is.
  void Visit(UntypedRef& ref) override {
    if (const auto copy = copies.find(ref.GetObject()); copy != copies.end()) ref = UntypedRef(copy->second);
  }

  std::unordered_map<const Object*, Object*> copies;
  std::vector<Component*> components;
};

void CollectTagged(const std::vector<Transform*>& transforms, std::string_view tag, std::vector<GameObject*>& found) {
  for (const Transform* transform : transforms) {
    GameObject& object = transform->GetGameObject();
    // Nothing below an inactive object is active in the hierarchy, so the whole branch can be
    // skipped.
    if (!object.IsActiveInHierarchy()) continue;
    if (object.tag == tag) found.push_back(&object);
    CollectTagged(transform->Children(), tag, found);
  }
}

}  // namespace

void GameObject::Describe(Type<GameObject>& type) {
  type.Extends<Object>().METHOD(SetActive).METHOD(IsActiveSelf).METHOD(IsActiveInHierarchy);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  World& world = App().GetWorld();
  GameObject& object = world.CreateOutsideScene(std::move(name), nullptr);
  world.EnterScene(object, parent);
  return object;
}

// The cache is cleared first because a remembered null may no longer hold. The component knows its
// object and is indexed before CatchUp runs. `added` refers to the component itself, not to its
// slot in the vector, so it stays valid if the vector grows meanwhile.
Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  ForgetMatches();
  Component& added = *components.emplace_back(std::move(component));
  added.gameObject = this;
  App().GetWorld().Index(added);
  added.CatchUp();
  return added;
}

// A null is remembered too, so asking again for a component that is not there costs no second
// search.
Component* GameObject::FirstMatch(Matcher matches) const {
  for (const MatchFound& known : matchesFound) {
    if (known.matches == matches) return known.found;
  }
  const auto found = std::ranges::find_if(components, [&](const auto& component) { return matches(*component); });
  return matchesFound.emplace_back(matches, found == components.end() ? nullptr : found->get()).found;
}

void GameObject::SetActive(bool value) {
  // Only a real change reaches the World; setting the same value again does nothing.
  if (std::exchange(activeSelf, value) != value) App().GetWorld().Refresh(*this);
}

std::string GameObject::DebugName() const {
  return transform->Parent() ? transform->Parent()->GetGameObject().DebugName() + "/" + name : name;
}

GameObject& InstantiateInactive(const GameObject& original, Transform* parent) {
  GameObject& copy = TreeCopier().Copy(original);
  // The copy has taken over the original's flag, so it is switched off before it enters the scene.
  // Objects below the root keep their own flags.
  copy.SetActive(false);
  App().GetWorld().EnterScene(copy, parent);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  GameObject& copy = InstantiateInactive(original, parent);
  copy.SetActive(original.IsActiveSelf());
  return copy;
}

GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& copy = InstantiateInactive(original, parent);
  copy.GetTransform().SetPositionAndRotation(position, rotation);
  copy.SetActive(original.IsActiveSelf());
  return copy;
}

void Destroy(GameObject& object) { App().GetWorld().Doom(object); }

void Destroy(Component& component) {
  if (&component == &component.GetTransform()) throw std::logic_error("A Transform goes only with its object");
  App().GetWorld().Doom(component);
}

Component* FindActiveComponent(ComponentSearch::Matcher matches, std::vector<Component*>* all) {
  return App().GetWorld().FindActive(matches, all);
}

// For "Canvas/Play" the slash is at 6: the root must be named "Canvas", and "Play" is looked up
// below it. Roots may share a name, so one that lacks the rest of the path does not end the
// search.
GameObject* FindObject(std::string_view path) {
  const size_t slash = path.find('/');
  for (Transform* root : SceneRoots()) {
    if (root->GetName() != path.substr(0, slash)) continue;
    Transform* found = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    if (found) return &found->GetGameObject();
  }
  return nullptr;
}

std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  CollectTagged(SceneRoots(), tag, found);
  return found;
}

const std::vector<Transform*>& SceneRoots() { return App().GetWorld().SceneRoots(); }

}  // namespace tovake
