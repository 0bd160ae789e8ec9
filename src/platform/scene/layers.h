// Layers sort objects for physics queries and cameras. Their names are listed in assets/layers.yaml; the first is 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovake {

std::optional<int> FindLayer(std::string_view name);
// Empty for a layer without a name.
std::string LayerName(int layer);

struct LayerMask {
  static constexpr LayerMask All() { return {~0u}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  // Empty when no layer has that name.
  static LayerMask Named(std::string_view name);

  bool Contains(int layer) const { return (bits >> layer & 1) != 0; }
  LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  bool operator==(const LayerMask&) const = default;

  uint32_t bits = 0;
};

}  // namespace tovake
