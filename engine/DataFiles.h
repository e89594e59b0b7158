#pragma once

#include <string>

// The game's data files, compiled in. Game code never names a file: it draws sprite
// ids and plays sound ids, which index these tables.

struct SpriteFile {
  const char* path;
  int width;   // quad size in logical units, independent of the image's pixels
  int height;
  int blend;   // 0 opaque, 1 alpha, 2 additive
};

constexpr int kSpriteCount = 47;  // ids 1..47; row 0 holds no sprite
constexpr int kSoundCount = 8;    // ids 0..7

extern const SpriteFile kSpriteFiles[kSpriteCount + 1];
extern const char* const kSoundFiles[kSoundCount];

extern const char* const kFontFile;
extern const char* const kGameMusic;
extern const char* const kMenuMusic;

// One line on stderr for a data file that could not be loaded, the first time only:
// the game plays on without it, and the player learns why something is missing.
void reportNotLoaded(const std::string& path, const std::string& reason);
// Why a file cannot be read at all ("No such file or directory"), or else `otherwise`.
std::string whyUnreadable(const std::string& path, const std::string& otherwise);

// Sprite ids the code names.
namespace sprite {
constexpr int kMenuBackground = 1;
constexpr int kScoresBackground = 2;
constexpr int kGrass = 3;
constexpr int kSand = 4;
constexpr int kShadow = 5;
constexpr int kPlayerFamily = 6;
constexpr int kCivvieFamily = 13;
constexpr int kKrasnykFamily = 19;
constexpr int kIconHammerAndSickle = 26;
constexpr int kIconFlag = 27;
constexpr int kIconQuestion = 28;
constexpr int kIconExclamation = 29;
constexpr int kIconMoney = 30;
constexpr int kIconHeart = 31;
constexpr int kIconSad = 32;
constexpr int kIconSmiley = 33;
constexpr int kReticule = 34;
constexpr int kBullet = 35;
constexpr int kSmokePuff = 36;
constexpr int kBloodPuff = 39;
constexpr int kRadarLeft = 42;
constexpr int kRadarRight = 43;
constexpr int kBlipRed = 44;
constexpr int kBlipGreen = 45;
constexpr int kBlipGrey = 46;
constexpr int kMiniHeart = 47;
}  // namespace sprite

// Sound ids the code names.
namespace sound {
constexpr int kGunshot1 = 0;
constexpr int kGunshot2 = 1;
constexpr int kApplause = 2;
constexpr int kApplause2 = 3;
constexpr int kGameOver = 4;
constexpr int kDeath = 5;
constexpr int kBlip = 6;
constexpr int kBlipUp = 7;
}  // namespace sound
