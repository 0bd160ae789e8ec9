/*
 * Reads the state and geometry of UI objects, and adjusts scroll positions and label texts. The
 * functions keep no state between calls. Most of the geometry is a conversion between screen,
 * world, local and texture space, so each step depends on the space its input is in. The raycast
 * and the ellipsis also use the application's canvas system and font metrics.
 */
#include "framework/ui/widgets/ui_helpers.h"

#include "platform/text/utf8.h"
#include "platform/ui/controls.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace tovake {

std::string DropdownExtensions::GetSelectedOptionText(const Dropdown& dropdown) {
  // A negative value becomes a huge unsigned one, so the single comparison below rejects both
  // "nothing selected" and an index past the end.
  const auto index = static_cast<size_t>(dropdown.Value());
  return index < dropdown.options.size() ? dropdown.options[index] : "";
}

void UIHelper::ToggleAllSelectablesInteractability(bool interactable) {
  for (Selectable* selectable : FindObjectsOfType<Selectable>()) selectable->interactable = interactable;
}

std::optional<std::vector<std::string>> UIHelper::GetTextLines(Text* text) {
  if (!text || text->text.empty()) return std::nullopt;
  const std::vector<TextLayout::Line>& lines = text->Layout().lines;
  std::vector<std::string> result;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line runs up to the start of the next, and the last one to the end of the text. With
    // offsets 0 and 6 in 11 bytes, the lines take 6 and 5 bytes.
    const size_t end = i + 1 < lines.size() ? lines[i + 1].offset : text->text.size();
    result.push_back(text->text.substr(lines[i].offset, end - lines[i].offset));
  }
  return result;
}

Vec2 UIHelper::ScreenToTextureCoord(const RawImage& image, Vec2 screenPos, const Camera* camera) {
  const Rect rect = LocalRect(image.GetTransform());
  const Vec2 fromCorner = ScreenToLocal(image.GetTransform(), screenPos, camera) - rect.min;
  // Scales units to pixels: 50 units from the left of an image 200 wide, with a texture of 100
  // pixels, is pixel 25.
  const Vec2 pixel = fromCorner * Vec2(image.texture->size) / rect.Size();
  // Floor rather than a cast, which would round -0.5 to 0 and put a point just outside the image
  // on its first pixel.
  return {std::floor(pixel.x), std::floor(pixel.y)};
}

bool UIHelper::IsRaycastHitGameObject(const GameObject& target, const Canvas* canvas) {
  if (!canvas) return false;
  // The middle rather than the pivot, which may lie on the very edge.
  const Transform& transform = target.GetTransform();
  const Vec3 middle = transform.TransformPoint({LocalRect(transform).Center(), 0});
  const CanvasSystem::Item* hit = App().Get<CanvasSystem>().Raycast(WorldToScreen(middle, canvas->EventCamera()));
  // A hit on a descendant counts too, such as a label lying on top of its button.
  return hit && hit->object->GetTransform().IsChildOf(transform);
}

Vec2 RectTransformUtilityExtensions::GetRectTransformSize(RectTransform& rectTransform) {
  const Rect rect = rectTransform.GetRect();
  const Transform& transform = rectTransform.GetTransform();
  // Dividing by the world scale undoes it: a width of 100 at scale 2 spans 200 in the world and
  // comes out as 100 again.
  return (transform.TransformPoint({rect.max, 0}) - transform.TransformPoint({rect.min, 0})) / transform.WorldScale();
}

Rect RectTransformUtilityExtensions::GetRectTransformBounds(const RectTransform& rectTransform) {
  return WorldRect(rectTransform.GetTransform());
}

void ScrollRectUtility::SnapToItem(ScrollRect& scrollRect, RectTransform& itemTransform) {
  // Otherwise leftover scrolling could carry the content away from the new position.
  scrollRect.StopMovement();
  RectTransform& content = *scrollRect.content;
  const Vec3 middle = itemTransform.GetTransform().TransformPoint({itemTransform.GetRect().Center(), 0});
  // Half the view's width minus the item's middle within the content. In a view 400 wide, a middle
  // at 500 gives 200 - 500 = -300. A middle at 50 gives 150, which the clamp turns into 0, so no
  // gap opens on the left.
  const float x =
      LocalRect(scrollRect.GetTransform()).Size().x / 2 - content.GetTransform().InverseTransformPoint(middle).x;
  content.SetAnchoredPosition({std::clamp(x, -content.GetRect().Size().x, 0.0f), content.AnchoredPosition().y});
}

void UITextUtility::SetTextWithEllipsis(Text& textComponent, const std::string& value) {
  constexpr std::string_view kEllipsis = "...";
  // A copy, so the trial layout leaves the label's own style alone. It must cut the text without
  // adding dots, and treat tags as plain characters, for its count to be comparable with the code
  // points of the value.
  TextStyle style = textComponent;
  if (style.overflow == TextOverflow::Ellipsis) style.overflow = TextOverflow::Truncate;
  style.rich = false;
  TextLayout layout;
  layout.Build(value, style, LocalRect(textComponent.GetTransform()).Size(), App().Get<FontMetrics>());

  const auto visible = static_cast<size_t>(layout.visibleCharacters);
  // Makes room for the dots without going below zero. If 8 of 12 characters fit, 5 are kept and
  // "..." follows; if only 2 fit, the text is just "...".
  const size_t kept = visible - std::min(visible, kEllipsis.size());
  textComponent.text =
      visible < CountCodePoints(value) ? fmt::format("{}{}", FirstCodePoints(value, kept), kEllipsis) : value;
}

}  // namespace tovake
