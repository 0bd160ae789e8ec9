#pragma once

#include <string>

#include "platform/graphics/images/texture.h"

namespace tovake {

// An image that can be drawn sharp at any size: an .svg file, or a Picture.
class Sprite : public Texture {
 public:
  static constexpr const char* kFileExtension = ".svg";
  static void Describe(Type<Sprite>& type);

  // Reads the root element's `width`, `height`, and `data-border`, which is one number or four.
  void Import(std::string contents) override;
  Pixels GetPixels() const override;

  std::string svg;
  Vec4 border;  // the edges that a sliced image does not stretch: left, bottom, right, top
};

}  // namespace tovake
