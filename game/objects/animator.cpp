// The effect animator pool.
#include "animator.h"

#include <cstring>

#include "display.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "surface.h"

// Slots stay idle until Init sets active; Process and Draw run only on active slots.
effect_animator EffectAnimators[EFFECT_ANIMATORS];
u8 g_effectProcessStopHack = 0;

void effect_animator::Init(Surface* s, int x0, int y0, int x1, int y1, float t0, float t1, float scaleFrom,
                           float scaleTo, float aFrom, float aTo, float angFrom, float angTo, float sp,
                           int bl) {
  active = 1;
  startX = x = (float)x0;
  startY = y = (float)y0;
  targetX = (float)x1;
  targetY = (float)y1;
  time = 0;
  // Process ends a slot once time passes lifetime; at this value that takes a million seconds, so
  // a slot usually ends through a negative scaleX or a clear.
  lifetime = 1000000.0f;
  startTime = t0;
  endTime = t1;
  scaleXFrom = scaleYFrom = scaleX = scaleY = scaleFrom;
  scaleXTo = scaleYTo = scaleTo;
  alphaFrom = alpha = aFrom;
  alphaTo = aTo;
  angleFrom = angle = angFrom;
  angleTo = angTo;
  spin = sp;
  blend = bl;
  sprite = s;
  hideAfterEnd = 0;
  onFinish = nullptr;
  alsoDraw = nullptr;
  customMotion = nullptr;
  boundX = boundY = nullptr;
  fontId = -1;
  spinAngle = 0;
  finished = 0;
}

void effect_animator::BindToUs(float* bx, float* by, float offsetX, float offsetY) {
  boundX = bx;
  boundY = by;
  boundOffsetX = offsetX;
  boundOffsetY = offsetY;
}

void effect_animator::Unbind() {
  boundX = boundY = nullptr;
  boundOffsetX = boundOffsetY = 0;
}

void effect_animator::AddText(const char* t, int font) {
  // Copies at most 127 bytes and always terminates; a null text stores an empty string.
  strncpy(text, t ? t : "", sizeof text - 1);
  text[sizeof text - 1] = 0;
  fontId = font;
}

namespace {

// One incremental share of a ramp, never past its end in the ramp's direction.
float Ramp(float value, float from, float to, float share) {
  // The ramp adds a share of the whole span to the current value rather than recomputing from
  // time. For example, alpha from 0 to 255 at share 0.25 grows by 63.75 per update and is clamped
  // at 255 on the fourth.
  value += (to - from) * share;
  if (to >= from ? value > to : value < to) value = to;
  return value;
}

// A motion that passes its target in the direction of travel stops there.
float Move(float value, float from, float to, float share) {
  // Unlike Ramp, a motion with equal ends is never clamped.
  value += (to - from) * share;
  if ((to > from && value > to) || (to < from && value < to)) value = to;
  return value;
}

} // namespace

void effect_animator::Process(float dt) {
  // The animators run at 1.5 times the frame clock. For example, a span of 2 at dt 0.1 gives step
  // 0.15 and share 0.075.
  float step = dt * 1.5f;
  time += step;
  if (time < startTime) return;
  // The first update at or past endTime snaps x, y, scaleX, alpha and angle to their ends and runs
  // onFinish once. It returns before the binding and end checks; later updates run only
  // customMotion.
  if (time >= endTime) {
    if (!finished) {
      x = targetX;
      y = targetY;
      scaleX = scaleXTo;
      alpha = alphaTo;
      angle = angleTo;
      finished = 1;
      if (onFinish) onFinish();
      return;
    }
    if (customMotion) customMotion(&x, &y);
  } else {
    float span = endTime - startTime;
    // A step as long as the whole window skips the ramp, leaving the snap to the next update.
    if (step < span) {
      float share = step / span;
      x = Move(x, startX, targetX, share);
      y = Move(y, startY, targetY, share);
      scaleX = Ramp(scaleX, scaleXFrom, scaleXTo, share);
      scaleY = Ramp(scaleY, scaleYFrom, scaleYTo, share);
      alpha = Ramp(alpha, alphaFrom, alphaTo, share);
      if (alpha < 0) alpha = 0;
      if (alpha > 255) alpha = 255;
      angle = Ramp(angle, angleFrom, angleTo, share);
    }
  }
  if (boundX) *boundX = x + boundOffsetX;
  if (boundY) *boundY = y + boundOffsetY;
  if (time > lifetime) active = 0;
  // A scale ramped below zero ends the slot.
  if (scaleX < 0) active = 0;
  spinAngle += spin * step;
}

void effect_animator::Draw() {
  if (!(startTime < time)) return;
  if (hideAfterEnd && time > endTime) return;
  if (display && sprite) {
    if (blend == 1) display->SetOverlayMode();
    if (blend == 2) display->SetAddMode();
    int a = (int)alpha;
    display->SetBlending(a, a, a, a);
    // Sprites are drawn at half scale and flipped vertically; only x takes the GUI shift.
    display->BlitRotatedScale(x * g_guiShiftX, y, angle + spinAngle, scaleX * 0.5f, scaleY * -0.5f, sprite,
                              false);
    if (blend != 0) display->SetNoBlackEdgesMode();
  }
  if (alsoDraw) alsoDraw(x, y);
}

void ProcessEffectAnimators(float dt) {
  if (g_fadingOutDraw) return;
  // Fast-forward runs every animator twice per frame. An onFinish that sets the stop flag ends
  // both loops at once.
  int passes = GameRects[0].fastForward ? 2 : 1;
  for (int p = 0; p < passes && !g_effectProcessStopHack; ++p)
    for (int i = 0; i < EFFECT_ANIMATORS && !g_effectProcessStopHack; ++i)
      if (EffectAnimators[i].active) EffectAnimators[i].Process(dt);
  g_effectProcessStopHack = 0;
}

void DrawEffectAnimators() {
  if (display) display->SetNoBlackEdgesMode();
  for (effect_animator& a : EffectAnimators)
    if (a.active) a.Draw();
  if (display) {
    display->SetBlending(255);
    display->SetNormalMode();
  }
}

void ClearEffectAnimators() {
  for (effect_animator& a : EffectAnimators) {
    a.active = 0;
    // The callbacks are dropped as well, so a reused slot cannot fire a stale one.
    a.onFinish = nullptr;
    a.alsoDraw = nullptr;
  }
}

void ClearAnimators0_to_29() {
  // This leaves the callbacks in place, unlike ClearEffectAnimators.
  for (int i = 0; i < 29; ++i)
    EffectAnimators[i].active = 0;
}
