#pragma once

#include <string>

// Where code below the program tells the player something for a moment, such as a
// save that failed: the on-screen notice belongs to the program, above every folder
// that has something to tell, so the program connects it here. With nothing connected
// (the headless runner, the tests) a notice goes nowhere; whatever is told here is
// said on stderr as well.
class NoticeHook {
 public:
  using Shower = void (*)(const std::string& text);

  // `shower` shows every notice from now on; null for none.
  static void connect(Shower shower);
  static void show(const std::string& text);
};
