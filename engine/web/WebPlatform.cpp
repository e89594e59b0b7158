#include "engine/web/WebPlatform.h"

#include <SDL/SDL.h>
#include <emscripten.h>


namespace {

// The browser's SDL gives keys without a character the number 1024 + their SDL 2
// scan code.
constexpr int kScanCodeKey = 1 << 10;

struct KeyPair {
  int browser;
  int sdl12;
};

// Every named key SDL 1.2 has a number for that the browser reports by scan code.
constexpr KeyPair kNamedKeys[] = {
    {kScanCodeKey | 82, key::kUp},       {kScanCodeKey | 81, key::kDown},
    {kScanCodeKey | 79, key::kRight},    {kScanCodeKey | 80, key::kLeft},
    {kScanCodeKey | 73, 277},            // insert
    {kScanCodeKey | 74, 278},            // home
    {kScanCodeKey | 77, 279},            // end
    {kScanCodeKey | 75, 280},            // page up
    {kScanCodeKey | 78, 281},            // page down
    {kScanCodeKey | 225, 304},           // left shift
    {kScanCodeKey | 229, 303},           // right shift
    {kScanCodeKey | 224, 306},           // left control
    {kScanCodeKey | 228, 305},           // right control
    {kScanCodeKey | 226, key::kLeftAlt}, {kScanCodeKey | 230, key::kRightAlt},
    {kScanCodeKey | 57, 301},            // caps lock
};
constexpr int kFirstFunctionScan = 58;   // F1's scan code; F1 to F12 follow in order
constexpr int kFirstFunctionKey = 282;   // SDL 1.2's F1
constexpr int kFunctionKeys = 12;
// What web_input.js writes of one page event: type, key, button, x, y, control,
// focus, gained.
constexpr int kPageEventFields = 8;

}  // namespace

bool WebPlatform::openCanvas() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
  if (SDL_SetVideoMode(kCanvasWidth, kCanvasHeight, 32, SDL_OPENGL) == nullptr) return false;
  SDL_WM_SetCaption("dezudodi!", nullptr);
  SDL_ShowCursor(0);  // the game draws its own reticule
  return true;
}

int WebPlatform::translateKey(int browserKey) {
  if (browserKey > 0 && browserKey < key::kCount) return browserKey;
  for (const KeyPair& pair : kNamedKeys)
    if (pair.browser == browserKey) return pair.sdl12;
  const int scan = browserKey - kScanCodeKey;
  if (scan >= kFirstFunctionScan && scan < kFirstFunctionScan + kFunctionKeys)
    return kFirstFunctionKey + scan - kFirstFunctionScan;
  return 0;
}

bool WebPlatform::pollEvent(InputEvent& event) {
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
  if (EM_ASM_INT({ return Module.dezudodiTakeInput($0); }, fields) == 0) return false;
  event = InputEvent();
  event.type = fields[0];
  event.key = fields[1];
  event.button = fields[2];
  event.x = static_cast<std::uint16_t>(fields[3]);
  event.y = static_cast<std::uint16_t>(fields[4]);
  event.control = fields[5];
  event.focus = fields[6];
  event.gained = fields[7] != 0;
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
