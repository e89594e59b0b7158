/*
 * show hands each text to the connected shower, or drops it when none is connected.
 */
#include "engine/NoticeHook.h"

namespace {
NoticeHook::Shower g_shower = nullptr;
}  // namespace

void NoticeHook::connect(Shower shower) {
  g_shower = shower;
}

void NoticeHook::show(const std::string& text) {
  if (g_shower != nullptr) g_shower(text);
}
