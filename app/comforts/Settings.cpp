/*
 * Writes the settings as a header line followed by one "name value" line each, and reads them
 * back. format writes the window size only when one is remembered. parse leaves the settings as
 * they were for blank text, refuses text without the header or with control bytes, and reads each
 * known line into a default-constructed Settings, passing over unknown names, comments and bad
 * values, then replaces every field at once.
 */
#include "app/comforts/Settings.h"

#include <cstdlib>
#include <sstream>

namespace {
constexpr const char* kFullScreen = "full-screen";
constexpr const char* kMusic = "music-volume";
constexpr const char* kEffects = "effects-volume";
constexpr const char* kMute = "mute";
constexpr const char* kWindowSize = "window-size";
// Nine digits stay below 1,000,000,000, within an int, so atoi never overflows on a side.
constexpr int kLongestSideText = 9;  // digits; a longer number is not a size at all

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool readSwitch(const std::string& value, bool& into) {
  if (value == "yes")
    into = true;
  else if (value == "no")
    into = false;
  else
    return false;
  return true;
}

bool readLevel(const std::string& value, int& into) {
  // Two digits at most, with no sign, keep atoi in range; a value above kMaxLevel is refused, not
  // clamped.
  if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int level = std::atoi(value.c_str());
  if (level > Settings::kMaxLevel) return false;
  into = level;
  return true;
}

bool readSide(const std::string& value, int& into) {
  // One leading minus is allowed and read; whether a size is usable is judged by windowSizeUsable,
  // not here. "-" alone or "12a" is refused.
  const std::size_t digits = value.size() - (value.compare(0, 1, "-") == 0 ? 1 : 0);
  if (digits == 0 || digits > kLongestSideText ||
      value.find_first_not_of("0123456789", value.size() - digits) != std::string::npos)
    return false;
  into = std::atoi(value.c_str());
  return true;
}

// "<width>x<height>"; both sides or neither.
bool readSize(const std::string& value, int& width, int& height) {
  // "800x600" gives 800 and 600; "800x" fails on the empty side and leaves both untouched.
  const std::size_t cross = value.find('x');
  int readWidth = 0;
  int readHeight = 0;
  if (cross == std::string::npos || !readSide(value.substr(0, cross), readWidth) ||
      !readSide(value.substr(cross + 1), readHeight))
    return false;
  width = readWidth;
  height = readHeight;
  return true;
}

// Settings files are short lines of printable text.
bool looksLikeText(const std::string& text) {
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // The unsigned cast makes bytes from 0x80 up pass, so only control bytes other than newline,
    // return and tab are refused.
    if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
  }
  return true;
}
}  // namespace

float Settings::musicGain() const {
  // A level of half kMaxLevel gives a gain of 0.5; muting gives 0 without touching the levels.
  return muted ? 0.0f : static_cast<float>(musicLevel) / kMaxLevel;
}

float Settings::effectsGain() const {
  return muted ? 0.0f : static_cast<float>(effectsLevel) / kMaxLevel;
}

bool Settings::windowSizeUsable(int width, int height) {
  return width >= kSmallestWindowSide && width <= kLargestWindowSide && height >= kSmallestWindowSide &&
         height <= kLargestWindowSide;
}

int Settings::stepped(int level, int step) {
  const int next = level + step;
  return next < 0 ? 0 : next > kMaxLevel ? kMaxLevel : next;
}

std::string Settings::format() const {
  std::ostringstream text;
  text << kHeader << ": written by the game; volumes 0 to " << kMaxLevel << "\n"
       << kFullScreen << ' ' << (fullScreen ? "yes" : "no") << "\n"
       << kMusic << ' ' << musicLevel << "\n"
       << kEffects << ' ' << effectsLevel << "\n"
       << kMute << ' ' << (muted ? "yes" : "no") << "\n";
  if (windowSizeRemembered()) text << kWindowSize << ' ' << windowWidth << 'x' << windowHeight << "\n";
  return text.str();
}

bool Settings::parse(const std::string& text) {
  if (trimmed(text).empty()) return true;
  if (text.compare(0, std::string(kHeader).size(), kHeader) != 0 || !looksLikeText(text)) return false;
  // Lines missing from the file take the defaults, not the values held before.
  Settings read;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    const std::string content = trimmed(line);
    const std::size_t gap = content.find_first_of(" \t");
    if (content.empty() || content[0] == '#' || gap == std::string::npos) continue;
    const std::string name = content.substr(0, gap);
    const std::string value = trimmed(content.substr(gap));
    // A value that fails to read leaves that field at its default; the line is not an error.
    if (name == kFullScreen)
      readSwitch(value, read.fullScreen);
    else if (name == kMusic)
      readLevel(value, read.musicLevel);
    else if (name == kEffects)
      readLevel(value, read.effectsLevel);
    else if (name == kMute)
      readSwitch(value, read.muted);
    else if (name == kWindowSize)
      readSize(value, read.windowWidth, read.windowHeight);
  }
  *this = read;
  return true;
}
