/*
 * Runs layered state machines and turns them into a pose. Loading resolves the controller's names
 * to indexes; each animator then builds its own parameter values, states and behaviour copies in
 * Prepare, on first use. In LateUpdate every layer in turn looks for a transition and then
 * advances its playbacks, a stack with the current state on top of those still fading out.
 * OnPresent only reads those times and weights and blends them through the Rig, so the states run
 * the same whether or not anything is drawn.
 */
#include "platform/animation/animator.h"

#include "platform/data/describe.h"

namespace tovake {
namespace {

template <class Value>
int IndexOf(const Dictionary<std::string, Value>& dictionary, const std::string& name, const char* kind) {
  // Gives the place in the dictionary's order. Prepare fills the animator's own vectors in that
  // same order, so one index serves both.
  const auto found =
      std::find_if(dictionary.begin(), dictionary.end(), [&](auto& entry) { return entry.first == name; });
  if (found == dictionary.end()) throw DataError(fmt::format("the animator has no {} '{}'", kind, name));
  return static_cast<int>(found - dictionary.begin());
}

std::unique_ptr<StateBehaviour> CopyOf(StateBehaviour& original) {
  auto copy = original.FindType()->CreateAs<StateBehaviour>();
  CopyFields(original, *copy);
  return copy;
}

}  // namespace

void AnimatorController::Parameter::Describe(Type<Parameter>& type) { type.FIELD(type).FIELD(value); }

void AnimatorController::State::Describe(Type<State>& type) {
  type.OPTIONAL(clip).FIELD(length).FIELD(speed).FIELD(speedParameter).FIELD(behaviours);
}

void AnimatorController::Transition::Describe(Type<Transition>& type) {
  type.FIELD(from).FIELD(to).FIELD(when).FIELD(exitTime).FIELD(duration);
}

void AnimatorController::Layer::Describe(Type<Layer>& type) { type.FIELD(states).FIELD(transitions); }

void AnimatorController::Describe(Type<AnimatorController>& type) {
  type.Extends<Asset>().FIELD(parameters).FIELD(layers);
}
REGISTER_TYPE(AnimatorController);

void AnimatorController::OnLoaded() {
  for (auto& [parameterName, parameter] : parameters) parameter.hash = parameterName;
  for (Layer& layer : layers) {
    // OnLateUpdate enters state 0 of each layer without asking whether there is one.
    if (layer.states.empty()) throw DataError("an animator layer needs a state");
    for (auto& [stateName, state] : layer.states) {
      // Normalised times are divided by the state's length, so 0 must not get through.
      if (state.length <= 0) throw DataError(fmt::format("the state '{}' needs a length above 0", stateName));
      if (!state.speedParameter.empty()) state.speedIndex = IndexOf(parameters, state.speedParameter, "parameter");
    }
    for (Transition& transition : layer.transitions) {
      // One exit time anywhere in the layer turns off the short cut in TakeTransition for the
      // whole layer, since the passing of time alone can then make a transition apply.
      layer.waitsForExitTime |= transition.exitTime != 0;
      if (!transition.from.empty()) transition.fromIndex = IndexOf(layer.states, transition.from, "state");
      transition.toIndex = IndexOf(layer.states, transition.to, "state");
      for (const auto& [parameter, value] : transition.when) {
        transition.conditions[static_cast<size_t>(IndexOf(parameters, parameter, "parameter"))] = value;
        transition.hasTrigger |= parameters.Find(parameter)->type == AnimatorParameterType::Trigger;
      }
    }
  }
}

void Animator::Describe(Type<Animator>& type) {
  type.Extends<Component>().FIELD(controller).FIELD(clips).FIELD(speed).FIELD(unscaledTime);
  type.Method("Play", [](Animator& self, const std::string& state) { self.Play(state); });
  type.Method("SetTrigger", [](Animator& self, const std::string& trigger) { self.SetTrigger(trigger); });
}
REGISTER_TYPE(Animator);

void Animator::OnLoaded() {
  if (!controller) return;
  for (const auto& entry : clips) {
    const auto hasState = [&](const AnimatorController::Layer& layer) { return layer.states.Contains(entry.first); };
    if (std::none_of(controller->layers.begin(), controller->layers.end(), hasState)) {
      throw DataError(fmt::format("the animator has no state '{}'", entry.first));
    }
  }
}

void Animator::SetFloat(AnimatorHash parameter, float value) {
  if (float* stored = FindParameter(parameter)) *stored = value;
}

float Animator::GetFloat(AnimatorHash parameter) {
  const float* stored = FindParameter(parameter);
  return stored ? *stored : 0;
}

// The span stays valid while the animator lives, since Prepare fills the values once and nothing
// resizes them afterwards.
std::span<float> Animator::ParameterValues() {
  Prepare();
  return values;
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration) {
  Prepare();
  for (Layer& layer : layers) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
      // The fade is a share of the entered state's length: 0.25 of a state of 2 seconds fades for
      // 0.5 seconds.
      if (layer.states[i].name == stateName) return Enter(layer, i, normalizedDuration * layer.states[i].length);
    }
  }
  LogWarning("{} has no animator state '{}'", DebugName(), stateName);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  Prepare();
  const Layer& found = layers.at(static_cast<size_t>(layer));
  // Before the first update, and after being disabled, nothing plays; the default playback then
  // reports the first state at time 0.
  const Playback playback = found.playbacks.empty() ? Playback() : found.playbacks.back();
  const State& state = found.states[playback.state];
  return {state.name, playback.time / state.length, state.length};
}

void Animator::OnLateUpdate() {
  Prepare();
  const float seconds = App().clock.Delta(unscaledTime ? TimeMode::Unscaled : TimeMode::Scaled) * speed;
  // A behaviour may disable the animator during a layer's turn, so each turn asks again. The
  // transition comes before the advance, so a state entered here already moves by this frame's
  // time.
  for (size_t i = 0; i < layers.size() && IsActiveAndEnabled(); ++i) {
    if (layers[i].playbacks.empty()) Enter(layers[i], 0, 0);
    TakeTransition(layers[i], controller->layers[i]);
    Advance(layers[i], seconds);
  }
}

void Animator::OnDisable() {
  for (Layer& layer : layers) layer.playbacks.clear();
}

void Animator::Prepare() {
  if (!layers.empty() || !values.empty()) return;
  for (const auto& [name, parameter] : controller->parameters) {
    values.push_back(parameter.value);
    hashes.push_back(parameter.hash);
  }
  for (const AnimatorController::Layer& graph : controller->layers) {
    Layer& layer = layers.emplace_back();
    for (const auto& [name, settings] : graph.states) {
      // An entry in `clips` wins even when it holds no clip; the state then lasts its set length
      // and moves nothing.
      const Ref<AnimationClip> clip = clips.Contains(name) ? *clips.Find(name) : settings.clip;
      State& state = layer.states.emplace_back(State{name, &settings, clip, clip ? clip->length : settings.length});
      for (const Ref<StateBehaviour>& behaviour : settings.behaviours) state.behaviours.push_back(CopyOf(*behaviour));
    }
  }
}

float* Animator::FindParameter(AnimatorHash parameter) {
  Prepare();
  const auto found = std::ranges::find(hashes, parameter);
  if (found != hashes.end()) return &values[static_cast<size_t>(found - hashes.begin())];
  LogWarning("{} was asked for an animator parameter that {} lacks", DebugName(), controller->DebugName());
  return nullptr;
}

// A behaviour may enter a state or disable the animator, so nothing here holds on to a playback while one runs.
void Animator::Enter(Layer& layer, size_t state, float fadeDuration) {
  for (size_t i = 0; i < layer.playbacks.size(); ++i) {
    // The copy is taken before the mark, because Notify skips an exited playback. One that an
    // earlier entry has marked is still skipped, so it gets no second exit call.
    const Playback earlier = layer.playbacks[i];
    if (earlier.state != state) continue;
    layer.playbacks[i].exited = true;
    Notify(layer, earlier, &StateBehaviour::OnStateExit);
  }
  // With nothing beneath there is nothing to fade from, so the state has full weight at once.
  layer.playbacks.push_back({state, layer.playbacks.empty() ? 0 : fadeDuration});
  Notify(layer, layer.playbacks.back(), &StateBehaviour::OnStateEnter);
}

void Animator::TakeTransition(Layer& layer, const AnimatorController::Layer& graph) {
  if (layer.playbacks.empty()) return;
  const Playback current = layer.playbacks.back();
  // A time below 0, as a state played backwards reaches, holds back even a transition without an exit time.
  const bool isStill = !graph.waitsForExitTime && current.time >= 0;
  if (isStill && current.state == layer.stillState && std::ranges::equal(values, layer.stillValues)) return;
  const int state = static_cast<int>(current.state);
  for (const AnimatorController::Transition& transition : graph.transitions) {
    const bool leaves =
        transition.fromIndex < 0 ? transition.toIndex != state || transition.hasTrigger : transition.fromIndex == state;
    // An exit time of 0.9 in a state of 2 seconds holds the transition back until 1.8 seconds.
    if (!leaves || current.time < transition.exitTime * layer.states[current.state].length) continue;
    const auto holds = [this](const auto& condition) { return values[condition.first] == condition.second; };
    if (!std::all_of(transition.conditions.begin(), transition.conditions.end(), holds)) continue;

    // Triggers are used up before Enter, so that one which a behaviour sets again there is kept.
    // The layers share the values, so a trigger used here is cleared for the layers after this one
    // too.
    for (const auto& [index, value] : transition.conditions) {
      const auto& parameter = (controller->parameters.begin() + static_cast<ptrdiff_t>(index))->second;
      if (parameter.type == AnimatorParameterType::Trigger) values[index] = 0;
    }
    return Enter(layer, static_cast<size_t>(transition.toIndex), transition.duration);
  }
  if (!isStill) return;
  layer.stillState = current.state;
  layer.stillValues.assign(values.begin(), values.end());
}

void Animator::Advance(Layer& layer, float seconds) {
  for (Playback& playback : layer.playbacks) {
    const AnimatorController::State& settings = *layer.states[playback.state].settings;
    // The state's own speed changes only its time. The fade runs on the animator's seconds, so a
    // state at speed 0 still fades in.
    playback.time +=
        seconds * settings.speed * (settings.speedIndex < 0 ? 1 : values[static_cast<size_t>(settings.speedIndex)]);
    playback.fadeTime += seconds;
  }
  const auto isCovering = [](const Playback& playback) { return playback.Weight() >= 1; };
  // A playback of full weight hides all beneath it, so those leave from the bottom up, each with
  // its exit call. With weights 1, 0.5 and 1 the first two go and only the last stays. The test is
  // made anew each round, because an exit call may change the list.
  while (layer.playbacks.size() > 1 && std::any_of(layer.playbacks.begin() + 1, layer.playbacks.end(), isCovering)) {
    const Playback covered = layer.playbacks.front();
    layer.playbacks.erase(layer.playbacks.begin());
    Notify(layer, covered, &StateBehaviour::OnStateExit);
  }
  for (size_t i = 0; i < layer.playbacks.size(); ++i) Notify(layer, layer.playbacks[i], &StateBehaviour::OnStateUpdate);
}

void Animator::Notify(Layer& layer, Playback playback, Notification notification) {
  if (playback.exited) return;
  const State& state = layer.states[playback.state];
  const AnimatorStateInfo info{state.name, playback.time / state.length, state.length};
  for (const auto& behaviour : state.behaviours) ((*behaviour).*notification)(*this, info);
}

void Animator::OnPresent() {
  rig.Reset();
  for (const Layer& layer : layers) {
    // From here on, a limb that this layer's clips do not key, or a state without a clip, falls
    // back to what the earlier layers made.
    rig.BeginLayer();
    for (const Playback& playback : layer.playbacks) {
      rig.Blend(GetTransform(), layer.states[playback.state].clip, playback.time, playback.Weight());
    }
  }
  rig.Apply();
}

}  // namespace tovake
