#pragma once

#include "platform/math/math.h"

struct SDL_Window;

namespace tovake {

enum class WindowMode { Visible, Offscreen };

// A resizable window with an OpenGL ES 3.0 context. An offscreen one needs no display.
class Window {
 public:
  // Throws std::runtime_error with a message fit for a player.
  Window(WindowMode mode, Vec2Int size);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() { Close(); }

  void MakeCurrent() const;
  void Present() const;
  // In the units of pointer events, which on a dense screen are larger than pixels.
  Vec2Int Size() const;
  Vec2Int PixelSize() const;

 private:
  void Close();
  [[noreturn]] void Fail(const char* problem);

  SDL_Window* window = nullptr;
  void* context = nullptr;
};

}  // namespace tovake
