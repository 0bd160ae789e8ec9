/*
 * Opens the window with its renderers and runs the program's frame loop. Each turn waits for its
 * time, polls events, runs the Application's frame and presents the result; drawing happens inside
 * that frame, through the Draw phase. A std::runtime_error on the way is logged and ends the run
 * with exit code 1.
 */
#include "platform/desktop/desktop.h"

#include <SDL.h>

#include "platform/desktop/device/desktop_services.h"
#include "platform/desktop/graphics/gl_device.h"
#include "platform/desktop/openal_device.h"
#include "platform/desktop/ui/sdl_input.h"
#include "platform/desktop/ui/ui_renderer.h"
#include "platform/graphics/screen.h"
#include "platform/scene/frame_pacer.h"
#include "platform/scene/scenes.h"

namespace tovake {
namespace {

// Registers the new T under Interface, while the caller keeps the concrete type.
template <class Interface, class T = Interface, class... Args>
T& Install(Args&&... arguments) {
  return static_cast<T&>(App().Provide<Interface>(std::make_shared<T>(std::forward<Args>(arguments)...)));
}

}  // namespace

Desktop& Desktop::Open(WindowMode mode) { return Install<Desktop>(mode); }

// The Application destroys its systems in reverse order, so the window's context outlives all that use it.
Desktop::Desktop(WindowMode mode)
    : window(Install<Window>(mode, App().Get<Screen>().size)),
      device(Install<GraphicsDevice, GlDevice>(window)),
      ui(Install<UiRenderer>(device)) {}

// The constructor provides the window, device and UI before the Desktop itself is provided, so
// this runs before they are destroyed and leaves the context current for them.
Desktop::~Desktop() { window.MakeCurrent(); }

void Desktop::PollEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) App().Quit();
    TranslateInput(event, window.Size());
  }
  // Input is scaled by the window's size, but drawing needs pixels; the two differ on high-density
  // displays.
  App().Get<Screen>().size = window.PixelSize();
}

// What the UI needs anew is made on other threads while the scene is drawn.
void Desktop::DrawFrame() {
  window.MakeCurrent();
  ui.Paint();
  device.DrawScene(App().Get<Screen>().size);
  drawCalls = device.Statistics().drawCalls;
  drawCalls += ui.Submit();
}

void Desktop::Present() {
  device.Frame().CopyToWindow();
  window.Present();
}

Pixels Desktop::Screenshot() {
  DrawFrame();
  Pixels pixels = device.Frame().Read();
  // Blending can leave any alpha in the frame, which would make parts of the saved picture
  // see-through.
  for (Color32& color : pixels.colors) color.a = 255;
  return pixels;
}

std::string SceneFromEnvironment() {
  const char* name = std::getenv("TOVAKE_SCENE");
  return name ? name : "";
}

int RunDesktop(ApplicationSettings settings, const std::string& firstScene) {
  Application application(std::move(settings));
  const Application::Scope scope(application);
  try {
    Desktop& desktop = Desktop::Open(WindowMode::Visible);
    DesktopServices::Install();
    // Sound is optional: when no device opens, the program starts without one.
    if (auto audio = OpenAlDevice::Open()) application.Provide<AudioDevice>(std::move(audio));
    application.Phase(FramePhase::Draw).Subscribe(Owner::WholeRun(), [&desktop] { desktop.DrawFrame(); });
    if (!application.Get<Scenes>().LoadNow(firstScene.empty() ? Scenes::NameOf(0) : firstScene)) return 1;

    FramePacer pacer;
    while (!application.IsQuitRequested()) {
      const double seconds = pacer.WaitForNextFrame(application.targetFrameRate);
      // Multisampling is given up for good here; nothing in the loop raises it again.
      if (pacer.IsStruggling()) desktop.Device().samples = 1;
      desktop.PollEvents();
      application.RunFrame(seconds);
      desktop.Present();
    }
  } catch (const std::runtime_error& error) {
    LogError("{}", error.what());
    return 1;
  }
  return 0;
}

}  // namespace tovake
