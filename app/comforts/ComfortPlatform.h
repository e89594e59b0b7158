#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "app/comforts/Settings.h"
#include "engine/Platform.h"

class Audio;
class NoticeGraphics;
class SettingsFile;
class Window;

// The player's comforts, on the way from the machine to the game's input: keys no
// screen uses set the sound and switch full screen, a game in play pauses when the
// window loses the keyboard or is iconified or the pad that played is unplugged, and
// the pointer is held inside the window while a game is in play.
//
// The comfort keys are taken out of the input: the game never sees them. The pause is
// put in: a press of the Pause key, then its release in the next poll, exactly as a
// player would strike it, so it is recorded in the replay with everything else.
//
//   F5 / F6   music quieter / louder        F9           sound off and on
//   F7 / F8   effects quieter / louder      F11, Alt+Enter  full screen and back
class ComfortPlatform : public Platform {
 public:
  // `store` keeps the settings (may be null); `notice` shows a change (may be null).
  ComfortPlatform(Platform& inner, Window& window, Audio& audio, const Settings& settings,
                  SettingsFile* store, NoticeGraphics* notice);

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override { return inner_.ticks(); }

  const Settings& settings() const { return settings_; }
  // Keeps the window's size (when not full screen) for the next session, unless it
  // is too small or too large to open at.
  void rememberWindowSize(int width, int height);
  // Shows `text` as a notice for kProblemTime: something the player should know went
  // wrong, such as a save that failed.
  void showProblem(const std::string& text);
  // The notice showing now, "" when none.
  const std::string& notice() const { return notice_; }
  bool pointerCaptured() const { return captured_; }

  static constexpr std::uint32_t kNoticeTime = 1500;   // milliseconds a change stays on screen
  static constexpr std::uint32_t kProblemTime = 3000;  // milliseconds a problem does

 private:
  // True when the event was a comfort's and must not reach the game.
  bool takeKey(const InputEvent& event);
  void takeFocus(const InputEvent& event);
  void endPoll();

  void stepMusic(int step);
  void stepEffects(int step);
  void toggleMute();
  void toggleFullScreen();
  void settingsChanged(const std::string& notice);
  void applyLevels();

  static bool gameInPlay();

  Platform& inner_;
  Window& window_;
  Audio& audio_;
  Settings settings_;
  SettingsFile* store_;
  NoticeGraphics* noticeGraphics_;

  std::deque<InputEvent> injected_;  // put in at the start of the next poll
  bool pausePressed_ = false;        // a pause went in during this poll
  bool focusLost_ = false;           // the focus went during this poll
  bool padLost_ = false;             // the pad that played was unplugged during this poll
  bool leftAltDown_ = false;
  bool rightAltDown_ = false;
  bool swallowedReturn_ = false;  // its release is the comfort's too
  bool swallowedKeypadEnter_ = false;
  bool focused_ = true;
  bool captured_ = false;
  std::string notice_;
  std::uint32_t noticeShown_ = 0;
  std::uint32_t noticeTime_ = kNoticeTime;
};
