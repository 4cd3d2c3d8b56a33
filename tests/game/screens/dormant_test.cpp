// The dormant screens: the hiscore order and the booking of a new entry, and a switch to each
// screen that enters, draws and leaves cleanly; instructions, interLevel, mapMode, about and the
// store page each with what it does on the way.
#include <cstring>
#include <random>

#include "dormant_screens.h"
#include "frontend.h"
#include "mission_table.h"
#include "screens_fixture.h"
#include "sound_table.h"

namespace {

// Builds a zeroed hiscore row with used set to 0 or 1 and the score given. The name is copied
// through snprintf, so it is cut to fit the field and always ends in a terminator, and isNew stays
// 0.
HiscoreItem Row(bool used, int score, const char* name = "") {
  HiscoreItem r{};
  r.used = used ? 1 : 0;
  r.score = score;
  snprintf(r.name, sizeof r.name, "%s", name);
  return r;
}

// One pair of rows for compareHS, with each row's used flag and score, and the sign compareHS must
// return: -1 when a goes first, 1 when b does.
struct CompareCase {
  bool aUsed;
  int aScore;
  bool bUsed;
  int bScore;
  int expected;
};

class CompareHS : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareHS, RecordsComeFirstHighestScoreFirst) {
  const CompareCase& c = GetParam();
  HiscoreItem a = Row(c.aUsed, c.aScore), b = Row(c.bUsed, c.bScore);
  EXPECT_EQ(compareHS(&a, &b), c.expected);
}

// A used row goes before an empty one whatever the scores: an empty 99 against a used 1 gives 1.
// Two used rows go highest first, and equal scores give 0.
INSTANTIATE_TEST_SUITE_P(Pairs, CompareHS,
                         ::testing::Values(CompareCase{true, 10, true, 3, -1},
                                           CompareCase{true, 3, true, 10, 1},
                                           CompareCase{true, 7, true, 7, 0},
                                           CompareCase{false, 99, true, 1, 1},
                                           CompareCase{true, 1, false, 99, -1},
                                           // Two empty rows are equal, so the order is consistent.
                                           CompareCase{false, 5, false, 9, 0}));

// HiscoreItems is global, so it is cleared both before and after each test; otherwise rows from
// one test would show up in the next.
class Hiscores : public ::testing::Test {
protected:
  void SetUp() override { memset(HiscoreItems, 0, sizeof HiscoreItems); }
  void TearDown() override { memset(HiscoreItems, 0, sizeof HiscoreItems); }
};

TEST_F(Hiscores, EachTableSortsRecordsByScoreBeforeTheEmptyRows) {
  // The fixed seed gives the same fill on every run. About two rows in three get used, because
  // random() % 3 is nonzero. Scores run from 0 to 49 times the table number plus one, so each
  // table has a different range.
  std::mt19937 random(7);
  int used[HISCORE_TABLES] = {};
  for (int t = 0; t < HISCORE_TABLES; ++t)
    for (int r = 0; r < HISCORE_ROWS; ++r)
      if (random() % 3) {
        HiscoreItems[t][r] = Row(true, (int)(random() % 50) * (t + 1));
        ++used[t];
      }
  SortHiscores();
  for (int t = 0; t < HISCORE_TABLES; ++t) {
    SCOPED_TRACE(t);
    // After SortHiscores the first used[t] rows are the used ones and the rest are empty. The used
    // rows descend by score, and equal scores pass because the check is GE.
    for (int r = 0; r < HISCORE_ROWS; ++r)
      EXPECT_EQ(HiscoreItems[t][r].used, r < used[t] ? 1 : 0) << r;
    for (int r = 1; r < used[t]; ++r)
      EXPECT_GE(HiscoreItems[t][r - 1].score, HiscoreItems[t][r].score) << r;
  }
}

TEST_F(Hiscores, AnAddedEntryIsTheOnlyNewOneAndTakesItsPlace) {
  // Table 2 holds 100, 90, 80, 70 and 60, so a new 75 belongs between 80 and 70. It should land in
  // row 3, with 70 pushed to row 4.
  for (int r = 0; r < 5; ++r)
    HiscoreItems[2][r] = Row(true, 100 - 10 * r, "old");
  HiscoreItems[0][0] = Row(true, 50, "earlier");
  // The new mark is put on a row of another table, to show that AddHiscore clears the marks of
  // every table and not just the one it books into.
  HiscoreItems[0][0].isNew = 1;
  // The entry waits unused in HISCORE_NEW_ROW with its score and name; AddHiscore is expected to
  // mark it used and new.
  HiscoreItems[2][HISCORE_NEW_ROW] = Row(false, 75, "Ada");
  AddHiscore(2);
  EXPECT_EQ(HiscoreItems[0][0].isNew, 0) << "every table's new mark is cleared";
  const HiscoreItem& added = HiscoreItems[2][3];
  EXPECT_STREQ(added.name, "Ada");
  EXPECT_EQ(added.used, 1);
  EXPECT_EQ(added.isNew, 1);
  EXPECT_EQ(HiscoreItems[2][2].score, 80);
  EXPECT_EQ(HiscoreItems[2][4].score, 70);
  EXPECT_EQ(HiscoreItems[2][HISCORE_NEW_ROW].used, 0) << "an empty row at the end again";
  // A table number outside the four books nothing.
  HiscoreItem before[HISCORE_TABLES][HISCORE_ROWS];
  // A copy of every table, so that memcmp can show that table numbers 4 (one past the last) and -1
  // change nothing at all.
  memcpy(before, HiscoreItems, sizeof before);
  AddHiscore(4);
  AddHiscore(-1);
  EXPECT_EQ(memcmp(before, HiscoreItems, sizeof before), 0);
}

class Dormant : public ScreensTest {
protected:
  // The hiscores test sets both of these globals, so they are reset before the fixture's own
  // teardown and the next test starts without them.
  void TearDown() override {
    g_gameCompleted = g_mustShowTextField = 0;
    ScreensTest::TearDown();
  }
  // Frames of the current screen, drawn for real.
  void Draw() { Cycles(30); }
  // Counts the active entries of the global Buttons array; a screen that lays out no buttons
  // leaves 0.
  int ActiveButtons() {
    int n = 0;
    for (const button& b : Buttons)
      n += b.active;
    return n;
  }
};

TEST_F(Dormant, HiscoresTakeTheCompletedFlagAndScrollNoFurtherThanTheirStart) {
  g_gameCompleted = 1;
  SwitchMode(MODE_HISCORES);
  ASSERT_EQ(g_currentMode, MODE_HISCORES);
  EXPECT_EQ(g_mustShowTextField, 1);
  EXPECT_EQ(g_gameCompleted, 0);
  EXPECT_EQ(ActiveButtons(), 0);
  Draw();
  hiscores& screen = *static_cast<hiscores*>(GameModes[MODE_HISCORES]);
  // The drag from (200, 200) to (180, 150) moves the scroll by the pointer's travel, -20 in x and
  // -50 in y. The later drag to (260, 260) would carry the scroll to +60 in both, but it is held
  // at 0.
  Down(200, 200);
  Move(180, 150);
  EXPECT_EQ(screen.scrollY, -50);
  EXPECT_EQ(screen.scrollX, -20);
  EXPECT_EQ(screen.velocity, 1000);
  EXPECT_EQ(screen.dragging, 1);
  Move(260, 260);
  EXPECT_EQ(screen.scrollY, 0) << "held at 0";
  EXPECT_EQ(screen.scrollX, 0);
  Up(260, 260);
  EXPECT_EQ(screen.dragging, 0);
  Back();
  EXPECT_EQ(g_currentMode, MODE_HISCORES) << "every key is ignored";
  SwitchMode(MODE_MAIN_MENU);
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
}

TEST_F(Dormant, InstructionsLoadTheirPagesPickOneByItsButtonAndFreeThemOnLeaving) {
  Enter(MODE_INSTRUCTIONS);
  for (Surface* page : g_instructions) {
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->texture, nullptr);
  }
  // Five page buttons at x 5, spaced 47 px apart from y 53. They are tapped from last to first, so
  // each tap must change instructID from its previous value.
  const int ys[] = {53, 100, 147, 194, 241};
  for (int i = 4; i >= 0; --i) {
    Tap(5, ys[i]);
    EXPECT_EQ(instructID, i);
  }
  Draw();
  SwitchMode(MODE_MAIN_MENU);
  for (Surface* page : g_instructions)
    EXPECT_EQ(page, nullptr);
  Enter(MODE_INSTRUCTIONS);
  EXPECT_NE(g_instructions[4], nullptr) << "made again on the next entry";
  SwitchMode(MODE_MAIN_MENU);
}

TEST_F(Dormant, InterLevelAndMapModeStartWithoutTheButtonsOfTheScreenBefore) {
  for (GameModeId mode : {MODE_INTER_LEVEL, MODE_MAP}) {
    SCOPED_TRACE(mode);
    ASSERT_GT(ActiveButtons(), 0) << "the main menu's";
    // The track is cleared first, so that the theme playing afterwards can only have been started
    // by the switch.
    currentTrack = TRACK_NONE;
    SwitchMode(mode);
    EXPECT_EQ(ActiveButtons(), 0);
    EXPECT_EQ(currentTrack, TRACK_THEME) << "the menu theme";
    Draw();
    // Nothing should happen here, which shows that the main menu's buttons were deactivated by the
    // switch.
    Tap(MAXX / 2, MAXY - 56); // where the menu's play button was
    EXPECT_EQ(g_currentMode, mode);
    SwitchMode(MODE_MAIN_MENU);
    ASSERT_EQ(g_currentMode, MODE_MAIN_MENU);
    // The menu gets a few frames after the switch, so its buttons are active again for the next
    // pass's first assertion.
    Cycles(10);
  }
}

TEST_F(Dormant, MapModeHoldsTheLoadProgressHookOnlyWhileItIsShown) {
  ASSERT_EQ(g_loadUpdateFunction, nullptr);
  SwitchMode(MODE_MAP);
  EXPECT_EQ(g_loadUpdateFunction, LoadUpdateFuction);
  Draw();
  SwitchMode(MODE_MAIN_MENU);
  EXPECT_EQ(g_loadUpdateFunction, nullptr);
}

TEST_F(Dormant, AboutShowsItsPanelAndLeavesByItsCornerOrBack) {
  Enter(MODE_ABOUT);
  ASSERT_NE(aboutBG, nullptr);
  for (Surface* s : aboutButton)
    EXPECT_NE(s, nullptr);
  ASSERT_NE(select_bg[0], nullptr);
  std::vector<CapturedBlit> blits = FrameBlits();
  std::vector<CapturedBlit> panel = BlitsOf(blits, aboutBG);
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_NEAR(CentreX(panel[0]), MAXX / 2, 0.01);
  // The panel is drawn centred at half its texture's width.
  EXPECT_NEAR(panel[0].MaxX() - panel[0].MinX(), aboutBG->GetWidth() / 2.0, 0.01);
  for (Surface* s : aboutButton)
    EXPECT_TRUE(BlitsOf(blits, s).empty()) << "loaded, not drawn";
  Tap(MAXX / 2, MAXY / 2);
  EXPECT_EQ(g_currentMode, MODE_ABOUT);
  Tap(MAXX / 2 + 200, 30);
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
  EXPECT_EQ(aboutBG, nullptr);
  EXPECT_EQ(select_bg[0], nullptr);
  Enter(MODE_ABOUT);
  Back();
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
}

TEST_F(Dormant, GoAboutCountsTheVisitForItsMission) {
  Missions[MISSION_FOLLOWER].active = 1;
  const int before = Missions[MISSION_FOLLOWER].counter;
  GoAbout();
  EXPECT_EQ(g_currentMode, MODE_ABOUT);
  EXPECT_EQ(Missions[MISSION_FOLLOWER].counter, before + 1);
  // Missions is global, so the counter and flag are put back for later tests.
  Missions[MISSION_FOLLOWER].counter = before;
  Missions[MISSION_FOLLOWER].active = 0;
}

// The store page has no mode slot; put into the empty slot between the screens it works like the
// others.
TEST_F(Dormant, TheStorePageLaysOutItsFourStoresAndGoesBackWhereItCameFrom) {
  // The first null entry of GameModes between MODE_MAIN_MENU and MODE_LOADER becomes the store
  // page's slot.
  GameModeId kEmptySlot = MODE_NONE;
  for (int id = MODE_MAIN_MENU; id <= MODE_LOADER && kEmptySlot == MODE_NONE; ++id)
    if (!GameModes[id]) kEmptySlot = (GameModeId)id;
  ASSERT_NE(kEmptySlot, MODE_NONE);
  GetMobileScreen* page = new GetMobileScreen();
  GameModes[kEmptySlot] = page; // released with the other modes
  Enter(kEmptySlot);
  ASSERT_NE(page->picture, nullptr);
  ASSERT_NE(page->button, nullptr);
  ASSERT_NE(mainmenuBottom[0], nullptr) << "the common menu set is there";
  // The back button, then the stores across the screen widened by 55 px each side.
  ASSERT_EQ(Buttons[0].action, GoBackFromMobileScreen);
  // On a 480-wide screen m is -55 and w is 590, so store k sits at -55 + k * 118: x 63, 181, 299
  // and 417.
  const int m = -55 + (MAXX - 480) / 2, w = MAXX - 2 * m;
  void (*const stores[4])() = {BUY_IOS, BUY_ANDROID, BUY_WINPHONE, BUY_VUDARUDIRI};
  for (int k = 1; k <= 4; ++k) {
    const button& b = Buttons[k];
    EXPECT_EQ(b.action, stores[k - 1]);
    EXPECT_EQ(b.x, m + k * w / 5);
    EXPECT_EQ(b.y, MAXY / 2 + 125);
    EXPECT_EQ(b.w, page->button->GetWidth() / 2);
    EXPECT_EQ(b.h, page->button->GetHeight() / 2);
  }
  Tap(Buttons[2].x, Buttons[2].y);
  EXPECT_EQ(g_currentMode, kEmptySlot) << "the store links lead nowhere";
  Draw();
  Back();
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU) << "entered from the main menu";
  EXPECT_EQ(page->picture, nullptr);
  SwitchMode(MODE_WORLD_MAP);
  Enter(kEmptySlot);
  // The same way back now leads to the world map, because the return follows the screen the page
  // was entered from.
  Tap(31, 24);
  EXPECT_EQ(g_currentMode, MODE_WORLD_MAP) << "entered from the world map";
  SwitchMode(MODE_MAIN_MENU);
}

} // namespace
