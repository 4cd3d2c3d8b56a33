// The catalogue's rows checked against themselves and against the counts and slots the game's
// readers rely on: every name expands, no loader writes a slot twice, every slot lies inside its
// array and its world's release range, and the per-loader counts are those of the table written down
// apart from the rows (expected_registrations.h).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue_data.h"
#include "catalogue_rows.h"
#include "catalogue_walk.h"
#include "expected_registrations.h"

using namespace catalogue;

namespace {

// Which release ranges free a world set's types (bit r for range r): a set's sprites go when the
// world changes only if one of these ranges holds each of its types.
unsigned ReleaseRangesOf(int set) {
  // Set 0 and set 3 share range 0, and set 4 is freed by ranges 0 and 1 (mask 0b11). Set 8 maps to
  // range 8. Any other set, including the common one, gets 0, so for such a set the freed check in
  // the world-set test can never pass.
  switch (set) {
  case 0:
  case 3:
    return 1u << 0;
  case 1:
    return 1u << 1;
  case 2:
    return 1u << 2;
  case 4:
    return (1u << 0) | (1u << 1);
  case 8:
    return 1u << 8;
  default:
    return 0;
  }
}

// One slot a row fills. set and run point into the Set passed to Expand, so a Registration is only
// good while that set lives. name stays empty when ExpandName refuses the slot.
struct Registration {
  const Set* set;
  const Run* run;
  Target target;
  int index;
  int frame;
  std::string name;
};

// Goes row by row and then slot by slot, so the output follows row order. SlotAt turns slot i of a
// run into its (index, frame) pair, and a row with zero slots adds nothing. A slot whose name does
// not expand is still listed, with an empty name, so the counts below include it.
std::vector<Registration> Expand(const Set& set) {
  std::vector<Registration> out;
  // ExpandName is handed this buffer's size, so a name plus its terminator longer than
  // kMaxNameLength is refused rather than cut.
  char name[kMaxNameLength];
  for (int r = 0; r < set.runCount; ++r) {
    const catalogue::Run& run = set.runs[r];
    for (int i = 0; i < SlotCount(run); ++i) {
      // index and frame start at 0 and are then overwritten by SlotAt.
      Registration reg{&set, &run, run.target, 0, 0, ""};
      SlotAt(run, i, &reg.index, &reg.frame);
      if (ExpandName(run, i, name, sizeof(name))) reg.name = name;
      out.push_back(reg);
    }
  }
  return out;
}

// Copies the pointer array AllSets returns, taking the length it reports through count.
std::vector<const Set*> Sets() {
  int count = 0;
  const Set* const* sets = AllSets(&count);
  return std::vector<const Set*>(sets, sets + count);
}

// Labels a row in failure messages as loader, pattern, index span and frame span, for example:
// loader row "door_%02d" at 58-58/0-28. A null pattern prints as "(null)" instead of being
// streamed.
std::string Describe(const Set& set, const catalogue::Run& run) {
  std::ostringstream s;
  s << set.loader << " row \"" << (run.pattern ? run.pattern : "(null)") << "\" at " << run.firstIndex << "-"
    << run.lastIndex << "/" << run.firstFrame << "-" << run.lastFrame;
  return s.str();
}

} // namespace

namespace {

// What is wrong with a set's rows, one line per fault: a row without slots, a name that does not
// expand or holds a blank or a separator, a slot outside its global, a way of making it that its
// set or target does not allow.
std::vector<std::string> RowFaults(const Set& set) {
  std::vector<std::string> faults;
  // Every fault line starts with the row's description, so one row can add several lines that all
  // name it.
  auto fault = [&](const catalogue::Run& run, const std::string& what) {
    faults.push_back(Describe(set, run) + ": " + what);
  };
  for (int r = 0; r < set.runCount; ++r) {
    const catalogue::Run& run = set.runs[r];
    // A row with no slots also skips the slot loop below, so it draws this fault alone unless the
    // source rules at the end also fail.
    if (SlotCount(run) == 0) fault(run, "no slots (a run spans types or frames, not both, in rising order)");
    // Target::Count and anything past it have no global. The bounds test checks known first, so
    // shape's rows and columns are only read for a known target.
    const bool known = (int)run.target < (int)Target::Count;
    const TargetShape& shape = ShapeOf(run.target);
    char name[kMaxNameLength];
    for (int i = 0; i < SlotCount(run); ++i) {
      // A refused slot is reported and its name is not checked further. A name that does expand is
      // scanned for a blank, '%', '\\' or '/'.
      if (!ExpandName(run, i, name, sizeof(name)))
        fault(run, "slot " + std::to_string(i) + " does not expand");
      else if (std::string(name).find_first_of(" %\\/") != std::string::npos)
        fault(run, std::string("\"") + name + "\" holds a blank or a separator");
      int index = 0, frame = 0;
      SlotAt(run, i, &index, &frame);
      // Both coordinates must lie in [0, rows) and [0, columns). The planted row Types(798, 800,
      // ...) passes at 798 and 799 and fails at type 800, so 800 is past g_rects' last row.
      if (!known || index < 0 || index >= shape.rows || frame < 0 || frame >= shape.columns)
        fault(run, std::string(known ? shape.name : "no global") + "[" + std::to_string(index) + "][" +
                       std::to_string(frame) + "] is outside its global");
    }
    // Only a set that names an atlas may have atlas rows.
    if (run.source == Source::Atlas && !set.atlas) fault(run, "an atlas row in a set without atlas");
    // The rule holds both ways: a deferred row outside RectDummies fails, and so does a
    // RectDummies row with any other source.
    if ((run.source == Source::Deferred) != (run.target == Target::RectDummies))
      fault(run, "placeholders, and only they, are deferred");
    // JPEG rows may only fill three targets: Backgrounds, FrontEnd and Screen.
    if (run.source == Source::Jpeg && run.target != Target::Backgrounds && run.target != Target::FrontEnd &&
        run.target != Target::Screen)
      fault(run, "a JPEG outside the backgrounds, the front end and the screens");
  }
  // An empty vector means the set is clean. The test compares against an empty vector so that
  // gtest prints every fault at once.
  return faults;
}

} // namespace

// Each set is held to two standards: this file's own RowFaults and the build's CheckRow. They are
// checked separately, so a rule that exists in only one of them still shows up.
TEST(CatalogueTables, EveryRowExpandsIntoNamesInsideItsGlobalAndIsMadeTheWayItsSetAllows) {
  for (const Set* set : Sets()) {
    EXPECT_EQ(RowFaults(*set), std::vector<std::string>{});
    // The check every set's rows passed as they compiled.
    for (int r = 0; r < set->runCount; ++r)
      EXPECT_EQ(CheckRow(set->runs[r]), RowFault::None) << Describe(*set, set->runs[r]);
  }
}

// Each rule broken once: the test above and the build's check (CheckRow, which MakeSet applies to
// every row as a set compiles) both refuse the row.
TEST(CatalogueTables, PlantedBadRowsAreRefusedByTheTestAndByTheBuild) {
  using namespace catalogue::rows;
  // Target::Count has no global of its own, so it stands for a row aimed nowhere.
  const Target none = Target::Count;
  struct Case {
    catalogue::Run run;
    const char* fault; // a part of the test's message
    // The RowFault that CheckRow must return for this row, one value per row.
    RowFault build;
  } cases[] = {
      {Entries(Target::Smoke, 0, 3, "leaf_%s"), "does not expand", RowFault::NotExpanding},
      {Entries(Target::Smoke, 0, 3, "leaf_%02d", -2), "slot 0 does not expand", RowFault::NotExpanding},
      {Entry(Target::Dialog, 0, "panel_std_dialog_with_a_name_much_longer_than_any_file_name_can_be"),
       "does not expand", RowFault::NotExpanding},
      {Entry(Target::Dialog, 0, "panel std dialog"), "holds a blank", RowFault::NotExpanding},
      {Entry(Target::Dialog, 0, "panels/dialog"), "holds a blank or a separator", RowFault::NotExpanding},
      {Entry(Target::Dialog, 3, "rozha_03"), "g_dialog[3][0] is outside", RowFault::OutsideGlobal},
      {Entry(Target::Dialog, -1, "rozha_00"), "g_dialog[-1][0] is outside", RowFault::OutsideGlobal},
      {Cell(Target::GuiArrows, 1, 2, "joystick_dual_button_x"), "g_guiArrows[1][2] is outside",
       RowFault::OutsideGlobal},
      {Entry(Target::DialogButOk, 1, "panel_std_dialog_button_ok"), "g_dialogButOk[1][0] is outside",
       RowFault::OutsideGlobal},
      {Types(798, 800, "w3_tile_%d", 1), "g_rects[800][0] is outside", RowFault::OutsideGlobal},
      {Frames(58, 28, 30, "door_%02d"), "g_rects[58][30] is outside", RowFault::OutsideGlobal},
      {Cell(Target::FrontEnd, FrontEndGlobalCount, 0, "menu_extra"), "front end[23][0] is outside",
       RowFault::OutsideGlobal},
      {Own(kScreenGlobals, 0, "screen_extra"), "is outside", RowFault::OutsideGlobal},
      {Entry(none, 0, "nowhere"), "no global[0][0] is outside", RowFault::OutsideGlobal},
      {catalogue::Run{Target::Rects, 1, 2, 0, 1, "x", 0, 1, Source::Atlas}, "no slots", RowFault::NoSlots},
      {Frames(58, 5, 4, "door_%02d"), "no slots", RowFault::NoSlots},
  };
  // Each bad row is wrapped alone in a one-row set that names an atlas, so the atlas-row rule
  // cannot be what fails. The rule the case plants must be the one that fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run.pattern);
    const Set planted{"planted", "allcommon", &c.run, 1};
    std::vector<std::string> faults = RowFaults(planted);
    // ASSERT returns from the whole test, so a case that draws no fault stops the cases after it.
    // It also keeps faults[0] below from being read on an empty vector.
    ASSERT_FALSE(faults.empty());
    bool named = false;
    for (const std::string& f : faults)
      named = named || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << faults[0];
    EXPECT_EQ(CheckRow(c.run), c.build);
  }
  // The same rows made well pass both.
  const catalogue::Run good[] = {
      Entries(Target::Smoke, 0, 3, "leaf_%02d"), Entry(Target::Dialog, 2, "rozha_02"),
      Cell(Target::GuiArrows, 1, 1, "joystick_dual_button_r_push"), Frames(58, 0, 28, "door_%02d")};
  // The count 4 must match the length of good; only those rows are walked.
  const Set planted{"planted", "allcommon", good, 4};
  EXPECT_EQ(RowFaults(planted), std::vector<std::string>{});
  for (const catalogue::Run& run : good)
    EXPECT_EQ(CheckRow(run), RowFault::None) << run.pattern;
}

// ExpandName's value for slot i runs first + step * i through the pattern's single conversion. For
// example, "w2_elevator_140x20a_%02d" with first 3, step -1 and slot 2 gives 1, so "..._01".
// "w2_100x100%c" with 'a' and slot 4 gives 'e'. A pattern without a conversion, like
// "bonus2_brick_debris", comes back unchanged for every slot.
TEST(CatalogueTables, NameExpansionFollowsTheConversionsAndRefusesOthers) {
  struct Case {
    const char* pattern;
    int first;
    int step;
    int slot;
    const char* expected; // null: refused
  } cases[] = {
      {"door_%02d", 1, 1, 28, "door_29"},
      {"water_40x40_%04d", 1, 1, 9, "water_40x40_0010"},
      {"w2_elevator_140x20a_%02d", 3, -1, 2, "w2_elevator_140x20a_01"},
      {"w2_bones_40x40_%d", 1, 1, 2, "w2_bones_40x40_3"},
      {"w2_100x100%c", 'a', 1, 4, "w2_100x100e"},
      {"ach_ico_shroom+%d", 1, 1, 0, "ach_ico_shroom+1"},
      {"bonus2_brick_debris", 0, 1, 2, "bonus2_brick_debris"},
      {"x_%02d", 1, -1, 2, nullptr},  // counts below zero
      {"x_%d_%d", 1, 1, 0, nullptr},  // two conversions
      {"x_%s", 1, 1, 0, nullptr},     // not ours
      {"x_%5d", 1, 1, 0, nullptr},    // width without zero padding
      {"x_%02c", 'a', 1, 0, nullptr}, // padded character
      {"x_%c", ' ', 1, 0, nullptr},   // a blank in a name
      {"x_%", 1, 1, 0, nullptr},      // cut short
      {"", 1, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // This row holds type 0 over frames 0-29, giving 30 slots, so slot 28 is still in range. first
    // and step are narrowed to the run's int16_t and int8_t fields; every value in the table fits.
    catalogue::Run run{Target::Rects, 0, 0, 0, 29, c.pattern, (int16_t)c.first, (int8_t)c.step,
                       Source::Atlas};
    char out[kMaxNameLength];
    bool ok = ExpandName(run, c.slot, out, sizeof(out));
    if (c.expected) {
      ASSERT_TRUE(ok);
      EXPECT_STREQ(out, c.expected);
    } else {
      EXPECT_FALSE(ok);
    }
  }
  catalogue::Run run{Target::Rects, 0, 0, 0, 2, "door_%02d", 1, 1, Source::Atlas};
  // The size passed in is the limit: "door_01" is 7 characters plus a terminator, so 7 bytes
  // refuse it and 8 hold it.
  char small[7];
  EXPECT_FALSE(ExpandName(run, 0, small, sizeof(small))) << "door_01 and its terminator need 8 bytes";
  char fits[8];
  EXPECT_TRUE(ExpandName(run, 0, fits, sizeof(fits)));
  // Frames 0-2 give slots 0, 1 and 2 only.
  EXPECT_FALSE(ExpandName(run, 3, fits, sizeof(fits))) << "past the run";
  // This run spans types 0-1 and frames 0-1 at once. A run may span only one of the two, so it has
  // no slots.
  catalogue::Run both{Target::Rects, 0, 1, 0, 1, "x", 0, 1, Source::Atlas};
  EXPECT_EQ(SlotCount(both), 0) << "a run over types and frames at once";
}

TEST(CatalogueTables, NoLoaderWritesASlotTwice) {
  // Slots are keyed by loader. Two loaders may fill the same (target, index, frame); only a repeat
  // within one loader fails.
  std::map<std::string, std::set<std::tuple<int, int, int>>> written; // by loader
  for (const Set* set : Sets()) {
    for (const Registration& reg : Expand(*set)) {
      const TargetShape& shape = ShapeOf(reg.target);
      SCOPED_TRACE(Describe(*set, *reg.run));
      // insert's second member is false when the triple is already present, which marks the slot
      // as written twice.
      EXPECT_TRUE(written[set->loader].insert({(int)reg.target, reg.index, reg.frame}).second)
          << shape.name << "[" << reg.index << "][" << reg.frame << "] written twice";
    }
  }
}

TEST(CatalogueTables, WorldSetsStayInsideTheirReleaseRangesAndOffTheCommonTypes) {
  // Set numbers without a world set return null and are skipped; the loader test below expects
  // null for 5, 6, 7, -1 and 10.
  for (int s = 0; s < kWorldSetCount; ++s) {
    const Set* set = WorldSet(s);
    if (!set) continue;
    for (const Registration& reg : Expand(*set)) {
      SCOPED_TRACE(Describe(*set, *reg.run));
      // World sets only fill the two rect globals. ASSERT ends the whole test at the first
      // registration elsewhere.
      ASSERT_TRUE(reg.target == Target::Rects || reg.target == Target::RectDummies);
      // The common set's types must be common, and none of the ranges used by world sets (0, 1, 2,
      // 8) may hold them, or changing worlds would free them.
      if (s == kCommonSet) {
        EXPECT_TRUE(IsCommonType(reg.index)) << reg.index;
        for (int range : {0, 1, 2, 8})
          EXPECT_FALSE(InReleaseRange(range, reg.index))
              << "range " << range << " would free common type " << reg.index;
        continue;
      }
      // Every other set must stay off the common types and have each type inside a range its mask
      // from ReleaseRangesOf includes. A type of set 4, for example, must lie in range 0 or range
      // 1.
      EXPECT_FALSE(IsCommonType(reg.index)) << reg.index;
      bool freed = false;
      for (int range : {0, 1, 2, 8})
        if (ReleaseRangesOf(s) & (1u << range)) freed = freed || InReleaseRange(range, reg.index);
      EXPECT_TRUE(freed) << "type " << reg.index << " of set " << s;
    }
  }
  // Every type but the common ones lies in exactly one release range; ranges 3-7 are empty.
  for (int type = 0; type < 800; ++type) {
    int ranges = 0;
    for (int range = 0; range < 10; ++range)
      ranges += InReleaseRange(range, type) ? 1 : 0;
    EXPECT_EQ(ranges, IsCommonType(type) ? 0 : 1) << "type " << type;
  }
  EXPECT_TRUE(IsCommonType(199));
  EXPECT_FALSE(InReleaseRange(0, 199)) << "range 0's first span ends at 198";
}

namespace {

// Registrations tallied per source, one counter for each Source value.
struct Counts {
  int atlas = 0, png = 0, jpeg = 0, deferred = 0;
};

// Counts every expanded slot by its row's source, including slots whose names were refused.
Counts CountOf(const Set& set) {
  Counts c;
  for (const Registration& reg : Expand(set)) {
    switch (reg.run->source) {
    case Source::Atlas:
      ++c.atlas;
      break;
    case Source::Png:
      ++c.png;
      break;
    case Source::Jpeg:
      ++c.jpeg;
      break;
    case Source::Deferred:
      ++c.deferred;
      break;
    }
  }
  return c;
}

// Frames of one type count once, so this is the number of distinct indices the set fills in
// target.
int DistinctTypes(const Set& set, Target target) {
  std::set<int> types;
  for (const Registration& reg : Expand(set))
    if (reg.target == target) types.insert(reg.index);
  return (int)types.size();
}

// A name shared by several atlas slots counts once.
int DistinctAtlasNames(const Set& set) {
  std::set<std::string> names;
  for (const Registration& reg : Expand(set))
    if (reg.run->source == Source::Atlas) names.insert(reg.name);
  return (int)names.size();
}

// What the table written down apart from the rows (expected_registrations.h) says the sets fill:
// their loaders' registrations in the globals their rows fill.
std::set<written::Registration> WrittenFor(std::initializer_list<const Set*> sets) {
  // The pairs come from every row of the sets, including rows with zero slots. Written entries are
  // then kept only where their loader and global name match one of these pairs.
  std::set<std::pair<std::string, std::string>> filled; // loader, global
  for (const Set* set : sets)
    for (int r = 0; r < set->runCount; ++r)
      filled.insert({set->loader, ShapeOf(set->runs[r].target).name});
  std::vector<std::string> faults;
  std::set<written::Registration> out;
  // Matching is by loader name and global name only, so written entries of any set that shares a
  // loader and a global with these sets are included as well.
  for (const written::Registration& w : written::Registrations(&faults))
    if (filled.count({w.loader, w.target})) out.insert(w);
  // gtest evaluates the streamed message only when the check fails, so faults[0] is read only when
  // faults is non-empty.
  EXPECT_TRUE(faults.empty()) << faults[0];
  return out;
}

// Each comparison adds 0 or 1. A source string other than the four shown counts nowhere, so the
// per-source checks would miss it.
Counts WrittenCountOf(const Set& set) {
  Counts c;
  for (const written::Registration& w : WrittenFor({&set})) {
    c.atlas += w.source == "atlas";
    c.png += w.source == "png";
    c.jpeg += w.source == "jpeg";
    c.deferred += w.source == "deferred";
  }
  return c;
}

// The written table names globals as strings, so target is matched through its shape's name.
int WrittenDistinctTypes(const Set& set, Target target) {
  std::set<int> types;
  for (const written::Registration& w : WrittenFor({&set}))
    if (w.target == ShapeOf(target).name) types.insert(w.index);
  return (int)types.size();
}

int WrittenDistinctAtlasNames(const Set& set) {
  std::set<std::string> names;
  for (const written::Registration& w : WrittenFor({&set}))
    if (w.source == "atlas") names.insert(w.name);
  return (int)names.size();
}

} // namespace

TEST(CatalogueTables, EachLoaderRegistersTheCountsOfTheWrittenTable) {
  // A null atlas means the set must name no atlas.
  struct Expected {
    const char* what;
    const Set* set;
    const char* atlas;
  } expected[] = {
      {"common", WorldSet(9), "common_blocks"},
      {"first world", WorldSet(0), "doodle_world"},
      {"second world", WorldSet(1), "industrial_world"},
      {"third world", WorldSet(2), "clay_world"},
      {"tutorial", WorldSet(3), "vudarudiri_tutorial_world"},
      {"level zero", WorldSet(4), "level0sprites"},
      {"bonus", WorldSet(8), "bonus_worlds"},
      {"GUI", &GuiSprites(), "allcommon"},
      {"particles", &ParticleSprites(), "allcommon"},
      {"secret items", &SecretItemSprites(), "secret_items"},
      {"mission icons", &MissionIconSprites(), "missions"},
      {"backgrounds", &BackgroundPictures(), nullptr},
      {"skin 0", SkinSprites(0), "character_lowres"},
      {"skin 1", SkinSprites(1), "character_demon"},
      {"skin 2", SkinSprites(2), "character_jario"},
      {"skin 3", SkinSprites(3), "slicker"},
      {"skin 4", SkinSprites(4), "character_star"},
      {"skin 5", SkinSprites(5), "character_stickman"},
      {"skin 6", SkinSprites(6), "character_zombie"},
      {"skin 7", SkinSprites(7), nullptr},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    // ASSERT stops the test at the first missing set, before it is dereferenced.
    ASSERT_NE(e.set, nullptr);
    if (e.atlas)
      EXPECT_STREQ(e.set->atlas, e.atlas);
    else
      EXPECT_EQ(e.set->atlas, nullptr);
    Counts c = CountOf(*e.set), w = WrittenCountOf(*e.set);
    // Every listed set must register at least one slot, so two empty tables cannot pass the
    // equality checks below.
    EXPECT_GT(c.atlas + c.png + c.jpeg + c.deferred, 0);
    EXPECT_EQ(c.atlas, w.atlas);
    EXPECT_EQ(c.png, w.png);
    EXPECT_EQ(c.jpeg, w.jpeg);
    EXPECT_EQ(c.deferred, w.deferred);
  }
  // Skins run from 0 to 7; both neighbours of that range return null.
  EXPECT_EQ(SkinSprites(-1), nullptr);
  EXPECT_EQ(SkinSprites(8), nullptr);
  for (int s : {5, 6, 7, -1, 10})
    EXPECT_EQ(WorldSet(s), nullptr) << s;

  // Types per world, and the bonus set's distinct entries.
  for (int s : {0, 1, 2, 8})
    EXPECT_EQ(DistinctTypes(*WorldSet(s), Target::Rects), WrittenDistinctTypes(*WorldSet(s), Target::Rects))
        << s;
  EXPECT_EQ(DistinctTypes(*WorldSet(0), Target::RectDummies),
            WrittenDistinctTypes(*WorldSet(0), Target::RectDummies));
  EXPECT_EQ(DistinctAtlasNames(*WorldSet(8)), WrittenDistinctAtlasNames(*WorldSet(8)));

  // The start-up stage: its sprites from three atlases, by global.
  std::map<std::string, int> filled, written;
  std::set<std::string> atlases;
  for (const Set* set : {&StartupSprites(), &GuiSprites(), &ParticleSprites(), &EffectSprites(),
                         &SecretItemSprites(), &MissionIconSprites()}) {
    atlases.insert(set->atlas);
    for (const Registration& reg : Expand(*set))
      ++filled[ShapeOf(reg.target).name];
  }
  for (const written::Registration& w :
       WrittenFor({&StartupSprites(), &GuiSprites(), &ParticleSprites(), &EffectSprites(),
                   &SecretItemSprites(), &MissionIconSprites()}))
    ++written[w.target];
  // The six start-up sets draw on only these three atlases.
  EXPECT_EQ(atlases, (std::set<std::string>{"allcommon", "secret_items", "missions"}));
  // More than one global must be filled, so the comparison below is really split by global.
  EXPECT_GT(filled.size(), 1u);
  EXPECT_EQ(filled, written);

  int fontCount = 0;
  const FontSpec* fonts = Fonts(&fontCount);
  // ASSERT: the loop below reads fontCount entries, and 7 distinct files means no font repeats a
  // file.
  ASSERT_EQ(fontCount, 7);
  std::set<std::string> files;
  for (int f = 0; f < fontCount; ++f)
    files.insert(fonts[f].file);
  EXPECT_EQ(files.size(), 7u);
}

namespace {

// The rows of a skin as written in its frame table ("0-5, 7-10, 14").
std::set<int> RowsOf(const Set& skin) {
  // Keeps the index of every registration, so all frames of a row collapse into one entry.
  std::set<int> rows;
  for (const Registration& reg : Expand(skin))
    rows.insert(reg.index);
  return rows;
}

// Each comma-separated item is read first as an inclusive "a-b" span, so "3-5" gives {3, 4, 5}.
// Failing that, it is read as a single number. "7" matches only one conversion of "%d-%d" and
// falls through to the second form. An item that matches neither is skipped, and a span with a > b
// adds nothing.
std::set<int> Parse(const char* list) {
  std::set<int> out;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    int a = 0, b = 0;
    if (sscanf(item.c_str(), "%d-%d", &a, &b) == 2)
      for (int i = a; i <= b; ++i)
        out.insert(i);
    else if (sscanf(item.c_str(), "%d", &a) == 1)
      out.insert(a);
  }
  return out;
}

} // namespace

TEST(CatalogueTables, SkinsFillTheirStatedRows) {
  // One list per skin, in skin order. Skin 7 fills row 0 only.
  const char* rows[kSkinCount] = {
      "0-12,14-16,20-28,30-34",          "0,1,3-5,7-10,14-16,20-24,26-28",
      "0-5,7,8,10,14-16,20-24,26,27,30", "0-5,7,8,10,14-16,20-24,26,27",
      "0-5,7-10,14-16,20-24,26,27",      "0-5,7,8,10,14-16,20-24,26,27",
      "0,1,4,5,7,8,14-16,20-24,26,27",   "0",
  };
  for (int skin = 0; skin < kSkinCount; ++skin)
    EXPECT_EQ(RowsOf(*SkinSprites(skin)), Parse(rows[skin])) << "skin " << skin;
}

namespace {

// Returns the first match as a pointer into regs, so regs must outlive the result; the test keeps
// it alive in a local.
const Registration* Find(const std::vector<Registration>& regs, Target target, int index, int frame) {
  for (const Registration& reg : regs)
    if (reg.target == target && reg.index == index && reg.frame == frame) return &reg;
  return nullptr;
}

} // namespace

// Slots whose names the level objects and the effects rely on; null: the slot stays empty.
TEST(CatalogueTables, SlotsTheReadersRelyOnHoldTheirNames) {
  // Some pairs show counters running downward: world 4's type 116 names frame 0 "..._03" and frame
  // 2 "..._01". Type 177 leaves frames 10 and 15 empty, while frame 16 is "..._06" and frame 21 is
  // "..._01".
  struct Case {
    const Set* set;
    Target target;
    int index, frame;
    const char* name;
  } cases[] = {
      {WorldSet(9), Target::Rects, 57, 1, "mushroom"},
      {WorldSet(9), Target::Rects, 57, 0, nullptr},
      {WorldSet(9), Target::Rects, 199, 0, "hero_APPEAR_dust_01"},
      {WorldSet(9), Target::Rects, 199, 8, nullptr},
      {WorldSet(9), Target::Rects, 204, 17, nullptr},
      {WorldSet(4), Target::Rects, 116, 0, "w2_elevator_140x20a_03"},
      {WorldSet(4), Target::Rects, 116, 2, "w2_elevator_140x20a_01"},
      {WorldSet(4), Target::Rects, 177, 10, nullptr},
      {WorldSet(4), Target::Rects, 177, 15, nullptr},
      {WorldSet(4), Target::Rects, 177, 16, "w2_baloon_30x50_blow_06"},
      {WorldSet(4), Target::Rects, 177, 21, "w2_baloon_30x50_blow_01"},
      {WorldSet(4), Target::Rects, 505, 0, nullptr},
      {WorldSet(4), Target::Rects, 505, 1, "w2_val_40x40a"},
      {WorldSet(4), Target::Rects, 312, 0, "w2_grass_04_50x20"},
      {WorldSet(3), Target::Rects, 587, 0, nullptr},
      {WorldSet(3), Target::Rects, 588, 0, "wt_banner_100x134_01"},
      {WorldSet(0), Target::Rects, 100, 0, "w2_100x100a"},
      {WorldSet(0), Target::Rects, 118, 9, nullptr},
      {WorldSet(0), Target::Rects, 118, 13, "sand_40x40_deep_04"},
      {WorldSet(0), Target::Rects, 124, 0, nullptr},
      {WorldSet(0), Target::RectDummies, 131, 0, "w2_banner_112x46"},
      {WorldSet(0), Target::RectDummies, 136, 0, "w2_banner_112x46"},
      {WorldSet(0), Target::Rects, 179, 5, nullptr},
      {WorldSet(0), Target::Rects, 183, 0, nullptr},
      {WorldSet(0), Target::Rects, 184, 4, nullptr},
      {WorldSet(0), Target::Rects, 184, 3, "w2_gun_smoke_20x20"},
      {WorldSet(0), Target::Rects, 196, 0, "w2_kapkan_50x30_close_00"},
      {WorldSet(0), Target::Rects, 595, 0, "w2_graffiti_14"},
      {WorldSet(0), Target::Rects, 598, 0, "w2_graffiti_11"},
      {WorldSet(0), Target::Rects, 323, 0, "w2_barrel_50x50a"},
      {WorldSet(1), Target::Rects, 22, 10, "water_40x40_deep"},
      {WorldSet(1), Target::Rects, 22, 0, "water_40x40_0001"},
      {WorldSet(1), Target::Rects, 28, 4, "porshen_100x40_a_06"},
      {WorldSet(1), Target::Rects, 78, 0, "cycle_100x100_06"},
      {WorldSet(1), Target::Rects, 81, 0, "cycle_100x100_03"},
      {WorldSet(1), Target::Rects, 88, 0, "cycle_100x100_07"},
      {WorldSet(1), Target::Rects, 207, 2, "rocket_fx_1"},
      {WorldSet(1), Target::Rects, 207, 4, nullptr},
      {WorldSet(1), Target::Rects, 47, 0, nullptr}, // rotating parts: frame 0 stays empty
      {WorldSet(1), Target::Rects, 95, 0, nullptr},
      {WorldSet(1), Target::Rects, 97, 0, nullptr},
      {WorldSet(1), Target::Rects, 223, 0, nullptr},
      {WorldSet(1), Target::Rects, 224, 0, nullptr},
      {WorldSet(1), Target::Rects, 224, 1, "shesterenka_80x80"},
      {WorldSet(2), Target::Rects, 602, 0, nullptr},
      {WorldSet(2), Target::Rects, 650, 0, nullptr},
      {WorldSet(2), Target::Rects, 739, 0, nullptr},
      {WorldSet(2), Target::Rects, 739, 1, "w3_goodturret"},
      {WorldSet(2), Target::Rects, 650, 1, "w3_32x52b"},
      {WorldSet(2), Target::Rects, 694, 0, "w3_rounder_70x70c"},
      {WorldSet(2), Target::Rects, 651, 2, "w3_laser"},
      {WorldSet(8), Target::Rects, 467, 12, "bonus5_monster_50x40_01"},
      {WorldSet(8), Target::Rects, 467, 14, "bonus5_monster_50x40_03"},
      {WorldSet(8), Target::Rects, 440, 3, "bonus2_brick_debris"},
      {WorldSet(8), Target::Rects, 421, 0, "bonus4_block_30x30a"},
      {SkinSprites(0), Target::Character, 9, 0, "hero_wall_left_shlepok_04"},
      {SkinSprites(0), Target::Character, 9, 3, "hero_wall_left_shlepok_01"},
      {SkinSprites(0), Target::Character, 6, 2, "hero_shlepok_06"},
      {SkinSprites(0), Target::Character, 14, 12, nullptr},
      {SkinSprites(0), Target::Character, 14, 13, "blood_debris_1"},
      {SkinSprites(0), Target::Character, 3, 30, nullptr},
      {SkinSprites(1), Target::Character, 3, 31, "rocket_fx_2"},
      {SkinSprites(1), Target::Character, 3, 0, nullptr},
      {SkinSprites(2), Target::Character, 27, 4, "b_jario_fly_03"},
      {SkinSprites(2), Target::Character, 21, 5, "b_jario_mushroom_fly_02"},
      {SkinSprites(3), Target::Character, 3, 30, "b_slicker_smoke"},
      {SkinSprites(5), Target::Character, 10, 24, "b_stickmen_breath_fun_25"},
      {SkinSprites(6), Target::Character, 27, 0, "b_zombie_clay_go_03"},
      {SkinSprites(6), Target::Character, 14, 10, nullptr},
      {&BackgroundPictures(), Target::Backgrounds, 8, 0, "background_w2_960x640_09"},
      {&BackgroundPictures(), Target::Backgrounds, 9, 0, "background_w2_960x640_02"},
      {&BackgroundPictures(), Target::Backgrounds, 39, 0, "background_w3_960x640_13"},
      {&BackgroundPictures(), Target::Backgrounds, 40, 0, nullptr},
      {&BackgroundPictures(), Target::Backgrounds, 50, 0, "hidgame_background"},
      {&EffectSprites(), Target::Smoke, 20, 0, "star4"},
      {&StartupSprites(), Target::LevelEndFXs, 42, 0, "fxend_button_next_down"},
      {&StartupSprites(), Target::LevelEndFXs, 26, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set->loader) + " " + ShapeOf(c.target).name + "[" + std::to_string(c.index) +
                 "][" + std::to_string(c.frame) + "]");
    // Each case expands its set again and keeps the vector alive while Find's pointer is in use.
    std::vector<Registration> regs = Expand(*c.set);
    const Registration* reg = Find(regs, c.target, c.index, c.frame);
    // An empty slot here means no registration at all. A slot whose name fails to expand would
    // still be found, with an empty name.
    if (!c.name) {
      EXPECT_EQ(reg, nullptr);
      continue;
    }
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->name, c.name);
  }
}

TEST(CatalogueTables, LevelsMapToTheirWorldSets) {
  // shipped is passed unchanged to every call. The cases test both sides of each boundary: 20 maps
  // to 4 but 21 to 0, 50 to 3 but 51 to 1, 149 to 2 but 150 to 8, and 250 to 8 but 251 to 0.
  // Negative levels map to 8 and a very large level to 0.
  const int shipped[5] = {41, 1, 51, 101, 150};
  struct Case {
    int level, set;
  } cases[] = {{0, 4},   {20, 4},  {19, 3}, {41, 3},  {50, 3},    {1, 0},   {18, 0},
               {21, 0},  {40, 0},  {51, 1}, {100, 1}, {101, 2},   {149, 2}, {150, 8},
               {250, 8}, {251, 0}, {-5, 8}, {-1, 8},  {100000, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SpriteSetForLevel(c.level, shipped), c.set) << "level " << c.level;
}

namespace {

// Records what WalkAssets reports so the test can check afterwards for repeats and for the exact
// sets of atlases, names, pictures and fonts.
struct Collector : AssetVisitor {
  std::vector<std::string> atlases;
  std::map<std::string, std::vector<std::string>> entries;
  std::vector<std::pair<std::string, Source>> pictures;
  std::vector<std::string> fonts;
  // Repeats are kept, so the test can tell an atlas reported twice from one reported once.
  void Atlas(const char* atlas) override { atlases.push_back(atlas); }
  // The screens' own sprites, apart: each screen adds its own, so the counts below leave them out.
  std::set<std::string> sharedAtlases; // atlases with an entry outside the screens' sets
  std::map<std::string, Slot> screenPictures;
  // Entries are listed per atlas with repeats. An atlas joins sharedAtlases only through an entry
  // whose target is not Screen.
  void AtlasEntry(const char* atlas, const char* name, const Slot& slot) override {
    entries[atlas].push_back(name);
    if (slot.target != Target::Screen) sharedAtlases.insert(atlas);
  }
  // Screen pictures are kept by name with their slot, and a later report of the same name
  // overwrites the earlier one. All other pictures are listed with their source, repeats included.
  void Picture(const char* name, Source source, const Slot& slot) override {
    if (slot.target == Target::Screen)
      screenPictures[name] = slot;
    else
      pictures.push_back({name, source});
  }
  void Font(const FontSpec& font) override { fonts.push_back(font.file); }
};

} // namespace

TEST(CatalogueTables, TheWalkReportsEveryAssetOnce) {
  Collector walk;
  WalkAssets(walk);
  std::set<std::string> atlasSet(walk.atlases.begin(), walk.atlases.end());
  // Collapsing the list into a set shrinks it only if some atlas was reported twice.
  EXPECT_EQ(atlasSet.size(), walk.atlases.size()) << "an atlas reported twice";
  // The set must match exactly: every atlas with a non-screen entry, and no others.
  EXPECT_EQ(walk.sharedAtlases, (std::set<std::string>{"common_blocks",
                                                       "doodle_world",
                                                       "industrial_world",
                                                       "clay_world",
                                                       "vudarudiri_tutorial_world",
                                                       "level0sprites",
                                                       "bonus_worlds",
                                                       "allcommon",
                                                       "secret_items",
                                                       "missions",
                                                       "character_lowres",
                                                       "character_demon",
                                                       "character_jario",
                                                       "slicker",
                                                       "character_star",
                                                       "character_stickman",
                                                       "character_zombie",
                                                       "world",
                                                       "global_map_background_png",
                                                       "options"}));
  // Every atlas name of every set is an entry of its atlas, once.
  for (const Set* set : Sets()) {
    // Sets without an atlas, such as the backgrounds and skin 7, have no atlas names to check.
    if (!set->atlas) continue;
    // operator[] gives an empty list for an atlas the walk never reported, so every atlas name of
    // that set then fails below.
    const std::vector<std::string>& names = walk.entries[set->atlas];
    // The unique set must be as long as the list, or some entry repeats within its atlas.
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << set->atlas;
    for (const Registration& reg : Expand(*set)) {
      if (reg.run->source == Source::Atlas) {
        EXPECT_TRUE(unique.count(reg.name)) << set->atlas << " " << reg.name;
      }
    }
  }
  // The exact entry count of "bonus_worlds" as the walk reports it.
  EXPECT_EQ(walk.entries["bonus_worlds"].size(), 69u);
  // "allcommon" serves four groups with 199 atlas registrations; three names repeat (level-end
  // sprites 7 and 37, 21 and 42, and the mission panel).
  EXPECT_EQ(walk.entries["allcommon"].size(), 196u);

  // Counts each non-screen picture name, so a picture used by two slots shows up as 2.
  std::map<std::string, int> pictureUses;
  for (const auto& p : walk.pictures)
    ++pictureUses[p.first];
  for (const auto& p : pictureUses)
    EXPECT_EQ(p.second, 1) << p.first;
  // 13 sand + 28 distinct banners, 12 of the second world, 36 bonus, 5 GUI, 3 start-up, 41
  // backgrounds, the two pictures of skin 7, 5 of the menus and the loader's 4.
  EXPECT_EQ(walk.pictures.size(), (size_t)(13 + 28 + 12 + 36 + 5 + 3 + 41 + 2 + 5 + 4));
  // The walk must report as many fonts as Fonts lists.
  EXPECT_EQ(walk.fonts.size(), 7u);

  // A screen's picture carries the pixel size the size table gives it.
  ASSERT_TRUE(walk.screenPictures.count("global_map_bonus_world_6"));
  // The ASSERT above guarantees the name is present, so operator[] here does not add an empty
  // slot.
  const Slot& bonus = walk.screenPictures["global_map_bonus_world_6"];
  // The slot carries frame 5 with a width of 280 and a height of 480; these are the values the
  // walk reports for this picture.
  EXPECT_EQ(bonus.frame, 5);
  EXPECT_EQ(bonus.width, 280);
  EXPECT_EQ(bonus.height, 480);
}
