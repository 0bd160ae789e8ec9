/*
 * Translates between layer names and numbers by a name's position in the "layers" document, which
 * is looked up on each call.
 */
#include "platform/scene/layers.h"

#include "platform/data/asset_folder.h"
#include "platform/scene/application.h"

namespace tovake {

std::optional<int> FindLayer(std::string_view name) {
  const Node* layers = App().settings.assets->FindDocument("layers");
  if (!layers) return std::nullopt;
  // A LayerMask has 32 bits, one for each layer.
  if (layers->items.size() > 32) layers->Fail("there can be at most 32 layers");
  for (size_t i = 0; i < layers->items.size(); ++i) {
    if (layers->items[i].text == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string LayerName(int layer) {
  const Node* layers = App().settings.assets->FindDocument("layers");
  return layers && layer >= 0 && layer < std::ssize(layers->items) ? layers->items[layer].text : "";
}

// The third name in the list is layer 2 and gives the bits 4; an unknown name gives a mask that
// contains no layer.
LayerMask LayerMask::Named(std::string_view name) {
  const std::optional<int> layer = FindLayer(name);
  return layer ? Of(*layer) : LayerMask();
}

}  // namespace tovake
