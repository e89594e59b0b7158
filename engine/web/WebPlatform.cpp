#include "engine/web/WebPlatform.h"

#include <SDL/SDL.h>
#include <emscripten.h>

#include "engine/KeySymbols.h"

namespace {
// What web_input.js writes of one page event: type, key, button, x, y, control,
// focus, gained, value, pad.
constexpr int kPageEventFields = 10;
}  // namespace

bool WebPlatform::openCanvas() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
  if (SDL_SetVideoMode(kCanvasWidth, kCanvasHeight, 32, SDL_OPENGL) == nullptr) return false;
  SDL_WM_SetCaption("dezudodi!", nullptr);
  SDL_ShowCursor(0);  // the game draws its own reticule
  return true;
}

int WebPlatform::translateKey(int browserKey) {
  return KeySymbols::fromSdl2(browserKey, KeySymbols::kBrowserScanCodeBit);
}

bool WebPlatform::pollEvent(InputEvent& event) {
  // The gamepads are read once a poll, at its start: their changes since the last
  // frame join the page's events.
  if (!polling_) EM_ASM({ Module.dezudodiPads.read(); });
  polling_ = true;
  if (pollSdl(event)) return true;
  if (releaseHeldKey(event)) return true;
  if (!pollPage(event)) return false;
  // The picture lost the keyboard: the keys held go up, as their releases will go
  // elsewhere.
  const bool keyboardGone = event.type == InputEvent::kFocus && !event.gained &&
                            (event.focus & InputEvent::kInputFocus) != 0;
  if (keyboardGone) releasing_ = true;
  return true;
}

bool WebPlatform::releaseHeldKey(InputEvent& event) {
  if (!releasing_) return false;
  for (int key = 0; key < key::kCount; ++key) {
    if (!keyHeld_[key]) continue;
    keyHeld_[key] = false;
    event = InputEvent();
    event.type = InputEvent::kKeyUp;
    event.key = key;
    return true;
  }
  releasing_ = false;
  return false;
}

bool WebPlatform::pollPage(InputEvent& event) {
  int fields[kPageEventFields];
  if (EM_ASM_INT({ return Module.dezudodiTakeInput($0); }, fields) == 0) {
    polling_ = false;
    return false;
  }
  event = InputEvent();
  event.type = fields[0];
  event.key = fields[1];
  event.button = fields[2];
  event.x = static_cast<std::uint16_t>(fields[3]);
  event.y = static_cast<std::uint16_t>(fields[4]);
  event.control = fields[5];
  event.focus = fields[6];
  event.gained = fields[7] != 0;
  event.value = fields[8];
  event.pad = fields[9];
  return true;
}

bool WebPlatform::pollSdl(InputEvent& event) {
  SDL_Event sdl;
  // Events the game has no number for (focus, unknown keys) are passed over, not
  // handed on; the page takes the fingers before this SDL sees them.
  while (SDL_PollEvent(&sdl) != 0) {
    event = InputEvent();
    switch (sdl.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.type = sdl.type == SDL_KEYDOWN ? InputEvent::kKeyDown : InputEvent::kKeyUp;
        event.key = translateKey(sdl.key.keysym.sym);
        if (event.key == 0) continue;
        if (event.type == InputEvent::kKeyDown && keyHeld_[event.key]) continue;
        keyHeld_[event.key] = event.type == InputEvent::kKeyDown;
        return true;
      case SDL_MOUSEMOTION:
        event.type = InputEvent::kMouseMotion;
        event.x = static_cast<std::uint16_t>(sdl.motion.x);
        event.y = static_cast<std::uint16_t>(sdl.motion.y);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? InputEvent::kButtonDown : InputEvent::kButtonUp;
        event.button = sdl.button.button;
        return true;
      case SDL_QUIT:
        event.type = InputEvent::kQuit;
        return true;
      default:
        continue;
    }
  }
  return false;
}

std::uint32_t WebPlatform::ticks() {
  return SDL_GetTicks();
}

void WebPlatform::runFrames(void (*frame)(void*), void* argument) {
  // 0 frames per second: the browser's own pace (requestAnimationFrame). The entry
  // function returns; the runtime stays alive for the frames.
  emscripten_set_main_loop_arg(frame, argument, 0, /*simulate_infinite_loop=*/0);
}

void WebPlatform::stopFrames() {
  emscripten_cancel_main_loop();
}

void WebPlatform::tellPage(const char* what, const char* detail) {
  EM_ASM(
      {
        if (Module.dezudodiTold) Module.dezudodiTold(UTF8ToString($0), UTF8ToString($1));
      },
      what, detail);
}
