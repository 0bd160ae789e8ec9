/*
 * Keeps an event's subscribers in one shared vector that raises read and edits change. Add, Remove
 * and Unsubscribe go through Edit, which copies the vector first if a raise still holds it.
 * Subscribers whose owner has died are passed over by raises and counts, and swept out at the next
 * edit.
 */
#include "platform/scene/event.h"

#include <algorithm>

namespace tovake {

struct UntypedEvent::Subscriber {
  Owner owner;
  FunctionId id;
  Handler handler;
};

std::vector<UntypedEvent::Subscriber>& UntypedEvent::Edit() {
  if (!subscribers) {
    subscribers = std::make_shared<std::vector<Subscriber>>();
  } else if (subscribers.use_count() > 1) {
    subscribers = std::make_shared<std::vector<Subscriber>>(*subscribers);
  }
  std::erase_if(*subscribers, [](const Subscriber& subscriber) { return !subscriber.owner.IsAlive(); });
  return *subscribers;
}

void UntypedEvent::Add(Owner owner, FunctionId id, Handler handler) {
  Edit().push_back({owner, id, std::move(handler)});
}

void UntypedEvent::Remove(Owner owner, FunctionId id) {
  std::vector<Subscriber>& list = Edit();
  const auto latest = std::find_if(list.rbegin(), list.rend(), [&](const Subscriber& subscriber) {
    return subscriber.owner == owner && subscriber.id == id;
  });
  // A reverse iterator's base lies one place further on, hence the step: for a match at index 2,
  // latest.base() is index 3, and this erases index 2.
  if (latest != list.rend()) list.erase(std::next(latest).base());
}

void UntypedEvent::Unsubscribe(Owner owner) {
  std::erase_if(Edit(), [&](const Subscriber& subscriber) { return subscriber.owner == owner; });
}

size_t UntypedEvent::CountSubscribers() const {
  if (!subscribers) return 0;
  return std::count_if(subscribers->begin(), subscribers->end(),
                       [](const Subscriber& subscriber) { return subscriber.owner.IsAlive(); });
}

void UntypedEvent::RaiseToSubscribers(PackedArguments arguments) const {
  // Holding the pointer keeps the vector, and the handler now running, alive if that handler edits
  // or clears the event.
  const auto snapshot = subscribers;
  for (const Subscriber& subscriber : *snapshot) {
    if (subscriber.owner.IsAlive()) subscriber.handler(arguments);
  }
}

}  // namespace tovake
