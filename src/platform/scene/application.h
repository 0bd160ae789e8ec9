#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/random.h"
#include "platform/scene/event.h"
#include "platform/scene/log.h"

namespace tovake {

class AssetFolder;
class ObjectSlots;
class World;

// The steps of a frame, in order. Component hooks run at the start of the phase of their name.
enum class FramePhase {
  Input,
  Online,   // answers from the service
  Network,  // packets and ticks
  FixedUpdate,
  Update,
  Timers,
  Routines,
  Tweens,
  Animation,
  NetworkRender,
  LateUpdate,
  Effects,  // the Present hooks: limbs posed, particles and trails
  Layout,
  Audio,
  Draw,
  EndOfFrame,  // followed by destruction and the scene swap
};

enum class TimeMode { Scaled, Unscaled };

// All in seconds. Times count from the Application's start and stand still during a frame.
struct Clock {
  float time = 0;
  float deltaTime = 0;  // scaled, and capped so that a stall does not leap
  float unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  int64_t frameCount = 0;
  double preciseTime = 0;
  double preciseUnscaledTime = 0;
  double unixTimeAtStart = 0;

  float Delta(TimeMode mode) const { return mode == TimeMode::Scaled ? deltaTime : unscaledDeltaTime; }
  double Now(TimeMode mode) const { return mode == TimeMode::Scaled ? preciseTime : preciseUnscaledTime; }
  double UnixTime() const { return unixTimeAtStart + preciseUnscaledTime; }
};

struct ApplicationSettings {
  // Seeded and dated from the machine, and reading the installed assets: what a real program starts from.
  static ApplicationSettings ForThisMachine(std::vector<std::string> scenes);

  std::vector<std::string> scenes;      // by build index: file names under scenes/, without the extension
  std::shared_ptr<AssetFolder> assets;  // Applications may share one; none means the installed assets
  uint64_t seed = 1;
  double unixTime = 1'800'000'000;
  // Never has a screen or a speaker, as a dedicated server: what is only seen or heard does no work at all.
  bool showsNothing = false;
};

// One running program: its scenes, clock, log and systems. It reads no real clock and opens no device itself, so any
// number of them can be stepped side by side in one process.
class Application {
 public:
  // Makes an Application the running one, which App() returns, until the scope ends.
  class Scope {
   public:
    explicit Scope(Application& application) : outer(std::exchange(running, &application)) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { running = outer; }

   private:
    Application* outer;
  };

  explicit Application(ApplicationSettings settings = {});
  ~Application();

  static Application* Running() { return running; }

  // Runs one frame, `seconds` of real time after the one before.
  void RunFrame(double seconds);
  Event<>& Phase(FramePhase phase) { return phases[static_cast<size_t>(phase)]; }

  // Asks the main loop to end after this frame.
  void Quit() { quitRequested = true; }
  bool IsQuitRequested() const { return quitRequested; }
  // True from just before QuittingEvent, while the scene is being taken down.
  bool IsQuitting() const { return quitting; }

  // The Application's one T: what was provided, else made now. Systems are destroyed in reverse order, after the scene.
  template <class T>
  T& Get() {
    void* found = FindLocal(&kKey<T>);
    return *static_cast<T*>(found ? found : MakeLocal(&kKey<T>, [] { return std::make_shared<T>(); }));
  }
  // Plugs in a device, or a stand-in for one.
  template <class T>
  T& Provide(std::shared_ptr<std::type_identity_t<T>> system) {
    return *static_cast<T*>(StoreLocal(&kKey<T>, std::move(system)));
  }
  // None unless a T was provided or made.
  template <class T>
  T* Find() const {
    return static_cast<T*>(FindLocal(&kKey<T>));
  }

  World& GetWorld() const { return *world; }
  size_t CountObjects() const;

 private:
  std::unique_ptr<ObjectSlots> slots;  // first, so that it outlives every handle

 public:
  const ApplicationSettings settings;
  const std::string version = TOVAKE_VERSION;
  Clock clock;
  Random random;  // the game's; effects that only some peers show draw from a generator of their own
  Log log;
  int targetFrameRate = 60;
  Event<> QuittingEvent;

 private:
  friend class Object;
  template <class T>
  friend class AppLocal;

  template <class T>
  static inline char kKey;  // only its address matters

  void* FindLocal(const void* key) const;
  void* MakeLocal(const void* key, const std::function<std::shared_ptr<void>()>& make);
  void* StoreLocal(const void* key, std::shared_ptr<void> value);
  void AdvanceClock(double seconds);
  void RunPhase(FramePhase phase);

  static inline Application* running = nullptr;

  std::array<Event<>, static_cast<size_t>(FramePhase::EndOfFrame) + 1> phases;
  std::unordered_map<const void*, void*> locals;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> localsByAge;
  // Systems are looked up many times a frame, so the last one found for each slot is kept here.
  struct FoundLocal {
    const void* key = nullptr;
    void* value = nullptr;
  };
  mutable std::array<FoundLocal, 64> foundLocals{};
  std::unique_ptr<World> world;
  double fixedTimeOwed = 0;
  bool quitRequested = false;
  bool quitting = false;
};

// The running Application. Calling it outside of any is a bug, and aborts.
Application& App();

// What would otherwise be a static variable: one value for each Application, made on first use.
template <class T>
class AppLocal {
 public:
  AppLocal() : make([] { return std::make_shared<T>(); }) {}
  explicit AppLocal(T initial) : make([initial] { return std::make_shared<T>(initial); }) {}
  AppLocal(const AppLocal&) = delete;
  AppLocal& operator=(const AppLocal&) = delete;

  T& operator*() const {
    void* found = App().FindLocal(this);
    return *static_cast<T*>(found ? found : App().MakeLocal(this, make));
  }
  T* operator->() const { return &**this; }

 private:
  std::function<std::shared_ptr<void>()> make;
};

}  // namespace tovake
