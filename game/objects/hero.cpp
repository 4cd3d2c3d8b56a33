// The hero's own step (damping, animation clock, falling out, teleport flight, wall slide,
// companions, sounds, animation choice, dust), its jump, its special abilities and death.
#include <cmath>
#include <cstdlib>

#include "behaviours.h"
#include "game_globals.h"
#include "game_rect.h"
#include "geometry.h"
#include "level_data.h"
#include "level_events.h"
#include "mission_table.h"
#include "particles.h"
#include "smoke.h"
#include "sound_table.h"
#include "surface.h"
#include "touch_controls.h"
#include "trunc_int.h"

namespace {

// The puff frames shared by the running dust and the jump puff; only their frames array is handed
// to AddParticle.
const ParticleFrames kPuffFrames(1, 10);
// Shared by every hero: one dust puff at most every 0.12 s.
float g_dustDelay = 0;

// These are the rows that the ground animation choice may replace; the hero keeps any other row.
bool IsGroundRow(int row) {
  return (row >= ROW_BREATH && row <= ROW_PUSH_WALL) || (row >= ROW_IDLE_FIRST && row <= ROW_IDLE_LAST);
}

// A row outside 0 to HERO_ANIM_ROWS - 1, such as -1, reads as 0 instead of indexing the table.
float RowValue(const float* table, int row) { return row >= 0 && row < HERO_ANIM_ROWS ? table[row] : 0.0f; }

} // namespace

// Damping is applied per call, whatever dt is: at 50 or slower the hero loses 14% of vx, and
// faster 3%. For example, vx 40 becomes 34.4.
void gameRect::ProcessCharacter(float dt) {
  // 1. Damping.
  if (std::fabs(vx) <= 50)
    vx *= 0.86f;
  else
    vx *= 0.97f;

  // 2. The mushroom pose ends in a landing.
  float before = mushroomTimer;
  mushroomTimer -= dt;
  // The landing is switched in only on the call where the timer crosses from non-negative to
  // negative, so once per pose.
  if (before >= 0 && mushroomTimer < 0) SwitchAnimation(ROW_LANDING);
  boostTimer -= dt;

  // 3. Air spin.
  spin -= 23 * dt;
  // Jump sets spin a full turn above spinFloor, so at 23 per second the turn takes about 2π / 23 ≈
  // 0.27 s.
  if (spin < spinFloor) spin = spinFloor;

  // 4. Animation clock.
  frame += RowValue(animFps, animation) * dt;
  // The clock runs at the fps of the base row but is measured against the length of the row shown,
  // which is the override when one is set.
  int shown = animationOverride >= 0 ? animationOverride : animation;
  // A row whose length is 0 ends on every call where the frame has moved past 0.
  if (frame > RowValue(animLength, shown)) {
    frame = 0;
    OnEndAnimation();
  }

  // 5. After the exit.
  if (levelFinished) {
    // After the exit, every later step is skipped: falling out, teleport, companions, sounds and
    // animation choice.
    shield = 0;
    finishTime += dt;
    return;
  }

  // 6. Falling out of the level; a position that is no number is out of it too.
  if (!(y <= (float)g_levelCurrentData.levelBottom + 200 && y >= (float)g_levelCurrentData.levelTop - 1000) ||
      !std::isfinite(x)) {
    // Shield and immunity are cleared first, because Die spares a hero that has either.
    shield = 0;
    if (shieldTimer >= 0) shieldTimer = -1;
    Die();
    return;
  }

  // 7. Teleport flight.
  if (teleporting) {
    // The flight takes up to ten sub-steps per call, each moving at most 89·dt along each axis by
    // the sign of the gap. At dt 0.016 that is 1.424 px per sub-step, or 14.24 px per call.
    for (int i = 0; i < 10; ++i) {
      // The vertical gap is truncated before its sign is taken, so a vertical gap under 1 px gives
      // no vertical step.
      float ex = teleportX - x, ey = (float)TruncToInt(teleportY - y);
      x += 89 * dt * (ex > 0 ? 1.0f : ex < 0 ? -1.0f : 0.0f);
      y += 89 * dt * (ey > 0 ? 1.0f : ey < 0 ? -1.0f : 0.0f);
      ex = teleportX - x;
      ey = teleportY - y;
      // The flight arrives within 2 px (squared distance under 4) and undoes the flags that
      // CustomJump set.
      if (ex * ex + ey * ey < 4) {
        frozen = 0;
        teleporting = 0;
        noCollision = 0;
        drawFlag = 0;
        collides = 1;
        layer = 5;
        break;
      }
    }
  }

  // 8. Wall slide: on a wall and not on a floor.
  if (contactWall > -7 && contactFloor < -7) vy = characterId == 3 ? 0.0f : gravity < 0 ? -40.0f : 40.0f;

  // 9.
  contactWall--;
  contactWallLevel--;
  conveyorCounter--;
  // Die treats a positive shieldTimer as immunity.
  shieldTimer -= dt;
  specialCooldown -= dt;

  // 10. Companions of the shield and the time slow.
  if (shield || timeSlow) {
    // Each companion eases toward its target by the truncated gap times 8·dt. A 100 px gap at dt
    // 0.016 moves 12.8 px, and a gap under 1 px truncates to 0.
    int sdx = TruncToInt(x - 5 - slowX), sdy = TruncToInt(y - slowY);
    slowX += (float)sdx * 8 * dt;
    slowY += (float)sdy * 8 * dt;
    slowDir = sdx < 0 ? -1 : 1;
    // Both shield axes share one wobble, so the target sways diagonally within ±20 px of the
    // centre.
    float wobble = std::sin(g_timef * 3) * 20;
    int hdx = TruncToInt(centerX + wobble - shieldX), hdy = TruncToInt(centerY + wobble - shieldY);
    shieldX += (float)hdx * 6 * dt;
    shieldY += (float)hdy * 8 * dt;
    shieldDir = hdx < 0 ? -1 : 1;
  }

  // 11. Long fall.
  if (framesInAir < 11) {
    // A hero with fewer than 11 frames in the air has its fall clock and scream flag reset, so
    // short hops never scream.
    airTime = 0;
    screamPlayed = 0;
  } else {
    airTime += dt;
    // The scream plays once per fall, after more than a second of long fall, with a random variant
    // from 0 to 4.
    if (airTime > 1 && !screamPlayed) {
      EnginePlaySound(SOUND_CHARACTER_FALL, rand() % 5);
      screamPlayed = 1;
    }
  }
  // In water the fall clock is held at 0, so no scream comes.
  if (waterCounter > 0) airTime = 0;

  // 12. Footsteps.
  if (!(contactFloor > -7) && !(contactCeiling > -7)) {
    // The timer is set to -1, already past either threshold, so the first running call after
    // touching down sounds a step.
    stepTimer = -1;
  } else {
    stepTimer -= dt;
    // A step sounds every 0.27 s, or every 0.189 s under time slow.
    if (stepTimer < (timeSlow ? -0.189f : -0.27f) &&
        (animation == ROW_RUN || animation == ROW_FAST_RUN || animation == ROW_MUSHROOM)) {
      EnginePlaySound(SOUND_RUN_SOLID, 0);
      stepTimer = 0;
    }
  }

  // 13. Air pose.
  if (inAir && animation != ROW_AIR && animation != ROW_FLY)
    SwitchAnimation(flyAnimation ? ROW_FLY : ROW_AIR);

  // 14. Ground animation.
  float speedX = std::fabs(vx);
  // A value of -1 means no ground change. Later tests override earlier ones. With speedAnimation
  // off, speed 120 gives ROW_RUN, while speed 70 matches no test and keeps the current row.
  int a = -1;
  if (speedX < 10 && (animation < ROW_IDLE_FIRST || animation > ROW_IDLE_LAST)) {
    a = ROW_BREATH;
    // An idle variant is chosen with a 1 in 220 chance per call.
    if (rand() % 220 == 0 && noIdle != 1 && idleCount > 0) a = ROW_IDLE_FIRST + rand() % idleCount;
  }
  if (steerable && std::fabs(inputSpeed) > 0 && vx == 0) a = ROW_PUSH_WALL;
  if (speedX > 10 && speedX < 65) a = ROW_SPEED_RUN;
  if (speedAnimation) {
    if (speedX > 10) {
      a = ROW_SPEED_RUN;
      // The speed-run fps follows speed: speed 100 gives 12 fps.
      animFps[ROW_SPEED_RUN] = speedX * 0.12f;
    }
  } else {
    if (speedX >= 115 && speedX < 150) a = ROW_RUN;
    if (speedX >= 200) a = ROW_FAST_RUN;
  }
  // The row is switched only from a ground row, so no other row is cut short here.
  if (a >= 0 && a != animation && IsGroundRow(animation)) SwitchAnimation(HeroRow(a));

  // 15. Running dust.
  g_dustDelay -= dt;
  if (g_dustDelay < 0) {
    g_dustDelay = 0.12f;
    // With speedAnimation on, dust needs a speed of at least 120 in the speed-run row.
    bool puff = speedAnimation ? animation == ROW_SPEED_RUN && speedX >= 120
                               : animation == ROW_RUN || animation == ROW_FAST_RUN;
    if (puff) {
      // The dust lands 20 px behind the facing: x + 28 when facing left, x - 12 when facing right.
      int px = TruncToInt(x + 8 + (dirX < 0 ? 20 : -20));
      int py = TruncToInt(y + 12 - (dirY < 0 ? 1 : 0) - (speedAnimation ? 2 : 0));
      AddParticle((float)dirX * 0.36f, (float)dirY * 0.36f, px, py, 0, 0, 0, 0, kPuffFrames.frames, 0.08f,
                  1000);
    }
  }

  // 16. Mushroom pose.
  if (mushroomTimer > 0) {
    // For ROW_LANDING with any character but 0, the override stays as it was on the previous call.
    switch (animation) {
    case ROW_ON_WALL:
      animationOverride = ROW_MUSHROOM_ON_WALL;
      break;
    case ROW_WALL_LANDING:
      animationOverride = ROW_MUSHROOM_WALL_LANDING;
      break;
    case ROW_AIR:
      animationOverride = ROW_MUSHROOM_AIR;
      break;
    case ROW_LANDING:
      if (characterId == 0) animationOverride = ROW_MUSHROOM_LANDING;
      break;
    default:
      animationOverride = ROW_MUSHROOM;
      break;
    }
  } else {
    animationOverride = -1;
  }
}

void gameRect::Jump() {
  // A finished hero neither jumps nor counts a jump.
  if (levelFinished) return;
  inBubble = 0;
  airTime = 0;
  screamPlayed = 0;
  // The mission and the float timer are counted even when the allowance then refuses the jump.
  Missions[MISSION_JUMPER].AddToCounter(1.0f);
  if (characterId == 2) floatTimer = 100;
  // With no allowance there is no puff, sound, kick or gravity flip.
  if (jumpAllowance <= 0) return;

  AddParticle(0.5f, 0.5f, TruncToInt(centerX), TruncToInt(centerY + 4), 0, 0, 3, 0, kPuffFrames.frames, 0.08f,
              1000);

  // The air jump (more than 10 frames after the last contact) spins and spends the allowance.
  if (sinceContact < -60 || jumpFlag) {
    // An air jump costs 10, so an allowance of 10 gives one air jump.
    jumpAllowance -= 10;
    if (characterId != 4) {
      // The spin ends at the velocity's angle less a quarter turn and starts one full turn above
      // it.
      spinFloor = std::atan2(vy, vx) - (float)M_PI_2;
      spin = spinFloor + 2 * (float)M_PI;
    }
    spinDirection = vx < 0 ? 1.0f : -1.0f;
    // Character 7 always spins the same way, whatever vx is.
    if (characterId == 7) spinDirection = -1;
  }

  if (waterCounter > 0) {
    EnginePlaySound(SOUND_WATER_SPLASH, 0);
  } else if (sandCounter > 0) {
    EnginePlaySound(SOUND_SAND_SPLASH, rand() % 3);
  } else {
    // For example, after an air jump takes the allowance from 10 to 0, the double-jump sound
    // plays.
    bool spent = jumpAllowance < 1;
    EnginePlaySound(spent ? SOUND_DOUBLE_JUMP : SOUND_JUMP, rand() % 3);
    if (characterId == 0 && rand() % 2 == 0)
      EnginePlaySound(spent ? SOUND_DOUBLE_JUMP_VOICE : SOUND_JUMP_VOICE, rand() % 7);
  }

  jumpHoldTimer = 0.2f;

  // Wall jump: a side contact within the last 14 updates kicks away from the wall.
  if (contactSide > -14) {
    // The kick scales with input: input 0 gives 800 × 0.33 = 264, and input 300 gives 792, both
    // times dirX. Character 3 gets no kick.
    kickX = characterId == 3 ? 0.0f : (float)dirX * 800 * ((std::fabs(inputSpeed) / 300) * 0.66f + 0.33f);
    if (fast) kickX *= 0.75f;
  }

  if (flipGravityOnJump) gravity = -gravity;
  if (attached) {
    // The held object is released only when attachedSlot is a valid slot.
    if (attachedSlot >= 0 && attachedSlot < GAME_RECTS) GameRects[attachedSlot].holdState = 2;
    attached = 0;
  }
  jumped = 1;
}

// Whether CustomJump succeeded is dropped here.
void gameRect::PerformSpecial() { CustomJump(); }

bool gameRect::CustomJump() {
  // During a teleport flight the special counts as done, with no effect and no cooldown.
  if (teleporting) return true;
  switch (characterId) {
  case 1:
  case 3:
  case 4:
    if (characterId == 1) {
      impulseX = (float)dirX * 1000;
    } else if (characterId == 3) {
      impulseY = -2000;
      vy = 0;
    } else {
      impulseY = 2000;
    }
    EnginePlaySound(SOUND_DEATH, 2);
    specialCooldown = specialCooldownMax;
    return true;
  case 5:
    // A short teleport through walls: the nearest free place behind the hero's facing.
    for (int d = 2; d <= 204; d += 2) {
      float shift = (float)d * (float)dirX;
      myRect test(box.left - shift - 1, box.top - 1, box.right - shift + 1, box.bottom + 1);
      bool free = true;
      for (int i = 1; i < GAME_RECTS && free; ++i) {
        const gameRect& o = GameRects[i];
        // Inactive and noCollision objects do not block a place.
        if (!o.active || o.noCollision) continue;
        myRect r = test;
        r.Intersect(o.box);
        if (!r.IsEmpty()) free = false;
      }
      if (!free) continue;
      EnginePlaySound(SOUND_TELEPORT, 0);
      teleporting = 1;
      teleportX = x - shift;
      teleportY = y;
      frozen = 1;
      noCollision = 1;
      drawFlag = 1;
      collides = 0;
      layer = 19;
      // The hero stays frozen, without collision, on layer 19, until ProcessCharacter flies it
      // within 2 px of the target.
      UpdateCoordinates();
      specialCooldown = specialCooldownMax;
      return true;
    }
    // When no place is free within 204 px, the teleport fails without cooldown.
    return false;
  case 2:
    specialCooldown = specialCooldownMax;
    return true;
  default:
    return false;
  }
}

void gameRect::Die() {
  // Repeated calls after the first have no effect.
  if (dead) return;
  if (projectile) {
    EnginePlaySound(SOUND_EXPLOSION, 0);
    dead = 1;
    gameRect& hero = GameRects[0];
    int dx = TruncToInt(centerX - hero.centerX), dy = TruncToInt(centerY - hero.centerY);
    // The hero dies when dx² + dy² is below radius; the long long keeps the squares from
    // overflowing int.
    if ((long long)dx * dx + (long long)dy * dy < radius) hero.Die();
    vx = vy = 0;
    collides = 0;
    collidesWithHero = 0;
    // The explosion plays once, from frame 2 of 16 at 20 fps.
    oneShotAnimation = 1;
    firstFrame = 2;
    frameCount = 16;
    frame = 2;
    fps = 20;
    return;
  }
  if (breakable) {
    active = 0;
    Surface* piece = RectSprite(type, 0);
    // One piece for each 7-pixel cell of the box.
    ForEachDebrisCell(box.left, box.top, (double)box.right - box.left, (double)box.bottom - box.top, 7,
                      [&](int x, int y) {
                        // Each piece lives 800 to 1300, with random spin and velocity.
                        AddSmoke2(piece, x, y, TruncToInt(randFloat(800, 1300)), 0, randFloat(-7, 7),
                                  TruncToInt(randFloat(-300, 300)), TruncToInt(randFloat(-200, 200)),
                                  randFloat(0.04f, 0.1f), 0, 255, 0, 0, 1);
                      });
    return;
  }
  // Objects that are neither projectile, breakable nor hero do nothing when they die.
  if (type != HERO_TYPE) return;

  if (shield) {
    // The shield takes the blow and leaves two seconds of immunity.
    EnginePlaySound(SOUND_DEATH, 0);
    shieldTimer = 2;
    shield = 0;
    return;
  }
  if (shieldTimer > 0) return;

  g_levelCurrentData.deaths += 1;
  g_levelCurrentData.sinceRespawn = 0;
  Missions[MISSION_UNDYING].AddToCounter(1.0f);
  Missions[MISSION_IMMORTAL].AddToCounter(1.0f);
  pose = 0;
  mushroomTimer = -1;
  inBubble = 0;
  layer = 10000;
  jumped = 0;
  dead = 1;
  dirY = 1;
  inAir = 0;
  steerable = 0;
  RmoveCenterCur.x = 0;
  bRightPressed = bLeftPressed = bJumpPressed = bEnterPressed = false;
  // Each kind counts toward the mission of its name: "Electroman" and "Torch".
  switch (deathKind) {
  case 1:
    SwitchAnimation(ROW_DEATH_ELECTRIC);
    Missions[MISSION_ELECTROMAN].AddToCounter(1.0f);
    EnginePlaySound(SOUND_DEATH_ELECTRIC, 0);
    break;
  case 2:
    SwitchAnimation(ROW_DEATH_FIRE);
    Missions[MISSION_TORCH].AddToCounter(1.0f);
    EnginePlaySound(SOUND_DEATH_FIRE, 0);
    break;
  default:
    SwitchAnimation(ROW_DEATH_DEBRIS);
    EnginePlaySound(SOUND_DEATH_LIGHT, rand() % 3);
    break;
  }
  if (characterId == 0) EnginePlaySound(SOUND_DEATH, rand() % 3);
  g_characterDieHook();
  // Unlike Jump, this releases every slot, not only attachedSlot.
  if (attached)
    for (gameRect& r : GameRects)
      r.holdState = 2;
  if (deathKind == 0) {
    // The debris death scatters 12 pieces from frames 13 to 18 of its row within ±16 px.
    for (int i = 0; i < 12; ++i)
      AddSmoke2(CharacterSprite(ROW_DEATH_DEBRIS, 13 + rand() % 6), TruncToInt(x + randFloat(-16, 16)),
                TruncToInt(y + randFloat(-16, 16)), 1000, 0, -0.01f, (int)randFloat(-200, 200),
                (int)randFloat(-200, 300), randFloat(0.5f, 0.7f), 0, 255, 0, 0, 4);
    // Character 7 also scatters 20 puffs of its breath frame.
    if (characterId == 7)
      for (int i = 0; i < 20; ++i)
        AddSmoke2(CharacterSprite(ROW_BREATH, 0), TruncToInt(x + randFloat(-16, 16)),
                  TruncToInt(y + randFloat(-16, 16)), (int)randFloat(900, 1300), 0, -0.01f,
                  (int)randFloat(-200, 200), (int)randFloat(-500, 300), randFloat(0.1f, 0.3f), 0, 255, 0, 0,
                  4);
  }
}
