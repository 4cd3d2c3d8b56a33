// The smoke pool.
#include "smoke.h"

#include "display.h"
#include "game_globals.h"
#include "quest_state.h"
#include "surface.h"

// A slot is free while active is 0. The Add functions search from slot 0 for the first free one.
smoke Smokes[SMOKES];

void spriteDrift::SetDrift(int pvx, int pvy, int g, float sp, float sc, float scRate, float a, float aRate,
                           int add) {
  vx = (float)pvx;
  vy = (float)pvy;
  gravity = g;
  spin = sp;
  scale = sc;
  scaleRate = scRate;
  alpha = a;
  alphaRate = aRate;
  additive = add;
}

void smoke::Init(Surface* s, int px, int py, int pvx, int pvy, float sc, float scRate, float a, float aRate,
                 int add) {
  // The long Init leaves layer as it was, so the short form sets layer 0 itself. It also starts
  // with no gravity, rotation or spin.
  Init(s, px, py, 0, 0, 0, pvx, pvy, sc, scRate, a, aRate, add);
  layer = 0;
}

void smoke::Init(Surface* s, int px, int py, int g, float rot, float sp, int pvx, int pvy, float sc,
                 float scRate, float a, float aRate, int add) {
  active = 1;
  x = (float)px;
  y = (float)py;
  startY = py;
  SetDrift(pvx, pvy, g, sp, sc, scRate, a, aRate, add);
  rotation = rot;
  unusedFloat = 0;
  sprite = s;
}

namespace {

// This is the view size in game units. For example, a MAXX of 1024 at a screen scale of 2 gives w
// = 512.
void ViewSize(int& w, int& h) {
  w = (int)((float)MAXX / g_gameScreenScale);
  h = (int)((float)MAXY / g_gameScreenScale);
}

// Layer 100 is drawn in screen space, so it takes no camera shift.
void Shift(int layer, float& sx, float& sy) {
  sx = layer == 100 ? 0 : g_drawShiftX;
  sy = layer == 100 ? 0 : g_drawShiftY;
}

} // namespace

void smoke::Process(float dt) {
  // x moves by the old vx, while y moves by vy after gravity has already added to it.
  x += vx * dt;
  vy += gravity * dt;
  y += vy * dt;
  int w, h;
  ViewSize(w, h);
  float sx, sy;
  Shift(layer, sx, sy);
  // Out of view and moving away.
  if ((x + sx < -50 && vx < 0) || (y + sy < -50 && vy < 0) || (x + sx > w + 50 && vx > 0) ||
      (y + sy > h + 50 && vy > 0)) {
    // A puff is culled only once it is past the 50-unit margin and still heading outward, so a
    // puff drifting back into view stays.
    active = 0;
    return;
  }
  rotation += spin * dt;
  scale += scaleRate * dt;
  if (scale < 0) {
    active = 0;
    return;
  }
  // Without a fade, a puff grows to full size and then shrinks away.
  if (scale > 1.0f && alphaRate == 0) scaleRate = -scaleRate;
  alpha += alphaRate * dt;
  // Only a fade-out can end a puff here. A fading-in puff (alphaRate > 0) ends only through the
  // scale or view checks.
  if (alpha < 0 && alphaRate < 0) {
    alpha = 0;
    active = 0;
  }
}

void smoke::Draw(int drawLayer) {
  // Layer 0 draws with whatever blend the caller has set, while every other layer sets its tint
  // per puff.
  if (layer != drawLayer || !display) return;
  if (drawLayer != 0) SetLayerBlend();
  float sx, sy;
  Shift(layer, sx, sy);
  if (alpha > 0 && sprite) display->BlitRotatedScale(x + sx, y + sy, rotation, scale, scale, sprite, false);
}

void smoke::SetLayerBlend() const {
  // The alpha is truncated and then capped: 300.7 becomes 300 and then 255. An additive puff gets
  // a full-alpha grey tint of a; the others use a on all four channels.
  int a = (int)alpha;
  if (a > 255) a = 255;
  if (additive == 1) {
    display->SetBlending(255, a, a, a);
    display->SetOverlayMode();
  } else {
    display->SetBlending(a, a, a, a);
    display->SetNoBlackEdgesMode();
  }
}

void AddSmoke2(Surface* sprite, int x, int y, int gravity, float rotation, float spin, int vx, int vy,
               float scale, float scaleRate, float alpha, float alphaRate, int additive, int layer) {
  for (smoke& s : Smokes)
    if (!s.active) {
      s.Init(sprite, x, y, gravity, rotation, spin, vx, vy, scale, scaleRate, alpha, alphaRate, additive);
      // The long Init leaves layer untouched, so it is set afterwards. If it were not, the slot
      // would keep its last user's layer.
      s.layer = layer;
      return;
    }
}

void AddSmoke(Surface* sprite, int x, int y, int vx, int vy, float scale, float scaleRate, float alpha,
              float alphaRate, int additive) {
  for (smoke& s : Smokes)
    if (!s.active) {
      s.Init(sprite, x, y, vx, vy, scale, scaleRate, alpha, alphaRate, additive);
      return;
    }
}

void ProcessAndDrawSmoke(float dt, int layer) {
  for (smoke& s : Smokes) {
    if (!s.active) continue;
    // Passes for layers 1 and 4 only draw, at the position the last advancing pass left.
    if (layer == 0 || layer == 100) s.Process(dt);
    // A puff that died in this pass is not drawn (its scale may have turned negative).
    if (s.active) s.Draw(layer);
  }
  // The per-puff layer blends may have left overlay mode on, so the pass ends in the
  // no-black-edges mode.
  if (display) display->SetNoBlackEdgesMode();
}

void ClearSmoke() {
  // Only the flag is cleared; the other fields stay until the next Init overwrites them.
  for (smoke& s : Smokes)
    s.active = 0;
}
