// Floating texts: start, motion, fading and drawing.
#include "fly_texts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display.h"
#include "geometry.h"
#include "hge_font.h"
#include "quest_state.h"
#include "sprite_tables.h"

// A text with active 0 is a free slot, and AddFlyText takes the lowest one.
flyingtext FlyText[FLY_TEXTS];
int fadeSpeed = 160;

void flyingtext::Init(int px, int py, int pvx, int pvy, const char* message, FlyTextType t) {
  active = 1;
  x = (float)px;
  y = (float)py;
  vx = (float)(pvx - 5 + rand() % 15);
  vy = (float)pvy;
  snprintf(text, sizeof text, "%s", message ? message : "");
  type = t;
  alpha = 500;
  time = 0;
  scale = 0;
  scaleSpeed = 3.0f;
  scaleDirection = 1.0f;
  letterTracking = 0;
  // A random phase of 0 to 14 radians keeps texts added together from swaying in step.
  phase = (float)(rand() % 15);
  unused1 = unused2 = 0;
  wobbleY = 0;
  // Type 3 falls to the default case. Screen and level texts start at alpha 340 or 420 and rise at
  // two thirds of vy. The large type starts at 1000, keeps its own velocity and grows three times
  // slower.
  switch (t) {
  case 0:
  case 1:
  case 2:
    wobbleX = 40;
    alpha = 340;
    vx = 0;
    vy = pvy / 1.5f;
    scale = 0;
    break;
  case 4:
    wobbleX = 7;
    alpha = 1000;
    vx = (float)pvx;
    vy = (float)pvy;
    scaleSpeed = 1.0f;
    letterTracking = -24;
    break;
  default:
    wobbleX = 7;
    alpha = 420;
    vx = 0;
    vy = pvy / 1.5f;
    break;
  }
}

void flyingtext::Process(float dt) {
  time += dt;
  // Sideways speed is recomputed each step as a cosine, so wobbleX 40 sways the text at up to 40
  // units a second. wobbleY is 0 after Init, which leaves vy constant.
  if (wobbleX != 0) vx = wobbleX * cosf(time * 13 + phase);
  if (wobbleY != 0) vy = wobbleY * sinf(time * 13 + phase);
  x += vx * dt;
  y += vy * dt;
  // At the default 160 a second, a text starting at 340 turns translucent after about 0.53 s and
  // dies after (340 - 32) / 160, about 1.9 s.
  alpha -= fadeSpeed * dt;
  if (alpha < 32) active = 0;
  // Scale grows until Draw flips scaleDirection past the type's reversal point, then shrinks to 0
  // and stays there.
  scale += scaleDirection * dt * scaleSpeed;
  if (scale < 0) scale = 0;
}

void flyingtext::Draw(Display* d) {
  if (!d) return;
  // At 255 and above, the text is drawn with whatever alpha the tint already has.
  if (alpha < 255) d->SetBlending((int)alpha);
  struct Look {
    hgeFont* font;
    float reversal;
    bool level; // level coordinates
    ColorRGB colour;
  };
  Look look;
  switch (type) {
  case FLY_SCREEN:
    look = {FontInterface, 2.0f, false, ColorRGB(255, 255, 50)};
    break;
  case FLY_LEVEL_GREEN:
    look = {Font1, 1.6f, true, ColorRGB(55, 250, 50)};
    break;
  case FLY_LEVEL_BLUE:
    look = {Font1, 1.6f, true, ColorRGB(55, 70, 255)};
    break;
  case FLY_SCREEN_LARGE:
    look = {FontLarge, 2.1f, false, ColorRGB(255, 255, 0)};
    break;
  default:
    look = {Font1, 1.6f, true, ColorRGB(255, 255, 0)};
    break;
  }
  if (scale > look.reversal) scaleDirection = -1.0f;
  // Fonts that were never made draw nothing.
  if (look.font) {
    float px = look.level ? x - g_shiftX : x, py = look.level ? y - g_shiftY : y;
    if (type == FLY_SCREEN) look.font->SetScale(scale < 0.7f ? scale : 0.7f);
    if (type == FLY_SCREEN_LARGE) {
      // Tracking widens by 0.2 each draw from -24, so the spreading follows the frame rate;
      // afterwards the font is set back to -16.
      letterTracking += 0.2f;
      look.font->SetTracking(letterTracking);
    }
    look.font->Render(px, py, 2, text, look.colour);
    // Leaves the interface font at scale 0.5 and the other fonts at 1.0 for whatever draws next.
    look.font->SetScale(type == FLY_SCREEN ? 0.5f : 1.0f);
    if (type == FLY_SCREEN_LARGE) look.font->SetTracking(-16);
  }
  // Restores full alpha with a white tint for later blits.
  d->SetBlending(255);
}

void AddFlyText(int x, int y, int vx, int vy, const char* text, FlyTextType type) {
  for (flyingtext& t : FlyText)
    if (!t.active) {
      t.Init(x, y, vx, vy, text, type);
      return;
    }
}

void ProcessFlyTexts(float dt) {
  for (flyingtext& t : FlyText)
    if (t.active == 1) t.Process(dt);
}

void DrawFlyTexts(Display* d) {
  for (flyingtext& t : FlyText)
    if (t.active == 1) t.Draw(d);
}

void ClearFlyTexts() {
  for (flyingtext& t : FlyText)
    t.active = 0;
}
