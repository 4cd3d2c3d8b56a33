// The effect animator: a pool of 100 scripted sprite animations, each moving one sprite to a
// target while its scale, alpha and angle ramp in a time window, with callbacks.
#pragma once

#include "quellar_types.h"

class Surface;

struct effect_animator {
  u8 active;
  float startX, startY;
  float x, y;
  float targetX, targetY;
  float time; // seconds since Init, already at the animators' pace
  float lifetime;
  float startTime, endTime;
  float scaleX, scaleY;
  float scaleXFrom, scaleXTo;
  float scaleYFrom, scaleYTo;
  float angle, angleFrom, angleTo;
  float alpha, alphaFrom, alphaTo;
  float spin;
  float spinAngle;
  int blend; // 0 normal, 1 overlay, 2 additive
  u8 finished;
  u8 hideAfterEnd;
  char text[128];
  int fontId;
  void (*onFinish)();
  void (*alsoDraw)(float x, float y);
  void (*customMotion)(float* x, float* y);
  float* boundX;
  float* boundY;
  float boundOffsetX, boundOffsetY;
  Surface* sprite;

  void Init(Surface* sprite, int x0, int y0, int x1, int y1, float t0, float t1, float scaleFrom,
            float scaleTo, float alphaFrom, float alphaTo, float angleFrom, float angleTo, float spin,
            int blend);
  // Nothing in this game calls BindToUs, Unbind or AddText; kept with the animator.
  void BindToUs(float* bx, float* by, float offsetX, float offsetY);
  void Unbind();
  void AddText(const char* text, int fontId);
  void Process(float dt);
  void Draw();
};

enum { EFFECT_ANIMATORS = 100 };
extern effect_animator EffectAnimators[EFFECT_ANIMATORS];
// Set to stop the current processing pass; cleared after every ProcessEffectAnimators.
extern u8 g_effectProcessStopHack;

// Stands still while a screen being faded out draws (g_fadingOutDraw).
void ProcessEffectAnimators(float dt);
// Draws the active slots in index order, so that higher slots draw on top.
void DrawEffectAnimators();
void ClearEffectAnimators();
// Slots 0-28: the level-end script's first phase.
void ClearAnimators0_to_29();
