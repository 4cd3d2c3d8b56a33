// The game's sound files as data: the effects of the sound table by id and variant, and the music
// of each soundtrack. No engine types, so the sample-pack generator makes exactly these files.
#pragma once

// The game's sound effects by id, as EnginePlaySound takes them; the variant picks one of an id's
// files. Comments give the files when the name does not say them.
enum SoundId : int {
  SOUND_JUMP = 0,        // "jump1" to "jump3"
  SOUND_DOUBLE_JUMP = 1, // a jump with the allowance spent
  SOUND_JUMP_VOICE = 2,  // the hero's voice on a jump; also a credited purchase
  SOUND_DOUBLE_JUMP_VOICE = 3,
  SOUND_STICK_WALL = 4, // landing on a wall
  SOUND_LAND = 5,
  SOUND_RUN_SOLID = 6,   // a footstep
  SOUND_DEATH_LIGHT = 7, // a death into debris
  SOUND_DEATH = 8,       // the hero's voice on death; also a special ability and a shield breaking
  SOUND_DEATH_ELECTRIC = 9,
  SOUND_DEATH_FIRE = 10,
  SOUND_LEVEL_FINISHED = 11, // "level_finished_idle_time": the hero enters the exit door
  SOUND_EXPLOSION = 12,
  SOUND_MISSION_COMPLETED = 13, // "achievment_unlock"
  SOUND_TRAP = 14,
  SOUND_BIRD = 15, // nine bird calls
  SOUND_BRICK_CLEAVE = 16,
  SOUND_BUBBLE_POP = 17,  // also a flying mushroom reaching the counter
  SOUND_BALLOON_POP = 18, // "baloon_pop"; also the level end's mushroom badge
  SOUND_CANNON = 19,      // "canon_fire", "canon_bonus"
  SOUND_ROCKET_FIRE = 20, // variant 1 has no file
  SOUND_SAND_SPLASH = 21,
  SOUND_WATER_SPLASH = 22,
  SOUND_TAKE_MUSHROOM = 23,
  SOUND_TAKE_SECRET = 24,
  SOUND_MONSTER = 25,       // "teeth_monster", "bonus_ufo"
  SOUND_TELEPORT = 26,      // "teleport_in", "teleport_out"
  SOUND_FLYING_SAUCER = 27, // "jump_into_flying_saucer"
  SOUND_BUY = 28,
  SOUND_WORLD_COMPLETE = 29, // also a mission unlocked at the level end
  SOUND_WORLD_COMPLETE_APPLAUSE = 30,
  SOUND_SHUTTERS = 31,       // "teeth_panel" to "teeth_panel2"
  SOUND_SHRINK = 32,         // "min"
  SOUND_GROW = 33,           // "max"
  SOUND_PANEL_MOVE = 34,     // the pause button
  SOUND_CHARACTER_FALL = 35, // a long fall
  SOUND_CHARACTER_APPEARANCE = 37,
  SOUND_WORLD_SELECT = 38,
  SOUND_BUTTON = 47, // variant 0 a press ("mouseup"), 1 a release ("mouseover")
  SOUND_DIALOG = 48, // a dialog opens; no file
};

// The soundtracks SwitchSoundtrack takes: the theme, the next of the gameplay tracks, the bonus
// worlds' tracks 2 to 6, and silence (any number without music is silence too).
enum SoundtrackId : int {
  TRACK_NONE = -1, // before the first switch
  TRACK_THEME = 0,
  TRACK_GAMEPLAY = 1,
  TRACK_BONUS_WORLD_FIRST = 2,
  TRACK_BONUS_WORLD_LAST = 6,
  TRACK_SILENCE = 10,
};

// The track of bonus world n, counting from 0.
constexpr SoundtrackId BonusWorldTrack(int n) { return SoundtrackId(TRACK_BONUS_WORLD_FIRST + n); }

namespace sounds {

enum {
  kSoundIds = 60,
  kSoundVariants = 10,
  kGameplayTracks = 3,
};

struct Effect {
  SoundId id;
  int variant;
  const char* name; // the file is "<name>.ogg" in the sounds directory
};

// Every effect, in the order the game loads them.
const Effect* Effects(int* count);

// The music file name of a soundtrack (without ".ogg"), or null for a track without music. Track 1
// takes the gameplay track gameplayTurn modulo 3 (a negative turn counts from the end).
const char* TrackFile(SoundtrackId track, int gameplayTurn);

// Every music file the soundtracks play, each once.
const char* const* MusicFiles(int* count);

} // namespace sounds
