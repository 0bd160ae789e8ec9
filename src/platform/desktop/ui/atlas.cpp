/*
 * Places images on shelves, which are rows of a fixed height stacked down a page, and uploads them
 * there. Add tries the pages in order and opens a new one when none has room.
 */
#include "platform/desktop/ui/atlas.h"

namespace tovake {
namespace {

constexpr int kLargestShared = Atlas::kPageSize / 3;  // anything larger gets a page of its own

}  // namespace

Atlas::Page::Page(Vec2Int size) : size(size) {
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<Color32> blank(size.x * size.y);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool Atlas::Page::Allocate(Vec2Int wanted, Vec2Int& place) {
  auto shelf = std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) {
    // A shelf takes images of at least two thirds of its height, so little is wasted: one of
    // height 30 accepts 20 to 30.
    return wanted.y <= s.height && wanted.y * 3 >= s.height * 2 && s.used + wanted.x <= size.x;
  });
  if (shelf == shelves.end()) {
    const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height + 1;
    if (top + wanted.y > size.y || wanted.x > size.x) return false;
    shelf = shelves.insert(shelf, {top, wanted.y, 0});
  }
  place = {shelf->used, shelf->y};
  // The spare texel keeps linear filtering from reaching a neighbour.
  shelf->used += wanted.x + 1;
  return true;
}

Atlas::Region Atlas::Add(const Pixels& pixels) {
  const bool isShared = std::max(pixels.size.x, pixels.size.y) <= kLargestShared;
  Vec2Int place;
  auto page =
      std::find_if(pages.begin(), pages.end(), [&](Page& p) { return isShared && p.Allocate(pixels.size, place); });
  if (page == pages.end()) {
    page = pages.emplace(page, isShared ? Vec2Int(kPageSize) : pixels.size);
    // An image with a page of its own fills it, so nothing else fits there later.
    page->Allocate(pixels.size, place);
  }
  glBindTexture(GL_TEXTURE_2D, page->texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, place.x, place.y, pixels.size.x, pixels.size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.colors.data());

  // Texel centres: an image 10 wide at x = 0 spans 0.5 to 9.5. The rows run downwards, so last.y
  // is the bottom.
  const Vec2 first = (Vec2(place) + 0.5f) / Vec2(page->size);
  const Vec2 last = (Vec2(place + pixels.size) - 0.5f) / Vec2(page->size);
  return {page->texture, {first.x, last.y}, {last.x, first.y}};
}

size_t Atlas::CountTexels() const {
  size_t count = 0;
  for (const Page& page : pages) count += page.size.x * page.size.y;
  return count;
}

}  // namespace tovake
