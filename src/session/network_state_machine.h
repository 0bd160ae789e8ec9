// What the game's states and the round's states share.
#pragma once

#include "framework/core/base/state_machine.h"
#include "platform/data/named_enum.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

// What the host does in one state of the enumeration T.
template <class T>
class HostStateBehaviour : public Component {
 public:
  virtual T State() const = 0;
  virtual void OnEnter(T /*prevState*/) { ResetState(); }
  // Each tick in the state; OnUpdate is a component's hook for frames.
  virtual void OnStateUpdate() {}
  virtual void OnExit(T /*nextState*/) {}

 protected:
  virtual void ResetState() { pendingExitState = false; }

  bool pendingExitState = false;  // it has asked for another state, and sits out its last update
};

// A state that every peer can read, and whose behaviours the host runs. A subclass describes the four values.
template <class T>
class NetworkStateMachine : public NetworkBehaviour {
 public:
  Networked<T> Previous;
  Networked<T> Current;
  Networked<TickTimer> Delay;
  Networked<T> DelayedState;

 protected:
  // The log lines of a change: with the state's name, and for a delayed one also the seconds.
  using SetLine = fmt::format_string<std::string>;
  using DelayLine = fmt::format_string<std::string, float&>;

  NetworkStateMachine(SetLine setLine, DelayLine delayLine) : setLine(setLine), delayLine(delayLine) {}

  void AddStateBehaviour(HostStateBehaviour<T>& behaviour) {
    auto& hooks = stateMachine[behaviour.State()];
    hooks.onEnter.Subscribe(&behaviour, &HostStateBehaviour<T>::OnEnter);
    hooks.onUpdate.Subscribe(&behaviour, &HostStateBehaviour<T>::OnStateUpdate);
    hooks.onExit.Subscribe(&behaviour, &HostStateBehaviour<T>::OnExit);
  }

  // On the host only. The state is entered on the next tick.
  void SetState(T newState) {
    if (!HasStateAuthority() || newState == Current) return;
    LogInfo(setLine, EnumName(newState));
    Previous = Current;
    Current = newState;
  }

  void DelaySetState(T newState, float delay) {
    LogInfo(delayLine, EnumName(newState), delay);
    Delay = TickTimer::CreateFromSeconds(Runner(), delay);
    DelayedState = newState;
  }

  void OnTick() override {
    if (Delay->Expired(Runner())) {
      Delay = TickTimer();
      SetState(DelayedState);
    }
    stateMachine.Update(Current, Previous);
  }

 private:
  SetLine setLine;
  DelayLine delayLine;
  StateMachine<T> stateMachine;
};

}  // namespace tovake
