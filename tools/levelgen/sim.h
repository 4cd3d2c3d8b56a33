// A level played headless on the game's own objects and physics, frame by frame, as the program
// plays it under the default control scheme ("Tilt & Jump"): the journal's lean and jump touches go
// in as the gameplay window hands them on, then the objects and the hero move as the in-level frame
// moves them (the mini-game's frame for level 20). A whole state of play can be kept and taken up
// again, so that a search can try one way on and then another from the same moment.
#pragma once

#include <cstdint>
#include <vector>

#include "game_modes.h"
#include "game_rect.h"
#include "level_data.h"
#include "level_header.h"

namespace levelgen {

// How the device leans: the hero runs left, stands, or runs right at full speed.
enum class Lean : int8_t { Left = -1, Still = 0, Right = 1 };

// What a frame of play is given: the device's lean and a touch that starts or ends a jump.
struct Controls {
  Lean lean = Lean::Right;
  bool down = false, up = false;
};

// The tilt reading a journal gives for a lean: the arrow keys' tilt, which runs the hero at his
// full speed on the ground and in the air.
float TiltOf(Lean lean);
// Where a jump touches the screen: inside a 480 x 320 display, clear of the pause button, so it
// jumps at any display size.
const int kTapX = 240, kTapY = 200;
// The program's frame in which a level started on the command line plays its first frame: the
// start-up takes frame 0.
const int kFirstPlayFrame = 1;
// The mini-game's course: its level number.
const int kMiniGameLevel = 20;

class Sim {
public:
  Sim();
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  // Starts level 'number' from the bytes of its file as a level start does (the mini-game's course
  // as the mini-game starts it): the objects read by the game's reader, the hero of the character
  // the level is played with standing at the start point. False when the reader refuses the file.
  bool Start(int number, const std::vector<unsigned char>& file);
  // Starts the level again from what the last Start read.
  void Restart();
  // One frame of play.
  void Frame(const Controls& c);

  int Level() const { return level_; }
  int FrameCount() const { return frame_; }
  const gameRect& Hero() const { return GameRects[0]; }
  bool Dead() const { return GameRects[0].dead != 0; }
  // What the screen shows of the level, 480 x 320 at 1:1, where the camera stands.
  myRect View() const;
  // The door's animation has run (the level is completed), or the mini-game's hero has passed the
  // end of its course.
  bool Finished() const;
  // The touch is down.
  bool Touching() const { return touching_; }

  // What decides the rest of the play, hashed: every object's place, motion, counters (as far as
  // any rule reads them) and behaviour state, the hero's besides, and the controls held. Two states
  // of one level with the same fingerprint at the same frame play on alike, but for what only shows
  // (animation phases, sounds, smoke). Positions count to a 64th of a pixel.
  uint64_t Fingerprint() const;

  // The whole state of play: every object, the run's record and the controls.
  struct State {
    std::vector<gameRect> rects;
    int rectID = 0, uid = 0, frame = 0;
    levelCurrentData run{};
    int scheme = 1, schemeBeforeZone = -1;
    bool right = false, left = false; // the arrow buttons held, where a tilt zone steers by them
    float arrowPush = 0;
    bool jumpHeld = false, touching = false;
    float tilt = 0;
    float cameraX = 0, cameraY = 0;
  };
  void Save(State* s) const;
  void Restore(const State& s);

private:
  bool Load();
  void Begin();
  int level_ = -1, frame_ = 0;
  bool touching_ = false;
  float tilt_ = 0;
  float courseEnd_ = 0;
  std::vector<unsigned char> file_;
  // The game's hooks and globals the simulation sets aside while it runs.
  void (*completeHook_)() = nullptr;
  void (*dieHook_)() = nullptr;
  float zoom_ = 1;
  GameModeId mode_ = MODE_NONE;
  int finalRelease_ = 1, character_ = 0, selected_ = 0, scheme_ = 1, schemeBeforeZone_ = -1, maxx_ = 480,
      maxy_ = 320;
};

} // namespace levelgen
