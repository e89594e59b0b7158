#pragma once

#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/DataFiles.h"
#include "engine/Graphics.h"
#include "engine/Keys.h"
#include "engine/Platform.h"
#include "engine/TextAlign.h"

// One row of the sprite table: the quad size, the texture and how it blends.
struct SpriteInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t texture = 0;
  std::int32_t blend = 0;  // 0 opaque, 1 alpha, 2 additive
};

// The game's one services object: per-frame input, sprites, sounds, music and text.
// It reaches the machine only through the three back ends it is given.
class Engine {
 public:
  Engine(Platform& platform, Graphics& graphics, Audio& audio);
  // Releases nothing: textures, samples and the music stay with the libraries.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Input: call pollInput once per frame; the queries answer for that frame.
  void pollInput();
  bool keyDown(int k) const { return (keyState[k] & kDownBit) != 0; }
  bool keyPressed(int k) const { return keyState[k] == kPressed; }
  int mouseX() const { return mousePosX; }
  int mouseY() const { return mousePosY; }
  bool buttonDown(int b) const { return (buttonState[b] & kDownBit) != 0; }
  bool buttonPressed(int b) const { return buttonState[b] == kPressed; }

  void beginFrame();
  void endFrame();
  // Shifts everything drawn for the rest of the frame by whole units (a camera).
  void translateView(int dx, int dy);

  void drawSprite(int id, int x, int y, float alpha);
  void playSound(int id, int variance);
  void playMusic(const std::string& path);
  bool musicPlaying() const { return musicStream != 0; }

  // Text in the game's font at half its natural size, white with a black outline.
  void drawText(const std::string& text, int x, int y, TextAlign align, float alpha);
  // The primitive behind drawText, with (x, y) the top-left corner of the line.
  void drawOutlined(const std::string& text, int x, int y, float alpha);

  // Milliseconds since start-up, for the few displays that pulse with real time.
  std::uint32_t ticks() const { return platform_.ticks(); }

  Graphics& graphics() const { return graphics_; }

  SpriteInfo sprites[kSpriteCount + 1];
  Audio::Sample samples[kSoundCount] = {};
  unsigned char keyState[key::kCount] = {};
  std::int32_t mousePosX = 0;
  std::int32_t mousePosY = 0;
  unsigned char buttonState[button::kCount] = {};
  Audio::Stream musicStream = 0;
  std::string musicPath;

  // A state byte: bit 0 down, bit 1 changed during this frame's poll.
  static constexpr unsigned char kDownBit = 1;
  static constexpr unsigned char kChangedBit = 2;
  static constexpr unsigned char kReleased = kChangedBit;
  static constexpr unsigned char kPressed = kChangedBit | kDownBit;

  // Before the first motion event the pointer rests at the centre of the screen.
  static constexpr int kPointerStartX = 160;
  static constexpr int kPointerStartY = 120;

  // Window pixels (y down from the top of the 640x480 window) to the pointer's
  // logical units (y up from the bottom), and a window pixel that maps back to a
  // given pointer position. Whatever records or fakes pointer input uses these.
  static constexpr int pointerX(int windowX) { return windowX / 2; }
  static constexpr int pointerY(int windowY) { return 240 - windowY / 2; }
  static constexpr int windowX(int pointerX) { return 2 * pointerX; }
  static constexpr int windowY(int pointerY) { return 2 * (240 - pointerY); }

  static constexpr int kMusicVolume = 192;   // of 255
  static constexpr int kFontTexture = 1;     // GL texture name the font is created under
  static constexpr float kTextScale = 0.5f;  // text is drawn at half the font's size

 private:
  void applyEvent(const InputEvent& event);
  void loadSprites();
  void loadSamples();
  void resetInputAndMusic();

  Platform& platform_;
  Graphics& graphics_;
  Audio& audio_;
};
