// One update of a level object or of the hero: ageing and counters, held jump, gravity, speed
// caps, impulses, integration, collisions, behaviours and movement path.
#include <cmath>
#include <cstdlib>

#include "game_rect.h"
#include "geometry.h"
#include "particles.h"
#include "recordings.h"
#include "smoke.h"
#include "sound_table.h"
#include "touch_controls.h"
#include "trunc_int.h"

namespace {

const ParticleFrames kSplashFrames(1, 7);
const ParticleFrames kLandingFrames(1, 10);

} // namespace

// Age advances even for the hero while a recording plays, though that case skips everything else.
// An object past its lifetime is deactivated before any other step.
void gameRect::Process(float dt) {
  age += dt;
  if (slot == 0 && g_playingRecording) return;
  if (lifetime < age) {
    active = 0;
    return;
  }
  // Each counter is zeroed on its contact and counted down here, so -n means n updates since the
  // contact; a test such as > -7 reads "within the last 7 updates".
  touchCounter--;
  waterCounter--;
  sandCounter--;
  contactCeiling--;
  contactFloor--;
  contactSide--;
  spawnTime += dt;
  contactWall--;
  contactWallLevel--;
  counter6--;

  if (slot == 0) {
    // The start wait.
    if (spawnTime < 0.5f) return;
    ProcessCharacter(dt);
    // A death ends the update before the object steps run.
    if (dead) return;
  }

  if (oneShotAnimation) {
    frame += fps * dt;
    // Past the last frame plus 0.99, the animation wraps to firstFrame and BlockEndAnimation runs.
    // With firstFrame 0 and frameCount 3, it wraps once frame exceeds 3.99.
    if (frame > (float)(firstFrame + frameCount) + 0.99f) {
      frame = (float)firstFrame;
      BlockEndAnimation();
    }
  }

  const gameRect& hero = GameRects[0];
  // The splash appears at the hero's position, on the single update when the counter reads 5.
  if (waterCounter == 5)
    AddParticle(0.5f, 0.5f, TruncToInt(hero.centerX), TruncToInt(hero.centerY - 15), 0, 0, 1, 0,
                kSplashFrames.frames, 0.08f, 1000);
  if (sandCounter == 5)
    AddParticle(0.5f, 0.5f, TruncToInt(hero.centerX), TruncToInt(hero.centerY - 18), 0, 0, 2, 0,
                kSplashFrames.frames, 0.08f, 1000);

  sinceContact--;

  if (!frozen) {
    // Held jump: a ceiling touched within the last 7 updates keeps a held jump going.
    jumpHoldTimer -= dt;
    float g = gravity;
    // Contact stops the timer decaying, since the dt added back cancels the dt taken above; a
    // press after it has run out restarts it at 0.01.
    if (contactCeiling > -7) {
      if (jumpButtonPressed && jumpHoldTimer < 0) jumpHoldTimer = 0.01f;
      jumpHoldTimer += dt;
    }

    // Character 2 floats while jump is held, falling at most 100 px/s. Letting go sets floatTimer
    // to -1, which ends the float.
    if (characterId == 2 && floatTimer > 0) {
      if (!jumpButtonPressed) {
        floatTimer = -1;
        pose = 0;
      } else {
        if (vy > 100) vy = 100;
        floatTimer -= dt;
        pose = vy > 0 && mushroomTimer < 0 ? 3 : 0;
      }
    }

    // While the held jump or a boost lasts, the rise speed is fixed per character rather than
    // accumulated.
    if (jumpHoldTimer > 0 || boostTimer > 0)
      vy = characterId == 4 ? -200.0f : characterId == 2 ? -350.0f : -300.0f;

    if (waterCounter > 0) g *= 0.4f;
    // Sand doubles gravity, sinks the object 130 px/s and sets jumpAllowance to 2.
    if (sandCounter > 0) {
      jumpAllowance = 2;
      g *= 2;
      y += 130 * dt;
    }

    // Something the hero stood on within the last 10 updates does not fall.
    if (touchCounter < -10) vy += g * dt;

    // Character 4 is capped at 300 px/s either way and all others at 600; in water, falling is
    // capped at 150.
    float cap = characterId == 4 ? 300.0f : 600.0f;
    if (vy > cap) vy = cap;
    if (vy < -cap) vy = -cap;
    if (waterCounter > 0 && vy > 150) vy = 150;

    // A kick loses 3 % per update and drops to 0 below 100 px/s.
    kickX *= 0.97f;
    if (std::fabs(kickX) < 100) kickX = 0;

    if (steerable) {
      // Steering in the kick's direction cancels the kick.
      if ((kickX > 0 && inputSpeed > 0) || (kickX < 0 && inputSpeed < 0)) kickX = 0;
      vx = inputSpeed + kickX;
      if (animation == ROW_ON_WALL || animation == ROW_WALL_SLIDE_LANDING)
        vx = signOrZero(inputSpeed) + kickX;
      if (noSteer) vx = 0;
      // The factors compound: a 200 px/s input while fast and in water gives 200 × 1.5 × 0.33 =
      // 99.
      if (fast) vx *= 1.5f;
      if (waterCounter > 0) vx *= 0.33f;
      if (sandCounter > 0) vx *= 0.5f;
    }

    // followSpeed chases vx at 1000 px/s per second.
    if (vx - followSpeed >= 0)
      followSpeed += 1000 * dt;
    else
      followSpeed -= 1000 * dt;

    impulseX *= 0.99f;
    // Steering against the impulse cancels it.
    if ((inputSpeed < 0 && impulseX > 0) || (inputSpeed > 0 && impulseX < 0)) impulseX = 0;
    // Only characters 1 and 3 keep a horizontal impulse; for every other character it is cleared
    // each update.
    if (characterId == 1 || characterId == 3) {
      // The dash leaves a trail.
      if (std::fabs(impulseX) > 100 || std::fabs(impulseY) > 100)
        AddSmoke2(CharacterSprite(ROW_FAST_RUN, 30 + rand() % 2), TruncToInt(centerX + randFloat(-4, 4)),
                  TruncToInt(centerY + randFloat(-4, 4)), 0, std::atan2(vy, vx) - (float)M_PI_2, 0,
                  (int)randFloat(-3, 3), (int)randFloat(-3, 3), randFloat(0.15f, 0.3f), 0, 255, -1400, 0, 1);
    } else {
      impulseX = 0;
    }

    impulseY *= 0.98f;
    if (std::fabs(impulseY) < 100) impulseY = 0;

    // runFactor scales horizontal motion only, impulse included.
    x += (vx + impulseX) * dt * runFactor;
    y += (vy + impulseY) * dt;
    UpdateCoordinates();
  }

  if (collides) {
    Collide(dt);
    UpdateCoordinates();
  }

  // Once the level is finished, objects stop running their behaviours and paths.
  if (GameRects[0].levelFinished != 1) {
    ProcessCustom(dt);
    ProcessAnimation(dt);
  }
}

// Pushes this object out of each active, colliding object it overlaps. framesInAir counts passes
// without any overlap, and inAir holds from the third such pass.
void gameRect::Collide(float dt) {
  wallSide = -1;
  framesInAir += 1;
  inAir = framesInAir < 3 ? 0 : 1;
  bool sideResolved = false;
  // Slot 0 is checked only when collidesWithHero is set.
  for (int i = collidesWithHero ? 0 : 1; i < GAME_RECTS; ++i) {
    gameRect& o = GameRects[i];
    if (!o.active || o.noCollision || &o == this) continue;
    // Cheap reject before the rectangles.
    if (std::fabs(x - o.x) > width + (o.box.right - o.box.left)) continue;
    myRect overlap = box;
    overlap.Intersect(o.box);
    if (overlap.IsEmpty()) continue;

    framesInAir = 0;
    float ow = overlap.GetWidth(), oh = overlap.GetHeight();
    // Grazing contacts of up to 2 px both ways are ignored.
    if (ow <= 2 && oh <= 2) continue;
    float dx = centerX - o.centerX;
    // dy is truncated, so centres less than 1 px apart vertically count as 0 and take the ceiling
    // branch.
    float dy = (float)TruncToInt(centerY - o.centerY);

    // An overlap narrower than it is tall is a side contact, pushed out horizontally; any other is
    // pushed out vertically.
    if (ow < oh) {
      jumpAllowance = 1;
      sinceContact = 0;
      contactSide = 0;
      // One side push per pass: a second wall in the same pass would push the hero back.
      if (sideResolved) continue;
      sideResolved = true;
      // The object is pushed right when its centre is at least 1 px right of the other's.
      bool pushedRight = dx >= 1;
      if (pushedRight) {
        dirX = 1;
        wallSide = 1;
        x += ow;
      } else {
        dirX = -1;
        wallSide = 0;
        x -= ow;
      }
      // The other object reacts only when it has been untouched for over 20 updates, so lasting
      // contact reports a single hit.
      if (o.touchCounter < -20) o.onPlatformHit(false, false, !pushedRight, pushedRight);
      // Reaching a wall from the air faster than 70 px/s starts the wall landing.
      if (animation == ROW_AIR && std::fabs(vx) > 70) {
        inAir = 0;
        SwitchAnimation(ROW_WALL_LANDING);
        EnginePlaySound(SOUND_STICK_WALL, rand() % 3);
      }
      vx = 0;
      if (!o.notWall) contactWall = 0;
      o.touched = 1;
      o.touchCounter = 0;
      // Level with the wall means the two tops are within 15 px.
      if (std::fabs(y - o.y) < 15) contactWallLevel = 0;
    } else {
      // A centre above the other's means standing on it.
      if (dy < 0) {
        y -= oh;
        if (animation == ROW_AIR) {
          SwitchAnimation(ROW_LANDING);
          EnginePlaySound(SOUND_LAND, rand() % 3);
          inAir = 0;
          AddParticle(0.36f, 0.36f, TruncToInt(centerX), TruncToInt(centerY + 5), 0, 0, 4, 0,
                      kLandingFrames.frames, 0.08f, 1000);
        }
        // A wall row turns to running only when the floor overlap is wider than 4 px.
        if ((animation == ROW_ON_WALL || animation == ROW_WALL_LANDING) && ow > 4)
          SwitchAnimation(ROW_SPEED_RUN);
        if (o.touchCounter < -20) o.onPlatformHit(true, false, false, false);
        o.touched = 1;
        o.touchCounter = 0;
        contactFloor = 0;
        dirY = 1;
        // A belt the hero stands on carries it on the belt's own update, which clears this again.
        if (slot == 0) conveyorContact = 1;
      } else {
        y += oh;
        if (animation == ROW_AIR) {
          EnginePlaySound(SOUND_LAND, rand() % 3);
          AddParticle(0.36f, -0.36f, TruncToInt(centerX), TruncToInt(centerY - 5), 0, 0, 4, 0,
                      kLandingFrames.frames, 0.08f, 1000);
          inAir = 0;
          SwitchAnimation(ROW_LANDING);
        }
        if (animation == ROW_ON_WALL && contactSide < -20) SwitchAnimation(ROW_LANDING);
        if (o.touchCounter < -20) o.onPlatformHit(false, true, false, false);
        o.touched = 1;
        o.touchCounter = 0;
        contactCeiling = 0;
        dirY = -1;
      }
      jumpAllowance = 1;
      wallSide = -1;
      sinceContact = 0;
      // Only a downward speed is cleared, on floor and ceiling alike.
      if (vy > 0) vy = 0;
      // A belt touched within 10 updates carries the object at 80 % of |vx|, with a floor of 150,
      // so standing still moves 120 px/s in dirX.
      if (conveyorCounter > -10) {
        int run = TruncToInt(std::fabs(vx));
        x += (float)(run > 150 ? run : 150) * dt * 0.8f * (float)dirX;
      }
      jumped = 0;
    }
  }
}

void gameRect::onPlatformHit(bool, bool, bool, bool) {
  const gameRect& hero = GameRects[0];
  // A sliding platform takes on the hero's horizontal speed.
  if (sliding) slideSpeed = hero.vx;
  if (projectile) Die();
  // Faster than 200 px/s: the truncated square exceeds 40000.
  if (breakable && hero.vx * hero.vx >= 40001.0f) Die();
}
