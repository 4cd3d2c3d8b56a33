// Memory files (growth, reads at and past the end, write-back to disk) and stdio files (modes,
// path separators, closed-file answers, CRC checks, regular files only).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "fifo_watch.h"
#include "files.h"
#include "files_test_util.h"
#include "serialize.h"
#include "standin/standin.h"

namespace {

TEST(MemoryFileTest, WriteBufferGrowsAndKeepsEveryByte) {
  Bytes big(40000), a(10000), b(60000);
  for (size_t i = 0; i < big.size(); i++)
    big[i] = (unsigned char)(i * 7);
  for (size_t i = 0; i < b.size(); i++)
    b[i] = (unsigned char)(i * 13 + 1);
  for (size_t i = 0; i < a.size(); i++)
    a[i] = (unsigned char)(i * 3 + 2);

  CMemoryFile f;
  ASSERT_EQ(f.Create(32000), 1);
  EXPECT_EQ(f.GetSize(), 32000) << "a write-mode file reports its capacity";
  ASSERT_EQ(f.WriteData(big.data(), 40000), 40000);
  EXPECT_EQ(f.GetSize(), 64000);
  EXPECT_EQ(f.GetCurPos(), 40000);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + 40000), big);

  ASSERT_EQ(f.Create(32000), 1);
  ASSERT_EQ(f.WriteData(a.data(), 10000), 10000);
  ASSERT_EQ(f.WriteData(b.data(), 60000), 60000);
  EXPECT_EQ(f.GetSize(), 70000);
  Bytes both(a);
  both.insert(both.end(), b.begin(), b.end());
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + 70000), both);
}

TEST(MemoryFileTest, ReadsStopAtTheEndAndNeverLeaveTheBuffer) {
  CMemoryFile f;
  unsigned char* block = (unsigned char*)malloc(7);
  memcpy(block, "\x01\x02\x03\x04\x05\x06\x07", 7);
  ASSERT_EQ(f.Attach(block, 7), 1);
  int v = 0;
  EXPECT_EQ(f.ReadInt(&v), 4);
  EXPECT_EQ(v, 0x04030201);
  v = -1; // a short read keeps the target's other bytes
  EXPECT_EQ(f.ReadInt(&v), 3);
  EXPECT_EQ((unsigned)v, 0xFF070605u);
  EXPECT_EQ(f.ReadInt(&v), 0);
  unsigned char buf[16];
  struct {
    long offset;
    int whence;
    int expect;
  } seeks[] = {
      {0, FILE_SEEK_END, 0},    {3, FILE_SEEK_END, 0},       {100, FILE_SEEK_BEGIN, 0},
      {-1, FILE_SEEK_BEGIN, 0}, {-50, FILE_SEEK_CURRENT, 0}, {-2, FILE_SEEK_END, 2},
      {5, FILE_SEEK_BEGIN, 2},  {0, FILE_SEEK_BEGIN, 7},
  };
  for (auto& s : seeks) {
    EXPECT_EQ(f.Seek(s.offset, s.whence), 1);
    EXPECT_EQ(f.ReadData(buf, 16), s.expect) << s.offset << " from " << s.whence;
  }
  EXPECT_EQ(f.ReadData(buf, 16), 0) << "a second read at the end gives nothing too";
  void* taken = f.Detach();
  EXPECT_EQ(taken, block);
  EXPECT_FALSE(f.IsOpened());
  free(taken);
}

TEST(MemoryFileTest, WriteModeReachesDiskOnCloseWithOnlyTheBytesWritten) {
  ScratchDir dir;
  std::string path = dir / "out.dat";
  {
    CMemoryFile f;
    ASSERT_EQ(f.Open(nullptr, path.c_str(), 5), 1);
    EXPECT_EQ(f.WriteInt(0x11223344), 4);
    EXPECT_EQ(f.WriteWord(0x5566), 2);
    EXPECT_EQ(f.WriteByte(0x77), 1);
  } // the destructor closes
  EXPECT_EQ(ReadBytes(path), (Bytes{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77}));

  CMemoryFile g;
  ASSERT_EQ(g.Open(nullptr, path.c_str(), 5), 1);
  g.Close();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "nothing written leaves an empty file";

  // A loaded file copies to another path when positioned at its end first.
  WriteBytes(path, ToBytes("settings"));
  ASSERT_EQ(g.OpenOnDisk(nullptr, path.c_str(), 2), 1);
  g.Seek(0, FILE_SEEK_END);
  EXPECT_EQ(g.FlushDataToFile(nullptr, (dir / "backup.dat").c_str()), 1);
  EXPECT_EQ(ReadBytes(dir / "backup.dat"), ToBytes("settings"));
}

TEST(MemoryFileTest, FailedWriteBackKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchDir dir;
  // A directory in the target's place makes the final rename fail.
  std::string target = dir / "blocked";
  std::filesystem::create_directories(target + "/inside");
  CMemoryFile f;
  ASSERT_EQ(f.Create(16), 1);
  f.WriteData("new", 3);
  EXPECT_EQ(f.FlushDataToFile(nullptr, target.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
  EXPECT_EQ(f.FlushDataToFile(nullptr, (dir / "no/such/dir/file").c_str()), 0);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    entries += e.path().filename() != "blocked";
  EXPECT_EQ(entries, 0) << "no temporary file left behind";

  // Detaching the buffer of a write-mode file must not empty its target.
  std::string kept = dir / "kept.dat";
  WriteBytes(kept, ToBytes("old content"));
  ASSERT_EQ(f.Open(nullptr, kept.c_str(), 5), 1);
  f.WriteData("x", 1);
  free(f.Detach());
  EXPECT_EQ(ReadBytes(kept), ToBytes("old content"));
}

TEST(MemoryFileTest, ANewBufferIsZeroedSoASkippedGapReachesTheDiskAsZeros) {
  ScratchDir dir;
  CMemoryFile f;
  // A buffer full of bytes that a fresh one reuses (the allocator hands back the block just freed;
  // under the address sanitizer every new block is filled with garbage anyway).
  ASSERT_EQ(f.Create(4096), 1);
  Bytes dirt(4096, 0xAB);
  ASSERT_EQ(f.WriteData(dirt.data(), 4096), 4096);
  ASSERT_EQ(f.Create(4096), 1);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + 4096), Bytes(4096, 0));
  // A header left for later: the bytes before it were never written.
  f.Seek(3000, FILE_SEEK_BEGIN);
  ASSERT_EQ(f.WriteData("end", 3), 3);
  ASSERT_EQ(f.FlushDataToFile(nullptr, (dir / "gap.bin").c_str()), 1);
  Bytes expected(3003, 0);
  memcpy(&expected[3000], "end", 3);
  EXPECT_EQ(ReadBytes(dir / "gap.bin"), expected);
}

TEST(MemoryFileTest, OpenOnDiskLoadsWholeFileOrKeepsItForAnExistenceTest) {
  ScratchDir dir;
  WriteBytes(dir / "sub/level1", ToBytes("LEVEL"));
  std::string backslashed = dir.path() + "\\sub\\level1";
  CMemoryFile f;
  ASSERT_EQ(f.OpenOnDisk(nullptr, backslashed.c_str(), 2), 1);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + f.GetSize()), ToBytes("LEVEL"));
  EXPECT_EQ(f.CheckCRC(0x1234), 1) << "memory content counts as valid";
  EXPECT_EQ(f.OpenOnDisk(nullptr, (dir / "missing").c_str(), 2), 0);
  EXPECT_FALSE(f.IsOpened());
  ASSERT_EQ(f.OpenOnDisk(nullptr, (dir / "sub/level1").c_str(), 10), 1);
  EXPECT_EQ(f.GetBuffer(), nullptr);
  // Delete goes through the disk file an existence test keeps.
  f.Delete((dir / "sub/level1").c_str());
  EXPECT_FALSE(std::filesystem::exists(dir / "sub/level1"));
}

// A file on disk read whole has the size limit of its kind, as a pack entry has: one byte more is
// refused before anything is allocated (here sparse files, which hold nothing), in one line for each
// file, where a read without the pack says it.
TEST(MemoryFileTest, AFileOnDiskAboveTheSizeOfItsKindIsRefusedUnread) {
  ScratchDir dir;
  struct Case {
    const char* name;
    long long limit;
    const char* kind;
  };
  const Case cases[] = {{"page0.png", 8192LL * (8192 * 4 + 1) + (1 << 20), "picture"},
                        {"jump.wav", (1LL << 25) + (1 << 20), "sound"},
                        {"global.opt", 4096, "settings file"},
                        {"level1.txt", 8LL << 20, "data file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    WriteBytes(path, ToBytes("x"));
    ASSERT_EQ(truncate(path.c_str(), (off_t)c.limit + 1), 0);
    testing::internal::CaptureStderr();
    CMemoryFile f;
    errno = 0;
    EXPECT_EQ(f.Open(nullptr, path.c_str(), 2), 0);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(f.Open(nullptr, path.c_str(), 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sprocklet: " + path + " is " + std::to_string(c.limit + 1) + " bytes, more than a " + c.kind +
                  " may be (" + std::to_string(c.limit) + " bytes); it is not read\n");
    EXPECT_FALSE(f.IsOpened());
  }
  // The most a small file may be still loads.
  ASSERT_EQ(truncate((dir / "global.opt").c_str(), 4096), 0);
  CMemoryFile f;
  ASSERT_EQ(f.OpenOnDisk(nullptr, (dir / "global.opt").c_str(), 2), 1);
  EXPECT_EQ(f.GetSize(), 4096);
}

TEST(StdioFileTest, OpenModesPickReadWriteOrAppend) {
  ScratchDir dir;
  std::string path = dir / "f.bin";
  WriteBytes(path, ToBytes("abc"));
  struct {
    unsigned mode;
    int opened;
    const char* after; // content after writing "Z" (when opened) and closing
  } cases[] = {
      {2, 1, "abc"},                 // read: writes fail
      {3, 1, "abc"},                 // read wins over write
      {6, 1, "abcZ"},                // append
      {4, 1, "abcZ"}, {5, 1, "Z"},   // create or empty
      {1, 1, "Z"},    {0, 0, "abc"}, // nothing asked: the disk is not touched
      {8, 0, "abc"},
  };
  for (auto& c : cases) {
    WriteBytes(path, ToBytes("abc"));
    CiPhoneFile f;
    EXPECT_EQ(f.Open(nullptr, path.c_str(), c.mode), c.opened) << c.mode;
    if (f.IsOpened()) f.WriteData("Z", 1);
    f.Close();
    EXPECT_EQ(ReadBytes(path), ToBytes(c.after)) << c.mode;
  }
}

TEST(StdioFileTest, BackslashPathsClosedFileAnswersAndDelete) {
  ScratchDir dir;
  WriteBytes(dir / "d/e.txt", ToBytes("hello"));
  CiPhoneFile f;
  unsigned char buf[8];
  int v = 0;
  EXPECT_EQ(f.GetCurPos(), -1);
  EXPECT_EQ(f.ReadData(buf, 1), -1);
  EXPECT_EQ(f.WriteData(buf, 1), -1);
  EXPECT_EQ(f.ReadInt(&v), -1);
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_EQ(f.Seek(0, FILE_SEEK_BEGIN), 0);

  ASSERT_EQ(f.Open(nullptr, (dir.path() + "\\d\\e.txt").c_str(), 2), 1);
  EXPECT_EQ(f.GetSize(), 5);
  EXPECT_EQ(f.Seek(-2, FILE_SEEK_END), 1);
  EXPECT_EQ(f.GetCurPos(), 3);
  EXPECT_EQ(f.ReadData(buf, 8), 2);
  f.Close();
  EXPECT_EQ(f.GetCurPos(), -1);
  EXPECT_EQ(f.Delete((dir.path() + "\\d\\e.txt").c_str()), 0);
  EXPECT_EQ(f.Delete((dir / "d/e.txt").c_str()), -1);
}

TEST(StdioFileTest, CheckCrcReadsFromTheStartAndRewinds) {
  ScratchDir dir;
  WriteBytes(dir / "abc", ToBytes("abc"));
  CiPhoneFile f;
  ASSERT_EQ(f.Open(nullptr, (dir / "abc").c_str(), 2), 1);
  EXPECT_EQ(f.CheckCRC(0x1234), 0);
  EXPECT_EQ(f.CheckCRC(0x259E), 1);
  EXPECT_EQ(f.GetCurPos(), 0);
  unsigned char c;
  f.ReadByte(&c);
  EXPECT_EQ(f.CheckCRC(0x259E), 0) << "positioned after the start";
}

TEST(StdioFileTest, OnlyARegularFileOpensAndAPipeNeverHoldsTheOpen) {
  ScratchDir dir;
  WriteBytes(dir / "real", ToBytes("real"));
  std::filesystem::create_directories(dir / "dir");
  FifoWatch pipe(dir / "pipe");
  ASSERT_TRUE(pipe.made());
  std::error_code ec;
  std::filesystem::create_symlink(dir / "real", dir / "link", ec);
  ASSERT_FALSE(ec);

  testing::internal::CaptureStderr();
  for (const std::string& path : {dir / "pipe", dir / "dir", std::string("/dev/null")}) {
    for (unsigned mode : {2u, 5u, 6u}) {
      CiPhoneFile f;
      errno = 0;
      EXPECT_EQ(f.Open(nullptr, path.c_str(), mode), 0) << path << " mode " << mode;
      EXPECT_EQ(errno, ENOENT) << "taken as missing: " << path << " mode " << mode;
    }
    CMemoryFile m;
    EXPECT_EQ(m.OpenOnDisk(nullptr, path.c_str(), 2), 0) << path;
    EXPECT_EQ(m.OpenOnDisk(nullptr, path.c_str(), 10), 0) << path;
  }
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(pipe.Stop()) << "an open waited on the pipe";

  // One line for each path, however often it is asked for.
  EXPECT_NE(said.find("pipe is a named pipe, not a regular file; it is not read and counts as missing\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("dir is a directory, not a regular file"), std::string::npos) << said;
  EXPECT_NE(said.find("/dev/null is a device, not a regular file"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dir"));

  // A link to a regular file reads as the file, and "wb" still empties a regular file.
  CiPhoneFile f;
  ASSERT_EQ(f.Open(nullptr, (dir / "link").c_str(), 2), 1);
  EXPECT_EQ(f.GetSize(), 4);
  f.Close();
  ASSERT_EQ(f.Open(nullptr, (dir / "real").c_str(), 5), 1);
  f.Close();
  EXPECT_EQ(ReadBytes(dir / "real"), Bytes());
}

// The atomic writer replaces a regular file or makes a new one, nothing else: whatever else stands at
// the target (a directory, a pipe, a link to a file elsewhere or to a device) is left as it is, and
// the write fails with a reason of its own.
TEST(AtomicWriteTest, OnlyARegularFileOrNothingIsReplaced) {
  ScratchDir dir, elsewhere;
  WriteBytes(elsewhere / "theirs", ToBytes("theirs"));
  std::filesystem::create_directories(dir / "dir/inside");
  FifoWatch pipe(dir / "pipe");
  ASSERT_TRUE(pipe.made());
  std::error_code ec;
  std::filesystem::create_symlink(elsewhere / "theirs", dir / "link", ec);
  ASSERT_FALSE(ec);
  std::filesystem::create_symlink("/dev/null", dir / "device", ec);
  ASSERT_FALSE(ec);

  for (const char* name : {"dir", "pipe", "link", "device"}) {
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically((dir / name).c_str(), "new", 3)) << name;
    EXPECT_EQ(errno, standin::kNotRegularFile) << name;
    EXPECT_STREQ(FileErrorText(errno), "it is not a regular file");
    EXPECT_STREQ(PreviousFileKept((dir / name).c_str()), "") << "no file was there: " << name;
  }
  std::string error;
  EXPECT_FALSE(standin::WriteFileAtomically(dir / "link", "new", 3, &error));
  EXPECT_EQ(error, "cannot write " + dir / "link" +
                       ": it is a symbolic link, not a regular file, and is left as it is");
  EXPECT_FALSE(pipe.Stop());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dir/inside"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadBytes(elsewhere / "theirs"), ToBytes("theirs"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "device"));

  WriteBytes(dir / "file", ToBytes("old"));
  EXPECT_STREQ(PreviousFileKept((dir / "file").c_str()), "; the previous file is kept");
  ASSERT_TRUE(WriteFileAtomically((dir / "file").c_str(), "new", 3));
  ASSERT_TRUE(WriteFileAtomically((dir / "fresh").c_str(), "new", 3));
  EXPECT_EQ(ReadBytes(dir / "file"), ToBytes("new"));
  EXPECT_EQ(ReadBytes(dir / "fresh"), ToBytes("new"));
  auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 6) << "no temporary file left behind";
}

// The temporary name never depends on the target's: a name as long as a directory entry may be is
// written like any other.
TEST(AtomicWriteTest, ANameAsLongAsTheSystemAllowsIsWritten) {
  ScratchDir dir;
  long most = pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 16);
  std::string name(std::min(most, 4096L), 'n');
  ASSERT_TRUE(WriteFileAtomically((dir / name).c_str(), "long", 4)) << strerror(errno);
  EXPECT_EQ(ReadBytes(dir / name), ToBytes("long"));
  ASSERT_TRUE(WriteFileAtomically((dir / name).c_str(), "again", 5)) << strerror(errno);
  EXPECT_EQ(ReadBytes(dir / name), ToBytes("again"));
}

// A writer killed in the middle of a save leaves its temporary file; the next write into that
// directory by another process removes it, and leaves alone what only looks like one or belongs to a
// writer still running.
TEST(AtomicWriteTest, TheTemporaryOfAWriterKilledMidSaveGoesAtTheDirectorysNextWrite) {
  ScratchDir dir;
  std::string target = dir / "save.dat";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit kills the writer in its write, as kill -9 would.
    rlimit none{0, 0}, small{4096, 4096};
    setrlimit(RLIMIT_CORE, &none);
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<char> big(1 << 20, 'x');
    WriteFileAtomically(target.c_str(), big.data(), big.size());
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed";
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(".sprocklet-save-" + std::to_string(child) + "-", 0), 0u) << left[0];

  // Names like the writer's that are not stale: a running writer's (this test's parent), a name
  // that only starts alike, and a directory.
  std::string running = ".sprocklet-save-" + std::to_string(getppid()) + "-AbC123";
  WriteBytes(dir / running, ToBytes("running"));
  WriteBytes(dir / ".sprocklet-save-notes", ToBytes("mine"));
  std::filesystem::create_directories(dir / (".sprocklet-save-" + std::to_string(child) + "-dir123"));

  ASSERT_TRUE(WriteFileAtomically((dir / "other.dat").c_str(), "x", 1));
  EXPECT_FALSE(std::filesystem::exists(dir / left[0])) << "the killed writer's temporary is still there";
  EXPECT_TRUE(std::filesystem::exists(dir / running));
  EXPECT_TRUE(std::filesystem::exists(dir / ".sprocklet-save-notes"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / (".sprocklet-save-" + std::to_string(child) + "-dir123")));
  EXPECT_FALSE(std::filesystem::exists(target));

  // At start a run clears its own pid's too: a writer of an earlier run may have had it.
  std::string own = ".sprocklet-save-" + std::to_string(getpid()) + "-Zz9Zz9";
  WriteBytes(dir / own, ToBytes("earlier run"));
  EXPECT_EQ(standin::RemoveStaleTemporaries(dir.path(), false), 0);
  EXPECT_EQ(standin::RemoveStaleTemporaries(dir.path(), true), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / own));
}

// What the writer brought to the disk, and when: every sync with what it covered at that moment.
struct SyncSeen {
  bool directory;
  dev_t device;
  ino_t inode;
  std::string contents;  // a file's, as synced
  std::string targetWas; // the target's at that moment
};
std::vector<SyncSeen> g_syncs;
std::string g_syncTarget;
int g_syncAnswer = 0;

int RecordSync(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  SyncSeen s{S_ISDIR(st.st_mode), st.st_dev, st.st_ino, {}, {}};
  if (!s.directory) {
    s.contents.resize((size_t)st.st_size);
    if (pread(fd, s.contents.data(), s.contents.size(), 0) != (ssize_t)s.contents.size()) return -1;
  }
  Bytes target = ReadBytes(g_syncTarget);
  s.targetWas.assign(target.begin(), target.end());
  g_syncs.push_back(s);
  if (g_syncAnswer != 0) {
    errno = g_syncAnswer;
    return -1;
  }
  return fsync(fd);
}

class AtomicWriteSyncTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_syncs.clear();
    g_syncAnswer = 0;
    g_syncTarget = dir / "save.dat";
    WriteBytes(g_syncTarget, ToBytes("old"));
    was = standin::SetFileSync(RecordSync);
  }
  void TearDown() override { standin::SetFileSync(was); }
  ScratchDir dir;
  standin::FileSync was = nullptr;
};

// The new bytes reach the disk before they take the old file's place, and the rename with its
// directory after: a power cut at any point leaves the old file or the new one, whole.
TEST_F(AtomicWriteSyncTest, TheFileIsSyncedBeforeTheRenameAndItsDirectoryAfter) {
  ASSERT_TRUE(WriteFileAtomically(g_syncTarget.c_str(), "new bytes", 9));
  struct stat dirStat;
  ASSERT_EQ(stat(dir.path().c_str(), &dirStat), 0);
  ASSERT_EQ(g_syncs.size(), 2u) << "the file and its directory, once each";
  EXPECT_FALSE(g_syncs[0].directory);
  EXPECT_EQ(g_syncs[0].contents, "new bytes") << "the file was synced before it was whole";
  EXPECT_EQ(g_syncs[0].targetWas, "old") << "the file was synced after the rename";
  EXPECT_TRUE(g_syncs[1].directory);
  EXPECT_EQ(g_syncs[1].device, dirStat.st_dev);
  EXPECT_EQ(g_syncs[1].inode, dirStat.st_ino) << "not the target's directory";
  EXPECT_EQ(g_syncs[1].targetWas, "new bytes") << "the directory was synced before the rename";
}

TEST_F(AtomicWriteSyncTest, AFailedSyncKeepsTheOldFileAndSaysWhy) {
  g_syncAnswer = EIO;
  std::string error;
  EXPECT_FALSE(standin::WriteFileAtomically(g_syncTarget, "new bytes", 9, &error));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(error, "cannot write " + g_syncTarget + ": " + strerror(EIO));
  EXPECT_EQ(ReadBytes(g_syncTarget), ToBytes("old"));
  auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

} // namespace
