/*
 * Sets up an Application without a display, loads scene 0 and runs paced frames until a quit
 * request or a signal ends the loop.
 */
#include "platform/scene/headless_run.h"

#include <csignal>

#include "platform/scene/frame_pacer.h"
#include "platform/scene/scenes.h"

namespace tovake {
namespace {

// The type that a signal handler may portably write; the loop reads it between frames.
volatile std::sig_atomic_t isAskedToStop = 0;

}  // namespace

int RunHeadless(ApplicationSettings settings, const std::function<void(Application&)>& plugIn) {
  settings.showsNothing = true;
  for (const int signal : {SIGTERM, SIGINT}) std::signal(signal, [](int) { isAskedToStop = 1; });
  Application application(std::move(settings));
  const Application::Scope scope(application);
  if (plugIn) plugIn(application);
  if (!application.Get<Scenes>().LoadNow(0)) return 1;

  // Made after the scene has loaded, so that the loading time does not count towards the first
  // frame.
  FramePacer pacer;
  while (!application.IsQuitRequested() && !isAskedToStop) {
    application.RunFrame(pacer.WaitForNextFrame(application.targetFrameRate));
  }
  return 0;
}

}  // namespace tovake
