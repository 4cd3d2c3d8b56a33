// Object behaviours that chase, shoot, catch, carry or kill the hero: birds, guns and their
// projectiles, laser turrets, traps, homing projectiles, monsters, flying saucers, bubbles,
// balloons, lethal circles, chainsaws and lethal boxes.
#include <cmath>
#include <cstdlib>

#include "behaviours.h"
#include "draw_order.h"
#include "game_modes.h"
#include "game_rect.h"
#include "geometry.h"
#include "mission_table.h"
#include "object_types.h"
#include "recordings.h"
#include "smoke.h"
#include "sound_table.h"
#include "trunc_int.h"

namespace {

// Ten small steps toward pointing from the object at the hero: the angle difference is to the
// direction from the hero to the object, so the step drives the angle half a turn past it.
void TurnTowardHero(float& angle, const HeroReach& r, float rate) {
  float target = std::atan2((float)r.dy, (float)r.dx);
  // Each of the ten increments re-reads the angle it has just changed, so the total turn per call
  // is up to ten times rate times compareAngles' result, not one fixed jump.
  for (int i = 0; i < 10; ++i)
    angle += compareAngles(angle, target) * rate;
}

// Always acts on slot 0, the hero, and stores the kind on it before Die runs.
void KillHero(int kind) {
  gameRect& hero = GameRects[0];
  hero.deathKind = kind;
  hero.Die();
}

int DeathKindOf(const gameRect& o, int kind) {
  // Fire is tested after electric, so an object with both flags gives 2; with neither, the kind
  // passed in is returned unchanged.
  if (o.electric) kind = 1;
  if (o.fire) kind = 2;
  return kind;
}

// Jaws (traps) and lethal boxes share the inner rectangle; a rotated object has its sides swapped.
myRect InnerBox(const gameRect& o, int marginX, int marginY) {
  // A rotated object ignores the margins and uses height for the horizontal extent. For example,
  // width 100 and height 50 at margins 0 give (x+2, y+9, x+96, y+41) unrotated but (x+8, y+6,
  // x+41, y+95) rotated.
  if (o.rotated) return myRect(o.x + 8, o.y + 6, o.x + o.height - 9, o.y + o.width - 5);
  return myRect(o.x + 2 - (float)marginX, o.y + 9 - (float)marginY, o.x + o.width - 4 + (float)marginX,
                o.y + o.height - 9 + (float)marginY);
}

void BurstBubble(gameRect& o) {
  // Its state becomes 2, which BehaviourBubble deactivates once the frame passes 19, starting from
  // frame 16.
  o.rest = 0;
  o.frame = 16;
  o.bubbleState = 2;
  o.firstFrame = 15;
  o.fps = 17;
}

} // namespace

void BehaviourBird(gameRect& o, float dt) {
  const gameRect& hero = GameRects[0];
  if (o.birdState == 0) {
    // About one call in 300 starts the three-frame alternate idle at frame 6. The next test
    // returns to the five-frame loop once the frame passes 10.
    if (rand() % 300 == 0) {
      o.firstFrame = 6;
      o.frameCount = 3;
    }
    if (o.firstFrame == 6 && o.frame > 10) {
      o.firstFrame = 0;
      o.frameCount = 5;
    }
    // The offsets run from the hero to the bird. The bird takes off when the hero is within 100 px
    // horizontally and 30 px vertically.
    int dx = TruncToInt(o.x - hero.x), dy = TruncToInt(o.y - hero.y);
    if (std::abs(dx) < 100 && std::abs(dy) < 30) {
      o.birdState = 1;
      o.firstFrame = 10;
      o.frameCount = 6;
      o.fps = 15;
      o.frame = 10;
      o.vy = randFloat(-300, -150);
      o.vx = randFloat(280, 400);
      EnginePlaySound(SOUND_BIRD, rand() % 9);
    }
  } else if (o.birdState == 1) {
    int dx = TruncToInt(o.x - hero.x);
    // Beyond 1200 px the bird is switched off, but it still moves for the rest of this call.
    if (std::abs(dx) > 1200) o.active = 0;
    // The bird flies in the direction pointing away from the hero. flipX is set only while that
    // direction is positive.
    int away = signOf((float)dx);
    o.x += (float)away * o.vx * dt;
    o.y += o.vy * dt;
    o.flipX = away >= 1 ? 1 : 0;
    o.UpdateCoordinates();
  }
}

bool BehaviourGun(gameRect& o, const HeroReach& r, float dt) {
  if (g_currentMode == MODE_LEVEL_EDITOR) return false;
  // The timer runs down before the range test, so a gun whose timer ran out while the hero was far
  // fires on the first call the hero is within 500 px on both axes.
  o.fireTimer -= dt;
  if (std::abs(r.dx) > 500 || std::abs(r.dy) > 500) return false;
  // A custom1 of 100 or more keeps the barrel at its placed angle.
  if (o.custom1 < 100) TurnTowardHero(o.blockAngle, r, dt * 0.1f);
  if (o.fireTimer < 0) {
    // These defaults serve the rocket pod and any other type: a cannon sound with variant 1, and
    // the next shot after half the fps value in seconds.
    int offset = -4, reach = 27, variant = 1;
    SoundId sound = SOUND_CANNON;
    float next = o.fps * 0.5f;
    switch (o.type) {
    case TYPE_ROCKET_GUN:
      offset = -10, reach = 50, sound = SOUND_ROCKET_FIRE, variant = 0, next = o.fireInterval;
      break;
    case TYPE_GUN:
      reach = 20, variant = 0, next = o.fireInterval;
      break;
    case TYPE_ROCKET_POD:
      sound = SOUND_ROCKET_FIRE;
      break;
    default:
      break;
    }
    o.fireTimer = next;
    // The muzzle is the centre shifted by offset on both axes plus reach along the barrel. At
    // angle 0 with offset -4 and reach 27, it is (centerX+23, centerY-4).
    int px = TruncToInt(o.centerX + (float)offset + std::cos(o.blockAngle) * (float)reach);
    int py = TruncToInt(o.centerY + (float)offset + std::sin(o.blockAngle) * (float)reach);
    float angle = o.blockAngle;
    // The shot's type is the gun's type plus one. With no free slot this returns -1, no angle is
    // set, but the sound still plays.
    int shot = AddGameRectInGame(px, py, o.type + 1, false);
    // Forcing the resort puts the new shot into the draw list in this frame instead of up to nine
    // calls later.
    ForceResortGlobalObjects();
    if (shot >= 0) GameRects[shot].blockAngle = angle;
    EnginePlaySound(sound, variant);
  }
  return true;
}

bool BehaviourLaser(gameRect& o, const HeroReach& r, float dt) {
  // fireTimer is a 0..1 charge here: it rises 4 per second in range and falls 4 per second out of
  // range. The next call clamps it back at 0, so a full charge takes a quarter second.
  if (g_currentMode == MODE_LEVEL_EDITOR) o.fireTimer = 1.0f;
  if (o.fireTimer < 0) o.fireTimer = 0;
  float range = 2 * o.custom1;
  if ((float)std::abs(r.dx) > range || (float)std::abs(r.dy) > range) {
    o.fireTimer -= 4 * dt;
    return false;
  }
  o.fireTimer += 4 * dt;
  if (o.fireTimer > 1.0f) o.fireTimer = 1.0f;
  float target = std::atan2((float)r.dy, (float)r.dx);
  // Each increment has a fixed size of 0.01·fps·dt, and its direction comes only from the sign of
  // compareAngles. The turn rate therefore does not shrink near the target.
  for (int i = 0; i < 10; ++i) {
    if (compareAngles(o.blockAngle, target) <= 0)
      o.blockAngle -= 0.01f * o.fps * dt;
    else
      o.blockAngle += 0.01f * o.fps * dt;
  }
  const gameRect& hero = GameRects[0];
  // The beam is 1.8·custom1 long, a little shorter than the 2·custom1 reach that wakes the turret.
  float len = o.custom1 * 1.8f;
  myPoint a(o.centerX, o.centerY);
  myPoint b(o.centerX + std::cos(o.blockAngle) * len, o.centerY + std::sin(o.blockAngle) * len);
  // The hero counts as a circle of radius 10 around its centre, and a hit kills with death kind 2.
  if (IntersectCircleLine(myPoint(hero.centerX, hero.centerY), 10, a, b)) KillHero(2);
  return true;
}

void BehaviourTrap(gameRect& o, const HeroReach& r, float dt) {
  // trapTime counts only uninterrupted time inside the inner box. Any call with the hero outside
  // resets it.
  if (HeroInBox(InnerBox(o, 0, 0)))
    o.trapTime += dt;
  else
    o.trapTime = 0;
  if (o.trapTime > 0.1f) {
    // The sound plays only on the change into state 1.
    if (o.trapState != 1) EnginePlaySound(SOUND_TRAP, 0);
    o.trapState = 1;
    o.firstFrame = 1;
    o.frameCount = 7;
  }
  if (o.trapState == 1) {
    int f = TruncToInt(o.frame);
    // The bite kills only on frame 3, and only with the hero within 30 px on both axes.
    if (f == 3 && std::abs(r.dx) < 30 && std::abs(r.dy) < 30) GameRects[0].Die();
    // Reaching frame 6 reopens the trap. If the hero is still inside, trapTime is still above 0.1,
    // so the next call snaps it again.
    if (f == 6) {
      o.frameCount = 0;
      o.trapState = 0;
      o.firstFrame = 0;
    }
  }
}

bool BehaviourProjectile(gameRect& o, const HeroReach& r, float dt) {
  if (o.dead) {
    // A dead projectile stays until its frame passes 16, then frees its slot.
    if (o.frame > 16) o.active = 0;
    return false;
  }
  if (g_currentMode == MODE_LEVEL_EDITOR) return false;
  // radius is a squared reach, compared against the squared distance. The mission counter grows on
  // every call spent that close.
  if ((double)r.d2 < o.radius * 1.6) Missions[MISSION_ROCKET_CHASER].AddToCounter(1.0f);
  TurnTowardHero(o.blockAngle, r, dt * 0.2f * o.turnRate);
  float c = std::cos(o.blockAngle), s = std::sin(o.blockAngle);
  o.x += o.speed * c * dt;
  o.y += o.speed * s * dt;
  o.UpdateCoordinates();
  // Smoke is added on every other update, 20 px behind the projectile along its heading.
  if (o.updateCounter % 2 == 0)
    AddSmoke2(RectSprite(o.type, 2 + rand() % 2), TruncToInt(o.centerX + c * -20),
              TruncToInt(o.centerY + s * -20), 0, 0, randFloat(-7, 7), TruncToInt(randFloat(-3, 3)),
              TruncToInt(randFloat(-3, 3)), randFloat(0.3f, 0.5f), 0, 255, -1400, 0, 1);
  // Init starts framesInAir at 1000; the projectile dies once it has dropped below 2.
  if (o.framesInAir < 2) o.Die();
  return true;
}

bool BehaviourMonster(gameRect& o, const HeroReach& r, float dt) {
  if (o.dead) {
    if (o.frame > 16) o.active = 0;
    return false;
  }
  if (g_currentMode == MODE_LEVEL_EDITOR) return false;
  int ax = std::abs(r.dx), ay = std::abs(r.dy);
  if (o.monsterState == 0) {
    // A dormant monster ignores the hero until the hero is within 200 px on both axes. The call
    // that wakes it does not move it.
    if (ax >= 200 || ay >= 200) return false;
    o.monsterState = 1;
    o.firstFrame = 3;
    o.frameCount = 3;
    EnginePlaySound(SOUND_MONSTER, o.type == TYPE_MONSTER ? 0 : 1);
    return false;
  }
  if (o.monsterState == 1) {
    // The 89 and 180 thresholds leave a band where the current animation is kept, so the monster
    // does not flicker between the two loops.
    if (ax < 89 && ay < 89) {
      o.firstFrame = 7;
      o.frameCount = 7;
      o.fps = 25;
    }
    if (ax > 180 || ay > 180) {
      o.firstFrame = 3;
      o.frameCount = 3;
      o.fps = 12;
    }
    if (ax < 30 && ay < 30) {
      o.monsterState = 2;
      o.firstFrame = 7;
      o.frameCount = 7;
      o.fps = 25;
      GameRects[0].Die();
    }
  }
  // State 2 is final: after the kill the monster never moves again.
  if (o.monsterState == 2) return false;
  TurnTowardHero(o.blockAngle, r, dt * 0.2f * o.turnRate);
  // Speed is copied from custom1 on every call, so an edited custom1 takes effect at once.
  o.speed = o.custom1;
  o.x += o.speed * std::cos(o.blockAngle) * dt;
  o.y += o.speed * std::sin(o.blockAngle) * dt;
  o.UpdateCoordinates();
  return true;
}

void BehaviourSaucer(gameRect& o, const HeroReach& r) {
  gameRect& hero = GameRects[0];
  switch (o.holdState) {
  case 0:
    // The saucer waits until the squared distance is under r.w squared.
    if (!((float)r.d2 < r.w * r.w)) return;
    o.layer = 25;
    o.holdState = 1;
    o.firstFrame = 1;
    o.frameCount = 3;
    o.frame = 1.0f;
    o.oneShotAnimation = 1;
    hero.jumpAllowance = 1;
    hero.Jump();
    hero.jumpAllowance = 1;
    // The hero's jump lets go of what it is attached to: that is how it leaves the saucer.
    hero.inSaucer = 1;
    hero.saucerSlot = o.slot;
    hero.attached = 1;
    hero.attachedSlot = o.slot;
    // Once caught, the hero is placed at the saucer's corner.
    hero.x = o.x;
    hero.y = o.y;
    hero.UpdateCoordinates();
    EnginePlaySound(SOUND_FLYING_SAUCER, 0);
    break;
  case 1:
    // The saucer closes 30% of the truncated gap on each call. A gap of 10.7 px truncates to 10,
    // so it moves 3 px.
    o.x += std::trunc(hero.x - o.x) * 0.3f;
    o.y += std::trunc(hero.y - o.y) * 0.3f;
    o.x2 = o.x + hero.vy * 0.002f;
    o.y2 = o.y + hero.vx * 0.001f;
    o.UpdateCoordinates();
    // This is renewed on every call while carrying.
    hero.jumpHoldTimer = 0.1f;
    break;
  case 2:
    // The layer still being 25 marks the first call in state 2, so the departure animation is set
    // up only once. The saucer is then freed at frame 20.
    if (o.layer == 25) {
      o.layer = 24;
      o.frame = 11;
      o.firstFrame = 11;
      o.frameCount = 10;
      o.fps = 15;
    }
    if (o.frame >= 20) o.active = 0;
    o.UpdateCoordinates();
    break;
  default:
    break;
  }
}

void BehaviourBubble(gameRect& o, const HeroReach& r, float dt) {
  gameRect& hero = GameRects[0];
  if (o.bubbleState == 0) {
    if (!((float)r.d2 < r.w * r.w * 2.5f)) return;
    // A hidden bubble does nothing when the hero is free. When the hero already floats in another
    // bubble, this one bursts instead.
    if (!hero.inBubble && !o.hidden) {
      hero.animation = ROW_IN_BUBBLE;
      hero.frame = 0;
      hero.inBubble = 1;
      EnginePlaySound(SOUND_BUBBLE_POP, 0);
      o.bubbleState = 1;
      o.frameCount = 9;
      o.firstFrame = 5;
      o.frame = 5;
      o.rest = 1;
      // Clearing both path records stops the bubble's level path, so only the code below moves it.
      o.move.Reset();
      o.moveState.Reset();
    } else if (hero.inBubble) {
      BurstBubble(o);
    }
  } else if (o.bubbleState == 1) {
    o.y += o.custom1 * -0.5f * dt;
    o.x += hero.inputSpeed * 0.1f * dt + o.custom2 * dt;
    // The error runs from the bubble's hold point, 8 px across and 7 px down inside it, to the
    // hero, with a small lead for the bubble's drift.
    int ex = TruncToInt((hero.x - o.x) - 8 + o.custom2 * dt * -0.5f);
    int ey = TruncToInt((hero.y - o.y) - 7 + o.custom1 * 0.5f * dt * 0.5f);
    // Each call removes 70% of the error. For example, ex = 10 moves the hero 7 px. Under 3 px on
    // both axes, the hero is snapped exactly.
    hero.x += (float)ex * -0.7f;
    hero.y += (float)ey * -0.7f;
    if (std::abs(ex) < 3 && std::abs(ey) < 3) {
      hero.x = o.x + 8;
      hero.y = o.y + 7;
    }
    hero.vx = 0;
    hero.vy = -10;
    hero.dirX = -1;
    hero.dirY = 1;
    hero.framesInAir = -1;
    hero.frozen = 1;
    hero.inAir = 0;
    hero.jumpAllowance = 1;
    hero.UpdateCoordinates();
    o.UpdateCoordinates();
    // The bubble ends only when inBubble is cleared outside this function; it then bursts and
    // unfreezes the hero.
    if (!hero.inBubble) {
      BurstBubble(o);
      hero.frozen = 0;
      EnginePlaySound(SOUND_BUBBLE_POP, 0);
    }
  } else if (o.bubbleState == 2) {
    if (o.frame > 19) {
      o.active = 0;
      o.frame = 0;
    }
  }
}

void BehaviourBalloon(gameRect& o, const HeroReach& r) {
  gameRect& hero = GameRects[0];
  switch (o.bubbleState) {
  case 0:
    // Popping needs the squared distance under 3.5 times r.w squared. The hero gets a jump and a
    // balloonBounce of 0.2, and the mission counts only in play mode.
    if (!((float)r.d2 < r.w * r.w * 3.5f)) return;
    o.bubbleState = 1;
    o.firstFrame = 4;
    o.noCollision = 1;
    o.frameCount = 19;
    o.fps = 17;
    hero.jumpAllowance = 1;
    hero.Jump();
    hero.jumpAllowance = 1;
    hero.balloonBounce = 0.2f;
    if (g_currentMode == MODE_PLAY) Missions[MISSION_BALLOON_MASTER].AddToCounter(1.0f);
    EnginePlaySound(SOUND_BALLOON_POP, 0);
    break;
  case 1:
    // State 1 runs the pop to frame 15. States 2 and 3 then replay from frame 0 before the balloon
    // returns to state 0 and can be popped again.
    if (o.frame > 15) {
      o.drawFlag = 1;
      o.frame = 0;
      o.bubbleState = 2;
    }
    break;
  case 2:
  case 3:
    // Back on its string, but no longer solid.
    if (o.frame > 15) {
      o.bubbleState = 0;
      o.drawFlag = 0;
      o.firstFrame = 0;
      o.fps = 10;
      o.frameCount = 2;
    }
    break;
  default:
    break;
  }
}

void BehaviourLethalCircle(gameRect& o, const HeroReach& r) {
  // radius is a squared reach added to r.w squared. No kill happens while a recording plays.
  if ((float)r.d2 < (float)o.radius + r.w * r.w && !g_playingRecording)
    KillHero(DeathKindOf(o, GameRects[0].deathKind));
}

void BehaviourChainsaw(gameRect& o) {
  const gameRect& hero = GameRects[0];
  // The blade runs across the line from (x, y) to (x2, y2) unless the saucer is rotated.
  float a = std::atan2(o.y2 - o.y, o.x2 - o.x);
  if (!o.rotated) a += (float)M_PI_2;
  // Seven sample points, bladeLength/11 apart and centred on the object's centre, cover ±3/11 of
  // the blade. The first sample within the squared radius of the hero's centre kills.
  for (int k = -3; k <= 3; ++k) {
    int px = TruncToInt((o.centerX - hero.centerX) + (std::sin(a) * o.bladeLength / -11) * (float)k);
    int py = TruncToInt((o.centerY - hero.centerY) + (std::cos(a) * o.bladeLength / 11) * (float)k);
    // The products are taken in long long so that far-apart coordinates cannot overflow.
    if ((long long)px * px + (long long)py * py < o.radius && !g_playingRecording) {
      KillHero(DeathKindOf(o, GameRects[0].deathKind));
      return;
    }
  }
}

void BehaviourLethalBox(gameRect& o, const HeroReach& r) {
  if (!o.draw2Point) {
    // Without two points the box test uses the margins. With two points, a squared reach of 16
    // around the hero's distance applies instead.
    if (HeroInBox(InnerBox(o, o.marginX, o.marginY))) GameRects[0].Die();
    return;
  }
  o.radius = 16;
  if ((float)r.d2 < 16 + r.w * r.w) GameRects[0].Die();
}
