#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/FileLock.h"
#include "engine/NoticeHook.h"
#include "scenes/ScoreFile.h"
#include "scenes/ScoreTable.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The first 280 bytes, where a table is.
Bytes readTable(const char* path) {
  Bytes bytes(280);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), 280);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void writeFile(const char* path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Besides a lock file, which stays for the next save.
std::vector<std::string> namesIn(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".lock") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file of n bytes whose rows are numbered: row i is named "row<i>" and scores 1000 - i.
Bytes numberedFile(std::size_t n) {
  Bytes bytes(n, 0);
  for (std::size_t i = 0; i * 28 < n; ++i) {
    const std::string name = "row" + std::to_string(i);
    for (std::size_t c = 0; c < name.size() && i * 28 + c < n; ++c) bytes[i * 28 + c] = name[c];
    const std::uint32_t score = 1000 - static_cast<std::uint32_t>(i);
    for (int b = 0; b < 4 && i * 28 + 20 + b < n; ++b) bytes[i * 28 + 20 + b] = (score >> (8 * b)) & 0xff;
  }
  return bytes;
}

bool isEmptyRow(const ScoreEntry& row) {
  return std::strcmp(row.name, "---") == 0 && row.level == 0 && row.wave == 0 && row.score == 0 &&
         row.side == 0;
}

class ScoreFileTest : public ::testing::Test {
 protected:
  ScratchDir scratch;
};

TEST_F(ScoreFileTest, DefaultsWhenAbsentAndWrittenBackByteForByte) {
  loadScores();
  EXPECT_EQ(std::memcmp(g_scores, g_defaultScores, sizeof g_scores), 0);
  EXPECT_STREQ(g_scores[0].name, "borvik");
  EXPECT_EQ(g_scores[9].score, 200);

  saveScores();
  const Bytes saved = readFile(kScoresFile);
  ASSERT_EQ(saved.size(), 280u);
  // Row 1: "tavmorn", level 1, wave 1, 4710 little-endian at offset 20, side 2 at 24.
  const unsigned char* row1 = saved.data() + 28;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row1)), "tavmorn");
  EXPECT_EQ(row1[15], 1);
  EXPECT_EQ(row1[16], 1);
  EXPECT_EQ(row1[20] | row1[21] << 8 | row1[22] << 16 | row1[23] << 24, 4710);
  EXPECT_EQ(row1[24], 2);
  EXPECT_EQ(namesIn("."), std::vector<std::string>{"scores.dat"}) << "nothing left beside it";
}

TEST_F(ScoreFileTest, ShortAndLongFilesKeepWholeRecordsOnly) {
  struct Case {
    std::size_t bytes;
    int rowsFromFile;
  };
  for (const Case c : {Case{100, 3}, Case{300, 10}, Case{0, 0}, Case{27, 0}}) {
    writeFile(kScoresFile, numberedFile(c.bytes));
    loadScores();
    for (int i = 0; i < kScoreRows; ++i) {
      if (i < c.rowsFromFile) {
        EXPECT_EQ(g_scores[i].score, 1000 - i) << c.bytes << " bytes, row " << i;
        EXPECT_EQ(std::string(g_scores[i].name), "row" + std::to_string(i));
      } else {
        EXPECT_TRUE(isEmptyRow(g_scores[i])) << c.bytes << " bytes, row " << i;
      }
    }
  }
}

TEST_F(ScoreFileTest, OverlongNamesAreCutAtFourteen) {
  Bytes bytes = numberedFile(280);
  std::memset(bytes.data(), 'x', 15);  // row 0 with no terminator in its name field
  writeFile(kScoresFile, bytes);
  loadScores();
  EXPECT_EQ(std::string(g_scores[0].name), std::string(14, 'x'));
}

// Whatever is in the table's place, start-up goes on at once: anything but a regular
// file is no table, said on stderr; nothing at all is the first start, said nothing.
TEST_F(ScoreFileTest, OnlyARegularFileIsReadAndNothingWaits) {
  struct Case {
    const char* what;
    void (*arrange)();
    const char* said;
  };
  const Case cases[] = {
      {"nothing there", [] {}, ""},
      {"a pipe no one writes to", [] { mkfifo(kScoresFile, 0644); },
       "dezudodi: cannot read scores.dat: not a regular file: the default table is used\n"},
      {"a link to a pipe",
       [] {
         mkfifo("pipe", 0644);
         symlink("pipe", kScoresFile);
       },
       "dezudodi: cannot read scores.dat: not a regular file: the default table is used\n"},
      {"a folder", [] { mkdir(kScoresFile, 0755); },
       "dezudodi: cannot read scores.dat: not a regular file: the default table is used\n"},
  };
  for (const Case& c : cases) {
    ScratchDir inner;
    c.arrange();
    std::memset(g_scores, 0, sizeof g_scores);
    alarm(10);  // a blocking open would otherwise hang the tests
    testing::internal::CaptureStderr();
    loadScores();
    const std::string said = testing::internal::GetCapturedStderr();
    alarm(0);
    EXPECT_EQ(said, c.said) << c.what;
    EXPECT_EQ(std::memcmp(g_scores, g_defaultScores, sizeof g_scores), 0) << c.what;
  }
}

// --- saving: what happens to the file and what is beside it ------------------

// The table on disk before the save, and the session's table with one new entry.
struct SaveWorld {
  Bytes before;
  Bytes after;
};

SaveWorld sessionWithANewEntry() {
  SaveWorld world;
  world.before = numberedFile(280);
  writeFile("start.dat", world.before);
  ScoreEntry start[kScoreRows];
  for (int i = 0; i < kScoreRows; ++i) std::memcpy(&start[i], world.before.data() + 28 * i, 28);
  startScoresFrom(start);
  ScoreEntry entry{};
  std::strcpy(entry.name, "new");
  entry.score = 995;
  for (int row = kScoreRows - 1; row > 5; --row) g_scores[row] = g_scores[row - 1];
  g_scores[5] = entry;
  world.after = world.before;
  std::memmove(world.after.data() + 6 * 28, world.after.data() + 5 * 28, 4 * 28);
  std::memcpy(world.after.data() + 5 * 28, &entry, 28);
  std::remove("start.dat");
  return world;
}

struct FileFacts {
  bool exists = false;
  bool isLink = false;
  bool isDirectory = false;
  mode_t mode = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  nlink_t links = 0;
  off_t size = 0;
};

FileFacts factsOf(const char* path) {
  FileFacts facts;
  struct stat link;
  if (lstat(path, &link) != 0) return facts;
  facts.exists = true;
  facts.isLink = S_ISLNK(link.st_mode);
  struct stat status;
  if (stat(path, &status) != 0) return facts;
  facts.isDirectory = S_ISDIR(status.st_mode);
  facts.mode = status.st_mode & 07777;
  facts.inode = status.st_ino;
  facts.owner = status.st_uid;
  facts.links = status.st_nlink;
  facts.size = status.st_size;
  return facts;
}

constexpr uid_t kNobody = 65534;

struct SaveCase {
  const char* what;
  void (*arrange)(const Bytes& before);
  const char* tableAt;    // where the table is read back from
  bool saved;             // the session's table there afterwards, else the old one
  const char* complaint;  // what stderr says after "could not save scores.dat: ", or null
};

constexpr const char* kNotOurs =
    "it is longer than any table (280 bytes), so it is left as it is and this session's entries are kept only "
    "until it ends";

const SaveCase kSaveCases[] = {
    {"a plain file keeps its mode and its inode changes only by rename",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       chmod(kScoresFile, 0640);
     },
     "scores.dat", true, nullptr},
    {"a symlink: its target gets the table and the link stays",
     [](const Bytes& b) {
       mkdir("elsewhere", 0755);
       writeFile("elsewhere/table.bin", b);
       chmod("elsewhere/table.bin", 0600);
       symlink("elsewhere/table.bin", kScoresFile);
     },
     "elsewhere/table.bin", true, nullptr},
    {"a symlink to a symlink with an absolute target",
     [](const Bytes& b) {
       writeFile("real.bin", b);
       symlink((std::filesystem::current_path() / "real.bin").c_str(), "middle");
       symlink("middle", kScoresFile);
     },
     "real.bin", true, nullptr},
    {"a second hard link sees the table too",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       link(kScoresFile, "other-name.dat");
     },
     "other-name.dat", true, nullptr},
    // Longer than any table: not ours, whichever way it is reached.
    {"a longer file with a second link stays as it is",
     [](const Bytes& b) {
       Bytes longer = b;
       longer.resize(400, 0x55);
       writeFile(kScoresFile, longer);
       link(kScoresFile, "other-name.dat");
     },
     "other-name.dat", false, kNotOurs},
    {"a link to a longer file of someone else's stays as it is",
     [](const Bytes& b) {
       Bytes longer = b;
       longer.resize(1221, 0x55);
       writeFile("notes.txt", longer);
       symlink("notes.txt", kScoresFile);
     },
     "notes.txt", false, kNotOurs},
    {"a 100 MB file stays as it is",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       truncate(kScoresFile, 100 << 20);
     },
     "scores.dat", false, kNotOurs},
    {"a read-only file (0444) stays untouched",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       chmod(kScoresFile, 0444);
     },
     "scores.dat", false, "the file is read-only"},
    {"an unreadable file (0000) stays untouched",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       chmod(kScoresFile, 0000);
     },
     "scores.dat", false, "the file is read-only"},
    {"a read-only folder with a writable file",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       chmod(".", 0555);
     },
     "scores.dat", true, nullptr},
    {"a stale scores.dat.tmp does not block the save",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       writeFile("scores.dat.tmp", Bytes(7, 1));
       chmod("scores.dat.tmp", 0444);
     },
     "scores.dat", true, nullptr},
    {"a directory named scores.dat.tmp does not block the save",
     [](const Bytes& b) {
       writeFile(kScoresFile, b);
       mkdir("scores.dat.tmp", 0500);
     },
     "scores.dat", true, nullptr},
    {"a directory named scores.dat is left alone", [](const Bytes&) { mkdir(kScoresFile, 0755); }, nullptr,
     false, "Is a directory"},
    {"a symlink to a directory is left alone",
     [](const Bytes&) {
       mkdir("folder", 0755);
       symlink("folder", kScoresFile);
     },
     nullptr, false, "Is a directory"},
    {"a symlink loop is reported", [](const Bytes&) { symlink(kScoresFile, kScoresFile); }, nullptr, false,
     "Too many levels of symbolic links"},
};

TEST_F(ScoreFileTest, SavingKeepsLinksModeAndOwnerAndNeverWritesWhatMustNotBe) {
  for (const SaveCase& c : kSaveCases) {
    ScratchDir inner;
    const SaveWorld world = sessionWithANewEntry();
    c.arrange(world.before);
    const FileFacts scoresBefore = factsOf(kScoresFile);
    const FileFacts tableBefore = c.tableAt ? factsOf(c.tableAt) : FileFacts{};
    const std::vector<std::string> namesBefore = namesIn(".");

    testing::internal::CaptureStderr();
    saveScores();
    const std::string said = testing::internal::GetCapturedStderr();

    if (c.complaint != nullptr)
      EXPECT_EQ(said, std::string("dezudodi: could not save scores.dat: ") + c.complaint + "\n") << c.what;
    else
      EXPECT_EQ(said, "") << c.what;
    EXPECT_EQ(namesIn("."), namesBefore) << c.what << ": nothing left beside it";
    const FileFacts scoresAfter = factsOf(kScoresFile);
    EXPECT_EQ(scoresAfter.isLink, scoresBefore.isLink) << c.what;
    EXPECT_EQ(scoresAfter.isDirectory, scoresBefore.isDirectory) << c.what;
    if (c.tableAt == nullptr) continue;
    const FileFacts tableAfter = factsOf(c.tableAt);
    EXPECT_EQ(tableAfter.mode, tableBefore.mode) << c.what;
    EXPECT_EQ(tableAfter.owner, tableBefore.owner) << c.what;
    EXPECT_EQ(tableAfter.links, tableBefore.links) << c.what;
    if (tableBefore.links > 1) {
      EXPECT_EQ(tableAfter.inode, tableBefore.inode) << c.what;
    }
    EXPECT_EQ(tableAfter.size, tableBefore.size) << c.what;
    chmod(c.tableAt, 0600);
    EXPECT_EQ(readTable(c.tableAt), c.saved ? world.after : world.before) << c.what;
    chmod(".", 0700);
  }
}

TEST_F(ScoreFileTest, ANewFileTakesTheUmaskAndAnotherOwnerIsKept) {
  const mode_t oldMask = umask(027);
  sessionWithANewEntry();
  saveScores();
  EXPECT_EQ(factsOf(kScoresFile).mode, 0640u);
  umask(oldMask);

  if (geteuid() != 0) return;  // only the superuser can give a file to someone else
  ScratchDir inner;
  const SaveWorld world = sessionWithANewEntry();
  writeFile(kScoresFile, world.before);
  ASSERT_EQ(chown(kScoresFile, kNobody, kNobody), 0);
  chmod(kScoresFile, 0664);
  saveScores();
  const FileFacts after = factsOf(kScoresFile);
  EXPECT_EQ(after.owner, kNobody);
  EXPECT_EQ(after.mode, 0664u);
  EXPECT_EQ(readFile(kScoresFile), world.after);
}

std::vector<std::string> g_notices;
void collectNotice(const std::string& text) {
  g_notices.push_back(text);
}

// A save that fails is told on screen as well as on stderr; a file that is not a
// table of ours only once a session, however often the session saves.
TEST_F(ScoreFileTest, AFailedSaveIsShownAndAFileNotOursIsToldOnce) {
  NoticeHook::connect(collectNotice);
  struct Case {
    const char* what;
    mode_t mode;
    std::size_t bytes;
    int linesAfterThreeSaves;
  };
  for (const Case c : {Case{"read-only", 0444, 280, 3}, Case{"not ours", 0644, 281, 1}}) {
    ScratchDir inner;
    g_notices.clear();
    sessionWithANewEntry();
    writeFile(kScoresFile, numberedFile(c.bytes));
    chmod(kScoresFile, c.mode);
    testing::internal::CaptureStderr();
    for (int save = 0; save < 3; ++save) saveScores();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.linesAfterThreeSaves) << c.what << ": " << said;
    EXPECT_EQ(g_notices, std::vector<std::string>(c.linesAfterThreeSaves, "scores not saved")) << c.what;
    EXPECT_EQ(factsOf(kScoresFile).size, static_cast<off_t>(c.bytes)) << c.what;
  }
  NoticeHook::connect(nullptr);
}

// A write that cannot finish (here a file size limit, as a full disk would) leaves
// the old table whole, says why, and the next save goes through.
TEST_F(ScoreFileTest, AFailedWriteLeavesTheOldTableAndSaysSo) {
  const SaveWorld world = sessionWithANewEntry();
  writeFile(kScoresFile, world.before);
  struct rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  struct rlimit small = oldLimit;
  small.rlim_cur = 100;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  testing::internal::CaptureStderr();
  saveScores();
  const std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(said, "dezudodi: could not save scores.dat: File too large\n");
  EXPECT_EQ(readFile(kScoresFile), world.before);
  EXPECT_EQ(namesIn("."), std::vector<std::string>{"scores.dat"});
  saveScores();
  EXPECT_EQ(readFile(kScoresFile), world.after);
}

// A kill at any moment of a save leaves the old table or the new one, whether the
// save renames or, for a file with a second link, writes in place.
TEST_F(ScoreFileTest, AKillAtAnyMomentLeavesTheOldOrTheNewTable) {
  const SaveWorld world = sessionWithANewEntry();
  for (const bool secondLink : {false, true}) {
    writeFile(kScoresFile, world.before);
    if (secondLink) link(kScoresFile, "other-name.dat");
    for (int kill = 0; kill < 40; ++kill) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Writes the two tables in turn until killed.
        for (int turn = 0;; turn ^= 1) {
          ScoreFile file(kScoresFile, 280);
          if (file.open()) file.replace((turn == 0 ? world.before : world.after).data(), 280);
        }
      }
      usleep(static_cast<useconds_t>(200 + (kill * 7919) % 3000));
      ::kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      const Bytes now = readFile(kScoresFile);
      EXPECT_TRUE(now == world.before || now == world.after)
          << "kill " << kill << (secondLink ? " in place" : "");
      if (secondLink) {
        EXPECT_EQ(readFile("other-name.dat"), now);
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  }
}

// --- two copies of the game in one folder -----------------------------------

ScoreEntry entryNamed(const char* name, int score) {
  ScoreEntry entry{};
  std::strcpy(entry.name, name);
  entry.level = 1;
  entry.wave = 1;
  entry.score = score;
  entry.side = 2;
  return entry;
}

std::vector<std::string> namesOnDisk() {
  std::vector<std::string> names;
  const Bytes bytes = readFile(kScoresFile);
  for (std::size_t i = 0; i + 28 <= bytes.size(); i += 28)
    names.push_back(reinterpret_cast<const char*>(bytes.data() + i));
  return names;
}

// Both copies start from the default table; each adds its own entries and saves
// whenever one goes in, and once more at the end, in any order.
TEST_F(ScoreFileTest, TwoCopiesInOneFolderKeepEachOthersEntries) {
  startScoresFrom(g_defaultScores);
  saveScores();
  loadScores();
  ScoreEntry copyA[kScoreRows];
  std::memcpy(copyA, g_scores, sizeof copyA);

  // Copy B: a new entry at the top, saved; it is still running.
  insertScore(entryNamed("bee", 6000), 0);
  ScoreEntry copyB[kScoreRows];
  std::memcpy(copyB, g_scores, sizeof copyB);

  // Copy A, started before B saved: its entry, saved, then it quits.
  startScoresFrom(copyA);
  insertScore(entryNamed("ay", 2000), rankOf(entryNamed("ay", 2000)));
  EXPECT_STREQ(g_scores[3].name, "ay") << "the session's own table is its own";
  EXPECT_STREQ(g_scores[0].name, "borvik");
  saveScores();
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"bee", "borvik", "tavmorn", "velmarino", "ay", "durnass",
                                                     "pemberwyn", "kolvadek", "hasket", "wilbry"}));

  // Copy B quits last, with its stale table: A's entry stays, nothing twice.
  std::memcpy(g_scores, copyB, sizeof g_scores);
  saveScores();
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"bee", "borvik", "tavmorn", "velmarino", "ay", "durnass",
                                                     "pemberwyn", "kolvadek", "hasket", "wilbry"}));
}

// New entries of equal score go in newest above, as inserting placed them, even
// when they reach the disk in one save; what the other copy pushed out stays out.
TEST_F(ScoreFileTest, MergedEntriesKeepTheRankingOfInsertion) {
  startScoresFrom(g_defaultScores);
  mkdir(kScoresFile, 0700);  // the first saves fail: the entries wait in the session
  testing::internal::CaptureStderr();
  insertScore(entryNamed("first", 1100), rankOf(entryNamed("first", 1100)));
  insertScore(entryNamed("second", 1100), rankOf(entryNamed("second", 1100)));
  testing::internal::GetCapturedStderr();
  rmdir(kScoresFile);
  // Meanwhile the other copy saved a table of its own with a tie of its own.
  ScoreEntry other[kScoreRows];
  std::memcpy(other, g_defaultScores, sizeof other);
  other[5] = entryNamed("other", 1100);
  Bytes bytes(280);
  for (int i = 0; i < kScoreRows; ++i) std::memcpy(bytes.data() + 28 * i, &other[i], 28);
  writeFile(kScoresFile, bytes);
  saveScores();
  EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"borvik", "tavmorn", "velmarino", "durnass", "pemberwyn",
                                                     "second", "first", "other", "hasket", "wilbry"}));
}

// --- copies saving at the same moment ---------------------------------------

ScoreEntry entryOfRound(int round, int copy) {
  const std::string name = "r" + std::to_string(round) + "c" + std::to_string(copy);
  return entryNamed(name.c_str(), 10000 + round * 10 + copy);
}

// Each round, several processes that loaded the same table are let go at once to
// add an entry above everything there and save: every entry of the round must be on
// disk afterwards, whoever saved first.
TEST_F(ScoreFileTest, CopiesSavingAtTheSameMomentLoseNothing) {
  constexpr int kCopies = 3;
  constexpr int kRounds = 40;
  int lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t copies[kCopies];
    for (int copy = 0; copy < kCopies; ++copy) {
      copies[copy] = fork();
      ASSERT_GE(copies[copy], 0);
      if (copies[copy] == 0) {
        close(gate[1]);
        loadScores();
        char go;
        if (read(gate[0], &go, 1) != 0) _exit(2);  // the gate opens when the parent closes it
        const ScoreEntry entry = entryOfRound(round, copy);
        insertScore(entry, rankOf(entry));
        _exit(0);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t copy : copies) {
      int status = 0;
      waitpid(copy, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> names = namesOnDisk();
    for (int copy = 0; copy < kCopies; ++copy) {
      const std::string name = entryOfRound(round, copy).name;
      if (std::find(names.begin(), names.end(), name) == names.end()) ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "of " << kCopies * kRounds << " entries";
}

// A copy that stopped while saving (here: holding the lock and never letting go)
// makes the next save wait a bounded time, then it saves as it would without the lock
// and says why.
TEST_F(ScoreFileTest, AStuckHolderOfTheLockDelaysTheSaveButNeverStopsIt) {
  const SaveWorld world = sessionWithANewEntry();
  writeFile(kScoresFile, world.before);
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    FileLock lock;
    if (!lock.take(kScoresFile)) _exit(1);
    if (write(held[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char ready;
  ASSERT_EQ(read(held[0], &ready, 1), 1);
  testing::internal::CaptureStderr();
  saveScores();
  const std::string said = testing::internal::GetCapturedStderr();
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(held[0]);
  close(held[1]);
  EXPECT_EQ(said, "dezudodi: saving scores.dat without its lock: another copy of the game held it for 2 s\n");
  EXPECT_EQ(readFile(kScoresFile), world.after);
}
}  // namespace
