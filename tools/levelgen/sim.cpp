// The game's frame of play, headless: what the gameplay window, the in-level mode (or the
// mini-game) and the object table do in a frame that moves anything, in the program's order.
#include "sim.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "game_globals.h"
#include "game_modes.h"
#include "inlevel_mode.h"
#include "keyboard_controls.h"
#include "level_events.h"
#include "level_file.h"
#include "object_list.h"
#include "progress_files.h"
#include "quest_state.h"
#include "touch_controls.h"

namespace levelgen {

namespace {

// The hero the level is played with: the level start plays level 46 with character 2, and the
// mini-game with character 7.
int CharacterOf(int level) {
  if (level == kMiniGameLevel) return 7;
  return level == 46 ? 2 : 0;
}

// The mini-game lays its line ahead of the hero each frame it draws it.
const int kMiniGameLine = 478;
const float kMiniGameRun = 290.0f;

void NoHook() {}

} // namespace

float TiltOf(Lean lean) { return lean == Lean::Right ? -0.5f : lean == Lean::Left ? 0.5f : 0.0f; }

Sim::Sim() {
  completeHook_ = g_levelCompleteHook;
  dieHook_ = g_characterDieHook;
  mode_ = g_currentMode;
  finalRelease_ = g_finalRelease;
  character_ = g_characterID;
  selected_ = g_levelSelected;
  scheme_ = g_accelerometerControl;
  schemeBeforeZone_ = g_schemeBeforeZone;
  zoom_ = g_gameScreenScale;
  maxx_ = MAXX;
  maxy_ = MAXY;
  // Reaching the door books nothing: no progress file is written.
  g_levelCompleteHook = NoHook;
  g_characterDieHook = NoHook;
}

Sim::~Sim() {
  g_levelCompleteHook = completeHook_;
  g_characterDieHook = dieHook_;
  g_currentMode = mode_;
  g_finalRelease = finalRelease_;
  g_characterID = character_;
  g_levelSelected = selected_;
  g_accelerometerControl = scheme_;
  g_schemeBeforeZone = schemeBeforeZone_;
  g_gameScreenScale = zoom_;
  MAXX = maxx_;
  MAXY = maxy_;
}

bool Sim::Start(int number, const std::vector<unsigned char>& file) {
  level_ = number;
  file_ = file;
  g_finalRelease = 1;
  g_levelSelected = number;
  g_characterID = CharacterOf(number);
  // The mini-game's hero is sized and weighted for its own mode, not for the in-level one.
  g_currentMode = number == kMiniGameLevel ? MODE_MINI_GAME : MODE_PLAY;
  MAXX = 480;
  MAXY = 320;
  if (!Load()) return false;
  courseEnd_ = 0;
  for (int i = 1; i < GAME_RECTS; ++i)
    if (GameRects[i].active && GameRects[i].x > courseEnd_) courseEnd_ = GameRects[i].x;
  Begin();
  return true;
}

void Sim::Restart() {
  Load();
  Begin();
}

// The level read into an object table as the program's start leaves it: every slot zero. (A slot
// keeps what its last object left in the fields the object start does not set, the hero's too.)
bool Sim::Load() {
  std::memset((void*)GameRects, 0, sizeof GameRects);
  const std::string name = "level" + std::to_string(level_);
  return ApplyLevelFile(file_.data(), file_.size(), name.c_str()) != 0;
}

// The hero at the start, the run's record and the controls as the mode's entry leaves them.
void Sim::Begin() {
  gameRect& hero = GameRects[0];
  hero.Init(0, g_levelCur.startX, g_levelCur.startY, HERO_TYPE, false);
  if (hero.color[0] > 0) {
    hero.color[0] = g_levelCur.characterA;
    hero.color[1] = g_levelCur.characterR;
    hero.color[2] = g_levelCur.characterG;
    hero.color[3] = g_levelCur.characterB;
  }
  hero.steerable = 0;
  g_levelCurrentData.Reset();
  g_levelCurrentData.deaths = 0;
  g_paused = false;
  g_accelerometerControl = CONTROL_TILT;
  g_schemeBeforeZone = -1;
  jumpButtonPressed = bRightPressed = bLeftPressed = bJumpPressed = bEnterPressed = false;
  g_dpad_acceleration_cur = 0;
  RmoveCenterCur.x = 0;
  // The camera eases in from far off, as the level start leaves it; the screen is not zoomed.
  g_drawShiftX = g_drawShiftY = -5000;
  g_gameScreenScale = 1.0f;
  frame_ = 0;
  touching_ = false;
  tilt_ = 0;
}

myRect Sim::View() const {
  myRect r;
  r.left = -g_drawShiftX;
  r.top = -g_drawShiftY;
  r.right = r.left + 480;
  r.bottom = r.top + 320;
  return r;
}

bool Sim::Finished() const {
  if (level_ == kMiniGameLevel) return !GameRects[0].dead && GameRects[0].x > courseEnd_ + 200;
  return GameRects[0].levelFinished != 0;
}

void Sim::Frame(const Controls& c) {
  gameRect& hero = GameRects[0];
  const bool miniGame = level_ == kMiniGameLevel;
  // The touches of the frame come before its cycle: the in-level mode hands them to the touch
  // controls, the mini-game jumps at each.
  if (c.down && !touching_) {
    touching_ = true;
    if (miniGame)
      hero.Jump();
    else
      GameRectStylusDown(kTapX, kTapY);
  }
  if (c.up && touching_) {
    touching_ = false;
    if (!miniGame) GameRectStylusUp(kTapX, kTapY);
  }
  // The cycle: the window reads the accelerometer (in the in-level mode, under tilt steering), then
  // draws the mode.
  tilt_ = TiltOf(c.lean);
  if (!miniGame && g_accelerometerControl == CONTROL_TILT) {
    float tilt = tilt_, dead = 0.05f;
    hero.steerable = 1;
    if (hero.inAir == 1) {
      if (std::fabs(tilt) < 0.01f)
        tilt = 0;
      else
        tilt -= tilt > 0 ? 0.01f : -0.01f;
    } else if (std::fabs(tilt) > dead) {
      tilt -= tilt > 0 ? dead : -dead;
    } else {
      tilt = (tilt >= 0 ? 1 : -1) * 0.0001f;
    }
    float speed = (g_displayOrientation == 0 ? -tilt : tilt) * g_accelerometerSensitivity;
    hero.inputSpeed = std::fmax(-350.0f, std::fmin(350.0f, speed));
  }
  // Where a tilt zone has handed the steering to the arrow buttons, the lean is the arrow held: the
  // route's journal gives the arrow keys then (ArrowKeys), which the in-level mode reads as the
  // buttons, before it moves anything.
  if (!miniGame && g_accelerometerControl == CONTROL_ARROWS) {
    bRightPressed = c.lean == Lean::Right;
    bLeftPressed = c.lean == Lean::Left;
  }
  const float dt = 0.016f;
  if (!miniGame) ProcessKeyboardControls();
  ProcessCurrentLevel(dt);
  ProcessAllRects(dt);
  // Drawing the hero turns him to face his way; the mini-game's line grows as it is drawn.
  if (!hero.hidden && !hero.drawFlag) {
    if (hero.vx > 1) hero.dirX = 1;
    if (hero.vx < -1) hero.dirX = -1;
  }
  // The camera follows the hero as the frame's end moves it (the mini-game's runs ahead).
  UpdateQuestCamera(dt, miniGame);
  if (miniGame) {
    for (int i = 1; i < GAME_RECTS; ++i) {
      gameRect& o = GameRects[i];
      if (!o.active || o.hidden || o.type != kMiniGameLine) continue;
      o.drawFlag = 1;
      o.width += 100;
      o.UpdateCoordinates();
    }
    hero.steerable = 1;
    hero.inputSpeed = kMiniGameRun;
    hero.vx = kMiniGameRun;
  }
  ++frame_;
}

namespace {

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(int64_t v) {
    h ^= (uint64_t)v;
    h *= 1099511628211ull;
    h ^= h >> 29;
  }
  void Add(float v) { Add((int64_t)std::llround((double)v * 64)); }
  // A counter that the rules compare only with thresholds above -110.
  void Counter(int v) { Add((int64_t)(v < -110 ? -110 : v)); }
};

// Hero rows whose end starts another row: their frame decides when.
bool RowEnds(int row) {
  return row == 5 || row == 6 || row == 8 || (row >= 10 && row <= 17) || row == 20 || row == 28;
}

} // namespace

uint64_t Sim::Fingerprint() const {
  Hash h;
  h.Add((int64_t)touching_);
  h.Add((int64_t)jumpButtonPressed);
  h.Add((int64_t)g_accelerometerControl);
  h.Add((int64_t)(bRightPressed | bLeftPressed << 1)), h.Add(g_dpad_acceleration_cur);
  for (int i = 0; i < GAME_RECTS; ++i) {
    const gameRect& o = GameRects[i];
    if (!o.active) continue;
    h.Add((int64_t)i);
    h.Add((int64_t)(o.hidden | o.dead << 1 | o.frozen << 2 | o.collides << 3 | o.touched << 4 | o.rest << 5));
    h.Add((int64_t)o.noCollision);
    h.Add(o.x), h.Add(o.y), h.Add(o.vx), h.Add(o.vy), h.Add(o.pathX), h.Add(o.pathY);
    h.Add(o.width), h.Add(o.height), h.Add(o.customSize), h.Add(o.blockAngle);
    h.Counter(o.touchCounter);
    h.Add((int64_t)(o.firstFrame * 64 + o.frameCount));
    if (o.oneShotAnimation || o.type == 420) h.Add(o.frame);
    h.Add(o.fps), h.Add(o.age), h.Add(o.behaviourTimer), h.Add(o.holdTimer), h.Add(o.fireTimer);
    h.Add(o.breakTimer), h.Add(o.breakAge), h.Add(o.trapTime), h.Add(o.slideSpeed);
    h.Add((int64_t)(o.birdState | o.trapState << 4 | o.monsterState << 8 | o.holdState << 12 |
                    o.bubbleState << 16));
    h.Add((int64_t)o.beltSpeed);
    h.Add((int64_t)o.move.triggered);
    const platformAnimation& m = o.moveState;
    h.Add(m.moveXTime), h.Add(m.moveXPause), h.Add((int64_t)m.moveXOrientation);
    h.Add(m.moveYTime), h.Add(m.moveYPause), h.Add((int64_t)m.moveYOrientation);
    if (i != 0) continue;
    // The hero besides.
    h.Add((int64_t)(o.jumped | o.inAir << 1 | o.steerable << 2 | o.small << 3 | o.inSaucer << 4 |
                    o.levelFinished << 5 | o.outOfPlay << 6 | o.drawFlag << 7 | o.teleporting << 8 |
                    o.collisionPending << 9 | o.levelEndStarted << 10));
    h.Add((int64_t)o.jumpAllowance), h.Add((int64_t)o.wallSide), h.Add((int64_t)o.dirX),
        h.Add((int64_t)o.dirY);
    h.Add((int64_t)(o.framesInAir > 20 ? 20 : o.framesInAir));
    h.Counter(o.sinceContact), h.Counter(o.waterCounter), h.Counter(o.sandCounter);
    h.Counter(o.contactCeiling), h.Counter(o.contactFloor), h.Counter(o.contactSide);
    h.Counter(o.contactWall), h.Counter(o.contactWallLevel), h.Counter(o.conveyorCounter);
    h.Add(o.inputSpeed), h.Add(o.kickX), h.Add(o.impulseX), h.Add(o.impulseY), h.Add(o.gravity);
    h.Add(o.jumpHoldTimer < 0 ? -1.0f : o.jumpHoldTimer), h.Add(o.boostTimer < 0 ? -1.0f : o.boostTimer);
    h.Add(o.mushroomTimer < 0 ? -1.0f : o.mushroomTimer), h.Add(o.spawnTime > 1.5f ? 1.5f : o.spawnTime);
    h.Add(o.balloonBounce), h.Add(o.floatTimer), h.Add(o.teleportX), h.Add(o.teleportY);
    h.Add((int64_t)o.inBubble), h.Add((int64_t)o.saucerSlot), h.Add((int64_t)o.onIce);
    h.Add((int64_t)o.conveyorContact), h.Add((int64_t)o.attached);
    h.Add((int64_t)o.animation), h.Add((int64_t)o.animationOverride);
    if (RowEnds(o.animation)) h.Add(o.frame);
  }
  return h.h;
}

namespace {

// A level object's per-row tables hold only the hero's animation speeds and lengths, which the
// object start sets, and a swarm's members: a state of play keeps them for the hero and swarms alone.
const size_t kTablesAt = offsetof(gameRect, animFps);
const size_t kTablesEnd = offsetof(gameRect, animLength) + sizeof(gameRect::animLength);
bool KeepsTables(const gameRect& o, int slot) { return slot == 0 || o.swarm; }
void CopyState(gameRect& to, const gameRect& from, int slot) {
  if (KeepsTables(from, slot)) {
    std::memcpy((void*)&to, (const void*)&from, sizeof(gameRect));
    return;
  }
  std::memcpy((void*)&to, (const void*)&from, kTablesAt);
  std::memcpy((char*)&to + kTablesEnd, (const char*)&from + kTablesEnd, sizeof(gameRect) - kTablesEnd);
}

} // namespace

void Sim::Save(State* s) const {
  int used = GAME_RECTS;
  while (used > 1 && !GameRects[used - 1].active)
    --used;
  if ((int)s->rects.size() != used) s->rects.resize(used);
  for (int i = 0; i < used; ++i)
    CopyState(s->rects[i], GameRects[i], i);
  s->rectID = rectID;
  s->uid = UIDCounter;
  s->frame = frame_;
  s->run = g_levelCurrentData;
  s->scheme = g_accelerometerControl;
  s->schemeBeforeZone = g_schemeBeforeZone;
  s->right = bRightPressed;
  s->left = bLeftPressed;
  s->arrowPush = g_dpad_acceleration_cur;
  s->jumpHeld = jumpButtonPressed;
  s->touching = touching_;
  s->tilt = tilt_;
  s->cameraX = g_drawShiftX;
  s->cameraY = g_drawShiftY;
}

void Sim::Restore(const State& s) {
  const int used = (int)s.rects.size();
  for (int i = 0; i < used; ++i)
    CopyState(GameRects[i], s.rects[i], i);
  for (int i = used; i < GAME_RECTS; ++i)
    GameRects[i].active = 0;
  rectID = s.rectID;
  UIDCounter = s.uid;
  frame_ = s.frame;
  g_levelCurrentData = s.run;
  g_accelerometerControl = s.scheme;
  g_schemeBeforeZone = s.schemeBeforeZone;
  bRightPressed = s.right;
  bLeftPressed = s.left;
  g_dpad_acceleration_cur = s.arrowPush;
  jumpButtonPressed = s.jumpHeld;
  touching_ = s.touching;
  tilt_ = s.tilt;
  g_drawShiftX = s.cameraX;
  g_drawShiftY = s.cameraY;
}

} // namespace levelgen
