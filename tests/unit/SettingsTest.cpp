// The remembered settings: whatever is found in the settings file, the game starts
// (on the defaults when it must), and it never writes over a file that is not its own.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/comforts/Settings.h"
#include "app/comforts/SettingsFile.h"
#include "tests/unit/ScratchDir.h"

namespace {

// The header line marks a file as the game's own, and text without it parses as not ours.
std::string header() {
  return std::string(Settings::kHeader) + "\n";
}

TEST(Settings, ParsingKeepsWhatItCanReadAndDefaultsTheRest) {
  struct Case {
    const char* what;
    std::string text;
    bool ours;
    bool fullScreen;
    int music;
    int effects;
    bool muted;
  };
  // The top level is the default for both volumes, as the empty case shows.
  const int top = Settings::kMaxLevel;
  // Out-of-range or not purely numeric values and flags other than "yes" keep the default, and a
  // later line overrides an earlier one. In the binary case the explicit length 18 keeps the NUL
  // byte. The whole file is then refused, and even the music-volume line before those bytes is not
  // kept.
  const Case cases[] = {
      {"empty", "", true, false, top, top, false},
      {"blank lines", "\n\n  \n", true, false, top, top, false},
      {"the header alone", header(), true, false, top, top, false},
      {"all four", header() + "full-screen yes\nmusic-volume 3\neffects-volume 0\nmute yes\n", true, true, 3,
       0, true},
      {"Windows line ends and spaces", header() + "  music-volume   7 \r\nmute\tyes\r\n", true, false, 7, top,
       true},
      {"no last line end", header() + "effects-volume 4", true, false, top, 4, false},
      {"out of range", header() + "music-volume 11\neffects-volume -1\n", true, false, top, top, false},
      {"not numbers", header() + "music-volume loud\neffects-volume 5x\nmute maybe\nfull-screen 1\n", true,
       false, top, top, false},
      {"a name without a value", header() + "music-volume\n", true, false, top, top, false},
      {"unknown names and comments", header() + "# a note\ncolour blue\nmusic-volume 2\n", true, false, 2,
       top, false},
      {"the last of two wins", header() + "music-volume 2\nmusic-volume 5\n", true, false, 5, top, false},
      {"cut short mid-line", header() + "music-volume 6\neffects-vol", true, false, 6, top, false},
      {"no header: another program's", "music-volume 3\n", false, false, top, top, false},
      {"someone else's file", "[General]\nvolume=3\n", false, false, top, top, false},
      {"binary", header() + std::string("music-volume 3\n\0\x01\x02", 18), false, false, top, top, false},
  };
  for (const Case& c : cases) {
    Settings settings;
    // The values are checked whether or not the text was accepted, because a refused text must
    // leave every default in place.
    EXPECT_EQ(settings.parse(c.text), c.ours) << c.what;
    EXPECT_EQ(settings.fullScreen, c.fullScreen) << c.what;
    EXPECT_EQ(settings.musicLevel, c.music) << c.what;
    EXPECT_EQ(settings.effectsLevel, c.effects) << c.what;
    EXPECT_EQ(settings.muted, c.muted) << c.what;
  }
}

TEST(Settings, TheWindowSizeIsReadAsWrittenAndOnlySensibleSizesAreUsable) {
  struct Case {
    const char* what;
    std::string line;
    int width;
    int height;
    bool usable;
  };
  // A well-formed WxH is stored as written even when unusable, such as 100000 or -480. A malformed
  // one, with a single side, a word or a number past int range, leaves both sides at 0. Usability
  // is judged separately by windowSizeUsable.
  const Case cases[] = {
      {"none remembered", "", 0, 0, false},
      {"a size", "window-size 1280x960\n", 1280, 960, true},
      {"the smallest usable", "window-size 64x64\n", 64, 64, true},
      {"zero", "window-size 0x480\n", 0, 480, false},
      {"far too wide", "window-size 100000x480\n", 100000, 480, false},
      {"negative", "window-size 640x-480\n", 640, -480, false},
      {"one side only", "window-size 640\n", 0, 0, false},
      {"not numbers", "window-size widex480\n", 0, 0, false},
      {"a number too long to be a size", "window-size 99999999999x480\n", 0, 0, false},
  };
  for (const Case& c : cases) {
    Settings settings;
    // The ASSERT stops the loop, because a refused text would make the size checks meaningless.
    ASSERT_TRUE(settings.parse(header() + c.line)) << c.what;
    EXPECT_EQ(settings.windowWidth, c.width) << c.what;
    EXPECT_EQ(settings.windowHeight, c.height) << c.what;
    EXPECT_EQ(Settings::windowSizeUsable(settings.windowWidth, settings.windowHeight), c.usable) << c.what;
  }
}

// Round trip. The text format() writes parses back to equal fields and formats to identical text.
TEST(Settings, WrittenTextReadsBackTheSame) {
  Settings written;
  written.fullScreen = true;
  written.musicLevel = 4;
  written.effectsLevel = 9;
  written.muted = true;
  written.windowWidth = 1920;
  written.windowHeight = 1080;
  Settings read;
  ASSERT_TRUE(read.parse(written.format()));
  EXPECT_EQ(read.format(), written.format());
  EXPECT_TRUE(read.fullScreen);
  EXPECT_EQ(read.musicLevel, 4);
  EXPECT_EQ(read.effectsLevel, 9);
  EXPECT_TRUE(read.muted);
  EXPECT_EQ(read.windowWidth, 1920);
  EXPECT_EQ(read.windowHeight, 1080);
}

TEST(Settings, GainsFollowTheLevelsAndMuteSilencesBoth) {
  Settings settings;
  settings.musicLevel = 5;
  settings.effectsLevel = 0;
  // Level 5 gives half gain and level 0 gives none. Mute then zeroes the music gain although its
  // level is still 5.
  EXPECT_FLOAT_EQ(settings.musicGain(), 0.5f);
  EXPECT_FLOAT_EQ(settings.effectsGain(), 0.0f);
  settings.muted = true;
  EXPECT_FLOAT_EQ(settings.musicGain(), 0.0f);
  // stepped clamps at both ends: one up from the top stays at the top, and one down from 0 stays
  // at 0.
  EXPECT_EQ(Settings::stepped(Settings::kMaxLevel, 1), Settings::kMaxLevel);
  EXPECT_EQ(Settings::stepped(0, -1), 0);
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parent folders are made first. The string is written in binary with its length, so embedded NUL
// bytes reach the file.
void put(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Defaults with music at 3, so a successful save is visible as a change from the defaults.
Settings changed() {
  Settings settings;
  settings.musicLevel = 3;
  return settings;
}

// Only the settings file (and no temporary file) in its folder, besides the lock file
// that stays for the next save.
bool aloneInItsFolder(const std::string& path) {
  // Counts every entry but .lock files, so a count of 1 means the save left no temporary file
  // beside the settings.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (entry.path().extension() != ".lock") ++entries;
  return entries == 1;
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsAndIsMadeWithItsFoldersOnSave) {
  ScratchDir dir;
  // None of these folders exist yet, so save must create the whole chain.
  const std::string path = dir.path() + "/home/.config/dezudodi/settings";
  SettingsFile file(path);
  const Settings loaded = file.load();
  // Comparing format() output compares every setting at once.
  EXPECT_EQ(loaded.format(), Settings().format());
  ASSERT_TRUE(file.save(changed()));
  EXPECT_EQ(contents(path), changed().format());
  EXPECT_TRUE(aloneInItsFolder(path));
  // A new SettingsFile reads the saved level back from disk.
  EXPECT_EQ(SettingsFile(path).load().musicLevel, 3);
}

TEST(SettingsFile, AFileThatIsNotOursIsReadAsDefaultsAndNeverWrittenOver) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The first two lack the header, and the binary text keeps its NULs through the explicit length
  // 7. The last starts with the header but runs past kLargestFile, so its size alone makes it
  // foreign.
  const Case cases[] = {
      {"another program's text", "volume=3\n"},
      {"binary", std::string("\x7f"
                             "ELF\0\0\x01",
                             7)},
      {"far too long to be ours", header() + std::string(SettingsFile::kLargestFile, '#')},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string path = dir.path() + "/settings";
    put(path, c.text);
    SettingsFile file(path);
    EXPECT_EQ(file.load().format(), Settings().format()) << c.what;
    EXPECT_FALSE(file.save(changed())) << c.what;
    // A refused save leaves the foreign file byte for byte as it was.
    EXPECT_EQ(contents(path), c.text) << c.what;
  }
}

TEST(SettingsFile, OursDamagedIsReadAsFarAsItGoesAndMended) {
  ScratchDir dir;
  const std::string path = dir.path() + "/settings";
  // The header makes the file ours. The effects value is not a number, so only the music level is
  // taken and effects stays at its default.
  put(path, header() + "music-volume 2\neffects-volume ##\n");
  SettingsFile file(path);
  const Settings loaded = file.load();
  EXPECT_EQ(loaded.musicLevel, 2);
  EXPECT_EQ(loaded.effectsLevel, Settings::kMaxLevel);
  // A damaged file of ours may be rewritten, and the save replaces it with clean text.
  ASSERT_TRUE(file.save(loaded));
  EXPECT_EQ(contents(path), loaded.format());
}

TEST(SettingsFile, WhatCannotBeReadOrWrittenNeverStopsTheGame) {
  ScratchDir dir;
  // A folder where the file should be.
  std::filesystem::create_directories(dir.path() + "/a/settings");
  // A directory at the file's own path: load falls back to the defaults and save fails.
  SettingsFile folder(dir.path() + "/a/settings");
  EXPECT_EQ(folder.load().format(), Settings().format());
  EXPECT_FALSE(folder.save(changed()));

  // A file where a folder should be.
  put(dir.path() + "/b", "not a folder");
  // A regular file blocks the folder chain, so the folders cannot be made. The blocking file must
  // stay untouched.
  SettingsFile blocked(dir.path() + "/b/dezudodi/settings");
  blocked.load();
  EXPECT_FALSE(blocked.save(changed()));
  EXPECT_EQ(contents(dir.path() + "/b"), "not a folder");

  // No path at all (no home folder).
  SettingsFile nowhere("");
  // An empty path, which defaultPath yields when HOME is unset, loads defaults and never saves.
  EXPECT_EQ(nowhere.load().format(), Settings().format());
  EXPECT_FALSE(nowhere.save(changed()));

  // A folder the user may not write into (root may write anywhere: then skip that part).
  std::filesystem::create_directories(dir.path() + "/c");
  // 0500 lets the owner read and enter the folder but not create files in it. Root ignores these
  // bits, hence the check below.
  chmod((dir.path() + "/c").c_str(), 0500);
  SettingsFile readOnly(dir.path() + "/c/settings");
  readOnly.load();
  if (geteuid() != 0) {
    EXPECT_FALSE(readOnly.save(changed()));
  }
  // Write permission is given back so the folder and anything load made in it can be deleted at
  // cleanup. ScratchDir resets permissions only on its top folder.
  chmod((dir.path() + "/c").c_str(), 0700);
}

TEST(SettingsFile, ALinkStaysALinkAndTheFileItLeadsToIsWritten) {
  ScratchDir dir;
  const std::string real = dir.path() + "/dotfiles/dezudodi-settings";
  put(real, header());
  std::filesystem::create_directories(dir.path() + "/config/dezudodi");
  const std::string link = dir.path() + "/config/dezudodi/settings";
  // The settings path is a symbolic link into another folder. A save that renamed a new file onto
  // the link path would replace the link itself.
  std::filesystem::create_symlink(real, link);
  SettingsFile file(link);
  file.load();
  ASSERT_TRUE(file.save(changed()));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contents(real), changed().format());
}

TEST(SettingsFile, ItsPlaceFollowsXdgConfigHomeOrElseHome) {
  // The values are copied into strings, because setenv and unsetenv may invalidate the pointers
  // getenv returned.
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string config = savedConfig ? savedConfig : "";
  const std::string home = savedHome ? savedHome : "";
  struct Case {
    const char* config;  // null: unset
    const char* home;
    const char* expected;
  };
  // An absolute XDG_CONFIG_HOME is used. An unset, empty or relative one falls back to
  // HOME/.config, and with neither variable set the path is empty.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/dezudodi/settings"},
      {nullptr, "/home/u", "/home/u/.config/dezudodi/settings"},
      {"", "/home/u", "/home/u/.config/dezudodi/settings"},
      {"relative/cfg", "/home/u", "/home/u/.config/dezudodi/settings"},  // not absolute: ignored
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Both calls return int, so the conditional expression works as a statement that either sets
    // or removes the variable.
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsFile::defaultPath(), c.expected) << (c.config ? c.config : "(unset)");
  }
  savedConfig ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}


// Permission bits, inode and hard-link count, enough to tell an in-place rewrite from a replaced
// file.
struct FileFacts {
  mode_t mode = 0;
  ino_t inode = 0;
  nlink_t links = 0;
};

FileFacts factsOf(const std::string& path) {
  struct stat status {};
  // The result of stat is unchecked, and the zero-initialised struct is what is read if it fails.
  stat(path.c_str(), &status);
  // Masking with 07777 drops the file-type bits from st_mode and keeps the permission, setuid,
  // setgid and sticky bits.
  return {static_cast<mode_t>(status.st_mode & 07777), status.st_ino, status.st_nlink};
}

// The settings file is given the table's care: what the player made of it stays.
TEST(SettingsFile, SavingKeepsModeAndLinksAndNeverWritesWhatNoOneMayWrite) {
  struct Case {
    const char* what;
    mode_t mode;
    bool secondName;  // a hard link beside it
    bool saved;
  };
  // The writable modes are saved, and 0444 and 0400 are refused even though the owner could change
  // them. In every case the mode must come out unchanged. With a hard link, the same inode and
  // link count and the new text under the other name show the file was rewritten in place.
  const Case cases[] = {
      {"private (0600)", 0600, false, true},
      {"shared with the group (0664)", 0664, false, true},
      {"read-only (0444)", 0444, false, false},
      {"no one may write it (0400)", 0400, false, false},
      {"a second name", 0644, true, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string path = dir.path() + "/settings";
    const std::string text = header() + "music-volume 5\n";
    put(path, text);
    // chmod runs after the file is written, so the case's mode is exact and not reduced by the
    // umask.
    chmod(path.c_str(), c.mode);
    const std::string other = dir.path() + "/other-name";
    if (c.secondName) link(path.c_str(), other.c_str());
    const FileFacts before = factsOf(path);
    SettingsFile file(path);
    EXPECT_EQ(file.load().musicLevel, 5) << c.what << ": read, writable or not";
    EXPECT_EQ(file.save(changed()), c.saved) << c.what;
    const FileFacts after = factsOf(path);
    EXPECT_EQ(after.mode, c.mode) << c.what;
    EXPECT_EQ(after.links, before.links) << c.what;
    // The mode was already checked, so it is reset before the remaining steps so they do not
    // depend on the case's mode.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(contents(path), c.saved ? changed().format() : text) << c.what;
    if (c.secondName) {
      EXPECT_EQ(after.inode, before.inode) << c.what;
      EXPECT_EQ(contents(other), changed().format()) << c.what;
    }
  }
}

// Two copies of the game, each changing a setting of its own, in either order and
// more than once: every change is in the file at the end.
TEST(SettingsFile, TwoCopiesKeepEachOthersChanges) {
  ScratchDir dir;
  const std::string path = dir.path() + "/settings";
  SettingsFile first(path);
  SettingsFile second(path);
  // Both copies load the same defaults and then save in turn, each holding a full Settings. Music
  // must still be 4 after the second copy saves with music at its default. Each save therefore
  // keeps the on-disk values of fields that copy did not change since it loaded.
  Settings mine = first.load();
  Settings theirs = second.load();
  mine.musicLevel = 4;
  ASSERT_TRUE(first.save(mine));
  theirs.effectsLevel = 2;
  ASSERT_TRUE(second.save(theirs));
  mine.muted = true;
  ASSERT_TRUE(first.save(mine));
  theirs.fullScreen = true;
  ASSERT_TRUE(second.save(theirs));
  const Settings onDisk = SettingsFile(path).load();
  EXPECT_EQ(onDisk.musicLevel, 4);
  EXPECT_EQ(onDisk.effectsLevel, 2);
  EXPECT_TRUE(onDisk.muted);
  EXPECT_TRUE(onDisk.fullScreen);
}

// Saves killed at any moment leave the old settings or the new, and whatever
// temporary files they leave are gone at the next start; a running copy's are not.
TEST(SettingsFile, WhatAKilledSaveLeavesIsRemovedAtTheNextStart) {
  ScratchDir dir;
  const std::string path = dir.path() + "/settings";
  put(path, header());
  Settings quiet;
  quiet.musicLevel = 1;
  // Each child saves in an endless loop and is killed at a varying moment: 300 + (kill * 7919) %
  // 4000 microseconds, for example 300 for round 0 and 519 for round 1.
  for (int kill = 0; kill < 30; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsFile file(path);
      Settings settings = file.load();
      // The loop never ends, so the child leaves only by SIGKILL and never runs the rest of the
      // test.
      for (int turn = 0;; turn ^= 1) {
        settings.musicLevel = turn == 0 ? 1 : Settings::kMaxLevel;
        file.save(settings);
      }
    }
    usleep(static_cast<useconds_t>(300 + (kill * 7919) % 4000));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string now = contents(path);
    // The accepted texts are music 1, music at the top (identical to the defaults' text since the
    // top is the default), or the untouched header from before any save finished. A mixture of old
    // and new is never accepted.
    EXPECT_TRUE(now == quiet.format() || now == Settings().format() || now == header()) << now;
  }
  // Leftovers of processes long gone, in this build's way and an older one's, and
  // one of this process, which is still saving as far as anyone can tell.
  const std::string gone = std::to_string(static_cast<long long>(INT32_MAX) - 1);  // above any pid there is
  // Two temporary-name forms, ".partial-<pid>-<suffix>" and ".new-<pid>", both left by a pid no
  // process has. Load must remove both.
  put(path + ".partial-" + gone + "-a1B2c3", "x");
  put(path + ".new-" + gone, "x");
  // Named with this process's own pid, which is alive, so its file must survive.
  const std::string running = path + ".partial-" + std::to_string(getpid()) + "-zzzzzz";
  put(running, "x");
  // No pid follows ".partial-" in this name, so it does not count as a temporary and must stay.
  put(dir.path() + "/settings.partial-notes", "not a temporary of ours");
  // A load by itself is enough to do the cleanup.
  SettingsFile(path).load();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() != ".lock") names.push_back(entry.path().filename().string());
  // Sorting removes any dependence on the order directory_iterator returns entries.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"settings", "settings.partial-" + std::to_string(getpid()) +
                                                              "-zzzzzz", "settings.partial-notes"}));
}
}  // namespace
