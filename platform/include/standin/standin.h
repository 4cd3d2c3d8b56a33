// Control of the platform stand-in from the host: which backend serves the platform calls, what
// it replays, records and captures, and the EGL binding the host's window glue needs.
#pragma once

#include "standin/journal.h"

#include <EGL/egl.h>
#include <screen/screen.h>

#include <string>
#include <vector>

namespace standin {

enum class Backend { Desktop, Headless };

// Where the PCM service's sound goes: SDL audio, nowhere (consumed at the real-time rate), or
// appended to a WAV file (audioPath).
enum class Audio { None, Sdl, Wav };

struct Shot {
  int frame = 0;
  std::string path;
};

struct Config {
  Backend backend = Backend::Headless;
  int displayWidth = 1024;
  int displayHeight = 600;
  // Desktop: the window covers the desktop, and the display has the desktop's size instead.
  bool fullscreen = false;
  // Headless: the pbuffer is 8-8-8, as a desktop window is, instead of the tablet's 5-6-5.
  bool rgb888 = false;
  // The navigator's exit is posted when this many frames have run; negative: never.
  int exitAfterFrames = -1;
  std::vector<JournalEvent> journal;
  // The input the run was fed (journal, desktop and the navigator's exit) is written here as a
  // journal at shut-down; empty: not recorded.
  std::string recordPath;
  // Frames are paced to 60 a second by sleeping. The desktop always is (the game's clock counts
  // frames); a headless run is when the host asks for it.
  bool paced = false;
  std::vector<Shot> shots;
  // --seed: the engine seeds its random numbers with this instead of the time.
  bool hasSeed = false;
  unsigned seed = 0;
  Audio audio = Audio::None;
  std::string audioPath;
  // A WAV file takes one frame's sound (a sixtieth of a second) for every frame the run draws, as
  // fast as the run goes, instead of what real time plays: a headless run with an end holds exactly
  // its frames' sound. The run waits for the mixer when it is ahead of it.
  bool audioByFrames = false;
};

// Replaces the whole state of the stand-in (queues, services, frame count) by a fresh one.
void Configure(const Config& config);
const Config& CurrentConfig();

// The random seed the host fixed, for the engine's seeding; false when none was fixed.
bool FixedRandomSeed(unsigned* seed);

// Frames are counted by the event loop: a poll that finds nothing pending starts a game cycle,
// and the next poll begins the following frame.
int CurrentFrame();

// Delivers an input event now, as if its frame had come (tests, and the desktop backend).
void Post(const JournalEvent& event);

// While stalled, the PCM output takes no more data, as a hung device would (tests).
void StallAudioOutput(bool stalled);

// EGL binding of the active backend: the display, a configuration of exactly 5-6-5 (headless; 8-8-8
// with Config::rgb888) or matching the window (desktop), and the surface for a window at its current
// buffer size.
EGLDisplay GetEglDisplay();
bool ChooseEglConfig(EGLDisplay display, EGLConfig* config);
EGLSurface CreateEglSurface(EGLDisplay display, EGLConfig config, screen_window_t window);

// Called with the finished frame still in the back buffer: writes the screenshots of this frame.
void BeforeSwap();
// Called after the frame was presented: keeps a headless run's frames at most two groups ahead
// of the driver, and holds a paced run to 60 frames a second.
void AfterSwap();

// The game is a touch game: a desktop key or a controller button that stands for a touch (Space and
// the A button the jump, Enter and the start button a tap) asks the host where that touch would
// land now, in display pixels; false when the game expects none. Pressed, the key touches there
// (as a finger of its own, id 10 and up, recorded like any touch); released, it lifts that touch.
// Left and Right are a finger holding the control scheme's on-screen steering control (its arrows
// or its stick) pushed all the way that way, the control's centre halfway between the two: the
// arrow keys and a controller's stick hold that finger (id 14), the stick part of the way as far
// as it is pushed. Where the game answers neither, the arrow keys and the stick lean the
// accelerometer instead (they always do; a scheme that steers by touch does not read it).
enum class KeyTouch { Jump, Tap, Left, Right };
using KeyTouchAnswer = bool (*)(KeyTouch what, int* x, int* y);
void SetKeyTouchAnswer(KeyTouchAnswer answer);

// Asks the run to end as the navigator's exit does, at the next poll. Safe in a signal handler.
void RequestExit();
// Whether RequestExit was called: the run is ending on a signal, and waits for no more drawing.
bool ExitRequested();

// Writes the recording of the run's input now (done at shut-down otherwise, and not again after
// this): a run ending on a signal keeps it before anything that may take long.
void WriteRecording();
// The same from another thread, for a run that ends without its loop feeding its end (it never
// started playing, or its main thread is held): the recording ends with the navigator's exit at the
// current frame, as a run ended by its loop does. Written only when the main thread is not changing
// the recording (false then, as when it could not be written).
bool WriteRecordingOfAnEnd();

// The first hard failure of the run (a screenshot or recording that could not be written);
// empty when none.
const std::string& Failure();

// What the navigator was asked, for tests and logs.
struct NavigatorLog {
  int checkResponses = 0;
  bool lastCheckAccepted = false;
  int doneOrientations = 0;
  bool rotationLocked = false;
  std::vector<std::string> invokedUrls;
};
const NavigatorLog& Navigator();

// The first configuration with exactly these channel sizes that renders GL ES 1 into surfaces of
// surfaceType (EGL_PBUFFER_BIT, EGL_WINDOW_BIT); Mesa lists deeper ones first, so it is searched.
bool FindEglConfig(EGLDisplay display, int red, int green, int blue, int alpha, EGLint surfaceType,
                   EGLConfig* config);

// Encodes 8-bit RGB rows (top row first) as a PNG and writes it atomically.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
              std::string* error);

// Writes a whole file through a temporary file in the same directory: every write checked, fsync,
// rename over the target, fsync of the directory. Only a regular file is replaced, or a new one made:
// a directory, a named pipe, a device or a symbolic link in the target's place is left as it is and
// the write fails with errno kNotRegularFile. The old file survives any failure. The first write into
// a directory removes the temporary files a writer killed mid-write left there.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error);
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);
// What the writer calls to bring a file's or its directory's contents to the disk, answering as
// fsync does: fsync itself, unless one that must see every call (a check of the writer) is set.
// Answers the one it replaces; null sets fsync back.
using FileSync = int (*)(int fd);
FileSync SetFileSync(FileSync sync);
// Whether a save through WriteFileAtomically is under way, or one ended within the last ms
// milliseconds: the host lets slow saves finish whatever else holds the run. Safe from any thread.
bool SaveUnderway(int ms);

// Moves a file that will not be used out of the way, to "<path>.damaged" beside it, or
// "<path>.damaged2" up to "<path>.damaged99" while earlier copies are there: no kept copy is ever
// replaced. Answers the path it took, or an empty string (errno set) when the file stays where it is.
std::string KeepFileAside(const std::string& path);

// errno of a write refused because the target is not a regular file (beyond the system's numbers).
constexpr int kNotRegularFile = 0x5350;
// strerror, knowing kNotRegularFile.
const char* ErrorText(int err);

// Removes the temporary files of writers that no longer run from dir (their names say whose they
// are); with ownToo, this process's own as well (at start, before it writes anything). Answers how
// many went.
int RemoveStaleTemporaries(const std::string& dir, bool ownToo);

// Reads the whole regular file at path without ever waiting, when it holds at most limit bytes.
// 1: read; 0: nothing is there; -1: it could not be read, or it is a pipe, device, socket or
// directory (not read); -2: it holds more than limit bytes (not read). *why then says why, as a line
// says it after the path ("Permission denied", "it is a named pipe, not a regular file", "it is
// 2000000 bytes").
int ReadRegularFile(const std::string& path, std::string* bytes, std::string* why, size_t limit);

} // namespace standin
