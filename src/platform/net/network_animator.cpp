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
  return animator;
}

void NetworkAnimator::StoreState() {
  if (!HasStateAuthority() || !FindAnimator()) return;
  auto stored = values.Get();
  auto counts = changes.Get();
  for (size_t i = 0; i < parameters.size(); ++i) {
    const float value = FromThousandths(ToThousandths(animator->GetFloat(parameters[i])));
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
    if (std::exchange(appliedChanges[i], counts[i]) != counts[i]) animator->SetFloat(parameters[i], values.Get()[i]);
  }
}

}  // namespace tovake
