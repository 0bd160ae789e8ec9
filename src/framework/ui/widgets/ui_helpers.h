// Questions about controls, rectangles and texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

class Camera;
class Canvas;
class Dropdown;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;

namespace DropdownExtensions {
// Empty when there are no options.
std::string GetSelectedOptionText(const Dropdown& dropdown);
}  // namespace DropdownExtensions

namespace UIHelper {

void ToggleAllSelectablesInteractability(bool interactable);
// As laid out, line breaks included. None for no label or an empty one.
std::optional<std::vector<std::string>> GetTextLines(Text* text);
// The pixel under a screen point, from the bottom left; outside the texture for a point outside the image.
Vec2 ScreenToTextureCoord(const RawImage& image, Vec2 screenPos, const Camera* camera);
// Whether the foremost thing at the target's place on the screen is the target, or inside it.
bool IsRaycastHitGameObject(const GameObject& target, const Canvas* canvas);

}  // namespace UIHelper

namespace RectTransformUtilityExtensions {

// From its bottom left to its top right corner in the world, in its own units.
Vec2 GetRectTransformSize(RectTransform& rectTransform);
Rect GetRectTransformBounds(const RectTransform& rectTransform);

}  // namespace RectTransformUtilityExtensions

namespace ScrollRectUtility {
// Centres an item of a horizontal view whose content starts at its left edge.
void SnapToItem(ScrollRect& scrollRect, RectTransform& itemTransform);
}  // namespace ScrollRectUtility

namespace UITextUtility {
// Sets the text itself to what fits, ending in "...".
void SetTextWithEllipsis(Text& textComponent, const std::string& value);
}  // namespace UITextUtility

}  // namespace tovake
