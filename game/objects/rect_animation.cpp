// Hero animation rows and their ends, the end of one-shot object animations (where the exit door
// finishes the level), and movement paths: linear legs, circling, pendulum, binding.
#include <cmath>
#include <cstdlib>

#include "animator.h"
#include "game_rect.h"
#include "geometry.h"
#include "level_events.h"
#include "trunc_int.h"

void gameRect::SwitchAnimation(HeroRow row) {
  // The exit and the bubble keep their rows to the end.
  if (animation == ROW_EXIT_DOOR || animation == ROW_HELD || inBubble) return;
  if (animation == ROW_AIR && row != ROW_AIR) pose = airPoseCount ? 3 + rand() % airPoseCount : 0;
  animation = row;
  frame = 0;
}

void gameRect::OnEndAnimation() {
  switch (animation) {
  case ROW_FLY:
    SwitchAnimation(ROW_AIR);
    break;
  case ROW_HELD:
    animation = ROW_AIR;
    SwitchAnimation(ROW_BREATH);
    break;
  case ROW_EXIT_DOOR:
    // The hero has left through the door.
    animation = ROW_BREATH;
    active = 0;
    break;
  case ROW_DEATH_DEBRIS:
  case ROW_DEATH_ELECTRIC:
  case ROW_DEATH_FIRE:
    active = 0;
    RespawnCharacter(false);
    break;
  case ROW_LANDING:
  case ROW_LANDING_2:
    SwitchAnimation(ROW_BREATH);
    break;
  case ROW_WALL_LANDING:
    SwitchAnimation(ROW_ON_WALL);
    break;
  case ROW_IDLE_FIRST:
  case ROW_IDLE_FIRST + 1:
  case ROW_IDLE_LAST:
    SwitchAnimation(ROW_BREATH);
    break;
  default:
    break;
  }
}

void gameRect::BlockEndAnimation() {
  if (!door || frameCount < 2) return;
  fps = 0;
  gameRect& hero = GameRects[0];
  if (hero.levelEndStarted != 1) {
    hero.levelFinished = 1;
    hero.levelEndStarted = 1;
    g_levelCompleteHook();
    ClearEffectAnimators();
    g_levelEndAnimationHook(false);
  }
  frame = 27;
}

namespace {

float CircleAngle(const platformAnimation& m, float age) {
  if (m.pendulum) return std::sin(age * m.circlingSpeed * 0.1f) * m.pendulumAmplitude + m.circlingPhase;
  return age * 0.05f * m.circlingSpeed + m.circlingPhase;
}

// One axis of the back-and-forth legs, of the level's parameters or of the run state.
struct Leg {
  float& time;
  float& speed;
  float& pause;
  int& orientation;
  int& respawn;
};

Leg LegX(platformAnimation& m) {
  return {m.moveXTime, m.moveXSpeed, m.moveXPause, m.moveXOrientation, m.moveXRespawn};
}
Leg LegY(platformAnimation& m) {
  return {m.moveYTime, m.moveYSpeed, m.moveYPause, m.moveYOrientation, m.moveYRespawn};
}

// A leg runs for its time at its speed, moving the path point, the object where it follows the
// path, and what it carries; then it pauses, and turns round or puts the object back at its start.
void RunLeg(Leg move, Leg state, float dt, float start, bool follows, float& v, float& path, float& pos,
            float* carried) {
  state.time -= dt;
  if (state.orientation == 0) state.orientation = move.orientation;
  if (state.time > 0) {
    v = move.speed * (float)state.orientation;
    path += v * dt;
    if (follows) pos += v * dt;
    if (carried) *carried += v * dt;
  } else if (state.pause > 0) {
    v = 0;
    state.pause -= dt;
  } else {
    if (move.respawn)
      pos = start; // only the object goes back; the path point runs on
    else
      state.orientation = -state.orientation;
    state.time = move.time;
    state.pause = move.pause;
  }
}

} // namespace

void gameRect::ProcessAnimation(float dt) {
  prevX = x;
  prevY = y;
  gameRect& hero = GameRects[0];

  if (bindSlot != 0) {
    // Bound: follows its target exactly, whatever its own path says.
    CheckIndexInside(bindSlot, 1, GAME_RECTS - 1);
    const gameRect& target = GameRects[bindSlot];
    x = target.x + (float)bindOffsetX;
    y = target.y + (float)bindOffsetY;
    UpdateCoordinates();
    return;
  }

  if (move.trigger) {
    // In long long: the far end of int has no opposite. A centre that is no number is within no
    // distance.
    float dx = hero.centerX - centerX, dy = hero.centerY - centerY;
    if (std::isfinite(dx) && std::isfinite(dy) && std::llabs(TruncToInt(dx)) < move.triggerDistanceX &&
        std::llabs(TruncToInt(dy)) < move.triggerDistanceY)
      move.triggered = 1;
    if (!move.triggered) return;
  }

  bool circles = move.circlingSpeed != 0;
  bool carries = touchCounter > -5; // the hero touched it within the last 5 updates

  if (move.moveXTime > 0.01f) {
    RunLeg(LegX(move), LegX(moveState), dt, startX, !circles, vx, pathX, x,
           alsoMovePlayer && carries ? &hero.x : nullptr);
    UpdateCoordinates();
  }

  if (move.moveYTime > 0.01f) {
    RunLeg(LegY(move), LegY(moveState), dt, startY, !circles, vy, pathY, y, carries ? &hero.y : nullptr);
    UpdateCoordinates();
  }

  if (move.circlingSpeed > 0) {
    float a = CircleAngle(move, age);
    x = pathX + move.circlingRadius * std::sin(a);
    y = pathY + move.circlingRadius * std::cos(a);
    if (carries) {
      float before = CircleAngle(move, age - dt);
      hero.x += x - (pathX + move.circlingRadius * std::sin(before));
      hero.y += y - (pathY + move.circlingRadius * std::cos(before));
    }
    UpdateCoordinates();
  }
}
