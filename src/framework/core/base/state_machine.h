#pragma once

#include <map>

#include "platform/scene/event.h"

namespace tovake {

// Runs the hooks of an enumeration's states. The owner keeps the state itself, and reports it once per step.
template <class T>
class StateMachine {
 public:
  struct StateHooks {
    Event<T> onEnter;  // with the state that was left
    Event<T> onExit;   // with the state being entered
    Event<> onUpdate;
  };

  StateHooks& operator[](T state) { return states[state]; }

  // The state of the last step is updated first, even when the owner has moved on since. Exit and enter follow the pair
  // that is passed: a state that came and went between two steps is exited without having been entered.
  void Update(T currentState, T previousState) {
    states[previousFrame.first].onUpdate.Raise();
    if (previousFrame == std::pair(currentState, previousState)) return;
    states[previousState].onExit.Raise(currentState);
    states[currentState].onEnter.Raise(previousState);
    previousFrame = {currentState, previousState};
  }

 private:
  std::map<T, StateHooks> states;
  std::pair<T, T> previousFrame{};
};

}  // namespace tovake
