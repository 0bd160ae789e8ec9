/*
 * Measures glyphs with SDL_ttf and turns them into distance fields. Fonts does the work that needs
 * a font: advances and kernings are cached per face, and Render yields a glyph as a mask of ink.
 * GlyphInk::Field then works from that mask alone, in two steps: exact distances for each raster
 * pixel, then an average for each texel. Lengths leave here divided by a face's pixelsPerUnit,
 * which gives capitals the same height in every font.
 */
#include "platform/desktop/ui/fonts.h"

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace tovake {
namespace {

// In the order of `Font`.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf",
                                      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
                                      "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"};
constexpr float kHeadingTracking = 0.03f;  // its letters are set so tight that their outlines would merge
constexpr int kRasterSize = 144;
constexpr int kOversampling = 3;  // raster pixels per texel of the field
// Stands for no distance known yet, and must stay above any squared distance in a raster.
constexpr float kFar = 1e9f;

float Tracking(Font font) { return font == Font::Heading ? kHeadingTracking : 0; }

// Replaces each of `count` values by the least of (value[j] + squared distance to j): the lower envelope of parabolas.
void SpreadDistances(float* values, int count, int stride) {
  struct Parabola {
    int at;
    float height;
    float from;
  };
  std::vector<Parabola> envelope;
  envelope.reserve(count);
  for (int i = 0; i < count; ++i) {
    Parabola next{i, values[i * stride], -kFar};
    // A value without a source gives no parabola. If the whole line has none, the envelope stays
    // empty and the line is left as it was.
    if (next.height >= kFar) continue;
    for (; !envelope.empty(); envelope.pop_back()) {
      const Parabola& top = envelope.back();
      // Where the two parabolas cross: with heights of 0 at 0 and at 4, that is 16 / 8 = 2. If the
      // new one is already lower where the last one begins, the last one is hidden everywhere and
      // is dropped.
      next.from = (next.height - top.height + i * i - top.at * top.at) / (2 * (i - top.at));
      if (next.from > top.from) break;
    }
    envelope.push_back(next);
  }
  size_t nearest = 0;
  for (int i = 0; i < count && !envelope.empty(); ++i) {
    while (nearest + 1 < envelope.size() && envelope[nearest + 1].from < i) ++nearest;
    const Parabola& parabola = envelope[nearest];
    // The heights come from the envelope, so overwriting the values in place does no harm.
    values[i * stride] = parabola.height + (i - parabola.at) * (i - parabola.at);
  }
}

// For every pixel, the squared distance to the nearest pixel whose flag is `wanted`.
std::vector<float> SquaredDistances(const std::vector<uint8_t>& flags, Vec2Int size, bool wanted) {
  std::vector<float> distances(flags.size());
  for (size_t i = 0; i < flags.size(); ++i) distances[i] = flags[i] == wanted ? 0 : kFar;
  // Squared distances add up by axis, so one pass down the columns and one along the rows are
  // exact: a source 4 down and 3 across gives 16, then 16 + 9 = 25. The flags must be 0 or 1 to
  // compare equal to a bool.
  for (int x = 0; x < size.x; ++x) SpreadDistances(&distances[x], size.y, size.x);
  for (int y = 0; y < size.y; ++y) SpreadDistances(&distances[y * size.x], size.x, 1);
  return distances;
}

std::vector<uint8_t> DistanceField(const std::vector<uint8_t>& inked, Vec2Int size, float spread) {
  const std::vector<float> toInk = SquaredDistances(inked, size, true);
  const std::vector<float> toPaper = SquaredDistances(inked, size, false);
  const Vec2Int fieldSize = size / kOversampling;
  std::vector<float> sums(fieldSize.x * fieldSize.y);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const int i = y * size.x + x;
      // Positive in the ink and negative outside. The half pixel puts the edge between two
      // neighbours, which get 0.5 and -0.5.
      const float depth = inked[i] ? std::sqrt(toPaper[i]) - 0.5f : 0.5f - std::sqrt(toInk[i]);
      sums[y / kOversampling * fieldSize.x + x / kOversampling] += depth;
    }
  }
  std::vector<uint8_t> field(sums.size());
  // Divides by the 9 pixels of a texel and maps the spread to half the range. With a spread of 8,
  // a texel of depth 4 sums to 36 and becomes 0.75, stored as 191.
  const float scale = 0.5f / (spread * kOversampling * kOversampling);
  for (size_t i = 0; i < sums.size(); ++i) field[i] = RoundToInt(255 * Clamp01(0.5f + sums[i] * scale));
  return field;
}

}  // namespace

GlyphField GlyphInk::Field() const {
  if (inked.empty()) return {};
  return {size, DistanceField(inked, size * kOversampling, spread), bounds};
}

// The library is declared before the faces in Fonts, so it starts before any font is opened and
// quits after the last is closed.
Fonts::Library::Library() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
}

Fonts::Library::~Library() { TTF_Quit(); }

Fonts::Fonts() {
  for (size_t i = 0; i < faces.size(); ++i) {
    TTF_Font* font = TTF_OpenFont(kFontFiles[i], kRasterSize);
    if (!font) throw std::runtime_error(std::string("Cannot open ") + kFontFiles[i] + "; run scripts/packages.");
    faces[i].handle = {font, TTF_CloseFont};
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    int capHeight = 0;
    TTF_GlyphMetrics32(font, 'H', nullptr, nullptr, nullptr, &capHeight, nullptr);
    // Measured at the raster size, so dividing pixels by it makes an H exactly kCapHeight tall.
    faces[i].pixelsPerUnit = capHeight / kCapHeight;
  }
}

Fonts::Face& Fonts::FaceFor(Font font, char32_t& code) {
  for (const Font candidate : {font, Font::Body}) {
    Face& face = faces[static_cast<int>(candidate)];
    if (TTF_GlyphIsProvided32(face.handle.get(), code)) return face;
  }
  // The caller's code is changed too, so that it measures or draws the question mark and not the
  // missing character.
  code = '?';
  return faces[static_cast<int>(font)];
}

float Fonts::Advance(Font font, char32_t code) {
  // The entry is keyed by the font and code asked for, before FaceFor may change the code, so a
  // fallback is also looked up just once.
  const auto [entry, isNew] = faces[static_cast<int>(font)].advances.try_emplace(code);
  if (isNew) {
    const Face& face = FaceFor(font, code);
    int advance = 0;
    TTF_GlyphMetrics32(face.handle.get(), code, nullptr, nullptr, nullptr, nullptr, &advance);
    entry->second = advance / face.pixelsPerUnit + Tracking(font);
  }
  return entry->second;
}

// These fonts keep their kerning in shaping tables, so it is read off the width of the shaped pair.
float Fonts::Kerning(Font font, char32_t previous, char32_t next) {
  const auto isKerned = [](char32_t code) { return code >= 'A' && code <= 'z' && code != 'f'; };  // f forms ligatures
  if (!isKerned(previous) || !isKerned(next)) return 0;
  Face& face = faces[static_cast<int>(font)];
  // The first letter takes the upper 32 bits, so AV and VA have entries of their own.
  const auto [entry, isNew] = face.kernings.try_emplace(uint64_t{previous} << 32 | next);
  if (isNew) {
    const char pair[] = {' ', static_cast<char>(previous), static_cast<char>(next), ' ', 0};
    int width = 0;
    TTF_SizeUTF8(face.handle.get(), pair, &width, nullptr);
    // Each of the four advances includes the tracking, which the shaped width lacks, so it is
    // taken off four times. The clamp below lets a pair only move closer: -0.12 becomes -0.08, and
    // 0.01 becomes 0.
    const float unkerned = Advance(font, previous) + Advance(font, next) + 2 * Advance(font, ' ') - 4 * Tracking(font);
    entry->second = std::clamp(width / face.pixelsPerUnit - unkerned, -0.08f, 0.0f);
  }
  return entry->second;
}

GlyphInk Fonts::Render(Font font, char32_t code) {
  const Face& face = FaceFor(font, code);
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      TTF_RenderGlyph32_Blended(face.handle.get(), code, {255, 255, 255, 255}), SDL_FreeSurface);
  if (!surface) return {};

  const auto isInked = [&](int x, int y) {
    // The pitch counts bytes and a pixel has four. Alpha is the top byte, and a pixel counts as
    // ink from about half coverage.
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] >> 24 >= 128;
  };
  Vec2Int low{surface->w, surface->h};
  Vec2Int high{-1, -1};
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (!isInked(x, y)) continue;
      low = {std::min(low.x, x), std::min(low.y, y)};
      high = {std::max(high.x, x), std::max(high.y, y)};
    }
  }
  // No inked pixel was found, as for a space, so the result is empty and Field returns an empty
  // field.
  if (high.x < 0) return {};

  GlyphInk ink;
  ink.spread = GlyphField::kSpread * face.pixelsPerUnit;
  const int margin = CeilToInt(ink.spread);
  // Rounds up to whole texels, so that the raster divides evenly in DistanceField. Ink from 0 to
  // 10 with a margin of 6 needs 23 pixels: 22 / 3 + 1 gives 8 texels, or 24 pixels.
  ink.size = (high - low + 2 * margin) / kOversampling + 1;
  const Vec2Int size = ink.size * kOversampling;
  ink.inked.resize(size.x * size.y);
  for (int y = low.y; y <= high.y; ++y) {
    for (int x = low.x; x <= high.x; ++x) ink.inked[(y - low.y + margin) * size.x + x - low.x + margin] = isInked(x, y);
  }

  int left = 0;
  int top = 0;
  TTF_GlyphMetrics32(face.handle.get(), code, &left, nullptr, nullptr, &top, nullptr);
  // The bottom left corner relative to the pen, with y upwards: for a left of 4, a top of 100, a
  // margin of 6 and a height of 120, it is (-2, -14).
  const Vec2 corner(left - margin, top + margin - size.y);
  ink.bounds = {corner / face.pixelsPerUnit, (corner + Vec2(size)) / face.pixelsPerUnit};
  return ink;
}

}  // namespace tovake
