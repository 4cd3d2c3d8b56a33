// The level file on the object table: save and load keep every stored word, the reading rules and
// their corrections, the start shift and the binding, the writer's rules, atomic saves, damaged files
// that change nothing, and the quick save.
#include <cmath>
#include <limits>

#include "level_fixture.h"
#include "object_types.h"
#include "plain_types.h"
#include "spikes.h"

namespace {

// The count word that matches the records actually laid out; damage cases pass any other value to
// write a count that disagrees with the records.
const int kAll = kLaidOut;

// Only these word indices are compared after the round trip; the indices missing from the list (29
// to 31, 35, 42, 44 and 54 to 60) are not checked here.
const int kDefinedWords[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32, 33, 34, 36, 37, 38,
                             39, 40, 41, 43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 61, 62, 63};

TEST_F(LevelTest, SaveThenLoadKeepsEveryStoredWordInSlotOrder) {
  // Slot 0 goes to the hero, so the eight test objects take slots 1 to 8 and come back in those
  // same slots.
  g_currentMode = MODE_LEVEL_EDITOR; // no start shift, so the positions come back as stored
  ClearGameRects();
  AddGameRect(0, 0, HERO_TYPE, false);
  // One type per object. Type 15 needs the special handling at the noCollision line, because the
  // reader loads noCollision 0 for that type.
  const int types[] = {1, 15, 57, 58, 22, 183, 420, 651};
  std::vector<gameRectData> saved;
  for (int i = 0; i < 8; ++i) {
    // Each object gets its own place: object 3, for example, sits at (5300, 5170). A slot read
    // back from the wrong record would therefore show up.
    int slot = AddGameRect(5000 + 100 * i, 5200 - 10 * i, types[i], true);
    gameRect& o = GameRects[slot];
    // Every stored field off its default, each with its own value.
    o.layer = 3 + i;
    o.x2 = o.x + 33.5f;
    o.y2 = o.y + 17.25f;
    o.flipX = i % 2;
    o.flipY = 1 - i % 2;
    // A 1 here would come back as 0 for type 15, as the BrickStaysSolid reading case shows, so
    // type 15 keeps 0 to round-trip.
    o.noCollision = types[i] == 15 ? 0 : i % 2;
    o.rotated = i % 3 == 0;
    o.fps = 4.5f + i;
    o.move.moveXOrientation = -1 - i % 2;
    o.move.moveYOrientation = 2;
    o.customSize = 0.5f + 0.25f * i;
    o.move.moveXRespawn = 1;
    o.move.moveYRespawn = i;
    // Left 0 so each object is one-point, and its second point comes from UpdateCoordinates below
    // rather than from x2 and y2.
    o.draw2Point = 0;
    o.alsoMovePlayer = i % 2;
    o.move.trigger = 1 + i;
    o.move.triggerDistanceX = 100 + i;
    o.move.triggerDistanceY = 200 + i;
    o.sizeExtraX = 4 + i;
    o.sizeExtraY = 6 + i;
    o.move.pendulum = i % 2;
    o.move.pendulumAmplitude = 0.3f * i;
    o.blockAngle = 0.1f * i;
    o.noAlphaBlending = 1;
    o.autoRotation = i % 2;
    // Left at 0 so no object is bound to another, and loading moves nothing relative to what was
    // stored.
    o.bindUID = 0;
    o.spareValue = 777 + i;
    o.move.moveXTime = 1.5f + i;
    o.move.moveXPause = 0.25f * i;
    o.move.moveXSpeed = 40.0f + i;
    o.move.moveYTime = 2.5f;
    o.move.moveYPause = 0.75f;
    o.move.moveYSpeed = 60.0f - i;
    o.move.circlingPhase = 0.5f * i;
    o.move.circlingSpeed = 1.25f;
    o.move.circlingRadius = 30.0f + i;
    o.color[0] = 200 + i;
    o.color[1] = 10 * i;
    o.color[2] = 20 + i;
    o.color[3] = 250 - i;
    o.custom1 = 1000.0f + i;
    o.custom2 = 30.0f + i;
    o.custom3 = -5.0f * i;
    o.drawMode2 = i % 2;
    // Both shifts stay within ±300 for every i (x runs from 150 to -130, y from -300 to 120), so
    // the writer keeps them instead of zeroing them.
    o.initShiftX = 150 - 40 * i;
    o.initShiftY = -300 + 60 * i;
    o.UpdateCoordinates(); // the second point of a one-point object is derived
    gameRectData r;
    // Takes the record as the slot would be stored now, after the derived second point is set, so
    // the comparison is against what the writer should have produced.
    GameRectDataSet(r, slot);
    saved.push_back(r);
  }
  ASSERT_TRUE(EditorSaveAsText("level7.txt"));
  // The size counts eight records, so the hero in slot 0 is not among the records written.
  EXPECT_EQ(ReadFile("level7.txt").size(), LevelFileSize(8));

  // Clears the table so any value read back can only have come from the file.
  ResetObjectTable();
  ASSERT_EQ(EditorLoad("level7.txt"), 1);
  // Nine active slots: the slot-0 placeholder that a load leaves, plus the eight loaded objects.
  ASSERT_EQ(ActiveCount(), 9);
  for (int i = 0; i < 8; ++i) {
    gameRectData back;
    // The i-th record written lands in slot 1 + i, so record order and slot order match.
    GameRectDataSet(back, 1 + i);
    for (int w : kDefinedWords)
      EXPECT_EQ(back.words[w], saved[i].words[w]) << "object " << i << ", word " << w;
  }
}

// A level as full as the format allows: every slot but the hero's, the last one included, is
// written and read back in its place.
TEST_F(LevelTest, ALevelAtTheLargestCountIsWrittenAndReadBackWhole) {
  g_currentMode = MODE_LEVEL_EDITOR;
  ClearGameRects();
  AddGameRect(0, 0, HERO_TYPE, false);
  // Every slot from 1 up to LEVEL_MAX_RECORDS is filled, and each add is asserted to take exactly
  // slot i. Together with the next check, this means LEVEL_MAX_RECORDS plus the hero's slot is the
  // whole table.
  for (int i = 1; i <= LEVEL_MAX_RECORDS; ++i)
    ASSERT_EQ(AddGameRect(5000 + 10 * i, 5000 + i % 7, TYPE_BLOCK, true), i);
  ASSERT_TRUE(EditorSaveAsText("level7.txt"));
  EXPECT_EQ(ReadFile("level7.txt").size(), LevelFileSize(LEVEL_MAX_RECORDS));

  ResetObjectTable();
  ASSERT_EQ(EditorLoad("level7.txt"), 1);
  // Every slot is active after the load, so the last record is not dropped at the table's end.
  EXPECT_EQ(ActiveCount(), GAME_RECTS);
  for (int i = 1; i <= LEVEL_MAX_RECORDS; ++i) {
    // The y values cycle through 5000 to 5006 and x climbs by 10 per slot, so two records swapped
    // or shifted by one would fail here.
    ASSERT_EQ(GameRects[i].x, 5000 + 10 * i) << "slot " << i;
    ASSERT_EQ(GameRects[i].y, 5000 + i % 7) << "slot " << i;
  }
}

// The level file as its layout documents it, independent of the code's word numbers: a count,
// records of 284 bytes, then the 540-byte header, every value little-endian.
void Put32(Bytes& b, size_t at, uint32_t v) {
  // Writes the low byte first: 0x11223344 becomes the bytes 44 33 22 11.
  for (int i = 0; i < 4; ++i)
    b[at + i] = (unsigned char)(v >> (8 * i));
}
// memcpy copies the float's bit pattern unchanged into the word, with no numeric conversion.
void PutFloat(Bytes& b, size_t at, float f) {
  uint32_t v;
  memcpy(&v, &f, 4);
  Put32(b, at, v);
}

// A word at its byte offset: an int or a float.
struct Word {
  // A word placed by its byte offset, kept separate from the code's word numbers.
  int offset;
  bool isFloat;
  double value;
};
// The casts go through int32_t so negatives are stored in two's complement: -1 becomes FF FF FF
// FF, and -140 becomes 0xFFFFFF74.
void Lay(Bytes& b, size_t base, std::initializer_list<Word> words) {
  for (const Word& w : words)
    if (w.isFloat)
      PutFloat(b, base + w.offset, (float)w.value);
    else
      Put32(b, base + w.offset, (uint32_t)(int32_t)w.value);
}
// Names the isFloat flag so the tables below read as int or float.
const bool kI = false, kF = true; // the word's kind

// A field: its byte offset in the record or header, the value the file gives it and where the
// loaded object holds it. The values are all different, so two fields read from each other's
// place show.
template <class T> struct Field {
  int offset;
  bool isFloat;
  double value;
  double (*held)(const T&);
};
// Lays each field at its own offset, relative to base (a record's start or the header's start).
template <class T> void LayFields(Bytes& b, size_t base, const T& fields) {
  for (const auto& f : fields)
    Lay(b, base, {{f.offset, f.isFloat, f.value}});
}

// Covers offsets 4 to 252 except the reserved words and offsets 0 and 164 to 168's gaps; offset 0
// is the tag, laid separately as 2096. The colour words come in file order red, green, blue, alpha
// but land in color[1], color[2], color[3], color[0]. A loader that copied them straight into the
// array would fail on all four.
const Field<gameRect> kPlaced[] = {
    {4, kI, 1, [](const gameRect& o) -> double { return o.type; }},
    {8, kI, 701, [](const gameRect& o) -> double { return o.uid; }},
    {12, kI, 7, [](const gameRect& o) -> double { return o.layer; }},
    {16, kF, 5123.5f, [](const gameRect& o) -> double { return o.x; }},
    {20, kF, 5234.25f, [](const gameRect& o) -> double { return o.y; }},
    {24, kF, 5345.75f, [](const gameRect& o) -> double { return o.x2; }},
    {28, kF, 5456.5f, [](const gameRect& o) -> double { return o.y2; }},
    {32, kI, 1, [](const gameRect& o) -> double { return o.flipX; }},
    {36, kI, 0, [](const gameRect& o) -> double { return o.flipY; }},
    {40, kI, 1, [](const gameRect& o) -> double { return o.noCollision; }},
    {44, kI, 1, [](const gameRect& o) -> double { return o.rotated; }},
    {48, kF, 7.5f, [](const gameRect& o) -> double { return o.fps; }},
    {52, kI, -1, [](const gameRect& o) -> double { return o.move.moveXOrientation; }},
    {56, kI, -2, [](const gameRect& o) -> double { return o.move.moveYOrientation; }},
    {60, kF, 1.75f, [](const gameRect& o) -> double { return o.customSize; }},
    {64, kI, 1, [](const gameRect& o) -> double { return o.move.moveXRespawn; }},
    {68, kI, 0, [](const gameRect& o) -> double { return o.move.moveYRespawn; }},
    {72, kI, 1, [](const gameRect& o) -> double { return o.draw2Point; }}, // the second point as stored
    {76, kI, 1, [](const gameRect& o) -> double { return o.alsoMovePlayer; }},
    {80, kI, 3, [](const gameRect& o) -> double { return o.move.trigger; }},
    {84, kI, 120, [](const gameRect& o) -> double { return o.move.triggerDistanceX; }},
    {88, kI, 230, [](const gameRect& o) -> double { return o.move.triggerDistanceY; }},
    {92, kI, 6, [](const gameRect& o) -> double { return o.sizeExtraX; }},
    {96, kI, 9, [](const gameRect& o) -> double { return o.sizeExtraY; }},
    {100, kI, 1, [](const gameRect& o) -> double { return o.move.pendulum; }},
    {104, kF, 0.375f, [](const gameRect& o) -> double { return o.move.pendulumAmplitude; }},
    {108, kF, 0.625f, [](const gameRect& o) -> double { return o.blockAngle; }},
    {112, kI, 1, [](const gameRect& o) -> double { return o.noAlphaBlending; }},
    {128, kI, 1, [](const gameRect& o) -> double { return o.autoRotation; }},
    {132, kI, 702, [](const gameRect& o) -> double { return o.bindUID; }},
    {136, kI, 4242, [](const gameRect& o) -> double { return o.spareValue; }},
    {144, kF, 1.25f, [](const gameRect& o) -> double { return o.move.moveXTime; }},
    {148, kF, 0.5f, [](const gameRect& o) -> double { return o.move.moveXPause; }},
    {152, kF, 44.5f, [](const gameRect& o) -> double { return o.move.moveXSpeed; }},
    {156, kF, 2.25f, [](const gameRect& o) -> double { return o.move.moveYTime; }},
    {160, kF, 0.75f, [](const gameRect& o) -> double { return o.move.moveYPause; }},
    {164, kF, 55.5f, [](const gameRect& o) -> double { return o.move.moveYSpeed; }},
    {172, kF, 0.875f, [](const gameRect& o) -> double { return o.move.circlingPhase; }},
    {180, kF, 1.5f, [](const gameRect& o) -> double { return o.move.circlingSpeed; }},
    {184, kF, 33.5f, [](const gameRect& o) -> double { return o.move.circlingRadius; }},
    {188, kI, 201, [](const gameRect& o) -> double { return o.color[1]; }}, // red
    {192, kI, 102, [](const gameRect& o) -> double { return o.color[2]; }}, // green
    {196, kI, 53, [](const gameRect& o) -> double { return o.color[3]; }},  // blue
    {200, kI, 244, [](const gameRect& o) -> double { return o.color[0]; }}, // alpha
    {204, kF, 1001.5f, [](const gameRect& o) -> double { return o.custom1; }},
    {208, kF, 31.25f, [](const gameRect& o) -> double { return o.custom2; }},
    {212, kF, -6.5f, [](const gameRect& o) -> double { return o.custom3; }},
    {244, kI, 1, [](const gameRect& o) -> double { return o.drawMode2; }},
    {248, kI, 120, [](const gameRect& o) -> double { return o.initShiftX; }},
    {252, kI, -140, [](const gameRect& o) -> double { return o.initShiftY; }},
};

// Words the reader ignores and the writer writes as zero.
const int kReservedOffsets[] = {116, 120, 124, 140, 168, 176, 216, 220, 224, 228,
                                232, 236, 240, 256, 260, 264, 268, 272, 276, 280};

// Builds a header Field whose lambda reads the named levelHeader member. It is undefined right
// after the table so it stays local.
#define HEADER_FIELD(offset, kind, value, name)                                                              \
  Field<levelHeader> {                                                                                       \
    offset, kind, value, [](const levelHeader& h) -> double { return h.name; }                               \
  }
// Header offsets 36 to 200, all with distinct values. The bytes at 0 and 536 are not fields; they
// are laid as markers further down.
const Field<levelHeader> kHeaderFields[] = {
    HEADER_FIELD(36, kI, -1, background),     HEADER_FIELD(40, kI, 10, backgroundR),
    HEADER_FIELD(44, kI, 20, backgroundG),    HEADER_FIELD(48, kI, 30, backgroundB),
    HEADER_FIELD(52, kI, 40, backgroundA),    HEADER_FIELD(56, kI, 5100, startX),
    HEADER_FIELD(60, kI, 5150, startY),       HEADER_FIELD(112, kI, 3, weatherKind),
    HEADER_FIELD(128, kI, 12, weatherAmount), HEADER_FIELD(132, kI, -250, weatherVelX),
    HEADER_FIELD(136, kI, 300, weatherVelY),  HEADER_FIELD(140, kI, 255, characterA),
    HEADER_FIELD(144, kI, 128, characterR),   HEADER_FIELD(148, kI, 64, characterG),
    HEADER_FIELD(152, kI, 32, characterB),    HEADER_FIELD(156, kF, 1.5, weatherSize),
    HEADER_FIELD(160, kF, 10.5, rankTime4),   HEADER_FIELD(164, kF, 15.5, rankTime3),
    HEADER_FIELD(168, kF, 20.5, rankTime2),   HEADER_FIELD(172, kF, 25.5, rankTime1),
    HEADER_FIELD(180, kF, 0.75, ipadZoom),    HEADER_FIELD(184, kI, 1, noBackgroundScroll),
    HEADER_FIELD(188, kI, 200, particlesA),   HEADER_FIELD(192, kI, 150, particlesR),
    HEADER_FIELD(196, kI, 100, particlesG),   HEADER_FIELD(200, kI, 50, particlesB),
};
#undef HEADER_FIELD

TEST_F(LevelTest, AFileBuiltByteByByteFromTheLayoutLoadsIntoItsFieldsAndIsWrittenBackAlike) {
  // Byte layout: a 4-byte count, the first 284-byte record at 4, the second at 288, and the header
  // at 572. The whole file is 1112 bytes.
  const size_t first = 4, second = 4 + 284, header = 4 + 2 * 284;
  // Zero-filled, so every byte not laid on purpose is 0 in the file and in the expected copy.
  Bytes file(header + 540, 0);
  // The count word says two records.
  Lay(file, 0, {{0, kI, 2}});
  // The tag word. With 2095 instead, the reader keeps only the type's defaults, as the wrong-tag
  // test shows.
  Lay(file, first, {{0, kI, 2096}});
  LayFields(file, first, kPlaced);
  // Fills every reserved word with 0x5a5a5a5a. This shows that the reader ignores them and that
  // the writer writes zeros in their place.
  for (int at : kReservedOffsets)
    Lay(file, first, {{at, kI, 0x5a5a5a5a}});
  // A one-point object the first is bound to; it keeps its "No Collision" of its own.
  Lay(file, second,
      {{0, kI, 2096},
       {4, kI, 1},
       {8, kI, 702},
       {16, kF, 5600},
       {20, kF, 5300},
       {40, kI, 1},
       {52, kI, 1},
       {56, kI, 1},
       {60, kF, 1.0}});
  // The header's named fields, and reserved bytes at both ends that travel with it.
  LayFields(file, header, kHeaderFields);
  // Markers in the header's first and last words, bytes 572 to 575 and 1108 to 1111. The byte
  // comparison below checks that they come back unchanged.
  Lay(file, header, {{0, kI, 0x11223344}, {536, kI, 0x55667788}});

  g_currentMode = MODE_LEVEL_EDITOR; // the editor: no start shift
  // Loading returns 1 when the file is applied.
  ASSERT_EQ(Load(file), 1);
  // Three active slots: the placeholder in slot 0 and the two records.
  ASSERT_EQ(ActiveCount(), 3);
  const gameRect& o = GameRects[1];
  for (const auto& f : kPlaced)
    EXPECT_EQ(f.held(o), f.value) << "the record's field at byte " << f.offset;
  EXPECT_EQ(GameRects[2].uid, 702);
  EXPECT_EQ(GameRects[2].noCollision, 1);
  // The first record's bindUID 702 matches the second record's uid 702, so it binds to slot 2.
  EXPECT_EQ(o.bindSlot, 2);
  for (const auto& f : kHeaderFields)
    EXPECT_EQ(f.held(g_levelCur), f.value) << "the header's field at byte " << f.offset;

  // Written back: the same bytes, but zeroes in the reserved words and the second point the
  // one-point object derives from its size.
  ASSERT_TRUE(EditorSaveAsText("level8.txt"));
  Bytes saved = ReadFile("level8.txt");
  ASSERT_EQ(saved.size(), file.size());
  Bytes expected = file;
  // Only the first record has reserved words to clear; the second record's reserved words were
  // already zero.
  for (int at : kReservedOffsets)
    Put32(expected, first + at, 0);
  std::string differ;
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] != expected[i] && !(i >= second + 24 && i < second + 32)) differ += " " + std::to_string(i);
  EXPECT_EQ(differ, "") << "bytes written otherwise than the layout says";
}

// A record with one word changed, and what the loaded object holds for it.
struct ReadingCase {
  const char* name;
  int type;
  int word;
  // For int cases the float is cast to int: 2147483520.0f becomes 2147483520, and -2147483648.0f
  // becomes INT_MIN.
  float value; // stored as a float word unless isInt
  bool isInt;
  float expected;
};

class ReadingRule : public LevelTest, public ::testing::WithParamInterface<ReadingCase> {};

// Maps a word id to the member the loader fills from it. Red reads color[1] and alpha reads
// color[0], as in the layout table. Any unmapped word gives NaN, which never compares equal, so a
// case for it fails.
float LoadedField(const gameRect& o, int word) {
  switch (word) {
  case LW_CUSTOM_SIZE:
    return o.customSize;
  case LW_MOVE_X_ORIENTATION:
    return (float)o.move.moveXOrientation;
  case LW_MOVE_Y_ORIENTATION:
    return (float)o.move.moveYOrientation;
  case LW_NO_COLLISION:
    return (float)o.noCollision;
  case LW_COLOR_R:
    return (float)o.color[1];
  case LW_COLOR_A:
    return (float)o.color[0];
  case LW_X:
    return o.x;
  case LW_FPS:
    return o.fps;
  case LW_CIRCLING_SPEED:
    return o.move.circlingSpeed;
  case LW_CUSTOM1:
    return o.custom1;
  case LW_CUSTOM2:
    return o.custom2;
  case LW_MOVE_X_SPEED:
    return o.move.moveXSpeed;
  case LW_MOVE_Y_TIME:
    return o.move.moveYTime;
  case LW_SIZE_EXTRA_X:
    return (float)o.sizeExtraX;
  case LW_SIZE_EXTRA_Y:
    return (float)o.sizeExtraY;
  case LW_PENDULUM_AMPLITUDE:
    return o.move.pendulumAmplitude;
  default:
    return NAN;
  }
}

TEST_P(ReadingRule, TheLoadedObjectHoldsTheCorrectedValue) {
  const ReadingCase& c = GetParam();
  // A record of the given type at (5000, 5000). Only the one word under test is changed from it.
  gameRectData r = Record(c.type, 5000, 5000);
  if (c.isInt)
    r.SetInt(c.word, (int)c.value);
  else
    r.SetFloat(c.word, c.value);
  // A one-record file with the fixture's default header.
  ASSERT_EQ(Load(RawFile({r}, Header())), 1);
  ASSERT_TRUE(GameRects[1].active);
  EXPECT_FLOAT_EQ(LoadedField(GameRects[1], c.word), c.expected);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Positions beyond ±1e6 and non-finite values keep the placeholder 11. Sizes below 0.1 become 1
// and sizes above 5 become 5. An orientation of 0 becomes 1. Colour channels are held to 0 to 255.
// Speeds and amplitudes are held at ±1e4, custom values and move speeds at ±1e6, move times at
// 1e5, and int size extras at ±1e6. An orientation at INT_MIN ends at -1000. An infinite fps keeps
// the type's default of 12.
INSTANTIATE_TEST_SUITE_P(
    Words, ReadingRule,
    ::testing::Values(
        ReadingCase{"SizeZero", 1, LW_CUSTOM_SIZE, 0, false, 1.0f},
        ReadingCase{"SizeTiny", 1, LW_CUSTOM_SIZE, 0.05f, false, 1.0f},
        ReadingCase{"SizeTenth", 1, LW_CUSTOM_SIZE, 0.1f, false, 0.1f},
        ReadingCase{"SizeHuge", 1, LW_CUSTOM_SIZE, 7, false, 5.0f},
        ReadingCase{"SizeNaN", 1, LW_CUSTOM_SIZE, kNaN, false, 1.0f},
        ReadingCase{"OrientationZero", 1, LW_MOVE_X_ORIENTATION, 0, true, 1},
        ReadingCase{"OrientationMinusOne", 1, LW_MOVE_X_ORIENTATION, -1, true, -1},
        ReadingCase{"OrientationMinusTwo", 1, LW_MOVE_Y_ORIENTATION, -2, true, -2},
        ReadingCase{"BrickStaysSolid", 15, LW_NO_COLLISION, 1, true, 0},
        ReadingCase{"OtherTypePassesThrough", 1, LW_NO_COLLISION, 1, true, 1},
        ReadingCase{"ChannelAbove255", 1, LW_COLOR_R, 1000, true, 255},
        ReadingCase{"ChannelNegative", 1, LW_COLOR_A, -4, true, 0},
        ReadingCase{"XNaNKeepsThePlaceholder", 1, LW_X, kNaN, false, 11},
        ReadingCase{"XInfiniteKeepsThePlaceholder", 1, LW_X, -kInf, false, 11},
        ReadingCase{"XFarOutsideKeepsThePlaceholder", 1, LW_X, 3e38f, false, 11},
        ReadingCase{"XAtAMillionIsKept", 1, LW_X, 1e6f, false, 1e6f},
        ReadingCase{"FpsInfiniteKeepsTheTypeDefault", 58, LW_FPS, kInf, false, 12},
        ReadingCase{"XJustPastAMillionKeepsThePlaceholder", 1, LW_X, 1000064.0f, false, 11},
        // What the geometry holds: beyond it a value is held at the limit.
        ReadingCase{"FpsHuge", 58, LW_FPS, 1e10f, false, 1e4f},
        ReadingCase{"CirclingSpeedHuge", 1, LW_CIRCLING_SPEED, 3e38f, false, 1e4f},
        ReadingCase{"CirclingSpeedHugeBackwards", 1, LW_CIRCLING_SPEED, -3e38f, false, -1e4f},
        ReadingCase{"CirclingSpeedAtTheLimit", 1, LW_CIRCLING_SPEED, 1e4f, false, 1e4f},
        ReadingCase{"PendulumAmplitudeHuge", 1, LW_PENDULUM_AMPLITUDE, 1e30f, false, 1e4f},
        ReadingCase{"CustomHuge", 99, LW_CUSTOM1, 1e30f, false, 1e6f},
        ReadingCase{"CustomJustPastTheLimit", 1, LW_CUSTOM2, 1000064.0f, false, 1e6f},
        ReadingCase{"CustomWithinTheLimit", 1, LW_CUSTOM2, -600, false, -600},
        ReadingCase{"MoveSpeedHuge", 1, LW_MOVE_X_SPEED, -1e20f, false, -1e6f},
        ReadingCase{"MoveTimeHuge", 1, LW_MOVE_Y_TIME, 1e20f, false, 1e5f},
        ReadingCase{"SizeExtraAtTheEndOfInt", 15, LW_SIZE_EXTRA_X, 2147483520.0f, true, 1e6f},
        ReadingCase{"SizeExtraAtTheStartOfInt", 15, LW_SIZE_EXTRA_Y, -2147483648.0f, true, -1e6f},
        ReadingCase{"OrientationAtTheStartOfInt", 1, LW_MOVE_X_ORIENTATION, -2147483648.0f, true, -1000}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

TEST_F(LevelTest, AWrongTagGivesTheTypeDefaultsOnly) {
  gameRectData r = Record(TYPE_EXIT_DOOR, 6000, 6100);
  // 2095 is one below the tag laid in the byte-level test, so the record is not read as a placed
  // object.
  r.SetInt(LW_TAG, 2095);
  r.SetInt(LW_LAYER, 2);
  ASSERT_EQ(Load(RawFile({r}, Header())), 1);
  const gameRect& door = GameRects[1];
  ASSERT_TRUE(door.active);
  EXPECT_EQ(door.type, TYPE_EXIT_DOOR);
  // x 11 and y 12 are the placeholder position, not the stored 6000 and 6100. Layer 10 is the
  // default, not the stored 2.
  EXPECT_EQ(door.x, 11);
  EXPECT_EQ(door.y, 12);
  EXPECT_EQ(door.layer, 10);
  EXPECT_EQ(door.width, 64);
  EXPECT_TRUE(door.door);
}

TEST_F(LevelTest, TheStartShiftMovesObjectsInPlayOnlyAndBindingsUseShiftedPositions) {
  gameRectData moved = Record(TYPE_BLOCK, 5000, 5000);
  moved.SetInt(LW_INIT_SHIFT_X, 40);
  moved.SetInt(LW_INIT_SHIFT_Y, -25);
  moved.SetInt(LW_UID, 500);
  gameRectData bound = Record(TYPE_BLOCK, 5100, 5000);
  bound.SetInt(LW_BIND_UID, 500);
  Bytes file = RawFile({moved, bound}, Header());

  // In the editor no shift is applied, so x stays 5000, and the bound object's offset is 5100 -
  // 5000 = 100.
  g_currentMode = MODE_LEVEL_EDITOR;
  ASSERT_EQ(Load(file), 1);
  EXPECT_EQ(GameRects[1].x, 5000);
  EXPECT_EQ(GameRects[2].bindOffsetX, 100);

  g_currentMode = MODE_PLAY;
  ASSERT_EQ(Load(file), 1);
  const gameRect& o = GameRects[1];
  // In play the shift moves the object to 5000 + 40 = 5040 and 5000 - 25 = 4975.
  EXPECT_EQ(o.x, 5040);
  EXPECT_EQ(o.pathX, 5040);
  EXPECT_EQ(o.y, 4975);
  EXPECT_EQ(o.startX, 5000); // the start point stays where the file put it
  EXPECT_EQ(GameRects[2].bindSlot, 1);
  // The binding offsets use the shifted place: 5100 - 5040 = 60 and 5000 - 4975 = 25.
  EXPECT_EQ(GameRects[2].bindOffsetX, 60);
  EXPECT_EQ(GameRects[2].bindOffsetY, 25);

  // A shift the writer would not keep is not applied either.
  moved.SetInt(LW_INIT_SHIFT_X, 301);
  // 301 is one past the 300 the writer keeps, and 2e9 is far out. Each shift is refused, so the
  // place stays (5000, 5000).
  moved.SetInt(LW_INIT_SHIFT_Y, 2000000000);
  ASSERT_EQ(Load(RawFile({moved}, Header())), 1);
  EXPECT_EQ(GameRects[1].x, 5000);
  EXPECT_EQ(GameRects[1].y, 5000);
}

TEST_F(LevelTest, BindingTakesTheLastMatchAmongTheLevelsOwnObjects) {
  // An earlier, longer level leaves uid 9 in slot 6.
  std::vector<gameRectData> earlier;
  // Six records land in slots 1 to 6. The last one, with uid 9, is in slot 6.
  for (int i = 0; i < 6; ++i)
    earlier.push_back(Record(TYPE_BLOCK, 5000 + 100 * (float)i, 5000));
  earlier[5].SetInt(LW_UID, 9);
  ASSERT_EQ(Load(RawFile(earlier, Header())), 1);

  gameRectData a = Record(TYPE_BLOCK, 5000, 5000), b = Record(TYPE_BLOCK, 5200, 5000),
               bound = Record(TYPE_BLOCK, 5300, 5100);
  a.SetInt(LW_UID, 9);
  b.SetInt(LW_UID, 9);
  bound.SetInt(LW_BIND_UID, 9);
  // a takes slot 1, bound slot 2, and b slot 3. The shorter level leaves slot 6 inactive, but the
  // uid there is not cleared.
  ASSERT_EQ(Load(RawFile({a, bound, b}, Header())), 1);
  EXPECT_FALSE(GameRects[6].active);
  EXPECT_EQ(GameRects[6].uid, 9);
  // Of the two uid-9 objects in this level, the later one (b, in slot 3) is chosen. The stale slot
  // 6 is not considered.
  EXPECT_EQ(GameRects[2].bindSlot, 3);
  // The offsets are taken from b: 5300 - 5200 = 100 and 5100 - 5000 = 100.
  EXPECT_EQ(GameRects[2].bindOffsetX, 100);
  EXPECT_EQ(GameRects[2].bindOffsetY, 100);
}

// The hero's start is held within the level's positions like an object's.
TEST_F(LevelTest, AStartPastWhatALevelHoldsIsHeldAtTheLimit) {
  testing::internal::CaptureStderr();
  // A start of (INT_MIN, INT_MAX) is held to (-1000000, 1000000). One report line counts both
  // values.
  ASSERT_EQ(Load(RawFile({}, Header(INT_MIN, INT_MAX))), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_levelCur.startX, -1000000);
  EXPECT_EQ(g_levelCur.startY, 1000000);
  EXPECT_NE(err.find("2 values are beyond what a level can hold, held at the limit"), std::string::npos)
      << err;
  // Starts on or inside the limit pass unchanged, including the limit -1000000 itself.
  ASSERT_EQ(Load(RawFile({}, Header(-1000000, 999999))), 1);
  EXPECT_EQ(g_levelCur.startX, -1000000);
  EXPECT_EQ(g_levelCur.startY, 999999);
}

TEST_F(LevelTest, AnEmptyLevelHoldsTheSlot0PlaceholderAndItsHeader) {
  // Spikes are placed beforehand so the test can show that loading a level clears them.
  AddSpikes(5000, 5000, 0);
  ASSERT_EQ(Load(RawFile({}, Header(7000, 6500))), 1);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_EQ(GameRects[0].type, TYPE_BLOCK);
  // With no objects the extent keeps its starting values: bottom 0 and top 100000.
  EXPECT_EQ(g_levelCurrentData.levelBottom, 0);
  EXPECT_EQ(g_levelCurrentData.levelTop, 100000);
  EXPECT_EQ(g_levelCur.startX, 7000);
  EXPECT_EQ(g_levelCur.startY, 6500);
  EXPECT_FALSE(Spikies[0].active);
}

TEST_F(LevelTest, TheLevelsExtentComesFromItsObjects) {
  ASSERT_EQ(Load(RawFile({Record(TYPE_BLOCK, 5000, 5300.7f), Record(TYPE_BLOCK, 5100, 4800.2f),
                          Record(TYPE_BLOCK, 5200, 5000)},
                         Header())),
            1);
  // The bottom is the largest y and the top the smallest, both cut to whole numbers: 5300.7 gives
  // 5300, and 4800.2 gives 4800.
  EXPECT_EQ(g_levelCurrentData.levelBottom, 5300);
  EXPECT_EQ(g_levelCurrentData.levelTop, 4800);
}

TEST_F(LevelTest, TheWriterDropsObjectsOutsideTheFieldAndZeroesLargeShifts) {
  g_currentMode = MODE_LEVEL_EDITOR;
  ClearGameRects();
  AddGameRect(0, 0, HERO_TYPE, false);
  // Objects with x or y just under 1000 (999.9 here) are dropped by the writer. The object at
  // exactly (1000, 1000) is kept, so 1000 is the first place inside the field.
  int left = AddGameRect(0, 5000, TYPE_BLOCK, true);
  GameRects[left].x = 999.9f;
  int top = AddGameRect(5000, 0, TYPE_BLOCK, true);
  GameRects[top].y = 999.9f;
  int edge = AddGameRect(1000, 1000, TYPE_BLOCK, true);
  int far = AddGameRect(5000, 5000, TYPE_BLOCK, true);
  // A shift of 301 is past the limit and is zeroed. The object at 874, with ±300, keeps its shift.
  GameRects[far].initShiftX = 301;
  GameRects[far].initShiftY = 0;
  int near = AddGameRect(5100, 5000, TYPE_BLOCK, true);
  GameRects[near].initShiftX = 300;
  GameRects[near].initShiftY = -300;

  ASSERT_TRUE(EditorSaveAsText("level7.txt"));
  // The writer deactivates dropped objects in the table itself, not only in the file.
  EXPECT_FALSE(GameRects[left].active);
  EXPECT_FALSE(GameRects[top].active);
  EXPECT_TRUE(GameRects[edge].active);
  EXPECT_EQ(GameRects[far].initShiftX, 0);
  EXPECT_EQ(GameRects[far].initShiftY, 0);

  Bytes file = ReadFile("level7.txt");
  int count = 0;
  ASSERT_TRUE(CheckLevelFile(file.data(), file.size(), &count, nullptr));
  // Three records remain, in slot order: edge, far and near.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(LevelRecordAt(file.data(), 0).Float(LW_X), 1000.0f);
  EXPECT_EQ(LevelRecordAt(file.data(), 1).Int(LW_INIT_SHIFT_X), 0);
  EXPECT_EQ(LevelRecordAt(file.data(), 2).Int(LW_INIT_SHIFT_X), 300);
  EXPECT_EQ(LevelRecordAt(file.data(), 2).Int(LW_INIT_SHIFT_Y), -300);
  // Every word that is not defined must be written as zero in every record.
  for (int i = 0; i < count; ++i)
    for (int w = 0; w < LEVEL_FILE_WORDS; ++w)
      if (!IsLevelWordDefined(w)) {
        EXPECT_EQ(LevelRecordAt(file.data(), i).words[w], 0) << w;
      }
}

TEST_F(LevelTest, AFailedSaveLeavesWhatIsThereAndSaysWhy) {
  ASSERT_EQ(Load(RawFile({Record(TYPE_BLOCK, 5000, 5000)}, Header())), 1);
  // A directory where the file should go: it is not saved over.
  std::filesystem::create_directories(SavePath("level8.txt") + "/inside");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(EditorSaveAsText("level8.txt"));
  std::string err = testing::internal::GetCapturedStderr();
  // The save returns false and prints one line that gives the reason.
  EXPECT_EQ(err, "sprocklet: could not save data/level8.txt (it is not a regular file)\n");
  // The directory and its contents are still there after the failed save.
  EXPECT_TRUE(std::filesystem::is_directory(SavePath("level8.txt") + "/inside"));
}

TEST_F(LevelTest, AReleaseBuildReadsLevelsFromThePacksLevelsDirectory) {
  // The pack stores the level under a backslash path inside its levels directory.
  app.Add("levels\\level12.txt",
          RawFile({Record(TYPE_BLOCK, 5000, 5000), Record(TYPE_EXIT_DOOR, 5200, 5136)}, Header(5010, 5020)));
  ASSERT_TRUE(app.OpenPack());
  // Levels are loaded by their bare name, with no extension.
  ASSERT_EQ(EditorLoad("level12"), 1);
  EXPECT_EQ(GameRects[2].type, TYPE_EXIT_DOOR);
  EXPECT_EQ(g_levelCur.startX, 5010);
  // A level that is not in the pack loads nothing and returns 0.
  EXPECT_EQ(EditorLoad("level13"), 0);
}

// A level whose pack entry no longer matches its CRC-32 is said to be damaged, not missing.
TEST_F(LevelTest, ADamagedLevelInThePackIsCalledDamaged) {
  app.Add("levels\\level12.txt", RawFile({Record(TYPE_BLOCK, 5000, 5000)}, Header()));
  ASSERT_TRUE(app.OpenPack());
  std::string pack = app.Dir() + "/test.pak";
  Bytes bytes = ReadFileBytes(pack);
  // The signature of a zip central-directory entry. The first entry found belongs to the only file
  // in the pack.
  const unsigned char central[] = {'P', 'K', 1, 2};
  auto at = std::search(bytes.begin(), bytes.end(), central, central + 4);
  ASSERT_NE(at, bytes.end());
  at[16] ^= 0x5A; // the entry's CRC-32 in the directory
  WriteFileBytes(pack, bytes);
  // The pack is reopened so the changed directory is read.
  ASSERT_TRUE(app.OpenPackFile(pack));

  testing::internal::CaptureStderr();
  // Loading fails with two lines, one from the pack about the entry and one from the level loader.
  EXPECT_EQ(EditorLoad("level12"), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "sprocklet: pack entry levels\\level12.txt in " + pack +
                     " is damaged (its bytes do not match their CRC-32); it is not used\n"
                     "sprocklet: level file levels\\level12.txt in the pack is damaged and not used\n");
  std::string why;
  // The readability check gives the same reason as the loader's second line.
  EXPECT_FALSE(LevelFileReadable(12, &why));
  EXPECT_EQ(why, "level file levels\\level12.txt in the pack is damaged and not used");
}

// A damaged file and what loading it gives.
struct DamageCase {
  const char* name;
  int records;     // records laid out
  int count;       // the count word, or kLaidOut
  int extraBytes;  // bytes cut (negative) or added at the end
  bool applies;    // loaded, else nothing changes
  int activeAfter; // active slots after a load
};

class DamagedFile : public LevelTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, LoadsAsTheMendsSayOrChangesNothing) {
  const DamageCase& c = GetParam();
  // The level already in play: three objects and its header.
  ASSERT_EQ(Load(RawFile({Record(TYPE_BLOCK, 5000, 5000), Record(TYPE_BLOCK, 5100, 5000),
                          Record(TYPE_BLOCK, 5200, 5000)},
                         Header(4321, 5000))),
            1);
  std::vector<gameRectData> records;
  for (int i = 0; i < c.records; ++i)
    records.push_back(Record(TYPE_BLOCK, 5000 + (float)i, 5000));
  // The count word is written as given; kAll writes the number of records laid out.
  Bytes file = RawFile(records, Header(6000, 6000), c.count);
  // A negative extraBytes cuts bytes from the end; otherwise zero bytes are appended.
  if (c.extraBytes < 0)
    file.resize(file.size() - (size_t)(-c.extraBytes));
  else
    file.insert(file.end(), (size_t)c.extraBytes, 0);

  testing::internal::CaptureStderr();
  int loaded = Load(file);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(loaded, c.applies ? 1 : 0);
  EXPECT_EQ(ActiveCount(), c.activeAfter);
  // startX tells the two outcomes apart: 6000 from the new header if the file was applied, 4321 if
  // nothing changed.
  EXPECT_EQ(g_levelCur.startX, c.applies ? 6000 : 4321);
  if (!c.applies) {
    EXPECT_NE(err.find("is not used"), std::string::npos) << err;
  }
}

// One object past the table's 699 free slots is left out, and the line says so in the singular.
TEST_F(LevelTest, OneObjectTooManyIsSaidInTheSingular) {
  // 700 records against 699 free slots, since the hero's slot 0 is not free. Exactly one is left
  // out, which gives the singular wording.
  std::vector<gameRectData> records;
  for (int i = 0; i < 700; ++i)
    records.push_back(Record(TYPE_BLOCK, 5000 + (float)i, 5000));
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load(RawFile(records, Header(6000, 6000))), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("holds more objects than the level has room for; 1 is left out\n"), std::string::npos)
      << err;
}

// A 284-byte record plus the 544 bytes of count and header make each size exact. Cutting 300 bytes
// loses more than a record, and cutting or adding one byte breaks the size. A count of 6 over 5
// records fails too. Cutting 544 bytes from an empty level leaves an empty file. 750 records fill
// the table to 700 and the rest are left out, while 7000 records are refused outright.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(DamageCase{"Whole", 5, kAll, 0, true, 6},
                      DamageCase{"MoreRecordsThanTheTableHolds", 750, kAll, 0, true, 700},
                      DamageCase{"FarLongerThanAnyLevel", 7000, kAll, 0, false, 4},
                      DamageCase{"NegativeCount", 0, -1, 0, false, 4},
                      DamageCase{"CountFarBelowZero", 2, INT_MIN + 1, 0, false, 4},
                      DamageCase{"CountAboveTheRecords", 5, 6, 0, false, 4},
                      DamageCase{"CountOfAHugeFile", 5, 0x7fffffff, 0, false, 4},
                      DamageCase{"TruncatedRecord", 5, kAll, -300, false, 4},
                      DamageCase{"TruncatedHeader", 5, kAll, -1, false, 4},
                      DamageCase{"TrailingBytes", 5, kAll, 1, false, 4},
                      DamageCase{"EmptyFile", 0, kAll, -544, false, 4}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(LevelTest, ANegativeCountIsRefusedThoughTheSizeWouldMatchNothing) {
  // A count of -1 with no records gives 544 bytes, which matches no count of records. The check
  // still names the negative count as the reason.
  Bytes file = RawFile({}, Header(), -1);
  int count = 0;
  const char* why = "";
  EXPECT_FALSE(CheckLevelFile(file.data(), file.size(), &count, &why));
  EXPECT_STREQ(why, "its record count is negative");
}

TEST_F(LevelTest, UnknownTypesKeepTheirSlotButAreNothingInPlay) {
  // Types below the known range, above it, and far above it.
  gameRectData low = Record(-5, 5000, 5000), high = Record(800, 5100, 5000), huge = Record(99999, 5200, 5000);
  gameRectData after = Record(TYPE_BLOCK, 5300, 5000);
  ASSERT_EQ(Load(RawFile({low, high, huge, after}, Header())), 1);
  for (int slot : {1, 2, 3}) {
    const gameRect& o = GameRects[slot];
    // Each unknown type still takes its slot and stays active, but it is hidden and collides with
    // nothing.
    EXPECT_TRUE(o.active);
    EXPECT_TRUE(o.hidden);
    EXPECT_TRUE(o.noCollision);
    EXPECT_FALSE(o.collides);
  }
  EXPECT_EQ(GameRects[3].type, 99999); // written back as it came
  // The record after the unknown ones loads normally into the next slot.
  EXPECT_EQ(GameRects[4].type, TYPE_BLOCK);
  EXPECT_FALSE(GameRects[4].hidden);
}

TEST_F(LevelTest, AHeroRecordTakesNoSlotAndLeavesNoGap) {
  ASSERT_EQ(Load(RawFile({Record(TYPE_BLOCK, 5000, 5000), Record(HERO_TYPE, 5100, 5000),
                          Record(TYPE_EXIT_DOOR, 5200, 5000)},
                         Header())),
            1);
  // Three active slots: the placeholder, the block and the door. The hero record adds none.
  EXPECT_EQ(ActiveCount(), 3);
  // The door takes slot 2, straight after the block, so skipping the hero record leaves no empty
  // slot.
  EXPECT_EQ(GameRects[2].type, TYPE_EXIT_DOOR);
  EXPECT_EQ(GameRects[2].slot, 2);
  EXPECT_EQ(GameRects[2].x, 5200);
  EXPECT_FALSE(GameRects[3].active);
}

TEST_F(LevelTest, NonFiniteCoordinatesTakeDefaultsAndAreReportedOnce) {
  gameRectData r = Record(TYPE_BLOCK, 5000, 5000), far = Record(TYPE_BLOCK, 5000, 3e38f),
               held = Record(TYPE_BLOCK, 5200, 5000);
  // The NaN x and the infinite y count as two values. The far record's y of 3e38 makes the third.
  r.SetFloat(LW_X, kNaN);
  r.SetFloat(LW_Y, kInf);
  // A finite but huge speed is held at the limit, not refused, so it is reported on the separate
  // "held" line.
  held.SetFloat(LW_CIRCLING_SPEED, 1e30f);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load(RawFile({r, Record(TYPE_BLOCK, 5100, 5050), far, held}, Header())), 1);
  std::string err = testing::internal::GetCapturedStderr();
  // Both coordinates of the first record fall back to the placeholder (11, 12).
  EXPECT_EQ(GameRects[1].x, 11);
  EXPECT_EQ(GameRects[1].y, 12);
  // The derived centre is finite too, since it is computed from the replaced coordinates.
  EXPECT_TRUE(std::isfinite(GameRects[1].centerX));
  // Neither the infinite y nor the refused far one counts for the level's extent: the hero falls to
  // its bottom.
  EXPECT_EQ(g_levelCurrentData.levelBottom, 5050);
  EXPECT_EQ(err,
            "sprocklet: level file data/level7.txt: 3 values are not a finite number (or a position far "
            "outside any level) and keep the default\n"
            "sprocklet: level file data/level7.txt: 1 value is beyond what a level can hold, held at the "
            "limit\n");
}

// Circling and pendulum movement of a speed no level can hold: every place stays a number, so the
// hero standing on such a platform is carried (or not) to places that are numbers, and the exit far
// away does not take it.
TEST_F(LevelTest, AHugeFiniteCirclingSpeedLeavesEveryPlaceANumberAndTheLevelUnfinished) {
  // Floor tiles made solid with noCollision 0, so the hero can stand on them and be carried.
  gameRectData pendulum = Record(TYPE_FLOOR_TILE, 5000, 5200), circling = Record(TYPE_FLOOR_TILE, 5400, 5300);
  pendulum.SetInt(LW_NO_COLLISION, 0);
  pendulum.SetFloat(LW_CIRCLING_SPEED, 3e38f);
  pendulum.SetInt(LW_PENDULUM, 1);
  pendulum.SetFloat(LW_PENDULUM_AMPLITUDE, 1);
  pendulum.SetFloat(LW_CIRCLING_RADIUS, 20);
  circling.SetInt(LW_NO_COLLISION, 0);
  circling.SetFloat(LW_CIRCLING_SPEED, 3e38f);
  circling.SetFloat(LW_CIRCLING_RADIUS, 20);
  testing::internal::CaptureStderr();
  // The exit sits at x 9000, far from the start at (5100, 5175). The hero reaching it would mean
  // something threw it across the level.
  ASSERT_EQ(Load(RawFile({pendulum, circling, Record(TYPE_EXIT_DOOR, 9000, 5136)}, Header(5100, 5175))), 1);
  testing::internal::GetCapturedStderr();
  // Puts the hero in slot 0 at the level's start.
  GameRects[0].Init(0, g_levelCur.startX, g_levelCur.startY, HERO_TYPE, false);
  // 300 frames of 0.016 s, about 4.8 s of play. Every frame each active slot must still have
  // finite x, y and centerX.
  for (int frame = 0; frame < 300; ++frame) {
    ProcessAllRects(0.016f);
    for (int i = 0; i < GAME_RECTS; ++i) {
      const gameRect& o = GameRects[i];
      if (o.active && !(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.centerX)))
        FAIL() << "slot " << i << " is no place at frame " << frame;
    }
  }
  // The hero has not finished the level and is not in the exit animation.
  EXPECT_EQ(GameRects[0].levelFinished, 0);
  EXPECT_NE(GameRects[0].animation, ROW_EXIT_DOOR) << "the exit took the hero";
}

TEST_F(LevelTest, QuickLoadRestoresOnlyAWholeQuickSave) {
  ASSERT_EQ(Load(RawFile({Record(TYPE_BLOCK, 5000, 5000)}, Header())), 1);
  GameRects[1].x = 1234;
  g_levelCurrentData.levelTime = 7.5f;
  // The quick save stores the object table and the level data, and sets quickSaved.
  QSave();
  EXPECT_EQ(g_levelCurrentData.quickSaved, 1);
  GameRects[1].x = 1;
  g_levelCurrentData.levelTime = 0;
  QLoad();
  EXPECT_EQ(GameRects[1].x, 1234);
  EXPECT_EQ(g_levelCurrentData.levelTime, 7.5f);

  // The image QSave wrote, used below to make files one byte short and one byte long.
  Bytes image = ReadFile("qsave.1");
  for (long delta : {-1L, 1L}) {
    Bytes wrong = image;
    // A delta of -1 drops the last byte, and +1 appends one zero byte. Neither size matches a
    // whole quick save.
    wrong.resize((size_t)((long)image.size() + delta));
    WriteFile("qsave.1", wrong);
    GameRects[1].x = 99;
    testing::internal::CaptureStderr();
    QLoad();
    testing::internal::GetCapturedStderr();
    // A file of the wrong size is not applied, so the 99 set just before the load stays.
    EXPECT_EQ(GameRects[1].x, 99) << delta;
  }
  // Without a quick save in this run nothing is read.
  WriteFile("qsave.1", image);
  // Even with a whole image on disk, QLoad reads nothing unless quickSaved is set.
  g_levelCurrentData.quickSaved = 0;
  QLoad();
  EXPECT_EQ(GameRects[1].x, 99);
}

} // namespace
