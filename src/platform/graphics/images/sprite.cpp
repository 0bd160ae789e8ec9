/*
 * Reads the size and the sliced border from the text of an SVG and leaves the drawing to the
 * graphics device. Only the opening <svg> tag is searched, with a small scan rather than an XML
 * parser. Import keeps the whole text and throws a DataError when the size is missing or below one
 * pixel, or the border has a wrong count of numbers.
 */
#include "platform/graphics/images/sprite.h"

#include <charconv>

#include "platform/data/describe.h"
#include "platform/graphics/graphics_device.h"
#include "platform/scene/application.h"

namespace tovake {
namespace {

// The numbers in one attribute of the root element; none when it is absent.
std::vector<float> ReadRootAttribute(std::string_view svg, std::string_view name) {
  // Without an <svg> tag, find gives npos and the whole text is removed, so every attribute reads
  // as absent.
  svg.remove_prefix(std::min(svg.find("<svg"), svg.size()));
  const std::string_view root = svg.substr(0, svg.find('>'));
  size_t at = root.find(name);
  // A match needs white space before it and an equals sign right after, so "width" is not found
  // inside "stroke-width". The root starts with "<svg", so there is a character before any match.
  while (at != root.npos && !(std::isspace(root[at - 1]) && root.substr(at + name.size()).starts_with('='))) {
    at = root.find(name, at + 1);
  }

  std::vector<float> numbers;
  if (at == root.npos) return numbers;
  // Skips the equals sign and the opening quote. Numbers are parted by single spaces: "4 8 4 8"
  // gives four, while "24px" gives 24 and stops.
  for (at += name.size() + 2; at < root.size(); ++at) {
    float number = 0;
    const auto [end, error] = std::from_chars(root.data() + at, root.data() + root.size(), number);
    if (error != std::errc()) break;
    numbers.push_back(number);
    at = end - root.data();
    if (at == root.size() || root[at] != ' ') break;
  }
  return numbers;
}

}  // namespace

void Sprite::Describe(Type<Sprite>& type) { type.Extends<Texture>().FIELD(border); }
REGISTER_TYPE(Sprite);

void Sprite::Import(std::string contents) {
  svg = std::move(contents);
  const std::vector<float> width = ReadRootAttribute(svg, "width"), height = ReadRootAttribute(svg, "height");
  // Written as a negated test so that a NaN is refused too.
  if (width.empty() || height.empty() || !(width[0] >= 1 && height[0] >= 1)) {
    throw DataError("the <svg> element needs a width and a height in pixels");
  }
  size = {RoundToInt(width[0]), RoundToInt(height[0])};

  const std::vector<float> edges = ReadRootAttribute(svg, "data-border");
  if (edges.size() == 1) {
    border = Vec4(edges[0]);
  } else if (edges.size() == 4) {
    border = {edges[0], edges[1], edges[2], edges[3]};
  } else if (!edges.empty()) {
    throw DataError("data-border takes one number, or four: left, bottom, right, top");
  }
}

Pixels Sprite::GetPixels() const {
  GraphicsDevice* device = App().Find<GraphicsDevice>();
  // With no device the base class still gives an image of the right size, transparent wherever no
  // colours are stored.
  return device ? device->Rasterize(*this, size) : Texture::GetPixels();
}

}  // namespace tovake
