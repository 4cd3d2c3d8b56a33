// The pack reader against packs from the sprockpack tool and against small damaged packs; the
// pack entry file; memory files opened from the application object's packs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "fifo_watch.h"
#include "files.h"
#include "files_test_util.h"
#include "pack_writer.h"
#include "serialize.h"
#include "zip_pack.h"

#include <zlib.h>

namespace {

using sprockpack::PackEntry;

Bytes Build(const std::vector<PackEntry>& entries) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(sprockpack::BuildPack(entries, out, error)) << error;
  return out;
}

// Little-endian readers and writers for the 16- and 32-bit fields of ZIP records; Get32 joins two
// halves, so bytes 01 02 03 04 read as 0x04030201.
unsigned Get16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned Get32(const Bytes& b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }
void Set16(Bytes& b, size_t at, unsigned v) {
  b[at] = (unsigned char)v;
  b[at + 1] = (unsigned char)(v >> 8);
}
void Set32(Bytes& b, size_t at, unsigned v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

// Where the records of a well-formed pack lie.
struct Layout {
  // Offset of the end-of-central-directory record, taken to be the pack's last 22 bytes; a pack
  // that ends in an archive comment is not described correctly.
  size_t end;
  // Offset of the first central header, as read from the end record.
  size_t dirStart;
  // Offsets of the central headers, in directory order.
  std::vector<size_t> central;
  // Offsets of the local headers, in the same order as the central headers that point at them.
  std::vector<size_t> local;
};

// Reads the entry count at end+8 and the directory start at end+16. Each central header is 46
// bytes plus the name, extra and comment lengths at +28, +30 and +32, and it gives its local
// header's offset at +42. For example, a six-byte name with no extra field or comment moves the
// walk on by 52 bytes.
Layout Locate(const Bytes& b) {
  Layout l;
  l.end = b.size() - 22;
  l.dirStart = Get32(b, l.end + 16);
  size_t at = l.dirStart;
  for (unsigned i = 0; i < Get16(b, l.end + 8); i++) {
    l.central.push_back(at);
    l.local.push_back(Get32(b, at + 42));
    at += 46 + Get16(b, at + 28) + Get16(b, at + 30) + Get16(b, at + 32);
  }
  return l;
}

// Repeats word until there are n bytes, so the result deflates well; Text(12) gives "sprocklet
// sp".
Bytes Text(size_t n, const char* word = "sprocklet ") {
  Bytes out;
  for (size_t i = 0; out.size() < n; i++)
    out.push_back((unsigned char)word[i % strlen(word)]);
  return out;
}

// Makes deterministic pseudo-random bytes with a linear congruential step, so each seed always
// gives the same pack; deflate cannot shrink these bytes.
Bytes Noise(size_t n, unsigned seed) {
  Bytes out(n);
  for (auto& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = (unsigned char)(seed >> 16);
  }
  return out;
}

// Reads one entry whole into a buffer sized by get_FileLength and passes ReadFile's answer out
// through result.
Bytes ReadEntry(CiPhoneZipFileReader& r, int index, int* result) {
  long length = -1;
  EXPECT_EQ(r.get_FileLength(index, &length), 1);
  // A failed length lookup leaves length at -1, which is treated as 0. The extra byte keeps the
  // buffer non-empty, so even an empty entry passes a non-null pointer, which ReadFile would
  // refuse with -101.
  Bytes out((size_t)std::max(length, 0L) + 1, 0xEE);
  *result = r.ReadFile(index, out.data());
  // Drops the extra byte, so the result is compared at exactly the entry's length.
  out.resize((size_t)std::max(length, 0L));
  return out;
}

// Shared by the reader tests: each test gets its own scratch directory and a reader that is not
// yet open.
class ZipPackTest : public ::testing::Test {
protected:
  // Writes the pack and opens it in a reader; answers Init's result.
  int Open(const Bytes& pack) {
    // Every call writes the same path, so a test that calls Open twice replaces its first pack.
    WriteBytes(dir / "pack.pak", pack);
    return reader.Init((dir / "pack.pak").c_str());
  }
  ScratchDir dir;
  // Constructed without an application object; PackFilesTest passes a game instead.
  CiPhoneZipFileReader reader{nullptr};
};

TEST_F(ZipPackTest, ToolPacksDirectoryAndReaderReadsEveryEntryBackByteForByte) {
  std::string deep;
  // Eight directories of 29 bytes each give a 232-byte prefix, which pushes the entry's name well
  // past 127 bytes.
  for (int i = 0; i < 8; i++)
    deep += "a_rather_long_directory_name/";
  std::map<std::string, Bytes> files = {
      {"images/world1/tiles.txt", Text(20000)}, // deflated
      {"Sounds/music1.ogg", Noise(5000, 1)},    // stored by suffix
      {"Sounds/click.WAV", Text(3000)},         // stored: suffixes ignore case
      {"data/noise.bin", Noise(4096, 2)},       // stored: deflate does not shrink it
      {"empty.txt", Bytes()},                   //
      {"ui/" + deep + "x.txt", Text(700, "x")}, // a name far beyond 127 bytes
  };
  for (auto& f : files)
    WriteBytes(dir / ("in/" + f.first), f.second);
  // Packs the same input twice, once with each spelling of the output option; byte-for-byte
  // equality shows the output depends only on the input.
  std::string cmd = std::string(SPROCKPACK_EXE) + " -o " + (dir / "a.pak") + " " + (dir / "in");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  cmd = std::string(SPROCKPACK_EXE) + " --output " + (dir / "b.pak") + " " + (dir / "in");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Bytes pack = ReadBytes(dir / "a.pak");
  EXPECT_EQ(pack, ReadBytes(dir / "b.pak")) << "same input, same bytes";

  ASSERT_EQ(reader.Init((dir / "a.pak").c_str()), 1);
  long count = 0;
  ASSERT_EQ(reader.get_FilesCount(&count), 1);
  ASSERT_EQ(count, (long)files.size());
  std::map<std::string, Bytes> seen;
  for (int i = 0; i < count; i++) {
    // One byte more than the name's length, to hold the terminator that get_FileName writes.
    std::vector<char> name((size_t)reader.GetFileNameLength(i) + 1);
    ASSERT_EQ(reader.get_FileName(i, name.data()), 1);
    int result = 0;
    seen[name.data()] = ReadEntry(reader, i, &result);
    EXPECT_EQ(result, 1) << name.data();
    int found = -1;
    // Looking each name up again must give back its own index, so no two names collide in the
    // lookup.
    EXPECT_EQ(reader.IndexFromName(name.data(), &found), 1);
    EXPECT_EQ(found, i);
  }
  // The tool stores paths with backslashes, so each input name is converted before the comparison.
  for (auto& f : files) {
    std::string packName = f.first;
    for (char& c : packName)
      if (c == '/') c = '\\';
    ASSERT_EQ(seen.count(packName), 1u) << packName;
    EXPECT_EQ(seen[packName], f.second) << packName;
  }

  // Stored entries lie in the pack as they are; the text was deflated.
  Layout l = Locate(pack);
  // Tallies the compression method of each central header, read at +10. Only tiles.txt and the
  // long x.txt shrink under deflate (method 8). The .ogg, the .WAV, the noise and the empty file
  // are stored (method 0), giving a tally of 2 and 4.
  std::map<unsigned, int> methods;
  for (size_t at : l.central)
    methods[Get16(pack, at + 10)]++;
  EXPECT_EQ(methods[8], 2);
  EXPECT_EQ(methods[0], 4);
  int index = -1;
  long offset = 0;
  // For a stored entry, ReadFileOffset gives where its raw bytes begin in the pack, so the 5000
  // bytes can be compared in place.
  ASSERT_EQ(reader.IndexFromName("Sounds\\music1.ogg", &index), 1);
  ASSERT_EQ(reader.ReadFileOffset(index, &offset), 1);
  EXPECT_EQ(Bytes(pack.begin() + offset, pack.begin() + offset + 5000), files["Sounds/music1.ogg"]);
}

TEST_F(ZipPackTest, ToolRefusesBadCommandLinesAndDuplicateNames) {
  WriteBytes(dir / "in/a.txt", ToBytes("a"));
  WriteBytes(dir / "other/a.txt", ToBytes("b"));
  const std::string exe = SPROCKPACK_EXE;
  const std::string out = dir / "x.pak";
  // Each case pairs a command line with whether the tool must succeed and write the output file.
  struct {
    std::string args;
    bool ok;
  } cases[] = {
      {"-o " + out + " " + (dir / "in"), true},
      {(dir / "in"), false},                                             // no output
      {"-o " + out, false},                                              // no input
      {"-o " + out + " " + (dir / "missing"), false},                    // no such input
      {"-o " + out + " " + (dir / "in") + " " + (dir / "other"), false}, // a.txt twice
      {"-o " + out + " --bogus " + (dir / "in"), false},
      {"-o " + out + " --base " + dir.path() + " " + (dir / "in/a.txt"), true},
  };
  // The last case must succeed, because the Init after the loop opens whatever that case wrote.
  for (auto& c : cases) {
    // Removes the previous case's output first, so the existence check reflects this run alone.
    std::remove(out.c_str());
    // The tool's complaints are sent to /dev/null; only the exit status and the output file are
    // checked.
    int rc = std::system((exe + " " + c.args + " 2>/dev/null").c_str());
    EXPECT_EQ(rc == 0, c.ok) << c.args;
    EXPECT_EQ(std::filesystem::exists(out), c.ok) << c.args;
  }
  // The name of a file input is its path below --base.
  ASSERT_EQ(reader.Init(out.c_str()), 1);
  int index = -1;
  EXPECT_EQ(reader.IndexFromName("in\\a.txt", &index), 1);
}

// Each entry's name and method, as the tool wrote them.
std::map<std::string, unsigned> Methods(const Bytes& pack) {
  // Reads each name from its central header (offset +46, length at +28) and keys the method at +10
  // by it.
  std::map<std::string, unsigned> out;
  for (size_t at : Locate(pack).central)
    out[std::string(pack.begin() + (long)at + 46, pack.begin() + (long)at + 46 + Get16(pack, at + 28))] =
        Get16(pack, at + 10);
  return out;
}

TEST_F(ZipPackTest, ToolOptionsChooseNamesAndStoredSuffixes) {
  WriteBytes(dir / "in/music.OGG", Text(2000));
  WriteBytes(dir / "in/sub/t.txt", Text(2000));
  // The list holds a comment line, one path and a blank line, and it must give exactly one entry.
  std::ofstream(dir / "list.txt") << "# inputs\n" << (dir / "in/sub/t.txt") << "\n\n";
  // The cases show the following. By default .OGG is stored whatever its case. --store-all stores
  // everything. --store '' empties the suffix list, so both entries are deflated. --store
  // .TXT,.wav replaces the list, so the .OGG is deflated. --prefix goes before each name. --base
  // with --list names the listed file by its path below the base.
  typedef std::map<std::string, unsigned> M;
  struct {
    std::string args;
    M expect;
  } cases[] = {
      {dir / "in", M{{"music.OGG", 0}, {"sub\\t.txt", 8}}},
      {"--store-all " + (dir / "in"), M{{"music.OGG", 0}, {"sub\\t.txt", 0}}},
      {"--store '' " + (dir / "in"), M{{"music.OGG", 8}, {"sub\\t.txt", 8}}},
      {"--store .TXT,.wav " + (dir / "in"), M{{"music.OGG", 8}, {"sub\\t.txt", 0}}},
      {"--prefix 'ui\\' " + (dir / "in/sub"), M{{"ui\\t.txt", 8}}},
      {"--base " + (dir / "in") + " --list " + (dir / "list.txt"), M{{"sub\\t.txt", 8}}},
  };
  // Each case overwrites o.pak, and its method map is compared before the next case runs.
  for (auto& c : cases) {
    std::string cmd = std::string(SPROCKPACK_EXE) + " -o " + (dir / "o.pak") + " " + c.args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << c.args;
    EXPECT_EQ(Methods(ReadBytes(dir / "o.pak")), c.expect) << c.args;
  }
}

TEST_F(ZipPackTest, LookupIsByBackslashNameAndCaseSensitiveAndFirstDuplicateWins) {
  // The first two names differ only in their separator and both become images\Hero.png. The first
  // one wins at index 0, and b.txt keeps index 2, so the indices still count the shadowed
  // duplicate.
  ASSERT_EQ(Open(Build({{"images/Hero.png", ToBytes("first"), true},
                        {"images\\Hero.png", ToBytes("second"), true},
                        {"b.txt", ToBytes("bee"), false}})),
            1);
  struct {
    const char* name;
    int result;
    int index;
  } cases[] = {
      {"images\\Hero.png", 1, 0}, // '/' in the pack becomes '\' in memory
      {"images/Hero.png", 0, -1}, // queries are not normalised
      {"images\\hero.png", 0, -1}, {"IMAGES\\HERO.PNG", 0, -1}, {"b.txt", 1, 2}, {"b.tx", 0, -1}, {"", 0, -1},
  };
  for (auto& c : cases) {
    int index = -1;
    EXPECT_EQ(reader.IndexFromName(c.name, &index), c.result) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  int result = 0;
  EXPECT_EQ(ReadEntry(reader, 0, &result), ToBytes("first"));
  EXPECT_EQ(result, 1);
  // GetZipDirectory answers the directory that holds the pack, with a trailing slash.
  EXPECT_EQ(reader.GetZipDirectory(), CommonString((dir.path() + "/").c_str()));
}

TEST_F(ZipPackTest, ArgumentAndIndexErrors) {
  ASSERT_EQ(Open(Build({{"a", ToBytes("abc"), true}})), 1);
  long length = 0;
  char name[8];
  unsigned char buffer[8];
  int index = 0;
  // A null pointer argument answers -101 before any lookup takes place.
  EXPECT_EQ(reader.IndexFromName(nullptr, &index), -101);
  EXPECT_EQ(reader.IndexFromName("a", nullptr), -101);
  EXPECT_EQ(reader.get_FilesCount(nullptr), -101);
  EXPECT_EQ(reader.ReadFile(0, nullptr), -101);
  EXPECT_EQ(reader.get_FileLength(0, nullptr), -101);
  // The pack holds one entry, so 1 is already out of range, as are -1 and 1000; each answers -102.
  for (int bad : {-1, 1, 1000}) {
    EXPECT_EQ(reader.get_FileLength(bad, &length), -102);
    EXPECT_EQ(reader.get_FileName(bad, name), -102);
    EXPECT_EQ(reader.ReadFile(bad, buffer), -102);
    EXPECT_EQ(reader.ReadFileOffset(bad, &length), -102);
  }
  // After Close, lookups and reads answer -6.
  reader.Close();
  EXPECT_EQ(reader.IndexFromName("a", &index), -6);
  EXPECT_EQ(reader.ReadFile(0, buffer), -6);
  // Both an empty path and a missing file make Init answer -4.
  EXPECT_EQ(reader.Init(""), -4);
  EXPECT_EQ(reader.Init((dir / "missing.pak").c_str()), -4);
}

TEST_F(ZipPackTest, EmptyPackOpensButHoldsNothing) {
  ASSERT_EQ(Open(Build({})), 1);
  // The 77 sentinel shows that get_FilesCount writes nothing when it fails.
  long count = 77;
  EXPECT_EQ(reader.get_FilesCount(&count), -3);
  EXPECT_EQ(count, 77);
  int index = 0;
  long length = 0;
  // With no entries, lookups answer -6, the same as a closed reader.
  EXPECT_EQ(reader.IndexFromName("a", &index), -6);
  EXPECT_EQ(reader.get_FileLength(0, &length), -6);
}

TEST_F(ZipPackTest, ZeroSizesInLocalHeaderTakeTheDirectorySizes) {
  Bytes stored = Noise(300, 3), deflated = Text(5000);
  Bytes pack = Build({{"s", stored, true}, {"d", deflated, false}});
  Layout l = Locate(pack);
  // Zeroes each local header's compressed (+18) and uncompressed (+22) sizes. The reader must then
  // take the sizes from the central directory for both methods.
  for (size_t at : l.local) {
    Set32(pack, at + 18, 0);
    Set32(pack, at + 22, 0);
  }
  ASSERT_EQ(Open(pack), 1);
  int result = 0;
  EXPECT_EQ(ReadEntry(reader, 0, &result), stored);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadEntry(reader, 1, &result), deflated);
  EXPECT_EQ(result, 1);
}

TEST_F(ZipPackTest, DeflateStreamWithoutFinalBlockReadsWhenEveryByteCameOut) {
  // A sync-flushed stream holds all the data but no final block.
  Bytes plain = Text(3000);
  // 4096 bytes is ample room for deflating 3000 bytes of repeated text.
  Bytes packed(4096);
  z_stream zs{};
  // A windowBits of -15 makes raw deflate with no zlib wrapper, which is the form that ZIP method
  // 8 holds.
  ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  zs.next_in = plain.data();
  zs.avail_in = (uInt)plain.size();
  zs.next_out = packed.data();
  zs.avail_out = (uInt)packed.size();
  // A sync flush writes out every input byte but never sets the final-block bit.
  ASSERT_EQ(deflate(&zs, Z_SYNC_FLUSH), Z_OK);
  packed.resize(zs.total_out);
  deflateEnd(&zs);

  // Built as a stored entry so that the writer keeps the deflated bytes as they are. The next
  // lines relabel it as method 8, with the plain size and CRC in both headers; the compressed
  // sizes are already right.
  Bytes pack = Build({{"e", packed, true}});
  Layout l = Locate(pack);
  Set16(pack, l.local[0] + 8, 8);
  Set16(pack, l.central[0] + 10, 8);
  Set32(pack, l.local[0] + 22, (unsigned)plain.size());
  Set32(pack, l.central[0] + 24, (unsigned)plain.size());
  unsigned crc = (unsigned)crc32(0, plain.data(), (uInt)plain.size());
  Set32(pack, l.local[0] + 14, crc);
  Set32(pack, l.central[0] + 16, crc);
  ASSERT_EQ(Open(pack), 1);
  int result = 0;
  EXPECT_EQ(ReadEntry(reader, 0, &result), plain);
  EXPECT_EQ(result, 1);
}

// Each case damages a good pack of a stored and a deflated entry in one way.
struct Damage {
  // Label that names the case in gtest's output.
  const char* what;
  // Damages the pack in place, given the layout of the undamaged pack.
  std::function<void(Bytes&, const Layout&)> patch;
  int init;      // Init's answer
  int readFirst; // ReadFile of the first entry when Init succeeded
};

// Makes gtest print the case's label rather than the raw struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class ZipDamageTest : public ZipPackTest, public ::testing::WithParamInterface<Damage> {};

// Some damage is caught only when an entry is read, so the first entry is read only when Init
// accepted the pack.
TEST_P(ZipDamageTest, DamagedPackIsRefusedWithoutReadingPastBuffers) {
  Bytes pack = Build({{"stored", Noise(400, 4), true}, {"deflated", Text(8000), false}});
  GetParam().patch(pack, Locate(pack));
  int init = Open(pack);
  EXPECT_EQ(init, GetParam().init);
  if (init == 1) {
    int result = 0;
    ReadEntry(reader, 0, &result);
    EXPECT_EQ(result, GetParam().readFirst);
  }
}

// Moves the first central header behind the second, so the deflated entry gets index 0.
void PutDeflatedFirst(Bytes& p, const Layout& l) {
  // Cuts the first central header (n0 bytes) and inserts it just before the end record, which
  // after the cut lies at l.end - n0. The directory's start, size and local offsets all stay
  // valid, but the Layout passed in is now stale, so callers patch before they move anything.
  size_t n0 = l.central[1] - l.central[0];
  Bytes first(p.begin() + l.central[0], p.begin() + l.central[1]);
  p.erase(p.begin() + l.central[0], p.begin() + l.central[1]);
  p.insert(p.begin() + l.end - n0, first.begin(), first.end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZipDamageTest,
    ::testing::Values(
        Damage{"archive comment",
               [](Bytes& p, const Layout& l) {
                 // Gives the end record a five-byte comment and appends it, so the record no
                 // longer sits in the last 22 bytes; Init answers -4.
                 Set16(p, l.end + 20, 5);
                 p.insert(p.end(), {'h', 'e', 'l', 'l', 'o'});
               },
               -4, 0},
        Damage{"end record signature", [](Bytes& p, const Layout& l) { p[l.end] ^= 1; }, -4, 0},
        Damage{"directory larger than the pack",
               [](Bytes& p, const Layout& l) { Set32(p, l.end + 12, (unsigned)l.end + 1); }, -4, 0},
        Damage{"more entries than the directory holds",
               [](Bytes& p, const Layout& l) { Set16(p, l.end + 8, 3); }, -5, 0},
        Damage{"entry count beyond any directory",
               [](Bytes& p, const Layout& l) { Set16(p, l.end + 8, 0xFFFF); }, -5, 0},
        Damage{"name runs past the directory",
               [](Bytes& p, const Layout& l) { Set16(p, l.central[1] + 28, 200); }, -5, 0},
        Damage{"extra field runs past the directory",
               [](Bytes& p, const Layout& l) { Set16(p, l.central[0] + 30, 0xFFFF); }, -5, 0},
        Damage{"central header signature", [](Bytes& p, const Layout& l) { p[l.central[1]] = 'X'; }, -5, 0},
        Damage{"directory shorter than its headers",
               [](Bytes& p, const Layout& l) { Set32(p, l.end + 12, 40); }, -5, 0},
        Damage{"local header signature", [](Bytes& p, const Layout& l) { p[l.local[0] + 1] = 0; }, 1, -5},
        Damage{"local header offset past the end",
               [](Bytes& p, const Layout& l) { Set32(p, l.central[0] + 42, 0x7FFFFFF0); }, 1, -5},
        Damage{"stored local size smaller than the directory's",
               [](Bytes& p, const Layout& l) { Set32(p, l.local[0] + 18, 100); }, 1, -5},
        Damage{"stored local size larger than the directory's",
               [](Bytes& p, const Layout& l) { Set32(p, l.local[0] + 18, 401); }, 1, -5},
        Damage{"stored data past the end of the pack",
               [](Bytes& p, const Layout& l) {
                 // Claims the stored data is as long as the whole pack, so from its local header
                 // it would run past the pack's end.
                 Set32(p, l.local[0] + 18, (unsigned)p.size());
                 Set32(p, l.central[0] + 24, (unsigned)p.size());
               },
               1, -5},
        Damage{"unknown method", [](Bytes& p, const Layout& l) { Set16(p, l.local[0] + 8, 12); }, 1, -7},
        Damage{"truncated deflate stream",
               [](Bytes& p, const Layout& l) {
                 // Halves the deflated entry's compressed size (central +20) in both headers, so
                 // the stream stops early. The move makes this entry index 0, so readFirst reads
                 // it.
                 unsigned half = Get32(p, l.central[1] + 20) / 2;
                 Set32(p, l.local[1] + 18, half);
                 Set32(p, l.central[1] + 20, half);
                 PutDeflatedFirst(p, l);
               },
               1, -5},
        Damage{"deflate stream shorter than the directory says",
               [](Bytes& p, const Layout& l) {
                 // Claims 9000 uncompressed bytes where inflating gives 8000.
                 Set32(p, l.central[1] + 24, 9000);
                 PutDeflatedFirst(p, l);
               },
               1, -5},
        Damage{"corrupt deflate data",
               [](Bytes& p, const Layout& l) {
                 // The data begins after the 30-byte local header and the name; eight 0xFF bytes
                 // overwrite its start.
                 size_t data = l.local[1] + 30 + Get16(p, l.local[1] + 26);
                 for (size_t i = 0; i < 8; i++)
                   p[data + i] = 0xFF;
                 PutDeflatedFirst(p, l);
               },
               1, -5}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      // gtest test names allow only letters, digits and underscores, so every other character of
      // the label becomes '_'.
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum((unsigned char)c)) c = '_';
      return name;
    });

class PackFilesTest : public ::testing::Test {
protected:
  // "shared" sits in both packs with different contents, 'c' and 'o', so a read shows which pack
  // served it. Only the common pack is opened here.
  void SetUp() override {
    WriteBytes(dir / "common.pak", Build({{"Sounds\\theme.ogg", music, true},
                                          {"images\\a.txt", text, false},
                                          {"shared", ToBytes("c"), true}}));
    WriteBytes(dir / "optional.pak",
               Build({{"extra.txt", ToBytes("optional"), false}, {"shared", ToBytes("o"), true}}));
    ASSERT_EQ(game.OpenPack(game.m_pCommonPack, dir / "common.pak"), 1);
  }
  ScratchDir dir;
  TestGame game;
  // Members are initialized at construction, before SetUp uses music and text.
  Bytes music = Noise(10000, 9);
  Bytes text = Text(6000);
};

TEST_F(PackFilesTest, ElementFileStreamsStoredEntryAndSeeksFromEachOrigin) {
  CZipElementFile f;
  // -1 before any Open.
  EXPECT_EQ(f.GetCurPos(), -1);
  EXPECT_EQ(f.Open(&game, "Sounds\\missing.ogg", 2), 0);
  // Mode 10 only answers whether the entry exists.
  EXPECT_EQ(f.Open(&game, "Sounds\\theme.ogg", 10), 1);
  EXPECT_FALSE(f.IsOpened()) << "an existence test opens nothing";
  ASSERT_EQ(f.Open(&game, "Sounds\\theme.ogg", 2), 1);
  EXPECT_EQ(f.GetSize(), 10000);

  ASSERT_EQ(f.Seek(0, FILE_SEEK_END), 1);
  EXPECT_EQ(f.GetCurPos(), 10000);
  unsigned char buf[64];
  // At the entry's end a read gives 0 bytes, even though the pack goes on past it.
  EXPECT_EQ(f.ReadData(buf, 64), 0) << "reads stop at the entry's end";
  ASSERT_EQ(f.Seek(-10, FILE_SEEK_END), 1);
  EXPECT_EQ(f.ReadData(buf, 64), 10);
  EXPECT_EQ(Bytes(buf, buf + 10), Bytes(music.end() - 10, music.end()));

  ASSERT_EQ(f.Seek(100, FILE_SEEK_BEGIN), 1);
  ASSERT_EQ(f.Seek(-4, FILE_SEEK_CURRENT), 1);
  EXPECT_EQ(f.GetCurPos(), 96);
  unsigned int word = 0;
  // Reads 4 little-endian bytes, from 96 to 100.
  EXPECT_EQ(f.ReadUInt(&word), 4);
  EXPECT_EQ(word, music[96] | music[97] << 8 | music[98] << 16 | (unsigned)music[99] << 24);
  // A refused seek leaves the position at 100, where the read stopped.
  EXPECT_EQ(f.Seek(-1, FILE_SEEK_BEGIN), 0) << "nothing before the entry belongs to it";
  EXPECT_EQ(f.GetCurPos(), 100);

  // Writing is refused.
  EXPECT_EQ(f.WriteData(buf, 4), 0);
  // The CRC-16 covers the whole entry; 10000 fits the unsigned short length.
  unsigned short crc = calc_crc16((const char*)music.data(), (unsigned short)music.size());
  // CheckCRC needs the position at 0, and it leaves the position there afterward.
  EXPECT_EQ(f.CheckCRC(crc), 0) << "not at the start";
  ASSERT_EQ(f.Seek(0, FILE_SEEK_BEGIN), 1);
  EXPECT_EQ(f.CheckCRC(crc), 1);
  EXPECT_EQ(f.GetCurPos(), 0);
  f.Close();
  // Once closed, reads answer -1 and the size reads as 0.
  EXPECT_EQ(f.ReadData(buf, 1), -1);
  EXPECT_EQ(f.GetSize(), 0);
}

TEST_F(PackFilesTest, MemoryFileLoadsEntriesFromPacksInSearchOrder) {
  CMemoryFile f;
  ASSERT_EQ(f.Open(&game, "images\\a.txt", 2), 1);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + f.GetSize()), text);
  // Queries are not normalised, so the slash form fails, and the failed Open leaves the file
  // closed.
  EXPECT_EQ(f.Open(&game, "images/a.txt", 2), 0);
  EXPECT_FALSE(f.IsOpened());
  EXPECT_EQ(f.Open(&game, "images\\a.txt", 10), 1);
  // An existence test through CMemoryFile also leaves no buffer.
  EXPECT_EQ(f.GetBuffer(), nullptr) << "an existence test loads nothing";

  ASSERT_EQ(game.OpenPack(game.m_pOptionalPack, dir / "optional.pak"), 1);
  // Two-pack mode without a resolution pack: the search ends before the optional pack.
  game.m_bSinglePack = 0;
  EXPECT_EQ(f.Open(&game, "extra.txt", 2), 0);
  game.m_bSinglePack = 1;
  ASSERT_EQ(f.Open(&game, "extra.txt", 2), 1);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + f.GetSize()), ToBytes("optional"));
  // The common pack is searched first, so its "shared" wins over the optional pack's.
  ASSERT_EQ(f.Open(&game, "shared", 2), 1);
  EXPECT_EQ(f.GetBuffer()[0], 'c') << "the common pack comes first";

  CZipElementFile e;
  ASSERT_EQ(e.Open(&game, "extra.txt", 2), 1) << "served from the pack that holds it";
  long length = 0;
  // Index 0 of the optional pack is extra.txt, the first entry built into it.
  game.m_pOptionalPack->get_FileLength(0, &length);
  EXPECT_EQ(e.GetSize(), length);

  // Packs off: the same path names a disk file, and an existence test loads it whole.
  game.m_bUsePacks = 0;
  WriteBytes(dir / "disk.txt", ToBytes("on disk"));
  // Unlike the pack case above, mode 10 on a disk file loads it whole, so its 7 bytes are present.
  ASSERT_EQ(f.Open(&game, (dir / "disk.txt").c_str(), 10), 1);
  EXPECT_EQ(f.GetSize(), 7);
  // The pack entry's name does not exist on disk.
  EXPECT_EQ(f.Open(&game, "images\\a.txt", 2), 0);
}

TEST_F(PackFilesTest, OptionalPackIsReplacedAndDroppedWhenItCannotOpen) {
  // A successful call answers non-null and leaves a readable pack in m_pOptionalPack.
  ASSERT_NE(game.InitOptionalGamePack(CommonString((dir / "optional.pak").c_str())), nullptr);
  int index = 0;
  EXPECT_EQ(game.m_pOptionalPack->IndexFromName("extra.txt", &index), 1);
  // A failed open answers null and also clears m_pOptionalPack, rather than keeping the earlier
  // pack.
  EXPECT_EQ(game.InitOptionalGamePack(CommonString((dir / "missing.pak").c_str())), nullptr);
  EXPECT_EQ(game.m_pOptionalPack, nullptr);
}

} // namespace

namespace {

// A directory that claims more than the pack's bytes can make is refused before a caller sizes a
// buffer by it: deflate gives at most 1032 bytes for one, a stored entry no more than the pack.
TEST_F(ZipPackTest, ALengthThePackCannotHoldIsRefusedBeforeAnyBufferIsSized) {
  Bytes pack = Build({{"stored", Noise(400, 4), true}, {"deflated", Text(8000), false}});
  Layout l = Locate(pack);
  // Claims an uncompressed size of 0x7FFFFFFF for the deflated entry, far beyond 1032 times its
  // few compressed bytes.
  Set32(pack, l.central[1] + 24, 0x7FFFFFFF);
  // Claims a stored entry one byte longer than the whole pack.
  Set32(pack, l.central[0] + 24, (unsigned)pack.size() + 1);
  // Init accepts the pack; the check happens when a length is asked for.
  ASSERT_EQ(Open(pack), 1);
  long length = -1;
  EXPECT_EQ(reader.get_FileLength(0, &length), ZIP_DAMAGED);
  EXPECT_EQ(reader.get_FileLength(1, &length), ZIP_DAMAGED);
  // Neither refused call writes to length.
  EXPECT_EQ(length, -1);
}

// An entry whose bytes changed since the pack was made is refused as damaged wherever it is read, in
// one line for each entry; the other entries are read as ever.
TEST_F(PackFilesTest, AnEntryWhoseBytesNoLongerMatchTheirCrcIsRefusedAsDamaged) {
  Bytes pack =
      Build({{"Sounds\\theme.ogg", music, true}, {"images\\a.txt", text, false}, {"fine", text, true}});
  Layout l = Locate(pack);
  // A byte of the stored entry's data changes; the deflated entry's check word changes.
  pack[l.local[0] + 30 + Get16(pack, l.local[0] + 26) + 5000] ^= 0x10;
  // Flips the low bit of the deflated entry's CRC in its central header, leaving its data as it
  // was.
  Set32(pack, l.central[1] + 16, Get32(pack, l.central[1] + 16) ^ 1);
  WriteBytes(dir / "changed.pak", pack);
  // Replaces the common pack that SetUp opened.
  ASSERT_EQ(game.OpenPack(game.m_pCommonPack, dir / "changed.pak"), 1);
  CiPhoneZipFileReader& r = *game.m_pCommonPack;

  testing::internal::CaptureStderr();
  // Even the raw reader answers ZIP_DAMAGED for both changed entries.
  for (int index : {0, 1}) {
    int result = 0;
    ReadEntry(r, index, &result);
    EXPECT_EQ(result, ZIP_DAMAGED) << index;
  }
  CMemoryFile f;
  for (const char* name : {"Sounds\\theme.ogg", "images\\a.txt"}) {
    // errno is cleared first, so the EBADMSG that follows can only come from this Open.
    errno = 0;
    EXPECT_EQ(f.Open(&game, name, 2), 0) << name;
    EXPECT_EQ(errno, EBADMSG) << "damaged, not missing: " << name;
  }
  CZipElementFile stream;
  errno = 0;
  EXPECT_EQ(stream.Open(&game, "Sounds\\theme.ogg", 2), 0);
  EXPECT_EQ(errno, EBADMSG);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("pack entry Sounds\\theme.ogg in " + dir / "changed.pak" +
                      " is damaged (its bytes do not match their CRC-32); it is not used\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("pack entry images\\a.txt in"), std::string::npos) << said;
  // theme.ogg is refused three times, by ReadFile, CMemoryFile and CZipElementFile, yet exactly
  // two lines appear: one for each damaged entry.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;

  ASSERT_EQ(f.Open(&game, "fine", 2), 1);
  EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + f.GetSize()), text);
  ASSERT_EQ(stream.Open(&game, "fine", 2), 1);
  Bytes streamed(text.size() + 1);
  // Asks for one byte more than the entry holds. It gets exactly text.size(), so the stream starts
  // at 0 and stops at the entry's end.
  EXPECT_EQ(stream.ReadData(streamed.data(), (int)streamed.size()), (int)text.size());
  streamed.resize(text.size());
  EXPECT_EQ(streamed, text) << "the check leaves the stream at the entry's start";
}

// An entry read whole has a size fitting what it holds: a picture, a sound, a level or other data
// file above that is refused in one line before a byte of it is inflated (a player's own pack of 2 GB
// entries would otherwise take the memory and the start-up with it). Each entry's directory claims one
// byte more than its kind may be, within what its deflated bytes could give.
TEST_F(PackFilesTest, EntriesAboveTheSizeOfTheirKindAreRefusedBeforeInflating) {
  struct Case {
    const char* name;
    long long limit;
    const char* kind;
  };
  // The limits are 269492224 bytes for a picture, 34603008 for a sound and 8388608 for a data
  // file.
  const Case cases[] = {{"images\\page0.png", 8192LL * (8192 * 4 + 1) + (1 << 20), "picture"},
                        {"Sounds\\jump.wav", (1LL << 25) + (1 << 20), "sound"},
                        {"levels\\level1.txt", 8LL << 20, "data file"}};
  // Four bits of noise a byte: deflated to about half, so the claims stay within deflate's 1032:1.
  Bytes nibbles = Noise(600000, 7);
  // Keeping only the low four bits lets deflate shrink the noise to about half, roughly 300000
  // bytes. Even the picture claim stays below 1032 times that, so the length check at 529 does not
  // refuse it first.
  for (unsigned char& b : nibbles)
    b &= 15;
  std::vector<PackEntry> entries;
  for (const Case& c : cases)
    entries.push_back({c.name, nibbles, false});
  Bytes pack = Build(entries);
  Layout l = Locate(pack);
  // Each entry's central uncompressed size becomes its limit plus one, for example 8388609 for the
  // level.
  for (size_t i = 0; i < 3; i++)
    Set32(pack, l.central[i] + 24, (unsigned)(cases[i].limit + 1));
  WriteBytes(dir / "big.pak", pack);
  ASSERT_EQ(game.OpenPack(game.m_pCommonPack, dir / "big.pak"), 1);

  // Each case captures stderr on its own and expects exactly one line, naming the claimed size,
  // the kind and its limit; errno is set to EFBIG.
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    CMemoryFile f;
    errno = 0;
    EXPECT_EQ(f.Open(&game, c.name, 2), 0) << c.name;
    EXPECT_EQ(errno, EFBIG) << c.name;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "sprocklet: pack entry " + std::string(c.name) + " in " + dir / "big.pak" + " is " +
                        std::to_string(c.limit + 1) + " bytes, more than a " + c.kind + " may be (" +
                        std::to_string(c.limit) + " bytes); it is not used\n");
  }
}

// A pipe in the pack's place is refused at once, as is one put there while the pack is in use.
TEST_F(PackFilesTest, APipeInThePacksPlaceNeverHoldsTheGame) {
  testing::internal::CaptureStderr();
  // Makes a named pipe at pipe.pak. Stop answering true is read as the reader having blocked on
  // the pipe.
  FifoWatch pipe(dir / "pipe.pak");
  ASSERT_TRUE(pipe.made());
  CiPhoneZipFileReader other(&game);
  // Init answers ZIP_CANNOT_OPEN instead of blocking.
  EXPECT_EQ(other.Init((dir / "pipe.pak").c_str()), ZIP_CANNOT_OPEN);
  EXPECT_FALSE(pipe.Stop()) << "the pack reader waited on the pipe";

  // The stream opens the pack by its name again.
  ASSERT_EQ(unlink((dir / "common.pak").c_str()), 0);
  // Replaces the open common pack's file with a pipe of the same name. The stream reopens the pack
  // by name, so it meets the pipe and must refuse it.
  FifoWatch swapped(dir / "common.pak");
  ASSERT_TRUE(swapped.made());
  CZipElementFile stream;
  EXPECT_EQ(stream.Open(&game, "Sounds\\theme.ogg", 2), 0);
  EXPECT_FALSE(swapped.Stop()) << "the pack entry file waited on the pipe";
  std::string said = testing::internal::GetCapturedStderr();
  // The refusal names the pipe in its stderr line.
  EXPECT_NE(said.find("common.pak is a named pipe, not a regular file"), std::string::npos) << said;
}

} // namespace
