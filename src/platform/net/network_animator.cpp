#include "platform/net/network_animator.h"

#include "platform/animation/animator.h"
#include "platform/net/describe_network.h"

namespace tovake {

REGISTER_TYPE(NetworkAnimator);

void NetworkAnimator::Describe(Type<NetworkAnimator>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(animator).FIELD(parameters).NETWORKED(values).NETWORKED(changes);
}

void NetworkAnimator::OnLoaded() {
  if (parameters.size() > kMaxParameters) throw DataError(fmt::format("list at most {} parameters", kMaxParameters));
}

Animator* NetworkAnimator::FindAnimator() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
  if (!animator || IsPlaced() || !animator->controller) return animator;
  placedIn = animator;
  placedFor = animator->controller;
  const auto& known = animator->controller->parameters;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const auto found =
        std::ranges::find(known, AnimatorHash(parameters[i]), [](const auto& entry) { return entry.second.hash; });
    places[i] = found == known.end() ? -1 : static_cast<int>(found - known.begin());
  }
  return animator;
}

bool NetworkAnimator::IsPlaced() const { return placedIn == animator && placedFor == animator->controller; }

// None for a parameter that the animator lacks, which its own lookup then warns of.
float* NetworkAnimator::FindValue(size_t parameter) {
  if (!IsPlaced() || places[parameter] < 0) return nullptr;
  return &animator->ParameterValues()[static_cast<size_t>(places[parameter])];
}

void NetworkAnimator::StoreState() {
  if (!HasStateAuthority() || !FindAnimator()) return;
  auto stored = values.Get();
  auto counts = changes.Get();
  for (size_t i = 0; i < parameters.size(); ++i) {
    const float* found = FindValue(i);
    const float value = FromThousandths(ToThousandths(found ? *found : animator->GetFloat(parameters[i])));
    if (std::exchange(stored[i], value) != value) ++counts[i];
  }
  if (counts == changes.Get()) return;
  values = stored;
  changes = counts;
}

void NetworkAnimator::Draw() {
  if (!IsProxy() || !FindAnimator()) return;
  const auto counts = changes.Get();
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (std::exchange(appliedChanges[i], counts[i]) == counts[i]) continue;
    if (float* found = FindValue(i)) {
      *found = values.Get()[i];
    } else {
      animator->SetFloat(parameters[i], values.Get()[i]);
    }
  }
}

}  // namespace tovake
