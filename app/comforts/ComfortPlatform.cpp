#include "app/comforts/ComfortPlatform.h"

#include "app/comforts/NoticeGraphics.h"
#include "app/comforts/SettingsFile.h"
#include "engine/Audio.h"
#include "engine/Globals.h"
#include "engine/Keys.h"
#include "engine/Window.h"
#include "scenes/Game.h"

namespace {
constexpr int kPercentPerLevel = 100 / Settings::kMaxLevel;

InputEvent keyEvent(int key, bool down) {
  InputEvent event;
  event.type = down ? InputEvent::kKeyDown : InputEvent::kKeyUp;
  event.key = key;
  return event;
}

std::string levelNotice(const char* what, int level) {
  return std::string(what) + " " + std::to_string(level * kPercentPerLevel) + "%";
}
}  // namespace

ComfortPlatform::ComfortPlatform(Platform& inner, Window& window, Audio& audio, const Settings& settings,
                                 SettingsFile* store, NoticeGraphics* notice)
    : inner_(inner),
      window_(window),
      audio_(audio),
      settings_(settings),
      store_(store),
      noticeGraphics_(notice) {
  applyLevels();
}

bool ComfortPlatform::pollEvent(InputEvent& event) {
  if (!injected_.empty()) {
    event = injected_.front();
    injected_.pop_front();
    return true;
  }
  while (inner_.pollEvent(event)) {
    if (event.type == InputEvent::kFocus) {
      takeFocus(event);
      continue;
    }
    if (event.type == InputEvent::kPadRemoved) {
      padLost_ = true;
      continue;
    }
    const bool isKey = event.type == InputEvent::kKeyDown || event.type == InputEvent::kKeyUp;
    if (isKey && takeKey(event)) continue;
    return true;
  }
  // Focus lost and not back by the end of the poll, during play: a press of the Pause
  // key, the last event of the poll. (Taking or letting go of the pointer makes some
  // window systems report the focus gone and back at once; that pauses nothing.) The
  // pad that played unplugged pauses the same way.
  if (((focusLost_ && !focused_) || padLost_) && gameInPlay()) {
    focusLost_ = false;
    padLost_ = false;
    pausePressed_ = true;
    event = keyEvent(key::kPause, true);
    return true;
  }
  endPoll();
  return false;
}

void ComfortPlatform::takeFocus(const InputEvent& event) {
  const int windowFocus = InputEvent::kInputFocus | InputEvent::kOnScreen;
  if ((event.focus & windowFocus) == 0) return;  // the pointer crossing the edge is no matter
  if (event.gained) {
    // Back from elsewhere a paused game stays paused until the player goes on.
    if ((event.focus & InputEvent::kInputFocus) != 0) focused_ = true;
    return;
  }
  focused_ = false;
  focusLost_ = true;
}

bool ComfortPlatform::takeKey(const InputEvent& event) {
  const bool down = event.type == InputEvent::kKeyDown;
  switch (event.key) {
    case key::kLeftAlt:
      leftAltDown_ = down;
      return false;
    case key::kRightAlt:
      rightAltDown_ = down;
      return false;
    case key::kReturn:
    case key::kKeypadEnter: {
      bool& swallowed = event.key == key::kReturn ? swallowedReturn_ : swallowedKeypadEnter_;
      if (!down) {
        const bool ours = swallowed;
        swallowed = false;
        return ours;
      }
      if (!leftAltDown_ && !rightAltDown_) return false;
      swallowed = true;
      toggleFullScreen();
      return true;
    }
    case key::kF5:
    case key::kF6:
      if (down) stepMusic(event.key == key::kF6 ? 1 : -1);
      return true;
    case key::kF7:
    case key::kF8:
      if (down) stepEffects(event.key == key::kF8 ? 1 : -1);
      return true;
    case key::kF9:
      if (down) toggleMute();
      return true;
    case key::kF11:
      if (down) toggleFullScreen();
      return true;
    default:
      return false;
  }
}

void ComfortPlatform::endPoll() {
  // The pause key goes up in the next poll: down and up in one poll would be a tap the
  // game never sees.
  if (pausePressed_) injected_.push_back(keyEvent(key::kPause, false));
  pausePressed_ = false;
  focusLost_ = false;
  padLost_ = false;

  if (!notice_.empty() && inner_.ticks() - noticeShown_ >= noticeTime_) notice_.clear();
  if (noticeGraphics_ != nullptr) noticeGraphics_->setNotice(notice_);

  const bool capture = focused_ && gameInPlay();
  if (capture != captured_) {
    window_.capturePointer(capture);
    captured_ = capture;
  }
}

// Any step of the volume brings the sound back if it was off.
void ComfortPlatform::stepMusic(int step) {
  settings_.musicLevel = Settings::stepped(settings_.musicLevel, step);
  settings_.muted = false;
  settingsChanged(levelNotice("music", settings_.musicLevel));
}

void ComfortPlatform::stepEffects(int step) {
  settings_.effectsLevel = Settings::stepped(settings_.effectsLevel, step);
  settings_.muted = false;
  settingsChanged(levelNotice("effects", settings_.effectsLevel));
}

void ComfortPlatform::toggleMute() {
  settings_.muted = !settings_.muted;
  settingsChanged(settings_.muted ? "sound off" : "sound on");
}

void ComfortPlatform::toggleFullScreen() {
  if (!window_.setFullScreen(!window_.fullScreen())) return;
  settings_.fullScreen = window_.fullScreen();
  settingsChanged("");
}

void ComfortPlatform::rememberWindowSize(int width, int height) {
  // A window dragged to a sliver is not a size to open at next time.
  if (!Settings::windowSizeUsable(width, height)) return;
  if (width == settings_.windowWidth && height == settings_.windowHeight) return;
  settings_.windowWidth = width;
  settings_.windowHeight = height;
  settingsChanged("");
}

void ComfortPlatform::settingsChanged(const std::string& notice) {
  applyLevels();
  if (!notice.empty()) {
    notice_ = notice;
    noticeShown_ = inner_.ticks();
    noticeTime_ = kNoticeTime;
  }
  if (store_ != nullptr) store_->save(settings_);
}

void ComfortPlatform::showProblem(const std::string& text) {
  notice_ = text;
  noticeShown_ = inner_.ticks();
  noticeTime_ = kProblemTime;
  if (noticeGraphics_ != nullptr) noticeGraphics_->setNotice(notice_);
}

void ComfortPlatform::applyLevels() {
  audio_.setLevels(settings_.musicGain(), settings_.effectsGain());
}

bool ComfortPlatform::gameInPlay() {
  return g_game != nullptr && !g_game->paused && g_game->state != Game::kGameOver;
}
