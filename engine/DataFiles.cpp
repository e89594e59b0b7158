/*
 * Holds the compiled-in tables that turn sprite and sound ids into data file paths, the font and
 * music file names, and two helpers for data files that fail to load. Row 0 of the sprite table is
 * empty, so sprite ids run from 1 and the table has kSpriteCount + 1 rows, while sound ids start
 * at 0. whyUnreadable gives a reason string of the kind reportNotLoaded prints, and
 * reportNotLoaded prints each path at most once.
 */
#include "engine/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

// Row order must match the ids in namespace sprite: id 6, kPlayerFamily, is player_u, and the
// family runs through victory at id 12 before the civvie rows start at 13.
const SpriteFile kSpriteFiles[kSpriteCount + 1] = {
    {nullptr, 0, 0, 0},
    {"images/menu_bg.tga", 512, 256, 0},
    {"images/menu_bg2.tga", 512, 256, 0},
    {"images/grass.tga", 128, 128, 0},
    {"images/sand.tga", 128, 128, 0},
    {"images/shadow.tga", 16, 8, 1},
    {"images/player_u.tga", 16, 16, 1},
    {"images/player_r.tga", 16, 16, 1},
    {"images/player_d.tga", 16, 16, 1},
    {"images/player_l.tga", 16, 16, 1},
    {"images/player_dead1.tga", 16, 16, 1},
    {"images/player_dead2.tga", 16, 16, 1},
    {"images/player_victory.tga", 16, 16, 1},
    {"images/civvie_u.tga", 16, 16, 1},
    {"images/civvie_r.tga", 16, 16, 1},
    {"images/civvie_d.tga", 16, 16, 1},
    {"images/civvie_l.tga", 16, 16, 1},
    {"images/civvie_dead1.tga", 16, 16, 1},
    {"images/civvie_dead2.tga", 16, 16, 1},
    {"images/krasnyk_u.tga", 16, 16, 1},
    {"images/krasnyk_r.tga", 16, 16, 1},
    {"images/krasnyk_d.tga", 16, 16, 1},
    {"images/krasnyk_l.tga", 16, 16, 1},
    {"images/krasnyk_dead1.tga", 16, 16, 1},
    {"images/krasnyk_dead2.tga", 16, 16, 1},
    {"images/krasnyk_victory.tga", 16, 16, 1},
    {"images/icon_hammer_and_sickle.tga", 32, 32, 1},
    {"images/icon_usflag.tga", 32, 32, 1},
    {"images/icon_question_mark.tga", 32, 32, 1},
    {"images/icon_exclamation_mark.tga", 32, 32, 1},
    {"images/icon_money.tga", 32, 32, 1},
    {"images/icon_heart.tga", 32, 32, 1},
    {"images/icon_sad_face.tga", 32, 32, 1},
    {"images/icon_smiley_face.tga", 32, 32, 1},
    {"images/reticule.tga", 16, 16, 1},
    {"images/bullet.tga", 4, 4, 1},
    {"images/puff1.tga", 8, 8, 1},
    {"images/puff2.tga", 8, 8, 1},
    {"images/puff3.tga", 8, 8, 1},
    {"images/blood1.tga", 8, 8, 1},
    {"images/blood2.tga", 8, 8, 1},
    {"images/blood3.tga", 8, 8, 1},
    {"images/krasdar_left.tga", 16, 32, 1},
    {"images/krasdar_right.tga", 16, 32, 1},
    {"images/blip_red.tga", 4, 4, 1},
    {"images/blip_green.tga", 4, 4, 1},
    {"images/blip_grey.tga", 4, 4, 1},
    {"images/miniheart.tga", 8, 8, 1},
};

// Indexed by sound id: kGunshot1 = 0 is gunshot1.wav and kBlipUp = 7 is blip_up.wav.
const char* const kSoundFiles[kSoundCount] = {
    "sounds/gunshot1.wav", "sounds/gunshot2.wav", "sounds/applause.wav", "sounds/applause2.wav",
    "sounds/gameover.wav", "sounds/death.wav",    "sounds/blip.wav",     "sounds/blip_up.wav",
};

const char* const kFontFile = "dbd8.glf";
const char* const kGameMusic = "sounds/killertech.mp3";
const char* const kMenuMusic = "sounds/slick.mp3";

void reportNotLoaded(const std::string& path, const std::string& reason) {
  // Lives for the whole process; insert's second is false for a path already in the set, so a
  // repeat returns before printing.
  static std::set<std::string> reported;
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "dezudodi: could not load %s: %s\n", path.c_str(), reason.c_str());
}

std::string whyUnreadable(const std::string& path, const std::string& otherwise) {
  // Without blocking, whatever sits at the path.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Open itself failed, so errno's text is the reason, such as "No such file or directory".
  if (descriptor < 0) return std::strerror(errno);
  struct stat status;
  // A failed fstat also counts as not regular.
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  close(descriptor);
  // A regular file that opens gives no reason here, so the caller's own `otherwise` is returned.
  return regular ? otherwise : "not a regular file";
}
