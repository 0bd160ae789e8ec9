/*
 * Opens an SDL window with its GL context and reports each failure as an exception. A constructor
 * that throws gets no destructor call, so the failing paths after SDL has started go through
 * Close, which copes with a window or context not yet made.
 */
#include "platform/desktop/window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace tovake {
namespace {

constexpr char kNoDisplay[] = "Tovake needs a display, and found none. Start it from a desktop session.";

// With no display SDL falls back on a driver that shows nothing.
bool FellBackOnNoDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver();
  // A driver asked for through the environment is a choice and not a fallback.
  return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

}  // namespace

Window::Window(WindowMode mode, Vec2Int size) {
  if (mode == WindowMode::Offscreen) {
    // Must precede the start of video, which picks the driver. The override priority beats
    // SDL_VIDEODRIVER in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(kNoDisplay);
  if (mode == WindowMode::Visible && FellBackOnNoDisplay()) {
    Close();
    throw std::runtime_error(kNoDisplay);
  }

  // These attributes take effect when the window and context are created, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
  window = SDL_CreateWindow("Tovake", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) Fail("Tovake could not open its window");
  SDL_SetWindowMinimumSize(window, 480, 270);
  context = SDL_GL_CreateContext(window);
  if (!context) Fail("Tovake needs a graphics driver with OpenGL ES 3.0");
  SDL_GL_SetSwapInterval(1);
}

void Window::Fail(const char* problem) {
  // The error text is copied before Close, whose own SDL calls could replace it.
  const std::string message = std::string(problem) + " (" + SDL_GetError() + ").";
  Close();
  throw std::runtime_error(message);
}

void Window::Close() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
void Window::Present() const { SDL_GL_SwapWindow(window); }

Vec2Int Window::Size() const {
  Vec2Int size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

Vec2Int Window::PixelSize() const {
  Vec2Int size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  // At least 1 each way, so a size of zero cannot reach a division.
  return {std::max(size.x, 1), std::max(size.y, 1)};
}

}  // namespace tovake
