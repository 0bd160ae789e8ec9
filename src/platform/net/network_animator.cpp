/*
 * Carries chosen animator parameters from the peer with state authority to the proxies. StoreState
 * reads them, and for each one that changed stores the value and raises its change count; Draw
 * writes those whose count differs from the one it last applied. Both reach the values through
 * places remembered for the current animator and controller.
 */
#include "platform/net/network_animator.h"

#include "platform/animation/animator.h"
#include "platform/net/describe_network.h"

namespace tovake {

REGISTER_TYPE(NetworkAnimator);

void NetworkAnimator::Describe(Type<NetworkAnimator>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(animator).FIELD(parameters).NETWORKED(values).NETWORKED(changes);
}

void NetworkAnimator::OnLoaded() {
  // The arrays of values, counts and places have this fixed size and are indexed by parameter.
  if (parameters.size() > kMaxParameters) throw DataError(fmt::format("list at most {} parameters", kMaxParameters));
}

Animator* NetworkAnimator::FindAnimator() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
  return animator;
}

// None for a parameter that the animator lacks, which its own lookup then warns of, and for all of them while it has no
// controller.
std::array<float*, NetworkAnimator::kMaxParameters> NetworkAnimator::FindValues() {
  std::array<float*, kMaxParameters> found{};
  const uint64_t controller = animator->controller.Id();
  // The search by hash runs again only when the animator or its controller is another one. Without
  // a controller nothing is remembered, so the next call tries again.
  if (animator.Id() != placedIn || controller != placedFor) {
    if (!animator->controller) return found;
    placedIn = animator.Id();
    placedFor = controller;
    const auto& known = animator->controller->parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
      const auto place =
          std::ranges::find(known, AnimatorHash(parameters[i]), [](const auto& entry) { return entry.second.hash; });
      places[i] = place == known.end() ? -1 : static_cast<int>(place - known.begin());
    }
  }
  std::span<float> known;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (places[i] < 0) continue;
    if (known.empty()) known = animator->ParameterValues();
    found[i] = &known[static_cast<size_t>(places[i])];
  }
  return found;
}

void NetworkAnimator::StoreState() {
  if (!HasStateAuthority() || !FindAnimator()) return;
  const auto found = FindValues();
  auto stored = values.Get();
  auto counts = changes.Get();
  bool isChanged = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Compared after conversion to thousandths, so a change that this removes is not sent.
    const float value = FromThousandths(ToThousandths(found[i] ? *found[i] : animator->GetFloat(parameters[i])));
    if (std::exchange(stored[i], value) == value) continue;
    ++counts[i];
    isChanged = true;
  }
  // Leaves the networked properties unwritten when nothing changed.
  if (!isChanged) return;
  values = stored;
  changes = counts;
}

void NetworkAnimator::Draw() {
  if (!IsProxy() || !FindAnimator()) return;
  const auto counts = changes.Get();
  std::optional<std::array<float*, kMaxParameters>> found;
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Any difference counts, so a count that wraps around still works. A value that went from 0 to
    // 1 and back between two draws is written too, while parameters with an unchanged count keep
    // what the local animator gave them.
    if (std::exchange(appliedChanges[i], counts[i]) == counts[i]) continue;
    // Looked up at the first change, so a draw without changes costs no search.
    if (!found) found = FindValues();
    if (float* value = (*found)[i]) {
      *value = values.Get()[i];
    } else {
      animator->SetFloat(parameters[i], values.Get()[i]);
    }
  }
}

}  // namespace tovake
