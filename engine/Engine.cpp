#include "engine/Engine.h"

#include "engine/DataFile.h"
#include "engine/Font.h"
#include "engine/Globals.h"
#include "engine/Random.h"

Engine::Engine(Platform& platform, Graphics& graphics, Audio& audio)
    : platform_(platform), graphics_(graphics), audio_(audio) {
  g_font.useGraphics(&graphics_);
  g_font.load(DataFile::locate(kFontFile), kFontTexture);  // a font that fails to load just leaves text out
  // The font's texture is still bound: its glyphs are sampled nearest, like the sprites.
  graphics_.setNearestFilter();
  loadSprites();
  loadSamples();
  resetInputAndMusic();
}

Engine::~Engine() {
  if (g_font.graphics() == &graphics_) g_font.useGraphics(nullptr);
}

void Engine::loadSprites() {
  for (int id = 1; id <= kSpriteCount; ++id) {
    const SpriteFile& file = kSpriteFiles[id];
    SpriteInfo& info = sprites[id];
    info.width = file.width;
    info.height = file.height;
    info.texture = graphics_.loadTexture(DataFile::locate(file.path));
    info.blend = file.blend;
    graphics_.setNearestFilter();
  }
}

void Engine::loadSamples() {
  for (int id = 0; id < kSoundCount; ++id) samples[id] = audio_.loadSample(DataFile::locate(kSoundFiles[id]));
}

void Engine::resetInputAndMusic() {
  for (unsigned char& state : keyState) state = 0;
  for (unsigned char& state : buttonState) state = 0;
  mousePosX = kPointerStartX;
  mousePosY = kPointerStartY;
  musicStream = 0;
  musicPath.clear();
}

void Engine::pollInput() {
  // A pressed or released mark lasts exactly one frame.
  for (unsigned char& state : keyState) state &= kDownBit;
  for (unsigned char& state : buttonState) state &= kDownBit;

  InputEvent event;
  while (platform_.pollEvent(event)) applyEvent(event);

  // Alt+F4 quits with the left Alt only.
  if (keyDown(key::kLeftAlt) && keyDown(key::kF4)) g_running = false;
}

void Engine::applyEvent(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::kKeyDown:
    case InputEvent::kKeyUp:
      if (event.key >= 0 && event.key < key::kCount)
        keyState[event.key] = event.type == InputEvent::kKeyDown ? kPressed : kReleased;
      break;
    case InputEvent::kMouseMotion:
      // Window pixels, y down from the top, to logical units, y up from the bottom.
      mousePosX = pointerX(event.x);
      mousePosY = pointerY(event.y);
      break;
    case InputEvent::kButtonDown:
    case InputEvent::kButtonUp:
      // The wheel's far buttons and beyond have no byte in the table.
      if (event.button >= 0 && event.button < button::kCount)
        buttonState[event.button] = event.type == InputEvent::kButtonDown ? kPressed : kReleased;
      break;
    case InputEvent::kQuit:
      g_running = false;
      break;
    default:
      break;
  }
}

void Engine::beginFrame() { graphics_.beginFrame(); }

void Engine::endFrame() { graphics_.endFrame(); }

void Engine::translateView(int dx, int dy) {
  graphics_.translate(static_cast<float>(dx), static_cast<float>(dy));
}

void Engine::drawSprite(int id, int x, int y, float alpha) {
  if (id < 1 || id > kSpriteCount) return;  // row 0 holds no sprite
  const SpriteInfo& info = sprites[id];
  graphics_.noteSprite(id, x, y, alpha);
  graphics_.setColor(1, 1, 1, alpha);
  graphics_.bindTexture(info.texture);
  // A faded sprite blends with its alpha whatever its own mode.
  if (alpha != 1.0f)
    graphics_.setBlend(Graphics::Blend::kAlpha);
  else if (info.blend == 1)
    graphics_.setBlend(Graphics::Blend::kAlpha);
  else if (info.blend == 2)
    graphics_.setBlend(Graphics::Blend::kAdditive);
  else
    graphics_.setBlend(Graphics::Blend::kOff);

  const int hw = info.width >> 1;
  const int hh = info.height >> 1;
  graphics_.beginQuads();
  graphics_.vertex(1, 0, x + hw, y - hh);
  graphics_.vertex(1, 1, x + hw, y + hh);
  graphics_.vertex(0, 1, x - hw, y + hh);
  graphics_.vertex(0, 0, x - hw, y - hh);
  graphics_.endQuads();
  graphics_.setColor(1, 1, 1, 1);
}

void Engine::playSound(int id, int variance) {
  int rate = Audio::kSampleRate;
  if (variance != 0) {
    // Sign first, then the offset: the order of the draws is part of the game.
    const bool up = (Random::draw() & 1) != 0;
    const int offset = Random::draw() % variance;
    rate = up ? Audio::kSampleRate + offset : Audio::kSampleRate - offset;
  }
  audio_.playSample(samples[id], rate);
}

void Engine::playMusic(const std::string& path) {
  if (path == musicPath) return;
  if (musicStream != 0) {
    audio_.closeStream(musicStream);
    musicStream = 0;
  }
  if (!path.empty()) {
    musicStream = audio_.openStream(DataFile::locate(path));
    if (musicStream != 0) audio_.playStream(musicStream, kMusicVolume);
  }
  // Remembered even when the open failed, so a missing track is not tried every frame.
  musicPath = path;
}

void Engine::drawText(const std::string& text, int x, int y, TextAlign align, float alpha) {
  graphics_.noteText(text, x, y, align, alpha);
  if (!g_font.loaded()) return;
  const int lineHeight = g_font.lineHeight();
  int left = x;
  int top = y;
  switch (align) {
    case TextAlign::Left:
      top = static_cast<int>(y + lineHeight * 0.5);
      break;
    case TextAlign::Centre: {
      const int width = g_font.textWidth(text);
      left = static_cast<int>(x - width * 0.25);
      top = static_cast<int>(y + lineHeight * 0.25);
      break;
    }
    case TextAlign::Right: {
      const int width = g_font.textWidth(text);
      left = static_cast<int>(x - width * 0.5);
      top = static_cast<int>(y + lineHeight * 0.5);
      break;
    }
  }
  drawOutlined(text, left, top, alpha);
}

void Engine::drawOutlined(const std::string& text, int x, int y, float alpha) {
  g_font.drawOutlined(text, kTextScale, static_cast<float>(x), static_cast<float>(y), alpha);
}
