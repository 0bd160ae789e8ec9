#pragma once

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/text_layout.h"

namespace tovake {

// A label. By default it is one line of plain text that shrinks, and then ends in dots, sooner than leave its
// rectangle. Assign `text` as often as you like: it is laid out only when it is drawn and has changed.
class Text : public Graphic, public TextStyle, public Measurable {
 public:
  static void Describe(Type<Text>& type);

  void SetText(const std::string& value) { text = value; }
  // As it is shown in the object's rectangle.
  const TextLayout& Layout();
  Vec2 Measure(Vec2 available) override;
  void Paint(Painter& painter, Rect rect) override;

  std::string text;
  float outline = 0.1f;  // as a fraction of the size, up to 0.18; it is thicker below, like a shadow
  Color outlineColor{0.1f, 0.08f, 0.2f, 1};

 private:
  struct CachedLayout {
    const TextLayout& For(const Text& label, Vec2 box);

    TextLayout layout;
    std::string text;
    TextStyle style;
    std::optional<Vec2> box;
  };

  CachedLayout shown;
  CachedLayout measured;
};

}  // namespace tovake
