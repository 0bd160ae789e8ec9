/*
 * Runs a program frame by frame and keeps its systems. RunFrame makes its Application the running
 * one, moves the clock, goes through the phases in order, then finishes destruction and scene
 * loading. Systems sit in three places that must agree: localsByAge owns them, locals finds them
 * by key, and foundLocals is a small cache in front of locals.
 */
#include "platform/scene/application.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/data/asset_folder.h"
#include "platform/scene/object_slots.h"
#include "platform/scene/scenes.h"
#include "platform/scene/world.h"

namespace tovake {
namespace {

constexpr double kLongestScaledFrame = 1.0 / 3;

ApplicationSettings WithAssets(ApplicationSettings settings) {
  if (!settings.assets) settings.assets = AssetFolder::Installed();
  return settings;
}

// Multiplying spreads neighbouring addresses over the slots. Two keys may still share one, so a
// reader has to compare the stored key.
size_t FoundLocalSlot(const void* key, size_t slots) {
  return static_cast<size_t>(reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15u >> 32) % slots;
}

}  // namespace

ApplicationSettings ApplicationSettings::ForThisMachine(std::vector<std::string> scenes) {
  std::random_device entropy;
  return {.scenes = std::move(scenes),
          .seed = uint64_t{entropy()} << 32 | entropy(),
          .unixTime = static_cast<double>(std::time(nullptr))};
}

Application& App() {
  if (!Application::Running()) {
    Log::WriteToStandardError(LogLevel::Error, "No Application is running: open an Application::Scope first");
    std::abort();
  }
  return *Application::Running();
}

Application::Application(ApplicationSettings chosen)
    : slots(std::make_unique<ObjectSlots>()),
      settings(WithAssets(std::move(chosen))),
      clock{.unixTimeAtStart = settings.unixTime},
      random(settings.seed),
      world(std::make_unique<World>()) {}

// The world is cleared while the systems still exist, since components may call them as they go.
// The loop tests for empty each time, so a system that a destructor makes meanwhile is destroyed
// too.
Application::~Application() {
  const Scope scope(*this);
  quitting = true;
  Guarded(nullptr, [&] { QuittingEvent.Raise(); });
  world->Clear();
  while (!localsByAge.empty()) {
    // Unlisted before it is destroyed, since a destructor may look for other systems.
    const auto [key, value] = std::move(localsByAge.back());
    localsByAge.pop_back();
    locals.erase(key);
    foundLocals[FoundLocalSlot(key, foundLocals.size())] = {};
  }
  world.reset();
}

void Application::RunFrame(double seconds) {
  const Scope scope(*this);
  AdvanceClock(seconds);
  world->StartNewComponents();

  for (size_t index = 0; index < phases.size(); ++index) {
    const auto phase = static_cast<FramePhase>(index);
    if (phase != FramePhase::FixedUpdate) {
      RunPhase(phase);
      continue;
    }
    // Whole steps are run and the rest is carried over: with 0.05 s owed and steps of 0.02 s, two
    // run and 0.01 s waits for the next frame.
    for (fixedTimeOwed += clock.deltaTime; fixedTimeOwed >= clock.fixedDeltaTime;
         fixedTimeOwed -= clock.fixedDeltaTime) {
      RunPhase(phase);
    }
  }

  world->FinishDestruction();
  if (Scenes* scenes = Find<Scenes>()) Guarded(nullptr, [&] { scenes->AdvanceLoad(); });
}

void Application::AdvanceClock(double seconds) {
  const double scaled = std::min(seconds, kLongestScaledFrame) * clock.timeScale;
  clock.preciseTime += scaled;
  clock.preciseUnscaledTime += seconds;
  clock.time = static_cast<float>(clock.preciseTime);
  clock.unscaledTime = static_cast<float>(clock.preciseUnscaledTime);
  clock.deltaTime = static_cast<float>(scaled);
  clock.unscaledDeltaTime = static_cast<float>(seconds);
  ++clock.frameCount;
}

void Application::RunPhase(FramePhase phase) {
  if (phase == FramePhase::FixedUpdate) world->RunHook(FrameHook::FixedUpdate);
  if (phase == FramePhase::Update) world->RunHook(FrameHook::Update);
  if (phase == FramePhase::LateUpdate) world->RunHook(FrameHook::LateUpdate);
  Guarded(nullptr, [&] { Phase(phase).Raise(); });
}

size_t Application::CountObjects() const { return slots->CountLive(); }

void* Application::FindLocal(const void* key) const {
  FoundLocal& known = foundLocals[FoundLocalSlot(key, foundLocals.size())];
  if (known.key == key) return known.value;
  const auto found = locals.find(key);
  if (found == locals.end()) return nullptr;
  known = {key, found->second};
  return found->second;
}

void* Application::MakeLocal(const void* key, const std::function<std::shared_ptr<void>()>& make) {
  const Scope scope(*this);
  // The value is made before it is listed, so the systems that its constructor asks for are listed
  // earlier and outlive it.
  return StoreLocal(key, make());
}

void* Application::StoreLocal(const void* key, std::shared_ptr<void> value) {
  // The slot may hold the value being replaced. That value stays in localsByAge, so references to
  // it hold until shutdown.
  foundLocals[FoundLocalSlot(key, foundLocals.size())] = {};
  return locals[key] = localsByAge.emplace_back(key, std::move(value)).second.get();
}

}  // namespace tovake
