// The game's sound table: loading the effects by the table, the play rules (mute switches, the
// 0.15 s guard, the delayed and repeating effects) and the soundtrack switches, against a sound
// system that logs what it is asked.
#include <string>
#include <vector>

#include "game_globals.h"
#include "game_test_support.h"
#include "progress_files.h"
#include "sound_log.h"
#include "sound_table.h"

namespace {

// Each test starts from the pack built here and from sound globals set to unmuted, nothing
// pending, no track and no stream. The engine functions read and write these same globals, so any
// test that sets one relies on SetUp and TearDown to put it back.
class SoundTableTest : public ::testing::Test {
protected:
  // Every table effect and music file gets a pack file except the effect "land2" and the music
  // "music_bonusworld_04". The load test then sees an unloaded effect, and the track tests can
  // switch to a track whose file is missing.
  void SetUp() override {
    int count = 0;
    const sounds::Effect* effects = sounds::Effects(&count);
    for (int i = 0; i < count; ++i)
      if (std::string(effects[i].name) != "land2") game.Add(SoundFile(effects[i].name), TextBytes("ogg"));
    const char* const* music = sounds::MusicFiles(&count);
    for (int i = 0; i < count; ++i)
      if (std::string(music[i]) != "music_bonusworld_04") game.Add(SoundFile(music[i]), TextBytes("ogg"));
    ASSERT_TRUE(game.OpenPack());
    g_muteSound = g_muteMusic = g_disableAllSounds = 0;
    soundMustPlay = soundMustPlayRepeatedly = 0;
    soundDelay = soundDelayRepeatedly = 0;
    currentTrack = TRACK_NONE;
    curGameplayTrack = 0;
    // A clock this far out reads as a track that began long ago; the silence and no-system cases
    // expect it unchanged.
    curSoundTrackTime = 10000.0f;
    // -1 means no stream yet, which is why the first load in each test is logged as stream 0.
    g_prev_music_stream = -1;
  }
  void TearDown() override {
    g_muteSound = g_muteMusic = g_disableAllSounds = 0;
    soundMustPlay = soundMustPlayRepeatedly = 0;
    currentTrack = TRACK_NONE;
    g_prev_music_stream = -1;
  }
  // Builds the name the engine asks the pack for, backslash included; the expected load strings in
  // the music tests use the same form.
  static std::string SoundFile(const std::string& name) { return "sounds\\" + name + ".ogg"; }

  // Declared before the log, which is constructed from it; the reference below binds only once the
  // log exists, so this member order matters.
  PackGame game;
  SoundLog log{game};
  SoundLogSystem& system = log.system;
};

using Played = std::vector<std::pair<int, int>>;

TEST_F(SoundTableTest, EveryEffectLoadsInTableOrderAndAMissingFileStaysUnloaded) {
  InitSoundEngine();
  LoadAllSounds();
  int count = 0;
  const sounds::Effect* effects = sounds::Effects(&count);
  // One fewer than the table, because "land2" has no file in the pack.
  ASSERT_EQ(system.loadedEffects.size(), (size_t)count - 1);
  std::vector<bool> used(sounds::kSoundIds, false);
  // Handles count only successful loads. If "land2" were at index 4, the effect at index 10 would
  // get handle 9.
  int handle = 0;
  for (int i = 0; i < count; ++i) {
    const sounds::Effect& e = effects[i];
    used[e.id] = true;
    if (std::string(e.name) == "land2") {
      EXPECT_EQ(allSounds2[e.id][e.variant], -1);
      continue;
    }
    EXPECT_EQ(system.loadedEffects[handle], SoundFile(e.name));
    EXPECT_EQ(allSounds2[e.id][e.variant], handle) << e.name;
    ++handle;
  }
  // Ids that no table entry names must hold -1 in every variant.
  for (int id = 0; id < sounds::kSoundIds; ++id) {
    if (used[id]) continue;
    for (int v = 0; v < sounds::kSoundVariants; ++v)
      EXPECT_EQ(allSounds2[id][v], -1) << id;
  }
  // A variant the table does not name stays unloaded beside loaded ones of its id.
  EXPECT_NE(allSounds2[SOUND_ROCKET_FIRE][0], -1);
  EXPECT_EQ(allSounds2[SOUND_ROCKET_FIRE][1], -1);
}

TEST_F(SoundTableTest, DisabledSoundsLoadNothingAndKeepTheHandles) {
  g_disableAllSounds = 1;
  InitSoundEngine();
  LoadAllSounds();
  EXPECT_TRUE(system.loadedEffects.empty());
  // The skipped load leaves the handle table as it was, so this entry still holds a handle; the
  // play and the switch below still reach nothing.
  EXPECT_EQ(allSounds2[SOUND_TAKE_MUSHROOM][0], 230);
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  SwitchSoundtrack(TRACK_THEME, true, false);
  EXPECT_TRUE(system.playedEffects.empty());
  EXPECT_TRUE(system.music.empty());
}

TEST_F(SoundTableTest, TheSameEffectStartsOnceWithinTheGuard) {
  // The second request in the same frame is dropped, while another id plays at once: the guard
  // does not hold back a different id.
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  EnginePlaySound(SOUND_JUMP_VOICE, 3);
  EXPECT_EQ(log.Played(), (Played{{SOUND_TAKE_MUSHROOM, 0}, {SOUND_JUMP_VOICE, 3}}));
  // 0.1 s is inside the 0.15 s guard, so the request below is dropped; 0.1 + 0.06 = 0.16 s is past
  // it, so the next one plays.
  ProcessSounds(0.1f);
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  EXPECT_EQ(log.Played().size(), 2u);
  ProcessSounds(0.06f);
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  EXPECT_EQ(log.Played(),
            (Played{{SOUND_TAKE_MUSHROOM, 0}, {SOUND_JUMP_VOICE, 3}, {SOUND_TAKE_MUSHROOM, 0}}));
  // Ids and variants outside the table (numbers cast to an id) are ignored.
  for (auto bad :
       Played{{-1, 0}, {sounds::kSoundIds, 0}, {SOUND_JUMP, -1}, {SOUND_JUMP, sounds::kSoundVariants}})
    EnginePlaySound((SoundId)bad.first, bad.second);
  // None of the four out-of-range pairs reaches the sound system.
  EXPECT_EQ(log.Played().size(), 3u);
}

TEST_F(SoundTableTest, TheGuardRestartsEvenWhenNothingCanPlay) {
  // With the handle at -1, and then with no sound system, nothing plays, yet each request still
  // starts the guard. The retries straight after restoring are therefore dropped too.
  allSounds2[SOUND_TAKE_MUSHROOM][0] = -1;
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  allSounds2[SOUND_TAKE_MUSHROOM][0] = 230;
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  game.m_pSoundSystem = nullptr;
  EnginePlaySound(SOUND_LAND, 1);
  game.m_pSoundSystem = &system;
  EnginePlaySound(SOUND_LAND, 1);
  EXPECT_TRUE(log.Played().empty());
  // 0.2 s passes the 0.15 s guard of both ids, so both now play.
  ProcessSounds(0.2f);
  EnginePlaySound(SOUND_TAKE_MUSHROOM, 0);
  EnginePlaySound(SOUND_LAND, 1);
  EXPECT_EQ(log.Played(), (Played{{SOUND_TAKE_MUSHROOM, 0}, {SOUND_LAND, 1}}));
}

TEST_F(SoundTableTest, MutedSoundFreezesTheDelayedEffectAndTheTimers) {
  // 0.3 s of the 0.5 s delay pass before the mute, leaving 0.2 s.
  PlaySoundDelayed(0.5f, SOUND_TAKE_MUSHROOM, 0);
  ProcessSounds(0.3f);
  EXPECT_TRUE(log.Played().empty());
  EnginePlaySound(SOUND_JUMP_VOICE, 0); // its guard starts now
  g_muteSound = 1;
  PlaySoundDelayed(0.0f, SOUND_EXPLOSION, 0); // armed nothing
  EnginePlaySound(SOUND_MISSION_COMPLETED, 0);
  // One second of muted updates ages neither the delayed effect nor the guards. The mission effect
  // requested while muted is never played later.
  for (int i = 0; i < 10; ++i)
    ProcessSounds(0.1f);
  EXPECT_EQ(log.Played(), (Played{{SOUND_JUMP_VOICE, 0}}));
  // 10000 + 0.3 before the mute + 1.0 during it.
  EXPECT_NEAR(curSoundTrackTime, 10000.0f + 1.3f, 0.01f); // the music's clock runs on
  g_muteSound = 0;
  EnginePlaySound(SOUND_JUMP_VOICE, 0); // still within its guard: the timers did not age while muted
  // 0.1 s of the remaining 0.2 s pass, so the delayed effect is still pending.
  ProcessSounds(0.1f);
  EXPECT_EQ(log.Played().size(), 1u);
  // 0.21 s in all passes the 0.2 s left, so it plays now.
  ProcessSounds(0.11f);
  EXPECT_EQ(log.Played(), (Played{{SOUND_JUMP_VOICE, 0}, {SOUND_TAKE_MUSHROOM, 0}}));
  // A delayed effect plays once; a further second adds nothing.
  ProcessSounds(1.0f);
  EXPECT_EQ(log.Played().size(), 2u);
}

TEST_F(SoundTableTest, DelayZeroPlaysOnTheNextFrameAndANewRequestReplacesThePending) {
  PlaySoundDelayed(0.0f, SOUND_EXPLOSION, 0);
  ProcessSounds(0.016f);
  PlaySoundDelayed(0.2f, SOUND_MISSION_COMPLETED, 0);
  // Only one delayed effect is pending. This request replaces the 0.2 s one, which never plays,
  // and fires once 0.016 + 0.05 = 0.066 s have passed.
  PlaySoundDelayed(0.05f, SOUND_TRAP, 0);
  ProcessSounds(0.016f);
  ProcessSounds(0.05f);
  ProcessSounds(0.5f);
  EXPECT_EQ(log.Played(), (Played{{SOUND_EXPLOSION, 0}, {SOUND_TRAP, 0}}));
}

TEST_F(SoundTableTest, ARepeatingEffectPlaysEveryPeriod) {
  // Sixteen 0.1 s steps make 1.6 s, and a 0.45 s period gives exactly three plays in that time.
  PlaySoundRepeatedly(0.45f, SOUND_BUBBLE_POP, 0);
  for (int i = 0; i < 16; ++i)
    ProcessSounds(0.1f);
  EXPECT_EQ(log.Played(), (Played{{SOUND_BUBBLE_POP, 0}, {SOUND_BUBBLE_POP, 0}, {SOUND_BUBBLE_POP, 0}}));
}

TEST_F(SoundTableTest, TheThemeStartsOnceAndRestartsOnlyWhenForced) {
  SwitchSoundtrack(TRACK_THEME, false, false);
  // A non-forced switch to the track already current adds nothing to the music log.
  SwitchSoundtrack(TRACK_THEME, false, false);
  EXPECT_EQ(system.music, (std::vector<std::string>{"load sounds\\sprocklet_theme.ogg = 0", "play 0"}));
  EXPECT_EQ(GetCurrentTrackID(), TRACK_THEME);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 0.0f);
  // After one second of play, the forced switch below must still reset the clock to 0.
  ProcessSounds(1.0f);
  SwitchSoundtrack(TRACK_THEME, true, false);
  // Forcing stops and unloads stream 0, then loads the same file into stream 1: stream numbers
  // keep rising rather than reusing the freed one.
  EXPECT_EQ(system.music,
            (std::vector<std::string>{"load sounds\\sprocklet_theme.ogg = 0", "play 0", "stop 0", "unload 0",
                                      "load sounds\\sprocklet_theme.ogg = 1", "play 1"}));
  EXPECT_EQ(g_prev_music_stream, 1);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 0.0f);
}

TEST_F(SoundTableTest, ForcedGameplayTracksTakeTurns) {
  // From a counter of 4, each forced switch takes one step and the files cycle with period three:
  // 4 gives 02, 5 gives 3, 6 gives 01, 7 gives 02, ending at 8.
  curGameplayTrack = 4;
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    SwitchSoundtrack(TRACK_GAMEPLAY, true, false);
    files.push_back(system.streams[g_prev_music_stream]);
  }
  EXPECT_EQ(files,
            (std::vector<std::string>{"sounds\\music_gameplay_02.ogg", "sounds\\music_gameplay_3.ogg",
                                      "sounds\\music_gameplay_01.ogg", "sounds\\music_gameplay_02.ogg"}));
  EXPECT_EQ(curGameplayTrack, 8);
  EXPECT_EQ(GetCurrentTrackID(), TRACK_GAMEPLAY);
}

// The expected result of switching from the theme to track. file is the music loaded into stream
// 1, or null when nothing may load; currentAfter and timeAfter are what the two getters must
// return.
struct TrackCase {
  SoundtrackId track;
  const char* file; // loaded, or null
  SoundtrackId currentAfter;
  float timeAfter;
};

class SoundtrackCases : public SoundTableTest, public ::testing::WithParamInterface<TrackCase> {};

// From the theme playing for 5 s, each track either loads its music or leaves silence.
TEST_P(SoundtrackCases, SwitchFromTheTheme) {
  const TrackCase& c = GetParam();
  SwitchSoundtrack(TRACK_THEME, false, false);
  // Five seconds on the theme's clock, so an expected 0 shows that the switch reset it.
  ProcessSounds(5.0f);
  system.music.clear();
  SwitchSoundtrack(c.track, false, false);
  // Every case first stops and unloads the theme's stream 0, even when nothing is loaded after it.
  std::vector<std::string> want = {"stop 0", "unload 0"};
  if (c.file) {
    want.push_back("load sounds\\" + std::string(c.file) + ".ogg = 1");
    want.push_back("play 1");
  }
  EXPECT_EQ(system.music, want);
  EXPECT_EQ(GetCurrentTrackID(), c.currentAfter);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), c.timeAfter);
  // With no file loaded, the stream number returns to -1 rather than staying at the unloaded 0.
  EXPECT_EQ(g_prev_music_stream, c.file ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SoundtrackCases,
                         ::testing::Values(TrackCase{TRACK_BONUS_WORLD_FIRST, "music_bonusworld_01",
                                                     TRACK_BONUS_WORLD_FIRST, 0.0f},
                                           TrackCase{TRACK_BONUS_WORLD_LAST, "music_bonusworld_05",
                                                     TRACK_BONUS_WORLD_LAST, 0.0f},
                                           // silence keeps the track number, the clock says "long ago"
                                           TrackCase{TRACK_SILENCE, nullptr, TRACK_THEME, 10000.0f},
                                           // a number without music is silence under its own number
                                           TrackCase{SoundtrackId(TRACK_BONUS_WORLD_LAST + 1), nullptr,
                                                     SoundtrackId(TRACK_BONUS_WORLD_LAST + 1), 0.0f},
                                           // a missing file too, and is not retried unless forced
                                           TrackCase{BonusWorldTrack(3), nullptr, BonusWorldTrack(3), 0.0f}));

// A switch to the track already chosen leaves it alone, its stream and its clock, unless forced;
// a missing track too, which is not looked for again.
TEST_F(SoundTableTest, TheTrackInPlayIsNotRestartedAndAMissingOneNotRetriedUnlessForced) {
  SwitchSoundtrack(TRACK_BONUS_WORLD_FIRST, false, false);
  const std::vector<std::string> started = system.music;
  ASSERT_EQ(started, (std::vector<std::string>{"load sounds\\music_bonusworld_01.ogg = 0", "play 0"}));
  // Set by hand to see whether the switch below resets the clock.
  curSoundTrackTime = 12.5f;
  SwitchSoundtrack(TRACK_BONUS_WORLD_FIRST, false, false);
  EXPECT_EQ(system.music, started);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 12.5f);
  SwitchSoundtrack(TRACK_BONUS_WORLD_FIRST, true, false);
  EXPECT_EQ(system.music.size(), started.size() + 4) << "forced: stopped, unloaded, loaded and played again";
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 0.0f);

  SwitchSoundtrack(BonusWorldTrack(3), false, false);
  const size_t afterMissing = system.music.size();
  EXPECT_EQ(GetCurrentTrackID(), BonusWorldTrack(3));
  curSoundTrackTime = 3.0f;
  SwitchSoundtrack(BonusWorldTrack(3), false, false);
  EXPECT_EQ(system.music.size(), afterMissing);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 3.0f) << "the silent track's clock runs on";
  SwitchSoundtrack(BonusWorldTrack(3), true, false);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 0.0f) << "forced: looked for again";
}

TEST_F(SoundTableTest, MutedMusicLoadsTheTrackAndPlaysItOnlyAfterALaterSwitch) {
  // With music muted, the switch loads the track but logs no play.
  g_muteMusic = 1;
  SwitchSoundtrack(TRACK_BONUS_WORLD_FIRST, false, false);
  EXPECT_EQ(system.music, (std::vector<std::string>{"load sounds\\music_bonusworld_01.ogg = 0"}));
  EXPECT_EQ(g_prev_music_stream, 0);
  g_muteMusic = 0;
  // The stream loaded while muted is stopped and unloaded like a playing one before the theme
  // takes stream 1.
  SwitchSoundtrack(TRACK_THEME, true, false);
  EXPECT_EQ(system.music,
            (std::vector<std::string>{"load sounds\\music_bonusworld_01.ogg = 0", "stop 0", "unload 0",
                                      "load sounds\\sprocklet_theme.ogg = 1", "play 1"}));
}

TEST_F(SoundTableTest, WithoutASoundSystemSwitchesChangeNothing) {
  game.m_pSoundSystem = nullptr;
  SwitchSoundtrack(TRACK_THEME, true, false);
  // Without a sound system, the track id reads -1 and the clock keeps SetUp's 10000.
  EXPECT_EQ(GetCurrentTrackID(), -1);
  EXPECT_EQ(GetCurrentTrackPlayingTime(), 10000.0f);
  game.m_pSoundSystem = &system;
}

} // namespace
