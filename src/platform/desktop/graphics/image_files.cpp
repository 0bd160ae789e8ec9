/*
 * Converts between image files and Pixels with SDL. Loaded or drawn surfaces pass through
 * ToPixels, which brings them to one layout, and failures come back as an empty optional or false.
 * Resized is the common scaler, which DrawSvg uses to stretch a drawing to the size asked for.
 */
#include "platform/desktop/graphics/image_files.h"

#include <SDL_image.h>

#include <memory>

namespace tovake {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype([](SDL_Surface* surface) { SDL_FreeSurface(surface); })>;
using Stream = std::unique_ptr<SDL_RWops, decltype([](SDL_RWops* stream) { SDL_RWclose(stream); })>;

// The stream reads the caller's bytes in place, so they must outlive it. SDL gives null for an
// empty buffer.
Stream Open(const void* bytes, size_t count) { return Stream(SDL_RWFromConstMem(bytes, static_cast<int>(count))); }

std::optional<Pixels> ToPixels(Surface loaded) {
  const Surface surface(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
  if (!surface) return std::nullopt;
  Pixels pixels{{surface->w, surface->h}, std::vector<Color32>(static_cast<size_t>(surface->w) * surface->h)};
  // A surface may pad its rows, so they are copied by pitch into rows of exactly four bytes a
  // pixel.
  SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, pixels.colors.data(), surface->w * 4);
  return pixels;
}

// Colours are weighed by alpha, so clear pixels do not tint the result: opaque red beside clear
// green gives pure red with alpha 255 / 2 = 127.
Color32 Average(const Pixels& source, Vec2Int from, Vec2Int to) {
  uint64_t r = 0, g = 0, b = 0, alpha = 0;
  for (int y = from.y; y < to.y; ++y) {
    for (int x = from.x; x < to.x; ++x) {
      const Color32 color = source.At(x, y);
      r += color.r * color.a, g += color.g * color.a, b += color.b * color.a, alpha += color.a;
    }
  }
  if (alpha == 0) return {};
  const auto share = [](uint64_t sum, uint64_t count) { return static_cast<uint8_t>(sum / count); };
  return {share(r, alpha), share(g, alpha), share(b, alpha), share(alpha, (to.x - from.x) * (to.y - from.y))};
}

}  // namespace

std::optional<Pixels> DecodeImageFile(std::span<const uint8_t> file) {
  const Stream stream = Open(file.data(), file.size());
  if (!stream || !(IMG_isPNG(stream.get()) || IMG_isJPG(stream.get()))) return std::nullopt;
  // SDL_FALSE leaves the closing to stream; otherwise it would be closed twice.
  return ToPixels(Surface(IMG_Load_RW(stream.get(), SDL_FALSE)));
}

std::optional<Pixels> DrawSvg(std::string_view svg, Vec2Int size) {
  // The library keeps the drawing's shape, so it may come out short on one side.
  const Stream stream = Open(svg.data(), svg.size());
  std::optional<Pixels> pixels =
      ToPixels(Surface(stream ? IMG_LoadSizedSVG_RW(stream.get(), size.x, size.y) : nullptr));
  return pixels ? std::optional(Resized(std::move(*pixels), size)) : std::nullopt;
}

bool SavePng(const Pixels& pixels, const std::string& path) {
  // The surface borrows the pixels without copying them, and saving only reads them, hence the
  // cast.
  const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.colors.data()), pixels.size.x,
                                                           pixels.size.y, 32, pixels.size.x * 4,
                                                           SDL_PIXELFORMAT_RGBA32));
  return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Pixels Resized(Pixels source, Vec2Int size) {
  if (source.size == size) return source;
  Pixels result{size, std::vector<Color32>(static_cast<size_t>(size.x) * size.y)};
  if (source.colors.empty()) return result;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      // From 5 wide to 2, the new pixels cover 0 to 2 and 2 to 5, ends excluded. From 2 wide to 4,
      // the first range would be 0 to 0, and the + 1 keeps one source pixel in it.
      const Vec2Int from(x * source.size.x / size.x, y * source.size.y / size.y);
      const Vec2Int to(std::max(from.x + 1, (x + 1) * source.size.x / size.x),
                       std::max(from.y + 1, (y + 1) * source.size.y / size.y));
      result.colors[x + y * size.x] = Average(source, from, to);
    }
  }
  return result;
}

}  // namespace tovake
