#pragma once

#include <cstdint>
#include <deque>

#include "engine/Platform.h"

// A platform with no window: events are queued by hand and the clock is set by
// hand, so a test or the headless runner decides what the game sees.
class ScriptedPlatform : public Platform {
 public:
  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override { return now_; }

  void setTicks(std::uint32_t milliseconds) { now_ = milliseconds; }
  void advance(std::uint32_t milliseconds) { now_ += milliseconds; }

  void push(const InputEvent& event) { queue_.push_back(event); }
  void keyDown(int key);
  void keyUp(int key);
  void buttonDown(int button);
  void buttonUp(int button);
  // Window pixel coordinates, y down from the top.
  void moveMouse(int x, int y);
  void requestClose();
  std::size_t queued() const { return queue_.size(); }

 private:
  std::deque<InputEvent> queue_;
  std::uint32_t now_ = 0;
};
