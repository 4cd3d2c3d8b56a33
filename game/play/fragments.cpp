// Flying mushrooms and fragments.
#include "fragments.h"

#include <cmath>
#include <cstdlib>

#include "display.h"
#include "game_globals.h"
#include "progress_files.h"
#include "quest_state.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Fixed pools scanned by index; a slot counts as free while its active flag is zero.
flyingShroom flyingShrooms[FLYING_SHROOMS];
fragment Fragments[FRAGMENTS];

// Takes the lowest-index free slot. Resetting time makes the homing pull start from zero, so a new
// mushroom first follows its own vx and vy.
int AddShroom(Surface* sprite, int x, int y, int gravity, float rotation, float spin, int vx, int vy,
              float scale, float scaleRate, float alpha, float alphaRate, int additive, int layer) {
  for (int i = 0; i < FLYING_SHROOMS; ++i) {
    flyingShroom& f = flyingShrooms[i];
    if (f.active) continue;
    f.smoke::Init(sprite, x, y, gravity, rotation, spin, vx, vy, scale, scaleRate, alpha, alphaRate,
                  additive);
    f.time = 0;
    f.layer = layer;
    return i;
  }
  // Retargeting a mushroom already in flight would lose a reward: the caller pays it directly.
  return -1;
}

void flyingShroom::SetDestination(int dx, int dy, float s) {
  destinationX = (float)dx;
  destinationY = (float)dy;
  speed = s;
}

void flyingShroom::Process(float dt) {
  time += dt;
  x += vx * dt;
  y += vy * dt;
  float dx = destinationX - x, dy = destinationY - y;
  float a = atan2f(dy, dx);
  // The pull grows with the square root of flight time, giving a homing speed of 800 * sqrt(time)
  // pixels per second: 400 after 0.25 s and 800 after 1 s.
  float pull = sqrtf(time) * 2;
  // Since -sin(a - pi/2) equals cos(a) and cos(a - pi/2) equals sin(a), these terms push along the
  // unit vector toward the destination. The rand term adds jitter of about plus or minus 50 pixels
  // per second on each axis.
  x += dt * -400 * sinf(a - 1.5707964f) * pull + (500 - rand() % 1000) * 0.1f * dt;
  y += dt * 400 * cosf(a - 1.5707964f) * pull + (500 - rand() % 1000) * 0.1f * dt;
  // Arrival means being within 10 pixels (squared distance under 100). It pays one mushroom and
  // frees the slot.
  if ((int)(dx * dx + dy * dy) < 100) {
    EnginePlaySound(SOUND_BUBBLE_POP, 0);
    active = 0;
    GainMushrooms(1);
  }
}

void flyingShroom::Draw(int l) {
  // A mushroom is drawn only on its own layer, and non-zero layers switch to the layer blend
  // first.
  if (layer != l || !display || !sprite) return;
  if (l != 0) SetLayerBlend();
  display->BlitRotatedScale(x, y, rotation, scale, scale, sprite, false);
}

void ProcessAndDrawShroom(float dt, int layer) {
  // Each call advances every active mushroom by dt, whatever its layer, but draws only those on
  // the given layer.
  for (flyingShroom& f : flyingShrooms) {
    if (!f.active) continue;
    f.Process(dt);
    f.Draw(layer);
  }
}

void fragment::Init(int si, int px, int py, int pvx, int pvy, int g, float sp, float sc, float scRate,
                    float a, float aRate, int add) {
  active = 1;
  spriteIndex = si;
  x = px;
  y = py;
  SetDrift(pvx, pvy, g, sp, sc, scRate, a, aRate, add);
  // The starting angle is random, from 0 to 99.
  rotation = (float)(rand() % 100);
}

void fragment::Process(float dt) {
  vy += gravity * dt;
  x = (int)(x + vx * dt);
  y = (int)(y + vy * dt);
  scale += scaleRate * dt;
  // A piece ends when its scale drops below zero, its alpha drops below zero, or it falls 200
  // pixels below MAXY.
  if (scale < 0) active = 0;
  alpha += alphaRate * dt;
  if (alpha < 0) {
    alpha = 0;
    active = 0;
  }
  rotation += spin * dt;
  if (y > MAXY + 200) active = 0;
}

void fragment::Draw() {
  // A piece whose index lies outside the sprite table is not drawn.
  if (!display || spriteIndex < 0 || spriteIndex >= FRAGMENT_SPRITES || !g_fragments[spriteIndex]) return;
  Surface*& s = g_fragments[spriteIndex];
  // Alpha above 255 is capped, and blending goes back to 255 after the blit so later draws are not
  // faded.
  display->SetBlending((int)alpha < 255 ? (int)alpha : 255);
  if (additive != 1) display->SetNormalMode();
  // Level coordinates under the same camera as the objects on both axes.
  display->BlitScaled(x - g_shiftX + g_drawShiftX, y - g_shiftY + g_drawShiftY, scale, scale, s, false);
  display->SetBlending(255);
}

void AddFragment(int spriteIndex, int x, int y, int vx, int vy, int gravity, float spin, float scale,
                 float scaleRate, float alpha, float alphaRate, int additive) {
  for (fragment& f : Fragments)
    if (!f.active) {
      f.Init(spriteIndex, x, y, vx, vy, gravity, spin, scale, scaleRate, alpha, alphaRate, additive);
      return;
    }
}

void ProcessAndDrawFragments(float dt) {
  for (fragment& f : Fragments) {
    if (!f.active) continue;
    f.Process(dt);
    f.Draw();
  }
  // Restores normal mode, since a piece with additive 1 leaves whatever mode was already set.
  if (display) display->SetNormalMode();
}
