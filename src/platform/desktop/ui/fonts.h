#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/text_layout.h"

struct _TTF_Font;

namespace tovake {

// A glyph as a distance field, from which it is drawn sharp at any size and with any outline.
struct GlyphField {
  static constexpr float kSpread = 0.2f;  // the distance, at size 1, from the edge (128) to 0 or 255

  Vec2Int size;
  std::vector<uint8_t> distances;  // top row first
  Rect bounds;                     // around the pen, at size 1
};

// A glyph as the font draws it, before it becomes a field. That last step needs no font, so any thread may take it.
struct GlyphInk {
  GlyphField Field() const;

  Vec2Int size;                // of the field; the ink has a few pixels for each of its texels
  std::vector<uint8_t> inked;  // none for a glyph with nothing to draw
  float spread = 0;            // in pixels of the ink
  Rect bounds;
};

// The typefaces of the game, read from the system's font folder.
class Fonts : public FontMetrics {
 public:
  Fonts();  // throws when a font file is missing

  float Advance(Font font, char32_t code) override;
  float Kerning(Font font, char32_t previous, char32_t next) override;
  GlyphInk Render(Font font, char32_t code);

 private:
  struct Face {
    std::unique_ptr<_TTF_Font, void (*)(_TTF_Font*)> handle{nullptr, nullptr};
    float pixelsPerUnit = 1;
    std::unordered_map<char32_t, float> advances;
    std::unordered_map<uint64_t, float> kernings;
  };
  struct Library {
    Library();
    ~Library();
  };

  // Falls back on the body font, which covers the most scripts, and then on a question mark.
  Face& FaceFor(Font font, char32_t& code);

  Library library;
  std::array<Face, 3> faces;
};

}  // namespace tovake
