// The game's sound table and soundtrack rules over the application's sound system.
#include "sound_table.h"

#include <cstdlib>

#include "game_base.h"
#include "game_globals.h"
#include "platform_services.h"
#include "progress_files.h"
#include "resources.h"
#include "sound_system.h"

using sounds::kSoundIds;
using sounds::kSoundVariants;

namespace {

// An effect that started less than this many seconds ago is not restarted; kLongAgo is the track
// time that reads as long past.
const float kRestartGuard = 0.15f;
const float kLongAgo = 10000.0f;

// Every handle starts as "none", so nothing plays a stray slot before the table is loaded.
struct NoHandles {
  // Runs when s_noHandles is initialised, after allSounds2 has been zeroed, so every slot reads -1
  // until a load fills it.
  NoHandles() {
    for (auto& row : allSounds2)
      for (int& handle : row)
        handle = -1;
  }
};

// Null while there is no game object; every caller then does nothing.
ISoundSystem* SoundSystem() { return g_pGame ? g_pGame->GetSoundSystem() : nullptr; }

bool Valid(int id, int variant) {
  return id >= 0 && id < kSoundIds && variant >= 0 && variant < kSoundVariants;
}

// Covers effects only: music is muted separately with g_muteMusic.
bool SoundOff() { return g_disableAllSounds || g_muteSound; }

} // namespace

int allSounds2[kSoundIds][kSoundVariants];
static NoHandles s_noHandles;
// Starts at zero, so no effect can start until ProcessSounds has added up more than 0.15 s.
float soundsTimeSincePlayed[kSoundIds][kSoundVariants];

u8 soundMustPlay = 0;
SoundId soundMustPlayID = SOUND_JUMP;
int soundMustPlayID_2 = 0;
float soundDelay = 0;
u8 soundMustPlayRepeatedly = 0;
SoundId soundMustPlayRepeatedlyID = SOUND_JUMP;
int soundMustPlayRepeatedlyID_2 = 0;
float soundDelayRepeatedly = 0;
float soundDelayRepeatedlyBase = 0;

SoundtrackId currentTrack = TRACK_NONE;
int curGameplayTrack = rand() % sounds::kGameplayTracks;
float curSoundTrackTime = kLongAgo;
int g_prev_music_stream = -1;

// Only forgets the handles; nothing is unloaded or stopped in the sound system.
void InitSoundEngine() {
  if (g_disableAllSounds) return;
  for (auto& row : allSounds2)
    for (int& handle : row)
      handle = -1;
  g_prev_music_stream = -1;
}

void LoadAllSounds() {
  if (g_disableAllSounds) return;
  int count = 0;
  const sounds::Effect* effects = sounds::Effects(&count);
  for (int i = 0; i < count; ++i)
    LoadSoundAsSystem(effects[i].name, effects[i].id, effects[i].variant);
}

void LoadSoundAsSystem(const char* name, SoundId id, int variant) {
  ISoundSystem* system = SoundSystem();
  if (!system || !name || !Valid(id, variant)) return;
  CommonString path = pathForResource(name, "ogg");
  int handle = system->LoadOGG(path.c_str());
  // A failed load keeps whatever handle the slot already held, -1 after InitSoundEngine.
  if (handle >= 0) allSounds2[id][variant] = handle;
}

void EnginePlaySound(SoundId id, int variant) {
  if (SoundOff() || !Valid(id, variant)) return;
  // The clock restarts before the handle is checked, so an id without a file is guarded too. A
  // jump at 0 s blocks a second one at 0.1 s; one at 0.2 s plays.
  if (soundsTimeSincePlayed[id][variant] < kRestartGuard) return;
  soundsTimeSincePlayed[id][variant] = 0;
  ISoundSystem* system = SoundSystem();
  if (!system || allSounds2[id][variant] < 0) return;
  system->PlaySFX(allSounds2[id][variant], false);
}

void PlaySoundDelayed(float delay, SoundId id, int variant) {
  if (SoundOff()) return;
  soundMustPlay = 1;
  soundMustPlayID = id;
  soundMustPlayID_2 = variant;
  soundDelay = delay;
}

void PlaySoundRepeatedly(float period, SoundId id, int variant) {
  if (SoundOff()) return;
  soundMustPlayRepeatedly = 1;
  soundMustPlayRepeatedlyID = id;
  soundMustPlayRepeatedlyID_2 = variant;
  soundDelayRepeatedly = soundDelayRepeatedlyBase = period;
}

void ProcessSounds(float dt) {
  // Music time ages even while sound is off, but the effect timers then freeze, so a pending
  // effect waits.
  curSoundTrackTime += dt;
  if (SoundOff()) return;
  soundDelay -= dt;
  // Fires on the first frame the delay drops below zero: a 0.5 s delay at dt 0.2 leaves 0.3, then
  // 0.1, then -0.1 and plays on the third frame.
  if (soundDelay < 0 && soundMustPlay) {
    EnginePlaySound(soundMustPlayID, soundMustPlayID_2);
    soundMustPlay = 0;
  }
  soundDelayRepeatedly -= dt;
  if (soundDelayRepeatedly < 0 && soundMustPlayRepeatedly) {
    // Reset to the period, not by the overshoot, so each repeat comes up to one frame late.
    soundDelayRepeatedly = soundDelayRepeatedlyBase;
    EnginePlaySound(soundMustPlayRepeatedlyID, soundMustPlayRepeatedlyID_2);
  }
  for (auto& row : soundsTimeSincePlayed)
    for (float& t : row)
      t += dt;
}

void SwitchSoundtrack(SoundtrackId track, bool force, bool) {
  ISoundSystem* system = SoundSystem();
  if (!system || g_disableAllSounds) return;
  if (!force && currentTrack == track) return;
  // The reset survives only for silence: every other track sets the time to 0 below.
  if (track != TRACK_GAMEPLAY) ResetCurrentTrackPlayingTime();
  // The file uses the current turn, then the turn moves on: turn 4 plays 4 % 3 = 1, and the next
  // gameplay switch uses 5. It moves on even when the load fails.
  const char* file = sounds::TrackFile(track, curGameplayTrack);
  if (track == TRACK_GAMEPLAY) ++curGameplayTrack;
  CommonString path = file ? pathForResource(file, "ogg") : CommonString();
  // The old stream is stopped and unloaded first, so at most one music stream is held.
  if (g_prev_music_stream >= 0) {
    system->StopStream(g_prev_music_stream);
    system->UnloadStream(g_prev_music_stream);
    g_prev_music_stream = -1;
  }
  // Silence returns before currentTrack and the track time are set.
  if (track == TRACK_SILENCE) return;
  if (!path.IsEmpty()) {
    int handle = system->LoadStream(path.c_str());
    if (handle >= 0) {
      // Muted music is still loaded and kept, just not played.
      if (!g_muteMusic) system->PlayStream(handle, false, true);
      g_prev_music_stream = handle;
    }
  }
  // A track number without a file still counts as switched.
  curSoundTrackTime = 0;
  currentTrack = track;
}

SoundtrackId GetCurrentTrackID() { return currentTrack; }
float GetCurrentTrackPlayingTime() { return curSoundTrackTime; }
void ResetCurrentTrackPlayingTime() { curSoundTrackTime = kLongAgo; }

void StopMusic() {}
void PauseMusic() {}
void ResumeMusic() {}
void UpdateSoundtrackVolume() {}
void LoadSound(char*, SoundId, int) {}
