// Journal text: parsing, whole-file loading and formatting of platform input events.
#include "standin/journal.h"
#include "standin/standin.h"

#include <screen/screen.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace standin {
namespace {

// Succeeds only if the whole token is a base-10 number within lo..hi. It fails on an empty token,
// on trailing characters ("12x" stops at 'x'), on overflow (errno set by strtol) or outside the
// range ("-5" with lo 0). The range check keeps the stored value within int whenever lo and hi fit
// int.
bool ToInt(const std::string& token, long lo, long hi, int* out) {
  // Without this check, strtol on "" would leave end at the terminating NUL, and the empty token
  // would read as 0.
  if (token.empty()) return false;
  // errno is cleared first so that an error left by an earlier call does not reject a good token.
  errno = 0;
  char* end = nullptr;
  long v = strtol(token.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = (int)v;
  return true;
}

// Works like ToInt for floats. It also refuses the non-finite values strtof accepts, such as "inf"
// or "nan", and an overflow such as "1e40", for which strtof sets ERANGE.
bool ToFloat(const std::string& token, float* out) {
  if (token.empty()) return false;
  errno = 0;
  char* end = nullptr;
  float v = strtof(token.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Splits on whitespace. A token that begins with '#' ends the line, so "5 key back # note" gives
// three tokens and a comment-only line gives none, which the parser reports as Blank. A '#' inside
// a token, as in "a#b", is kept.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) {
    if (t[0] == '#') break;
    out.push_back(t);
  }
  return out;
}

} // namespace

// Makes a token fit an error message. A no-break space and the invisible code points U+FEFF,
// U+200B..U+200F and U+2060 are shown as names such as "<U+200B>". Copying stops once 40 bytes are
// out, so the result can run past 40 by one name or by the rest of a UTF-8 sequence, and then the
// token's full size is appended.
std::string ShownInALine(const std::string& token) {
  const size_t kLongest = 40;
  std::string out;
  size_t i = 0;
  for (; i < token.size() && out.size() < kLongest; ++i) {
    const unsigned char c = (unsigned char)token[i];
    unsigned code = 0;
    size_t length = 0;
    // C2 A0 is the two-byte UTF-8 form of U+00A0.
    if (c == 0xC2 && i + 1 < token.size() && (unsigned char)token[i + 1] == 0xA0) {
      code = 0xA0;
      length = 2;
    } else if ((c == 0xE2 || c == 0xEF) && i + 2 < token.size()) {
      // The decoding takes four bits from the lead byte and six from each follower, e.g. EF BB BF
      // gives 0xF000 | 0xEC0 | 0x3F = 0xFEFF.
      code = (c & 0x0Fu) << 12 | ((unsigned char)token[i + 1] & 0x3Fu) << 6 |
             ((unsigned char)token[i + 2] & 0x3Fu);
      // Any other three-byte sequence keeps length 0. Its lead byte is copied as it is, and its
      // followers are copied on the next passes.
      if (code == 0xFEFF || (code >= 0x200B && code <= 0x200F) || code == 0x2060) length = 3;
    }
    if (length) {
      char name[16];
      snprintf(name, sizeof name, "<U+%04X>", code);
      out += name;
      // This skips the rest of the sequence; the loop's ++i covers its last byte.
      i += length - 1;
      continue;
    }
    out += (char)c;
  }
  // A cut keeps whole UTF-8 sequences.
  while (i < token.size() && ((unsigned char)token[i] & 0xC0) == 0x80)
    out += token[i++];
  // The loop ended early only if bytes remain. For example, a 100-byte ASCII token becomes its
  // first 40 bytes followed by "... (100 bytes)".
  if (i < token.size()) out += "... (" + std::to_string(token.size()) + " bytes)";
  return out;
}

namespace {

// The held keys a journal names, by the symbols the screen service gives them.
struct KeyName {
  const char* name;
  int symbol;
};
// ParseJournalLine and FormatJournalEvent both search this table, so a name added here is both
// read and written.
const KeyName kKeyNames[] = {{"left", KEYCODE_LEFT},
                             {"right", KEYCODE_RIGHT},
                             {"up", KEYCODE_UP},
                             {"down", KEYCODE_DOWN},
                             {"enter", KEYCODE_RETURN}};

// The reason is stored only when the caller gave somewhere to put it. Returning Malformed lets
// each check end with a single return.
LineResult Bad(std::string* error, const std::string& why) {
  if (error) *error = why;
  return LineResult::Malformed;
}

// The caller has already matched t[1] to "store". Extra words after an error id are joined with
// single spaces, so "10 store purchase error 5 3 not now" gives errorId 3 and errorText "not now".
// Runs of spaces are lost, and so is anything after a '#'.
LineResult ParseStore(const std::vector<std::string>& t, JournalEvent* e, std::string* error) {
  // t: frame store purchase|restore success|cancel|error DELAY [ID [TEXT...]]
  if (t.size() < 5) return Bad(error, "store needs: purchase|restore success|cancel|error DELAY");
  if (t[2] == "purchase")
    e->kind = JournalEvent::Kind::StorePurchase;
  else if (t[2] == "restore")
    e->kind = JournalEvent::Kind::StoreRestore;
  else
    return Bad(error, "store answers 'purchase' or 'restore', not '" + ShownInALine(t[2]) + "'");
  // The delay is read before the outcome word, so "store purchase foo x" reports the bad delay.
  if (!ToInt(t[4], 0, INT_MAX, &e->delayFrames)) return Bad(error, "bad delay '" + ShownInALine(t[4]) + "'");
  if (t[3] == "success" || t[3] == "cancel") {
    // Success and cancel take exactly five tokens; only an error carries an id and text.
    if (t.size() != 5) return Bad(error, "unexpected text after the delay");
    e->outcome = t[3] == "success" ? JournalEvent::Outcome::Success : JournalEvent::Outcome::Cancel;
    return LineResult::Event;
  }
  if (t[3] != "error")
    return Bad(error, "store outcome is success, cancel or error, not '" + ShownInALine(t[3]) + "'");
  if (t.size() < 6) return Bad(error, "store error needs an error id");
  e->outcome = JournalEvent::Outcome::Error;
  if (!ToInt(t[5], 0, INT_MAX, &e->errorId)) return Bad(error, "bad error id '" + ShownInALine(t[5]) + "'");
  for (size_t i = 6; i < t.size(); ++i)
    e->errorText += (i > 6 ? " " : "") + t[i];
  return LineResult::Event;
}

// Why the bytes of a line are no journal text, or empty: a journal is UTF-8 text without control
// characters other than tabs (and a carriage return before the line feed).
std::string NotText(const std::string& line) {
  // This buffer holds "0xNN" and its NUL.
  char hex[8];
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = (unsigned char)line[i];
    if (c == 0) return "a NUL byte: a journal is text";
    // Tab and carriage return are allowed. A CRLF journal leaves '\r' at each line end after
    // getline, and Tokens then treats it as whitespace.
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) {
      snprintf(hex, sizeof hex, "0x%02X", c);
      return std::string("the control byte ") + hex + ": a journal is text";
    }
    if (c < 0x80) continue;
    // One UTF-8 sequence: its lead byte says how many continuation bytes follow.
    int more = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A continuation byte cannot start a sequence and gives -1. C0 and C1 can only start overlong
    // two-byte forms, and a lead byte above F4 would encode a value past U+10FFFF.
    if (more < 0 || c == 0xC0 || c == 0xC1 || c > 0xF4) return "bytes that are not UTF-8 text";
    // Every follower must be present and have the form 10xxxxxx, so a sequence cut off at the end
    // of the line fails here.
    for (int k = 1; k <= more; ++k)
      if (i + k >= line.size() || ((unsigned char)line[i + k] & 0xC0) != 0x80)
        return "bytes that are not UTF-8 text";
    i += (size_t)more;
  }
  return std::string();
}

} // namespace

// The event is built in a local copy and written out only on success, so on Blank or Malformed the
// caller's *event stays as it was; passing null only checks the line. The frame is read before the
// service, so a line holding just "x" reports a bad frame number.
LineResult ParseJournalLine(const std::string& line, JournalEvent* event, std::string* error) {
  std::string garbage = NotText(line);
  if (!garbage.empty()) return Bad(error, "the line holds " + garbage);
  std::vector<std::string> t = Tokens(line);
  if (t.empty()) return LineResult::Blank;
  JournalEvent e;
  if (!ToInt(t[0], 0, INT_MAX, &e.frame)) return Bad(error, "bad frame number '" + ShownInALine(t[0]) + "'");
  if (t.size() < 2) return Bad(error, "missing service after the frame number");
  const std::string& service = t[1];
  if (service == "touch") {
    // A touch line has exactly six tokens, e.g. "12 touch down 0 100 -5".
    if (t.size() != 6) return Bad(error, "touch needs: down|move|up ID X Y");
    e.kind = JournalEvent::Kind::Touch;
    if (t[2] == "down")
      e.touchType = SCREEN_EVENT_MTOUCH_TOUCH;
    else if (t[2] == "move")
      e.touchType = SCREEN_EVENT_MTOUCH_MOVE;
    else if (t[2] == "up")
      e.touchType = SCREEN_EVENT_MTOUCH_RELEASE;
    else
      return Bad(error, "touch is down, move or up, not '" + ShownInALine(t[2]) + "'");
    if (!ToInt(t[3], 0, INT_MAX, &e.touchId)) return Bad(error, "bad touch id '" + ShownInALine(t[3]) + "'");
    // The same bound applies to both signs; the message shows both tokens, whichever of them
    // failed.
    if (!ToInt(t[4], -kMaxTouchPosition, kMaxTouchPosition, &e.x) ||
        !ToInt(t[5], -kMaxTouchPosition, kMaxTouchPosition, &e.y))
      return Bad(error, "bad touch position '" + ShownInALine(t[4]) + " " + ShownInALine(t[5]) +
                            "': each is a whole number in " + std::to_string(-kMaxTouchPosition) + ".." +
                            std::to_string(kMaxTouchPosition));
  } else if (service == "tilt") {
    if (t.size() != 5) return Bad(error, "tilt needs: X Y Z");
    e.kind = JournalEvent::Kind::Tilt;
    for (int i = 0; i < 3; ++i)
      if (!ToFloat(t[2 + i], &e.tilt[i]))
        return Bad(error, "bad tilt value '" + ShownInALine(t[2 + i]) + "'");
  } else if (service == "key") {
    const char* usage = "key needs: back, or left|right|up|down|enter down|up";
    // "back" is the only three-token key form; every other key needs down or up.
    if (t.size() == 3 && t[2] == "back") {
      e.kind = JournalEvent::Kind::KeyBack;
    } else {
      if (t.size() != 4 || (t[3] != "down" && t[3] != "up")) return Bad(error, usage);
      e.kind = JournalEvent::Kind::Key;
      e.keyDown = t[3] == "down";
      // A value of 0 means no name matched, and the table lookup below sets it on a match.
      e.value = 0;
      for (const KeyName& k : kKeyNames)
        if (t[2] == k.name) e.value = k.symbol;
      if (e.value == 0) return Bad(error, "unknown key '" + ShownInALine(t[2]) + "': " + usage);
    }
  } else if (service == "nav") {
    if (t.size() < 3) return Bad(error, "nav needs: exit|window STATE|swipedown|orientation ANGLE");
    const std::string& what = t[2];
    if (what == "exit" || what == "swipedown") {
      if (t.size() != 3) return Bad(error, "unexpected text after 'nav " + ShownInALine(what) + "'");
      e.kind = what == "exit" ? JournalEvent::Kind::NavExit : JournalEvent::Kind::NavSwipeDown;
    } else if (what == "window") {
      if (t.size() != 4 || !ToInt(t[3], 0, 2, &e.value))
        return Bad(error, "nav window needs a state 0, 1 or 2");
      e.kind = JournalEvent::Kind::NavWindow;
    } else if (what == "orientation") {
      // Only multiples of 90 within 0..270 pass: 45 fails the modulus test and 360 fails the
      // range.
      if (t.size() != 4 || !ToInt(t[3], 0, 270, &e.value) || e.value % 90 != 0)
        return Bad(error, "nav orientation needs an angle 0, 90, 180 or 270");
      e.kind = JournalEvent::Kind::NavOrientation;
    } else {
      return Bad(error, "unknown navigator event '" + ShownInALine(what) + "'");
    }
  } else if (service == "store") {
    // On failure ParseStore may leave e partly filled. That does no harm, because e reaches *event
    // only after the whole line is read.
    LineResult r = ParseStore(t, &e, error);
    if (r != LineResult::Event) return r;
  } else {
    return Bad(error, "unknown service '" + ShownInALine(service) + "'");
  }
  if (event) *event = e;
  return LineResult::Event;
}

// Events are cleared first, then filled in file order. Parsing stops at the first bad line:
// *badLine gets its 1-based number, and events keeps the lines before it. Blank and comment-only
// lines count in that number. Frames must not decrease, so equal frames pass but a 5 after a 7
// fails.
bool ParseJournal(const std::string& text, std::vector<JournalEvent>* events, int* badLine,
                  std::string* error) {
  events->clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    JournalEvent e;
    LineResult r = ParseJournalLine(line, &e, error);
    if (r == LineResult::Blank) continue;
    // The frame is compared with the last event kept, not with the last line read, so blank lines
    // in between do not matter.
    if (r == LineResult::Event && !events->empty() && e.frame < events->back().frame) {
      if (error)
        *error =
            "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(events->back().frame);
      r = LineResult::Malformed;
    }
    if (r == LineResult::Malformed) {
      if (badLine) *badLine = number;
      return false;
    }
    events->push_back(e);
  }
  return true;
}

// A read failure leaves *events untouched. A parse failure reports "path:line: reason", with the
// lines before the bad one already in *events.
bool LoadJournal(const std::string& path, std::vector<JournalEvent>* events, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read journal " + path + ": " + why;
    return false;
  };
  // Read without waiting (a pipe in its place would hold the start-up until something writes to
  // it), and no more than a journal may hold.
  std::string text, why;
  int read = ReadRegularFile(path, &text, &why, kJournalMostBytes);
  // A result of 0 from ReadRegularFile is reported with the no-such-file text.
  if (read == 0) return fail(strerror(ENOENT));
  if (read == -2)
    return fail(why + ", more than a journal may be (" + std::to_string(kJournalMostBytes) + " bytes)");
  if (read < 0) return fail(why);
  int line = 0;
  // The same why string, unused after a successful read, carries the parse error.
  if (ParseJournal(text, events, &line, &why)) return true;
  if (error) *error = path + ":" + std::to_string(line) + ": " + why;
  return false;
}

// This writes a line that ParseJournalLine reads back as the same event. A touch type other than
// down or move is written as "up".
std::string FormatJournalEvent(const JournalEvent& e) {
  std::string out = std::to_string(e.frame) + " ";
  char buf[96];
  switch (e.kind) {
  case JournalEvent::Kind::Touch: {
    const char* type = e.touchType == SCREEN_EVENT_MTOUCH_TOUCH  ? "down"
                       : e.touchType == SCREEN_EVENT_MTOUCH_MOVE ? "move"
                                                                 : "up";
    snprintf(buf, sizeof buf, "touch %s %d %d %d", type, e.touchId, e.x, e.y);
    return out + buf;
  }
  case JournalEvent::Kind::Tilt:
    // Nine significant digits are enough to bring every float back exactly.
    snprintf(buf, sizeof buf, "tilt %.9g %.9g %.9g", e.tilt[0], e.tilt[1], e.tilt[2]);
    return out + buf;
  case JournalEvent::Kind::NavExit:
    return out + "nav exit";
  case JournalEvent::Kind::NavWindow:
    return out + "nav window " + std::to_string(e.value);
  case JournalEvent::Kind::NavSwipeDown:
    return out + "nav swipedown";
  case JournalEvent::Kind::KeyBack:
    return out + "key back";
  case JournalEvent::Kind::Key:
    for (const KeyName& k : kKeyNames)
      if (k.symbol == e.value) return out + "key " + k.name + (e.keyDown ? " down" : " up");
    // This line has no frame and starts with '#', so Tokens drops it and a journal holding it
    // still loads, without this event.
    return "# a key the journal has no name for, left out: " + std::to_string(e.value); // loads as a comment
  case JournalEvent::Kind::NavOrientation:
    return out + "nav orientation " + std::to_string(e.value);
  case JournalEvent::Kind::StorePurchase:
  case JournalEvent::Kind::StoreRestore: {
    out += e.kind == JournalEvent::Kind::StorePurchase ? "store purchase " : "store restore ";
    const char* outcome = e.outcome == JournalEvent::Outcome::Success  ? "success"
                          : e.outcome == JournalEvent::Outcome::Cancel ? "cancel"
                                                                       : "error";
    out += std::string(outcome) + " " + std::to_string(e.delayFrames);
    if (e.outcome == JournalEvent::Outcome::Error) {
      out += " " + std::to_string(e.errorId);
      if (!e.errorText.empty()) out += " " + e.errorText;
    }
    return out;
  }
  }
  return out;
}

} // namespace standin
