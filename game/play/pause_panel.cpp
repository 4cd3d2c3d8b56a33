// The pause panel and the specials sub-panel.
#include "pause_panel.h"

#include <cmath>
#include <cstdio>

#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "display.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "geometry.h"
#include "hge_font.h"
#include "inlevel_mode.h"
#include "level_complete.h"
#include "level_data.h"
#include "level_end.h"
#include "level_events.h"
#include "level_layout.h"
#include "missions.h"
#include "object_list.h"
#include "progress_files.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Opening fraction 0-1, eased by DrawPausePanel at 3 per second, so about a third of a second each
// way.
float pausePanelSize = 0;
float specialsPanelSize = 0;
// Set by ButtonSpecials; cleared each time the game pauses.
bool pauseSpecialsEnabled = false;

// Opening the panel resets the specials view and plays a sound; closing it is silent.
void ButtonPause() {
  // The level end's result is no run to pause: a tap there is the result's own.
  if (!g_paused && GameRects[0].levelFinished) return;
  if (!g_paused) {
    pauseSpecialsEnabled = false;
    EnginePlaySound(SOUND_PANEL_MOVE, 0);
    g_paused = true;
  } else {
    g_paused = false;
  }
}

// Pause taps go through this pointer, which starts as ButtonPause.
void (*g_pauseButtonHook)() = ButtonPause;

void ButtonResume() { g_paused = false; }

void ButtonOptions() { OpenOptionsOverLevel(); }

// The specials button is moved off-screen to x -100 rather than released. DrawPausePanel creates
// the shield and time buttons on the next frame.
void ButtonSpecials() {
  Buttons[PAUSE_SLOT_SPECIALS].x = -100;
  Buttons[PAUSE_SLOT_SPECIALS].UpdatePos();
  pauseSpecialsEnabled = true;
}

// Does nothing if a shield is already up or none is in stock. Otherwise it uses one and counts it
// toward Shielded. ActivateTimeSlow follows the same rule without a mission.
void ActivateShield() {
  gameRect& hero = GameRects[0];
  if (hero.shield || GlobalData.GetShields() < 1) return;
  GlobalData.ConsumeShield(1);
  Missions[MISSION_SHIELDED].AddToCounter(1);
  hero.shield = 1;
}

void ActivateTimeSlow() {
  gameRect& hero = GameRects[0];
  if (hero.timeSlow || GlobalData.GetTimeSlows() < 1) return;
  GlobalData.ConsumeTimeSlows(1);
  hero.timeSlow = 1;
}

// Buttons are cleared and the pause lifted before the shutters close; GoBackToMenu runs once they
// have.
void ReturnToMenu() {
  ClearButtons();
  g_paused = false;
  AddShuttersAnimation(GoBackToMenu);
}

namespace {

// Steps v toward 1 or 0 and clamps it: 0.95 going up by 0.05 gives 1.
float Toward(float v, bool up, float step) {
  v += up ? step : -step;
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A level index out of range counts as never completed, so the skip button is offered.
bool LevelCompletedBefore() {
  int L = g_levelSelected;
  return L >= 0 && L < LEVEL_RECORDS && g_levelAchievements[L][LEVEL_WORD_COMPLETIONS] > 0;
}

void AddPauseButton(int slot, int x, int y, int size, Surface* s, void (*action)()) {
  Buttons[slot].Init(x, y, size, size, BUTTON_POP_IN, "", s, s, action);
}

// Skip is offered only for levels never completed. The bottom row is spaced 69 px apart, with
// resume at the top right and specials on the left edge.
void CreatePauseButtons() {
  const int y = MAXY - 34;
  if (!LevelCompletedBefore())
    AddPauseButton(PAUSE_SLOT_SKIP, MAXX / 2 - 6, y, 50, g_butPauseSkip, NextLevelFor4Shrooms);
  AddPauseButton(PAUSE_SLOT_OPTIONS, MAXX / 2 + 63, y, 50, g_butPauseOptions, ButtonOptions);
  AddPauseButton(PAUSE_SLOT_MENU, MAXX / 2 + 132, y, 50, g_butPauseMap, ReturnToMenu);
  AddPauseButton(PAUSE_SLOT_RESTART, MAXX / 2 + 201, y, 50, g_butPauseRestart, RestartLevel);
  AddPauseButton(PAUSE_SLOT_RESUME, MAXX - 25, 25, 60, g_butPausePlay, ButtonResume);
  AddPauseButton(PAUSE_SLOT_SPECIALS, 14, MAXY / 2 + 92, 60, g_butPauseSpecial, ButtonSpecials);
}

void ReleaseSlots(int first, int last) {
  for (int i = first; i <= last; i++)
    Buttons[i].active = 0;
}

void Draw(float x, float y, float scale, Surface* s) {
  if (s) display->BlitScaled(x, y, scale, scale, s);
}

// At 0.8 of the character's own drawing scale, as in play; the frames cycle through the whole part
// of the live hero's breath row's frame limit (7 of skin 0's 7.99, so frames 0-6).
void DrawHero(float x, float y, float fps) {
  int frames = (int)GameRects[0].animLength[ROW_BREATH];
  if (frames < 1) frames = 1; // a one-picture row's 0.99 shows its picture, never divides by nothing
  Draw(x, y, 0.8f * GameRects[0].heroScale, CharacterLoopFrame(ROW_BREATH, frames, (int)(g_timef * fps)));
}

// The art slides from y = MAXY + 100 when closed to MAXY - 20 when open, laid out by aspect ratio.
// On the widest layout the right piece is drawn twice, side by side, to cover the extra width.
// Nothing is drawn if any of the three pieces is missing.
void DrawPanelArt() {
  Surface* panel = g_guiPausePanel[0];
  Surface* left = g_guiPausePanel[3];
  Surface* right = g_guiPausePanel[4];
  if (!panel || !left || !right) return;
  const float y = MAXY + 100 - 120 * pausePanelSize;
  if (g_ratio_is_1_5) {
    Draw(240, y, 0.5f, panel);
    Draw((float)(MAXX - 45), y, 0.5f, right);
    Draw((float)(MAXX / 2 - 195), y + 9, 0.5f, left);
  } else if (g_ratio_is_less_1_5) {
    Draw((float)(MAXX / 2), y, 0.5f, panel);
    Draw((float)(MAXX / 2 - 150), y + 9, 0.5f, left);
  } else {
    Draw(240, y, 0.5f, panel);
    Draw(left->width / 4.0f, y + 9, 0.5f, left);
    const float x4 = right->width / 4.0f + 479;
    Draw(x4, y, 0.5f, right);
    Draw(x4 + right->width / 2.0f - 1, y, 0.5f, right);
  }
}

// A 10-frame pixie loop at 30 fps circles (18, MAXY/2 - 2). A negative speed reverses its
// direction.
void DrawSparkle(int row, float radius, float speed, float t) {
  Surface* s = g_pixie[row][(int)(30 * t) % 10];
  Draw(18 + radius * std::sin(speed * t), MAXY / 2 - 2 + radius * std::cos(speed * t), 0.5f, s);
}

// Pulses ±0.04 around half the specials scale, and only for an active button.
void DrawGlow(const button& b, float t) {
  if (b.active) Draw((float)b.x, (float)b.y, 0.5f * specialsPanelSize + 0.04f * std::sin(5 * t), g_greenGlow);
}

} // namespace

// Called every frame. Below 0.01 open it returns early, drawing nothing and leaving the buttons
// alone.
void DrawPausePanel(float dt) {
  pausePanelSize = Toward(pausePanelSize, g_paused, 3 * dt);
  if (pausePanelSize < 0.01f) return;
  const bool specials = g_paused && pauseSpecialsEnabled;
  specialsPanelSize = Toward(specialsPanelSize, specials, 3 * dt);

  // The options slot marks that the buttons exist, since the skip button can be absent.
  if (g_paused && !Buttons[PAUSE_SLOT_OPTIONS].active) CreatePauseButtons();
  // Unpausing releases every pause slot. Leaving the specials view releases only the shield and
  // time slots.
  if (Buttons[PAUSE_SLOT_OPTIONS].active && !g_paused)
    ReleaseSlots(PAUSE_SLOT_SKIP, PAUSE_SLOT_SPECIALS);
  else if (!pauseSpecialsEnabled)
    ReleaseSlots(PAUSE_SLOT_SHIELD, PAUSE_SLOT_TIME);
  // Created once; each image is chosen as stocked or empty at creation time (stock of 1 or more).
  if (specials && !Buttons[PAUSE_SLOT_SHIELD].active) {
    Buttons[PAUSE_SLOT_SHIELD].Init(77, 121, 50, 50, BUTTON_POP_IN, "",
                                    g_butPauseShield[GlobalData.GetShields() >= 1],
                                    g_butPauseShield[GlobalData.GetShields() >= 1], ActivateShield);
    Buttons[PAUSE_SLOT_TIME].Init(77, 200, 50, 50, BUTTON_POP_IN, "",
                                  g_butPauseTime[GlobalData.GetTimeSlows() >= 1],
                                  g_butPauseTime[GlobalData.GetTimeSlows() >= 1], ActivateTimeSlow);
  }

  // The tint's alpha reaches 200 when the panel is fully open.
  display->SetBlending((int)(pausePanelSize * 200));
  display->FillRect(0, 0, MAXX, MAXY, ColorRGB(0, 50, 50));
  display->SetBlending(255);

  DrawPanelArt();

  const gameRect& hero = GameRects[0];
  const float t = g_timef;
  // The plain view shows a small hero panel breathing at 5 fps. The specials view shows a larger
  // panel with the hero breathing at 10 fps.
  if (!pauseSpecialsEnabled) {
    Draw(60 * pausePanelSize - 40, MAXY / 2 + 75, 0.5f, g_guiPausePanel[2]);
    DrawHero(60 * pausePanelSize - 46, MAXY / 2 + 40, 5);
  } else {
    Draw(145 * specialsPanelSize - 100, MAXY / 2, 0.5f * pausePanelSize, g_guiPausePanel[1]);
    DrawHero(120 * specialsPanelSize - 102, MAXY / 2 - 2, 10);
    if (hero.shield) {
      DrawSparkle(1, 20, 10, t);
      DrawGlow(Buttons[PAUSE_SLOT_SHIELD], t);
    }
    if (hero.timeSlow) {
      DrawSparkle(0, 16, -15, t);
      DrawGlow(Buttons[PAUSE_SLOT_TIME], t);
    }
  }

  display->SetNoBlackEdgesMode();
  // The text row rises from MAXY + 50 when closed to MAXY - 10 when open.
  const float y = MAXY - 60 * pausePanelSize + 50;
  if (FontSTD) {
    FontSTD->SetScale(0.3f);
    FontSTD->Render(100, y, 0, "Level:", ColorRGB(220, 220, 220));
    char label[64];
    CalculateWorldID(label, sizeof label);
    FontSTD->Render(153, y, 0, label, ColorRGB(220, 220, 0));
  }
  if (FontShroom) {
    FontShroom->SetScale(0.48f);
    FontShroom->printf(32, y, 0, "%i", g_globalAchievements[GLOBAL_WORD_MUSHROOMS]);
  }

  DrawButtons();

  // Stock counts are right-aligned at x 85, 17 px below the shield and time buttons.
  if (specials && FontSTD) {
    FontSTD->SetScale(0.26f * pausePanelSize);
    char stock[16];
    snprintf(stock, sizeof stock, "%ix", GlobalData.GetShields());
    FontSTD->Render(85, 138, 2, stock, ColorRGB(0, 0, 0));
    snprintf(stock, sizeof stock, "%ix", GlobalData.GetTimeSlows());
    FontSTD->Render(85, 217, 2, stock, ColorRGB(0, 0, 0));
  }
  display->SetNormalMode();
}
