// The journal: platform input as text, one event a line, each tagged with the frame at which it
// is delivered. Replayed by both backends and recorded from desktop sessions (docs/journal.md).
#pragma once

#include <string>
#include <vector>

namespace standin {

struct JournalEvent {
  enum class Kind {
    Touch,
    Tilt,
    NavExit,
    NavWindow,
    NavSwipeDown,
    KeyBack,
    Key,
    NavOrientation,
    StorePurchase,
    StoreRestore
  };
  enum class Outcome { Success, Cancel, Error };

  int frame = 0;
  Kind kind = Kind::NavExit;
  // Touch: SCREEN_EVENT_MTOUCH_TOUCH / _MOVE / _RELEASE, touch id, display pixels.
  int touchType = 0;
  int touchId = 0;
  int x = 0;
  int y = 0;
  // Tilt: accelerometer reading.
  float tilt[3] = {0, 0, 0};
  // NavWindow: window state; NavOrientation: angle; Key: the key's symbol (KEYCODE_).
  int value = 0;
  // Key: it went down, else up.
  bool keyDown = false;
  // StorePurchase / StoreRestore: how the store answers the requests that follow.
  Outcome outcome = Outcome::Success;
  int delayFrames = 0;
  int errorId = 0;
  std::string errorText;
};

enum class LineResult { Event, Blank, Malformed };

// A touch lies within this distance of the display's origin on either axis: four times the largest
// display, so that a finger dragged off a window still records, and scaling it stays in range.
constexpr int kMaxTouchPosition = 65536;

// The most a journal may hold, read or recorded: two million lines of input, hours of a window run.
constexpr size_t kJournalMostBytes = 64u << 20;

// A text as a message shows it: characters that show as nothing (a byte-order mark, zero-width and
// no-break spaces) as their code, and a long one cut to its start and its size, so that one line
// says what is wrong.
std::string ShownInALine(const std::string& text);

// Parses one line. A blank or comment line gives Blank; a malformed one gives Malformed with the
// reason in *error.
LineResult ParseJournalLine(const std::string& line, JournalEvent* event, std::string* error);

// Parses a whole journal text. On a malformed line (or a frame number lower than the line
// before) answers false with its 1-based number in *badLine and the reason in *error.
bool ParseJournal(const std::string& text, std::vector<JournalEvent>* events, int* badLine,
                  std::string* error);

// Reads and parses a journal file; on failure *error is one line naming the file and line.
bool LoadJournal(const std::string& path, std::vector<JournalEvent>* events, std::string* error);

// One journal line (without newline) that parses back to the same event.
std::string FormatJournalEvent(const JournalEvent& event);

} // namespace standin
