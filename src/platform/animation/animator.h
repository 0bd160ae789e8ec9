#pragma once

#include <optional>
#include <span>

#include "platform/animation/animation_clip.h"

namespace tovake {

class Animator;

// The hash of a parameter's name.
struct AnimatorHash {
  constexpr AnimatorHash() = default;
  constexpr AnimatorHash(std::string_view name) {
    for (const char c : name) value = (value ^ static_cast<unsigned char>(c)) * 16777619;
  }
  constexpr AnimatorHash(const char* name) : AnimatorHash(std::string_view(name)) {}
  AnimatorHash(const std::string& name) : AnimatorHash(std::string_view(name)) {}
  bool operator==(const AnimatorHash&) const = default;

  uint32_t value = 2166136261;
};

struct AnimatorStateInfo {
  std::string_view name;
  float normalizedTime = 0;  // in lengths of the state since it was entered; goes on past 1
  float length = 0;
};

// Code attached to a state. Each animator works with copies of its own, so a behaviour may keep state.
class StateBehaviour : public Asset {
 public:
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  // Also runs while the state fades out.
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

NAMED_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger);

// A state machine for each layer. A later layer overrides the limbs that its clips key.
class AnimatorController : public Asset {
 public:
  struct Parameter {
    static void Describe(Type<Parameter>& type);

    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;
    AnimatorHash hash;
  };

  struct State {
    static void Describe(Type<State>& type);

    Ref<AnimationClip> clip;  // a state without one lasts `length` and moves nothing
    float length = 1;
    float speed = 1;
    std::string speedParameter;  // multiplies the speed
    std::vector<Ref<StateBehaviour>> behaviours;

    int speedIndex = -1;
  };

  struct Transition {
    static void Describe(Type<Transition>& type);

    std::string from;  // empty for any other state; with a trigger, for any state at all
    std::string to;
    Dictionary<std::string, float> when;  // the values that parameters must have; 1 for a set trigger
    float exitTime = 0;                   // the normalised time that the state must have reached
    float duration = 0.1f;                // of the cross-fade, in seconds

    int fromIndex = -1;
    int toIndex = 0;
    Dictionary<size_t, float> conditions;
    bool hasTrigger = false;
  };

  struct Layer {
    static void Describe(Type<Layer>& type);

    Dictionary<std::string, State> states;  // it starts in the first
    std::vector<Transition> transitions;    // the first that applies is taken

    bool waitsForExitTime = false;  // some transition does
  };

  static void Describe(Type<AnimatorController>& type);
  void OnLoaded() override;

  Dictionary<std::string, Parameter> parameters;
  std::vector<Layer> layers;
};

// Runs an AnimatorController on its object's tree. Where nothing is drawn the states still run, but no limb is moved.
// Being disabled sends it back to its first states; parameters keep their values.
class Animator : public Component {
 public:
  static void Describe(Type<Animator>& type);
  void OnLoaded() override;

  // An unknown parameter is ignored after a warning, and reads as 0.
  void SetFloat(AnimatorHash parameter, float value);
  float GetFloat(AnimatorHash parameter);
  void SetInteger(AnimatorHash parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
  int GetInteger(AnimatorHash parameter) { return static_cast<int>(GetFloat(parameter)); }
  void SetBool(AnimatorHash parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
  // Stays set until a transition uses it.
  void SetTrigger(AnimatorHash parameter) { SetFloat(parameter, 1); }
  // In the order of the controller's parameters.
  std::span<float> ParameterValues();

  // Both take the first layer that has the state. The fade's length is a share of that state's.
  void Play(std::string_view stateName) { CrossFade(stateName, 0); }
  void CrossFade(std::string_view stateName, float normalizedDuration);
  // During a cross-fade, the state being entered.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0);

  Ref<AnimatorController> controller;
  Dictionary<std::string, Ref<AnimationClip>> clips;  // by state name, in place of the controller's
  float speed = 1;
  bool unscaledTime = false;

 private:
  struct State {
    std::string_view name;
    const AnimatorController::State* settings = nullptr;
    Ref<AnimationClip> clip;
    float length = 1;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
  };

  struct Playback {
    size_t state = 0;
    float fadeDuration = 0;
    float fadeTime = 0;
    float time = 0;
    bool exited = false;  // the state has been entered again, and this one only fades

    float Weight() const { return fadeTime < fadeDuration ? fadeTime / fadeDuration : 1; }
  };

  struct Layer {
    std::vector<State> states;
    std::vector<Playback> playbacks;  // the current state last, over those that still fade out

    // Where the last look found no transition to take. Without an exit time to wait for, which transition applies
    // follows from the state and the parameters alone, so the look is not made again until one of them changes.
    size_t stillState = SIZE_MAX;
    std::vector<float> stillValues;
  };

  using Notification = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&);

  void OnLateUpdate() override;
  // Poses the limbs from the layers' times.
  void OnPresent() override;
  void OnDisable() override;

  void Prepare();
  float* FindParameter(AnimatorHash parameter);
  void Enter(Layer& layer, size_t state, float fadeDuration);
  void TakeTransition(Layer& layer, const AnimatorController::Layer& graph);
  void Advance(Layer& layer, float seconds);
  void Notify(Layer& layer, Playback playback, Notification notification);

  std::vector<float> values;
  std::vector<AnimatorHash> hashes;  // of the parameters, beside their values
  std::vector<Layer> layers;
  Rig rig;
};

}  // namespace tovake
