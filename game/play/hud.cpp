// The in-level HUD and the level background.
#include "hud.h"

#include <cstdio>

#include "background_fitting.h"
#include "display.h"
#include "game_globals.h"
#include "game_rect.h"
#include "hge_font.h"
#include "level_data.h"
#include "level_header.h"
#include "progress_files.h"
#include "quest_state.h"
#include "sprite_tables.h"
#include "surface.h"
#include "touch_controls.h"

// Seconds since the golden stick was lost. DrawGoldenStick advances it and resets it while the
// level time is under 1 s, so a restart replays the animation.
float goldenStickCustomTime = 0;
// Vertical offset of the death counter, held between -50 and 0; it starts at -50.
float diesCountBannerY = -50.0f;

namespace {

// A null surface is skipped, so a missing sprite just leaves a gap.
void Draw(float x, float y, float sx, float sy, Surface* s) {
  if (s) display->BlitScaled(x, y, sx, sy, s, false);
}
void Draw(float x, float y, float k, Surface* s) { Draw(x, y, k, k, s); }

float Max0(float v) { return v > 0 ? v : 0; }

void DrawGoldenStick(float t, float dt, const levelHeader& h) {
  // The stick stays at half size while the time is under the rank 4 limit.
  const float perfect = RankLimit(h, 4);
  if (t < perfect) Draw(40, 18, 0.5f, g_goldenStick);
  if (t < 1.0f) goldenStickCustomTime = 0;
  if (!(t >= perfect)) return;
  // Lost: it slides right and flattens, then bounces back narrower and is gone after 0.4 s.
  goldenStickCustomTime += dt;
  float g = goldenStickCustomTime;
  // At g = 0.3 the second branch gives x 20, width 0.7 and height 0.3. Once g passes 0.4, neither
  // branch draws.
  if (g < 0.2f)
    Draw(40 + 100 * g, 18, 0.5f - g, 0.5f + g, g_goldenStick);
  else if (g <= 0.4f)
    Draw(40 + 100 * g - 500 * (g - 0.2f), 18, 0.5f - g + 5 * (g - 0.2f), 0.5f + g - 5 * (g - 0.2f),
         g_goldenStick);
}

void DrawControls() {
  const gameRect& hero = GameRects[0];
  if (g_accelerometerControl == CONTROL_STICK) {
    display->SetBlending(40);
    Draw(RmoveCenter.x, RmoveCenterCur.y, 0.5f, g_guiJoystick[1]);
    display->SetBlending(255);
    // The knob sits at RmoveCenter.x minus the current offset and drops to quarter size while the
    // hero cannot be steered.
    Draw(RmoveCenter.x - RmoveCenterCur.x, RmoveCenterCur.y, hero.steerable ? 0.5f : 0.25f, g_guiJoystick[0]);
  } else if (g_accelerometerControl == CONTROL_ARROWS) {
    Draw(RmoveCenter.x, RmoveCenter.y, 0.5f, g_guiArrowsPod);
    display->SetBlending(255);
    // The left arrow lights while the offset is positive and the right one otherwise, and only
    // while the hero is steerable.
    bool right = hero.steerable && RmoveCenterCur.x <= 0;
    bool left = hero.steerable && RmoveCenterCur.x > 0;
    Draw(RmoveCenter.x - 53, RmoveCenter.y, 0.5f, g_guiArrows[0][left ? 1 : 0]);
    Draw(RmoveCenter.x + 53, RmoveCenter.y, 0.5f, g_guiArrows[1][right ? 1 : 0]);
  }
}

} // namespace

void FormatLevelClock(char* out, size_t size, float t, bool quickSaved) {
  if (quickSaved) {
    snprintf(out, size, "-:-.-");
    return;
  }
  int whole = (int)t;
  // Whole seconds, a colon, then hundredths padded to two digits, so 12.5 gives 12:50.
  snprintf(out, size, "%i:%2.2i", whole, (int)((t - (float)whole) * 100));
}

void DrawQuestInterface(float dt) {
  if (!display) return;
  const levelHeader& h = g_levelCur;
  levelCurrentData& run = g_levelCurrentData;
  const gameRect& hero = GameRects[0];
  float t = run.levelTime;

  Draw(84, 18, 0.5f, g_guiTime);
  // The first two icons go with the limits of ranks 3 and 2: each swells to 0.75 and shrinks to
  // nothing within 0.15 s of its limit being passed, and is gone once a later limit is passed.
  float a[3] = {1.0f, 1.0f, 1.0f};
  for (int i = 0; i < 2; ++i) {
    const float limit = RankLimit(h, 3 - i);
    // For example, 0.1 s past a limit gives a = 0.5, which is drawn at scale 0.25.
    if (t > limit) a[i] = Max0(1.5f - 10 * (t - limit));
  }
  if (t > RankLimit(h, 2)) a[0] = 0;
  if (t > RankLimit(h, 1)) a[0] = a[1] = 0;
  // Only a quick save clears the third icon.
  if (run.quickSaved) a[0] = a[1] = a[2] = 0;
  // The rank is recomputed from the time on every frame as a side effect of drawing.
  run.rank = RankOfTime(t, h);
  DrawGoldenStick(t, dt, h);
  for (int i = 0; i < 3; ++i) {
    float x = 20 + 19 * (float)i;
    Draw(x, 18, 0.5f, g_guiCross[0]);
    Draw(x, 18, 0.5f * a[i], g_guiCross[1]);
  }

  char text[32];
  FormatLevelClock(text, sizeof text, t, run.quickSaved != 0);
  if (FontTime) {
    FontTime->SetScale(0.5f);
    FontTime->Render(90, 24, 0, text);
  }

  DrawControls();

  if (hero.hasSpecial) {
    // The attack button moves to MAXX - 160 on every frame in which the hero has a special.
    RbuttonAttack.x = (float)(MAXX - 160);
    float v = hero.specialCooldown;
    // A negative cooldown shows the full icon. From 0 to 0.5 the icon grows as the cooldown falls,
    // so 0.4 gives scale 0.1; from 0.5 upward it is hidden.
    if (v < 0)
      Draw(RbuttonAttack.x, RbuttonAttack.y, 0.5f, g_guiSuper);
    else if (v < 0.5f)
      Draw(RbuttonAttack.x, RbuttonAttack.y, 0.5f - v, g_guiSuper);
  }

  if (run.mushroomsTaken > 0) Draw(184, 18, 0.5f, g_guiShroom);

  // The counter slides in after each death and out again 2 s after the respawn.
  diesCountBannerY += run.sinceRespawn >= 2.0f ? -100 * dt : 100 * dt;
  if (diesCountBannerY < -50) diesCountBannerY = -50;
  if (diesCountBannerY > 0) diesCountBannerY = 0;
  Draw((float)(MAXX - 86), diesCountBannerY + 18, 0.5f, g_guiDeaths);
  snprintf(text, sizeof text, "%i", run.deaths);
  if (FontTime) FontTime->Render((float)(MAXX - 87), diesCountBannerY + 24, 0, text);
}

void DrawBackgrounds(float) {
  if (!display) return;
  const levelHeader& h = g_levelCur;
  display->SetNoBlackEdgesMode();
  // The tint is applied only when its red component is non-zero.
  if (h.backgroundR != 0) display->SetBlending(h.backgroundA, h.backgroundR, h.backgroundG, h.backgroundB);
  display->DisableGLBlend();
  // When scrolling is allowed on a scaled screen, the background moves at 0.15 of the horizontal
  // draw shift.
  if (h.noBackgroundScroll == 0 && g_screenScale > 1.0f)
    SmartDrawBackgroundIphone5_F(g_drawShiftX * 0.15f, 0, g_bgTile[1], false, true);
  else
    SmartDrawBackgroundIphone5(0, 0, g_bgTile[1], false, false);
  display->EnableGLBlend();
  // Blending and mode are reset so that later draws are not tinted.
  display->SetBlending(255, 255, 255, 255);
  display->SetNormalMode();
}
