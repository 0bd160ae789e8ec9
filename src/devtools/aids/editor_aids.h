// Marks for an editor. There is none, so they only hold their data.
#pragma once

#include <string>

#include "platform/data/dictionary.h"
#include "platform/scene/game_object.h"

namespace tovake {

class GizmosCube : public Component {
 public:
  static void Describe(Type<GizmosCube>& type);

  bool shaded = true;
  bool wireframe = true;
};

class GizmosIcon : public Component {};

// Objects of the scene, by names of the developer's choosing.
class HierarchySelector : public Component {
 public:
  static void Describe(Type<HierarchySelector>& type);

  Dictionary<std::string, Ref<GameObject>> selections;
};

class LagSimulator : public Component {
 public:
  static void Describe(Type<LagSimulator>& type);

  int amount = 0;
};

namespace EditorHelper {
bool IsPrefabInstance(const GameObject& object);
}  // namespace EditorHelper

}  // namespace tovake
