// Drawing one level object or the hero: the off-screen test, the sprite with its facing, frame and
// scale, the per-type extras drawn before it, and the values derived after a level load.
#include <cmath>
#include <cstdlib>

#include "display.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "object_types.h"
#include "quest_state.h"
#include "sprite_tables.h"
#include "surface.h"
#include "trunc_int.h"

namespace {

// The frame of a looping animation: objects of one type run out of phase by their slot.
int LoopFrame(int slot, float fps, int frameCount) {
  // With no frames there is nothing to cycle through, and the modulo below would divide by zero.
  if (frameCount < 1) return 0;
  // The phase is 4.5 frames per slot plus fps times the clock. For example, slot 2 at fps 10 and
  // g_timef 1.3 gives 9 + 13 = 22, which with four frames is frame 22 % 4 = 2. Taking fmod by a
  // whole multiple of frameCount keeps the value small before truncation and leaves the selected
  // frame unchanged.
  double t = std::fmod((double)slot * 4.5 + (double)fps * (double)g_timef, (double)frameCount * 1e6);
  int f = TruncToInt(t) % frameCount;
  // A negative clock gives a negative remainder, which is shifted into 0..frameCount-1: -3 with
  // four frames becomes 1.
  return f < 0 ? f + frameCount : f;
}

// A flat index over two rows of 20, so 25 is g_pixie[1][5]; any index outside 0..39 yields no
// sprite.
Surface* FlatPixie(int i) { return i >= 0 && i < 40 ? g_pixie[i / 20][i % 20] : nullptr; }
// The same over ten rows of 20 particle frames, 0..199.
Surface* FlatParticle(int i) { return i >= 0 && i < 200 ? g_Particles[i / 20][i % 20] : nullptr; }

// The sprite of a type and frame, loading a deferred picture on first use.
Surface* ObjectSprite(int type, int frame) {
  // RectSprite yields nothing while a picture is still deferred; the placeholder for that type and
  // frame loads it, and the lookup is tried once more.
  Surface* s = RectSprite(type, frame);
  // The bounds are checked before g_rectDummies is indexed, so an out-of-range type or frame
  // returns whatever RectSprite gave.
  if (!s && type >= 0 && type < RECTS_TYPES && frame >= 0 && frame < RECTS_FRAMES &&
      g_rectDummies[type][frame]) {
    g_rectDummies[type][frame]->UseMeToLoad(type, frame);
    s = RectSprite(type, frame);
  }
  return s;
}

} // namespace

// Derives per-type values from custom1 and custom2 once a level is loaded. For the guns and the
// blinking block, a custom2 of 20 gives behaviourRate 5 - 2 = 3.
void gameRect::UpdateParametersAfterLoad() {
  switch (type) {
  case TYPE_BLINKING_BLOCK:
    frame = custom1 / 1000 + custom2 / 100;
    behaviourRate = 5 - custom2 / 10;
    break;
  case TYPE_GUN:
  case TYPE_ROCKET_GUN:
  case TYPE_BONUS_GUN:
  case TYPE_ROCKET_POD:
  case TYPE_SILENT_GUN:
    behaviourRate = 5 - custom2 / 10;
    break;
  case TYPE_SWARM:
    // Refreshed first so that the members scatter around the current centre.
    UpdateCoordinates();
    for (int i = 0; i < SWARM_MEMBERS; ++i) {
      // For a swarm, animFps and animLength hold each member's x and y, each within 90 px of the
      // centre (rand() % 181 - 90 spans -90..90). CustomDrawPre draws the members at these points.
      animFps[i] = centerX + (float)(rand() % 181 - 90);
      animLength[i] = centerY + (float)(rand() % 181 - 90);
    }
    break;
  default:
    break;
  }
}

bool gameRect::isRejectDraw() {
  // A laser is never culled by its box.
  if (laser) return false;
  // The view is the screen size in world units, so a scale of 2 halves it; a scale of 0 or below
  // counts as 1.
  float s = g_gameScreenScale > 0 ? g_gameScreenScale : 1.0f;
  // A rotated object swaps width and height.
  int w = TruncToInt((rotated ? height : width)), h = TruncToInt((rotated ? width : height));
  w = TruncToInt(w * customSize);
  h = TruncToInt(h * customSize);
  int viewW = TruncToInt(MAXX / s), viewH = TruncToInt(MAXY / s);
  const float m = 5;
  if (draw2Point) {
    // Two-point objects are tested around their centre, using half the larger base side.
    float half = (float)(TruncToInt(std::fmax(baseWidth, baseHeight)) / 2);
    if (centerX + half + g_drawShiftX < -m || centerY + half + g_drawShiftY < -m) return true;
    if (centerX - half + g_drawShiftX > viewW + m || centerY - half + g_drawShiftY > viewH + m) return true;
    return false;
  }
  float sx = x + g_drawShiftX, sy = y + g_drawShiftY;
  if (sx > viewW + m || sy > viewH + m) return true;
  // Left and top are rejected only when the object lies beyond both its own size and its aux
  // extent, so a water or sand column reaching further stays drawn. With width 40 and auxX 0, sx
  // -46 is rejected and sx -44 is drawn.
  if (sx < -m - w && sx < -m - auxX) return true;
  if (sy < -m - h && sy < -m - auxY) return true;
  return false;
}

void gameRect::Draw() {
  // noCull keeps an off-screen object drawing; hidden or no display stops it regardless.
  if ((isRejectDraw() && !noCull) || hidden || !display) return;
  if (!noTint) display->SetBlending(color[0], color[1], color[2], color[3]);
  // The extras come before the sprite and may set drawFlag to replace the sprite entirely, as the
  // mini-game line and auto-rotating objects do.
  CustomDrawPre();
  if (drawFlag) return;
  // Facing follows horizontal speed only beyond 1 px/s either way, so a near-stop keeps the last
  // facing.
  if (vx > 1) dirX = 1;
  if (vx < -1) dirX = -1;
  // On level 0, each type drawn is marked in debug_registerSprites.
  if (g_levelSelected == 0 && type >= 0 && type < OBJECT_TYPES) debug_registerSprites[type] = 1;

  float cx = centerX + g_drawShiftX, cy = centerY + g_drawShiftY;
  if (slot == 0 || type == HERO_TYPE) {
    // The extras follow even while the hero itself is not shown: its appearance marker plays through
    // the start wait, and the mini-game hero's body is drawn there.
    [&] {
      // In the air, pose is added to the row: pose 3 on ROW_AIR picks the row 3 further on.
      int row = animationOverride >= 0 ? animationOverride : animation + (inAir ? pose : 0);
      // During the 0.5 s start wait, or while attached, no hero sprite is drawn, but blending is
      // still reset and CustomDraw still runs.
      if (spawnTime < 0.5f || attached) {
        display->SetBlending(255, 255, 255, 255);
        return;
      }
      Surface* s = CharacterSprite(row, TruncToInt(frame));
      if (!s) return;
      if (inAir || row == ROW_AIR) {
        float angle;
        // The sprite spins while spin exceeds spinFloor; otherwise it points along the velocity,
        // less a quarter turn.
        if (spin > spinFloor)
          angle = spin * spinDirection;
        else
          angle = std::atan2(vy, vx) - (float)M_PI_2;
        // Character 4 always faces its velocity and adds a turn of 16 radians per second in its
        // facing.
        if (characterId == 4) angle = std::atan2(vy, vx) - (float)M_PI_2 + g_timef * 16 * (float)dirX;
        if (row == ROW_IDLE_FIRST) angle -= (float)M_PI_2;
        // Speed lessens the flattening: 100 px/s gives 0.06 - 0.2 = -0.14, and from about 316 px/s
        // the clamp holds it at -0.01. Water and sand fix it at -0.03, and the exit and bubble
        // rows draw unsquashed.
        float squash = std::sqrt(vx * vx + vy * vy) * 0.0006f - 0.2f;
        if (squash > -0.01f) squash = -0.01f;
        if (waterCounter > 0 || sandCounter > 0) squash = -0.03f;
        if (row == ROW_EXIT_DOOR || row == ROW_IN_BUBBLE) squash = 0;
        // drawFlagHero draws the sprite upright, without turn or squash, and mirrored by facing.
        if (drawFlagHero)
          DrawTurned(cx + 1, cy - 3, 0, (float)dirX * scale * heroScale, -scale * heroScale, s);
        else
          DrawTurned(cx + 1, cy - 3, angle, -(float)dirX * scale * heroScale, scale * (heroScale + squash),
                     s);
      } else {
        // On the ground the sprite is offset by facing. A dirY of -1, set on a ceiling contact,
        // makes the vertical scale positive and so draws the hero mirrored vertically.
        DrawTurned(cx + (dirX < 0 ? 1.0f : -1.0f), cy + (dirY < 0 ? 3.0f : -3.0f), 0,
                   heroScale * (float)dirX * scale, -heroScale * scale * (float)dirY, s);
      }
      // No 0.45 overlay for characters above 2: no character's art holds a picture for it.
      display->SetBlending(255, 255, 255, 255);
    }();
    CustomDraw();
    return;
  }

  // One-shot objects show their own frame, advanced in Process; looping ones derive it from the
  // clock.
  int f = oneShotAnimation ? TruncToInt(frame) : LoopFrame(slot, fps, frameCount);
  Surface* s = ObjectSprite(type, f);
  if (s) {
    if (!draw2Point) {
      // The sprite is drawn 0.5 % larger, except water and sand, which draw at their exact size.
      float overlap = water || sand ? 1.0f : 1.005f;
      float sx = (flipX ? -0.5f : 0.5f) * customSize * overlap;
      float sy = (flipY ? 0.5f : -0.5f) * customSize * overlap;
      // Turned by no angle rather than scaled: a negative vertical scale then draws the sprite upright,
      // as it does for the hero, where the plain scaled blit would mirror it upside down.
      DrawTurned(cx, cy, rotated ? (float)M_PI_2 : 0.0f, rotated ? sy : sx, rotated ? sx : sy, s);
    } else {
      // The sprite is turned along the segment from (x, y) to (x2, y2); drawMode2 anchors it at
      // the second point instead of the centre.
      float angle = std::atan2(y2 - y, x2 - x) + (rotated ? (float)M_PI_2 : 0.0f);
      float k = customSize * 0.5f;
      float px = drawMode2 ? x2 + g_drawShiftX : cx, py = drawMode2 ? y2 + g_drawShiftY : cy;
      DrawTurned(px, py, angle, k, flipY ? -k : k, s);
    }
  }
  CustomDraw();
}

void gameRect::CustomDrawPre() {
  if (!display) return;
  float t = g_timef;
  float cx = centerX + g_drawShiftX, cy = centerY + g_drawShiftY;
  // tick30 counts 30 per second and is held non-negative, so the modulos below pick frames 0..9 or
  // 0..7.
  int tick30 = TruncToInt(t * 30);
  if (tick30 < 0) tick30 = 0;

  if (type == HERO_TYPE) {
    if (shieldTimer > 0) {
      // v swings between 0 and 200 as shieldTimer runs, lowering the last two blending values so
      // the hero blinks.
      int v = TruncToInt(std::sin(shieldTimer * 50) * 100 + 100);
      display->SetBlending(255, 255, v, v);
    }
    // The slow and shield markers loop pixie frames 0..9 and 20..29, mirrored when their direction
    // is negative.
    if (timeSlow)
      DrawScaled(slowX + g_drawShiftX, slowY + g_drawShiftY, customSize * 0.4f * (slowDir < 0 ? -1.0f : 1.0f),
                 customSize * 0.4f, FlatPixie(tick30 % 10));
    if (shield)
      DrawScaled(shieldX + g_drawShiftX, shieldY + g_drawShiftY,
                 customSize * 0.4f * (shieldDir < 0 ? -1.0f : 1.0f), customSize * 0.4f,
                 FlatPixie(20 + tick30 % 10));
    // Teleporting loops particle frames 60..67 at x, y rather than at the centre.
    if (teleporting)
      DrawScaled(x + g_drawShiftX, y + g_drawShiftY, 0.5f, 0.5f, FlatParticle(60 + tick30 % 8));
  }
  if (type == TYPE_MINIGAME_LINE) {
    // drawFlag makes Draw skip the regular sprite; the line is drawn centred on the screen
    // instead.
    drawFlag = 1;
    if (g_currentMode == MODE_MINI_GAME) width += 100;
    UpdateCoordinates();
    DrawTurned((float)(MAXX / 2), y + g_drawShiftY, 0, scale * 2.5f, scale * -0.5f, ObjectSprite(type, 0));
  }
  if (type == TYPE_WATER) {
    Surface* tile = ObjectSprite(type, 10);
    float limX = MAXX / g_gameScreenScale, limY = MAXY / g_gameScreenScale;
    // The column is bounded by its depth; a file cannot make it longer than the view needs.
    for (int d = TruncToInt(height); d < auxY && d < 100000; d += 40) {
      float x1 = x - 1 + g_drawShiftX, y1 = y + d - 1 + g_drawShiftY;
      if (x1 < limX && y1 < limY && x1 > -42 && y1 > -42 && tile)
        display->BlitStretch(x1, y1, x1 + 42, y1 + 42, tile);
    }
  }
  if (type == TYPE_SAND) {
    // Sand cycles tile frames 10 to 13 and draws every tile without the view test.
    Surface* tile = ObjectSprite(type, 10 + LoopFrame(0, fps, 4));
    for (int d = TruncToInt(height); d < auxY && d < 100000; d += 40) {
      float x1 = x - 1 + g_drawShiftX, y1 = y + d - 1 + g_drawShiftY;
      if (tile) display->BlitStretch(x1, y1, x1 + 42, y1 + 42, tile);
    }
  }
  // The fan's blade turns at 2 radians per second, 2 px off centre toward its flipped side.
  if (type == TYPE_FAN)
    DrawTurned(cx, cy + (flipY ? -2.0f : 2.0f), 2 * t, customSize * 0.5f, customSize * 0.5f,
               ObjectSprite(TYPE_FAN, 1));
  // Add mode is set before the swarm, the turning parts and every extra below for an additive
  // object.
  if (additive) display->SetAddMode();
  if (swarm) {
    // In the level editor the swarm also shows frame 1 at its centre.
    if (g_currentMode == MODE_LEVEL_EDITOR) DrawTurned(cx, cy + 2, 2 * t, 1.5f, 1.5f, ObjectSprite(type, 1));
    // A custom1 of 55 gives 5 members, capped at SWARM_MEMBERS; a custom2 of 0 draws each at scale
    // 0.5.
    int n = TruncToInt(custom1 / 10);
    if (n > SWARM_MEMBERS) n = SWARM_MEMBERS;
    float k = custom2 / 500 + 0.5f;
    for (int i = 0; i < n; ++i)
      DrawScaled(animFps[i] + g_drawShiftX, animLength[i] + g_drawShiftY, k, k, ObjectSprite(type, 1));
  }
  // The turn runs at fps radians per second, reversed when flipY is positive.
  float turn = fps * t * (flipY > 0 ? -1.0f : 1.0f);
  if (rotatingPart) DrawTurned(cx, cy, turn, customSize * 0.5f, customSize * -0.5f, ObjectSprite(type, 1));
  // Auto-rotation replaces the sprite with its own frame 0, turning.
  if (autoRotation) {
    drawFlag = 1;
    DrawTurned(cx, cy, turn, customSize * 0.5f, customSize * -0.5f, ObjectSprite(type, 0));
  }
  // Turrets, projectiles, monsters and lasers all face blockAngle turned half round.
  float a = blockAngle + (float)M_PI;
  if (projectile && !dead) DrawTurned(cx, cy, a, scale * 0.5f, scale * 0.5f, ObjectSprite(type, 1));
  if (cannon) DrawTurned(cx, cy, a, 0.5f, 0.5f, ObjectSprite(type, 1));
  if (monster && !dead)
    DrawTurned(cx, cy, a, scale * 0.5f, scale * 0.5f, ObjectSprite(type, TruncToInt(frame)));
  if (guns) {
    DrawTurned(cx, cy, a, 0.5f, 0.5f, ObjectSprite(type, 1));
    // While fireTimer is below 0.5, a fireball frame pulses on the gun with its scale swinging
    // between -0.3 and 0.3, so every other swing is mirrored.
    if (type == TYPE_GUN && fireTimer < 0.5f) {
      float k = std::sin(20 * t) * 0.3f;
      DrawTurned(cx, cy, a, k, k, ObjectSprite(TYPE_GUN_FIREBALL, 1));
    }
  }
  if (laser) {
    DrawTurned(cx, cy, a, 0.5f, 0.5f, ObjectSprite(type, 1));
    // The beam is anchored custom1 pixels back along the facing.
    int len = TruncToInt(custom1);
    if (fireTimer > 0) {
      // The beam's length scale is len / div: a custom2 of 20 gives div 40, so a 200 px beam draws
      // at -5. A div of 0 (custom2 -380) draws at scale 0 rather than divide. The thickness is
      // fireTimer times 0.4 to 0.6.
      float div = custom2 / 10 + 38;
      DrawTurned(cx - std::cos(a) * (float)len, cy - std::sin(a) * (float)len, a,
                 div != 0 ? -((float)len / div) : 0, fireTimer * (std::sin(50 * t) * 0.1f + 0.5f),
                 ObjectSprite(type, 2));
    }
  }
  if (type == TYPE_MUSHROOM || type == TYPE_SECRET_ITEM) {
    // Two halo frames, at 0 and 45 degrees, breathe between 0.25 and 0.45 out of phase with each
    // other.
    float s1 = std::sin(3 * t) * 0.1f + 0.35f, s2 = std::cos(3 * t) * 0.1f + 0.35f;
    float s3 = std::sin(2.3f * t) * 0.04f + 0.45f;
    DrawTurned(cx, cy, 0, s1, s1, ObjectSprite(type, 2));
    DrawTurned(cx, cy, (float)M_PI_4, s2, s2, ObjectSprite(type, 2));
    if (type == TYPE_MUSHROOM) {
      DrawTurned(cx, cy, 0, s3, -s3, ObjectSprite(type, 1));
    } else {
      // The item shown is |custom1| / 6, truncated: custom1 30 shows item 5, and an index beyond
      // 99 shows nothing.
      int item = TruncToInt(std::fabs(custom1 / 6));
      if (item >= 0 && item < 100) DrawTurned(cx, cy, 0, s3, -s3, g_secretItems[item]);
    }
  }
}
