#pragma once

// SDL 1.2 key symbols and mouse button numbers the game reads.
namespace key {
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kPause = 19;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kA = 97;
constexpr int kD = 100;
constexpr int kP = 112;
constexpr int kS = 115;
constexpr int kW = 119;
constexpr int kDelete = 127;
constexpr int kKeypadEnter = 271;
constexpr int kUp = 273;
constexpr int kDown = 274;
constexpr int kRight = 275;
constexpr int kLeft = 276;
constexpr int kF4 = 285;
constexpr int kF5 = 286;
constexpr int kF6 = 287;
constexpr int kF7 = 288;
constexpr int kF8 = 289;
constexpr int kF9 = 290;
constexpr int kF11 = 292;
constexpr int kRightAlt = 307;
constexpr int kLeftAlt = 308;
constexpr int kCount = 323;  // SDL 1.2's number of key symbols
}  // namespace key

namespace button {
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 3;
constexpr int kCount = 8;
}  // namespace button
