/*
 * Registers the marker components and the fields that they hold, and answers the prefab question
 * with an error line and false, whatever object is given.
 */
#include "devtools/aids/editor_aids.h"

#include "platform/data/describe.h"

namespace tovake {

void GizmosCube::Describe(Type<GizmosCube>& type) { type.Extends<Component>().FIELD(shaded).FIELD(wireframe); }
REGISTER_TYPE(GizmosCube);

REGISTER_TYPE(GizmosIcon);

void HierarchySelector::Describe(Type<HierarchySelector>& type) { type.Extends<Component>().FIELD(selections); }
REGISTER_TYPE(HierarchySelector);

void LagSimulator::Describe(Type<LagSimulator>& type) { type.Extends<Component>().FIELD(amount); }
REGISTER_TYPE(LagSimulator);

bool EditorHelper::IsPrefabInstance(const GameObject&) {
  LogError("This function should not called outside of editor.");
  return false;
}

}  // namespace tovake
