#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/layers.h"

namespace tovake {

class GameObject;
class Transform;

namespace TransformExtensions {

void Reset(Transform& transform);
// Turns toward the position without tilting.
void LookAtPlanar(Transform& transform, Vec3 position);
// The children stay in place until the end of the frame; with `immediate` they are switched off and detached now.
void ClearChildren(Transform& transform, bool immediate = false);
void RecycleChildren(Transform& transform);

}  // namespace TransformExtensions

// Unknown names, and numbers outside 0 to 31, are ignored.
namespace LayerHelper {

void SetLayerRecursively(GameObject& target, int layer);
// Uses the mask's lowest layer.
void SetLayerRecursively(GameObject& target, LayerMask layerMask);

bool ContainsLayer(LayerMask mask, int layer);
inline LayerMask Inverse(LayerMask mask) { return {~mask.bits}; }
LayerMask LayerNamesToMask(const std::vector<std::string>& layerNames);
LayerMask LayerNumbersToMask(const std::vector<int>& layerNumbers);
LayerMask AddToMask(LayerMask mask, const std::vector<std::string>& layerNames);
LayerMask RemoveFromMask(LayerMask mask, const std::vector<std::string>& layerNames);

std::vector<int> MaskToLayerNumbers(LayerMask mask);
std::vector<std::string> MaskToLayerNames(LayerMask mask);
std::string MaskToString(LayerMask mask, std::string_view delimiter = ", ");

}  // namespace LayerHelper
}  // namespace tovake
