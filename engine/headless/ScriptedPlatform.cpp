/*
 * Scripted events wait in a FIFO queue; pollEvent hands them out one per call in the order pushed
 * and returns false once it is empty. Each helper builds an InputEvent of one type and pushes it.
 */
#include "engine/headless/ScriptedPlatform.h"

bool ScriptedPlatform::pollEvent(InputEvent& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void ScriptedPlatform::keyDown(int key) {
  InputEvent event;
  event.type = InputEvent::kKeyDown;
  event.key = key;
  push(event);
}

void ScriptedPlatform::keyUp(int key) {
  InputEvent event;
  event.type = InputEvent::kKeyUp;
  event.key = key;
  push(event);
}

void ScriptedPlatform::buttonDown(int button) {
  InputEvent event;
  event.type = InputEvent::kButtonDown;
  event.button = button;
  push(event);
}

void ScriptedPlatform::buttonUp(int button) {
  InputEvent event;
  event.type = InputEvent::kButtonUp;
  event.button = button;
  push(event);
}

void ScriptedPlatform::moveMouse(int x, int y) {
  InputEvent event;
  event.type = InputEvent::kMouseMotion;
  // The cast to 16 bits unsigned wraps values outside 0..65535, e.g. -1 becomes 65535.
  event.x = static_cast<std::uint16_t>(x);
  event.y = static_cast<std::uint16_t>(y);
  push(event);
}

void ScriptedPlatform::requestClose() {
  InputEvent event;
  event.type = InputEvent::kQuit;
  push(event);
}
