// The missions: the table of 31, their rules, the current three, the banner and the level-end list.
#include "missions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display.h"
#include "fragments.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "geometry.h"
#include "hge_font.h"
#include "level_data.h"
#include "mission_table.h"
#include "object_types.h"
#include "progress_files.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Slot of the last mission whose "Mission Completed!" banner was drawn; -1 until
// DrawUnlockedMissionsIfAny first draws one.
int currentMission = -1;
// Banner y in pixels, shared by every banner: it rests off-screen at -80, slides down to 24 and
// back up again.
float unlockedMissionY = -80.0f;
// Makes the unlock sound play once per level-end list; PrepareToDraw3Missions clears it and the
// first unlocking panel sets it.
u8 beingUnlockedSoundPlayed = 0;

namespace {

// progressMode picks the progress line: 0 prints counter, 1 prints accumulator truncated to int, 2
// prints none. reward is both the number of mushrooms paid and the offset of the reward icon (56 +
// reward).
struct MissionDef {
  int reward;
  int progressMode;
  int reach; // a counting rule is met once the counter reaches it; 0 for the rules of their own
  const char* name;
  const char* description;
  const char* progressFormat;
};

// Row i becomes Missions[i], with rule i and icon i.
const MissionDef kMissions[DEFINED_MISSIONS] = {
    {1, 0, 6, "Warming Up", "Complete 6 levels.", "%i completed."},
    {1, 0, 200, "Jumper", "Make 200 jumps", "%i jumps so far"},
    {2, 1, 0, "Marathon", "Run 30,000 pixels.", "%i pixels covered."},
    {2, 0, 0, "Perfect Timing", "Complete a level between 10.0 and 10.1 sec.", ""},
    {1, 0, 50, "Undying", "Die 50 times.", "%i deaths so far."},
    {2, 0, 12, "I Can Do This", "Complete 12 levels.", "%i levels so far."},
    {1, 0, 1, "Progamer", "Complete any level with a perfect time", ""},
    {1, 0, 0, "Flash", "Complete a level in 5 seconds or less.", "Current Time: %i seconds"},
    {2, 0, 3, "Shroom Hunter", "Collect 3 mushrooms", "%i so far."},
    {1, 0, 0, "Stubborn", "Die 20 times in a row on a single level.", "%i so far"},
    {3, 0, 25, "I Am Legend", "Complete 25 levels", "%i levels so far"},
    {1, 0, 1, "Shielded", "Purchase and use a shield", ""},
    {2, 0, 50, "Balloon Master", "Jump on 50 balloons.", "%i balloons so far."},
    {1, 0, 0, "Rocket Chaser", "Have a near miss with a projectile.", ""},
    {2, 0, 200, "Immortal", "Die 200 times.", "%i times so far."},
    {2, 0, 1, "Easy Peasy", "Complete Vir Idivodor Odid minigame", ""},
    {2, 0, 0, "Addicted", "Play the game for a total of 3 hours.", "%i minutes so far."},
    {3, 0, 31, "Torch", "Get burned to a crisp 30 times", "%i so far"},
    {3, 0, 1, "Magic Finder", "Collect a secret item.", "%i so far"},
    {1, 0, 1, "Follower", "Open 'More Games' or 'About' link in menu.", ""},
    {3, 0, 41, "Electroman", "Get electrocuted 40 times", "%i electric shocks so far"},
    {3, 0, 5, "Epic Gamer", "Complete 5 levels with a perfect time", "%i levels so far"},
    {2, 2, 0, "Minime", "Unlock new character", ""},
    {3, 0, 0, "Challenge", "Unlock bonus world.", ""},
    {2, 0, 50, "Teleportation", "Use teleporter 50 times.", "Used %i times."},
    {3, 0, 5, "Know All Secrets", "Collect 5 secret items.", ""},
    {3, 0, 10, "Shroom Destroyer", "Collect 10 mushrooms", "%i so far."},
    {3, 0, 0, "Bigger Challenge", "Unlock all bonus worlds.", ""},
    {3, 0, 0, "Take For The Team", "Unlock 3 bonus characters.", "%i so far"},
    {3, 0, 1, "Generosity", "Purchase any amount of mushrooms.", ""},
    {3, 0, 20, "Possible Impossible", "Complete 20 levels with a perfect time", "%i so far"},
};

// Counter thresholds of the rules that only count (0: not a counting rule).
int Threshold(int rule) { return rule >= 0 && rule < DEFINED_MISSIONS ? kMissions[rule].reach : 0; }

// Character slot 0 is left out, so the count runs 0-14.
int UnlockedCharacters() {
  int n = 0;
  for (int i = 1; i <= 14; ++i)
    n += g_charactersUnlocked[i] != 0;
  return n;
}

// Only world slots 10-14 count, so the result runs 0-5.
int UnlockedBonusWorlds() {
  int n = 0;
  for (int i = 10; i <= 14; ++i)
    n += g_worldsUnlocked[i] != 0;
  return n;
}

// Indexes outside 0-59 give null, which Blit skips. Reward icons 1-3 land on 57-59.
Surface* Icon(int i) { return i >= 0 && i < 60 ? g_achievementIcons[i] : nullptr; }

void Blit(float x, float y, float s, Surface* sprite) {
  if (display && sprite) display->BlitScaled(x, y, s, s, sprite, false);
}

// FontSTD's scale is shared state, so each call sets its own before rendering.
void Text(float x, float y, float scale, int align, const char* text, ColorRGB c) {
  if (!FontSTD) return;
  FontSTD->SetScale(scale);
  FontSTD->Render(x, y, align, text, c);
}

} // namespace

// Each id is "achievement_" plus the name lowercased with spaces turned to underscores, cut to fit
// 49 characters: "Shroom Hunter" gives "achievement_shroom_hunter". LoadMissions runs after every
// Init, so saved state lands on fully built missions.
void InitMissions() {
  for (int i = 0; i < DEFINED_MISSIONS; ++i) {
    const MissionDef& d = kMissions[i];
    char id[50] = "achievement_";
    size_t len = strlen(id);
    // Stopping at len + 1 leaves room for the terminator written after the loop.
    for (const char* c = d.name; *c && len + 1 < sizeof id; ++c)
      id[len++] = *c == ' ' ? '_' : (char)tolower((unsigned char)*c);
    id[len] = 0;
    Missions[i].Init(i, d.reward, i, d.progressMode, d.name, d.description, d.progressFormat, id,
                     i == MISSION_JUMPER ? "123" : "");
  }
  LoadMissions();
}

// Runs for each active mission every frame, through ProcessMissions. Rules with a case of their
// own judge themselves here. The rest compare counter against the table's reach; other code raises
// that counter, as ActivateShield does with AddToCounter.
void mission::CheckCompletion(float dt) {
  if (completed) return;
  const gameRect& hero = GameRects[0];
  float t = g_levelCurrentData.levelTime;
  bool met = false;
  switch (rule) {
  case MISSION_MARATHON:
    // Distance builds only in play mode, from horizontal speed × real frame time × 10.
    if (g_currentMode == MODE_PLAY) accumulator = TotalPlus(accumulator, hero.vx * g_realdt * 10.0f);
    met = accumulator > 30000.0f;
    break;
  case MISSION_PERFECT_TIMING:
    // The 10.0-10.1 s window is inclusive and is tested only once the level is finished.
    met = hero.levelFinished && t >= 10.0f && t <= 10.1f;
    break;
  case MISSION_FLASH:
    // The counter shows whole seconds, truncated: 7.9 s shows as 7.
    counter = (int)t;
    met = hero.levelFinished && t <= 5.0f;
    break;
  case MISSION_STUBBORN:
    counter = CountPlus(0, g_levelCurrentData.deaths);
    // A strict comparison, so it takes 21 deaths on the level.
    met = counter > 20;
    break;
  case MISSION_ROCKET_CHASER:
    // Once the counter is above 0 it rises by one each frame, and the hero's death resets it to 0.
    // Starting from 1, it is met on the 20th following frame, at counter 21.
    if (counter > 0) ++counter;
    if (hero.dead) counter = 0;
    met = counter > 20;
    break;
  case MISSION_ADDICTED:
    // The minutes shown are taken before this frame's dt is added. 10800 s is 3 hours.
    counter = (int)(accumulator / 60);
    accumulator = TotalPlus(accumulator, dt);
    met = accumulator > 10800.0f;
    break;
  case MISSION_MINIME:
  case MISSION_TAKE_FOR_THE_TEAM:
    counter = UnlockedCharacters();
    // Minime needs one unlocked character, Take For The Team three.
    met = counter >= (rule == MISSION_MINIME ? 1 : 3);
    break;
  case MISSION_CHALLENGE:
    met = UnlockedBonusWorlds() > 0;
    break;
  case MISSION_BIGGER_CHALLENGE:
    met = UnlockedBonusWorlds() == 5;
    break;
  default:
    // A rule with reach 0 and no case of its own is never met here.
    if (Threshold(rule) > 0) met = counter >= Threshold(rule);
    break;
  }
  if (met) DoInstantUnlock();
}

// The completed guard makes the sound and the save happen once. justCompleted keeps the mission
// active until its level-end panel finishes unlocking, and bannerTimer 0 queues its banner.
void mission::DoInstantUnlock() {
  if (completed) return;
  completed = 1;
  justCompleted = 1;
  bannerTimer = 0;
  EnginePlaySound(SOUND_MISSION_COMPLETED, 0);
  SaveMissions();
}

// In slot order, marks up to three defined missions active: those not yet completed, plus
// completed ones still awaiting their level-end unlock. Only the active ones are checked.
void ProcessMissions(float dt) {
  int k = 0;
  for (int i = 0; i < MISSIONS; ++i) {
    mission& m = Missions[i];
    m.active = 0;
    if (!m.defined) continue;
    if (m.completed && !m.justCompleted) continue;
    if (k == 3) break;
    m.active = 1;
    m.CheckCompletion(dt);
    ++k;
  }
}

void DrawUnlockedMissionsIfAny(float dt) {
  int shown = -1;
  for (int i = 0; i < MISSIONS; ++i) {
    const mission& m = Missions[i];
    if (!m.completed) continue;
    if (m.bannerTimer < 3.0f) {
      unlockedMissionY += 300 * dt;
      if (unlockedMissionY > 24.0f) unlockedMissionY = 24.0f;
    } else if (m.bannerTimer < 4.0f) {
      unlockedMissionY += -500 * dt;
      if (unlockedMissionY < -80.0f) unlockedMissionY = -80.0f;
    }
    if (m.bannerTimer < 5.0f) {
      shown = i;
      break;
    }
  }
  if (shown < 0) return;
  mission& m = Missions[shown];
  m.bannerTimer += dt;
  float y = unlockedMissionY;
  Blit((float)(MAXX - 156), y, 0.5f, g_guiAchievement);
  Blit((float)(MAXX - 288), y - 3, 0.5f, Icon(m.icon));
  Blit((float)(MAXX - 20), y + 3, 0.5f, Icon(56 + m.reward));
  Text((float)(MAXX - 150), y - 10, 0.45f, 2, m.name, ColorRGB(0, 0, 0));
  Text((float)(MAXX - 150), y + 10, 0.3f, 2, "Mission Completed!", ColorRGB(0, 0, 0));
  currentMission = shown;
}

namespace {

// Gives 63 px rows to active missions and, once three rows are taken, to every later defined
// mission. Example: active rows get 0, 63 and 126, and the next defined mission gets 189. With
// alsoCurrent the rows snap into place; otherwise DrawNext3Missions eases them toward the targets.
void PlaceRows(bool alsoCurrent) {
  int k = 0;
  for (int i = 0; i < MISSIONS; ++i) {
    mission& m = Missions[i];
    if (!m.defined) continue;
    if (m.active || k >= 3) {
      m.panelTargetY = 63.0f * (float)k;
      if (alsoCurrent) m.panelY = m.panelTargetY;
      ++k;
    }
  }
}

} // namespace

// Called before the list first shows: it re-arms the unlock sound and snaps the rows.
void PrepareToDraw3Missions() {
  beingUnlockedSoundPlayed = 0;
  PlaceRows(true);
}

// Moves only the targets, so rows glide to their new places.
void Update3Missions() { PlaceRows(false); }

// Draws at most three active missions. unlockTimer runs for every defined mission, inactive ones
// included, capped at 15.
void DrawNext3Missions(int x, int y, float scale) {
  int drawn = 0;
  for (int i = 0; i < MISSIONS && drawn < 3; ++i) {
    mission& m = Missions[i];
    if (!m.defined) continue;
    bool unlocking = false;
    float px = (float)x, py = (float)y;
    // Only a completed mission pays its reward, once, when its panel's unlock ends.
    if (m.justCompleted && m.completed && m.active) {
      // The unlock timer falls at 6/s, so from the cap of 15 it takes 2.5 s. The panel shrinks
      // only over the last 1/6 s, while it shakes by ±1 px.
      m.unlockTimer -= 6 * g_realdt;
      if (m.unlockTimer < 0) {
        m.unlockTimer = 0;
        m.justCompleted = 0;
        // The reward flies from the list's own x, y rather than from this panel's row.
        UnlockNextMission(x, y, m.reward);
      }
      px += randFloat(-1, 1);
      py += randFloat(-1, 1);
      unlocking = true;
    } else {
      m.unlockTimer += 6 * g_realdt;
    }
    if (m.unlockTimer > 15.0f) m.unlockTimer = 15.0f;
    if (!m.active) continue;
    // Each frame the panel closes 5 × dt of its remaining gap: a 63 px gap at dt 1/60 moves about
    // 5.25 px.
    m.panelY += g_realdt * (m.panelY - m.panelTargetY) * -5.0f;
    float s = scale * (m.unlockTimer < 1.0f ? m.unlockTimer : 1.0f);
    DrawMissionPanelForEndlevel(i, (int)px, (int)(py + m.panelY), s, unlocking);
    ++drawn;
  }
}

// An unlocking panel pulses its scale by ±5% and plays SOUND_WORLD_COMPLETE only the first time. A
// description of 32 or more characters is drawn smaller.
void DrawMissionPanelForEndlevel(int i, int x, int y, float s, bool beingUnlocked) {
  if (i < 0 || i >= MISSIONS) return;
  const mission& m = Missions[i];
  if (beingUnlocked) {
    if (!beingUnlockedSoundPlayed) {
      beingUnlockedSoundPlayed = 1;
      EnginePlaySound(SOUND_WORLD_COMPLETE, 0);
    }
    s *= 1 + 0.05f * sinf(20 * g_timef);
  }
  Blit((float)x, (float)y, s * 0.5f, g_achievementPanel2);
  Blit((float)(x - 165), (float)y, s * 0.5f, Icon(m.icon));
  Blit((float)(x + 165), (float)(y + 3), s * 0.5f, Icon(56 + m.reward));
  Text((float)(x - 136), (float)(y - 12), s * 0.45f, 0, m.name, ColorRGB(0, 0, 0));
  float ds = strlen(m.description) >= 32 ? s * 0.23f : s * 0.28f;
  Text((float)(x - 139), (float)(y + 2), ds, 0, m.description, ColorRGB(65, 65, 65));
  if (m.progressMode < 2 && m.progressFormat[0]) {
    char line[160];
    // In mode 1 the accumulator is truncated: a Marathon at 1234.7 prints "1234 pixels covered."
    snprintf(line, sizeof line, m.progressFormat, m.progressMode == 0 ? m.counter : (int)m.accumulator);
    Text((float)(x - 136), (float)(y + 16), ds, 0, line, ColorRGB(215, 165, 40));
  }
}

// Re-running ProcessMissions with dt 0 drops the now-finished mission (justCompleted is cleared)
// and activates the next one. Update3Missions then lets the rows glide up. Each reward mushroom
// flies from x - 30 toward the top-right counter.
void UnlockNextMission(int x, int y, int reward) {
  ProcessMissions(0);
  Update3Missions();
  for (int r = 0; r < reward; ++r) {
    int slot =
        AddShroom(RectSprite(TYPE_MUSHROOM, 1), x - 30, y, 0, 3.1415927f, randFloat(-5, 5),
                  (int)randFloat(-100, -300), (int)randFloat(300, 600), 0.5f, 0.0f, 255.0f, 0.0f, 0, 1);
    // Every flying slot is taken: the reward is paid at once rather than lost.
    if (slot < 0)
      GainMushrooms(1);
    else
      flyingShrooms[slot].SetDestination(MAXX - 50, 20, 100.0f);
  }
}

// Stacks up to three active mission icons 25 px apart. Returns how many of them still await their
// level-end unlock.
int DrawMissionIcons(int x, int y, float s) {
  int row = 0, just = 0;
  for (int i = 0; i < MISSIONS && row < 3; ++i) {
    const mission& m = Missions[i];
    if (!m.defined || !m.active) continue;
    Blit((float)x, (float)(y + 25 * row), s * 0.5f, Icon(m.icon));
    just += m.justCompleted;
    ++row;
  }
  return just;
}

// Completed missions show their description in grey at x - 150; others show it in white at x -
// 145.
void DrawMissionPanel(int i, int x, int y, float s) {
  if (i < 0 || i >= MISSIONS) return;
  const mission& m = Missions[i];
  Blit((float)x, (float)y, s * 0.5f, g_achievementPanel);
  Blit((float)(x - 175), (float)y, s * 0.5f, Icon(m.icon));
  Blit((float)(x - 213), (float)(y + 3), s * 0.5f, Icon(56 + m.reward));
  Text((float)(x - 140), (float)(y - 8), s * 0.45f, 0, m.name, ColorRGB(0, 0, 0));
  float ds = strlen(m.description) > 31 ? s * 0.24f : s * 0.28f;
  if (m.completed)
    Text((float)(x - 150), (float)(y + 10), ds, 0, m.description, ColorRGB(65, 65, 65));
  else
    Text((float)(x - 145), (float)(y + 10), ds, 0, m.description, ColorRGB(255, 255, 255));
}
