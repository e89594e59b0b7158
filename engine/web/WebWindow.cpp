/*
 * Asks the page about browser full screen; without the page's handler, requests return false.
 */
#include "engine/web/WebWindow.h"

#include <emscripten.h>

bool WebWindow::fullScreen() const {
  return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

bool WebWindow::setFullScreen(bool on) {
  return EM_ASM_INT({ return Module.dezudodiFullScreen && Module.dezudodiFullScreen($0) ? 1 : 0; }, on) != 0;
}
