// Parsing of the host's options (--name value or --name=value).
#include "host_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Reads a whole decimal number within lo..hi into *out and leaves *out untouched on failure. Empty
// text, or text starting with a plus or a space, is refused. So is a range error from strtoll, any
// trailing character, or a value outside the bounds. "12x" and "+5" fail, while "-3" passes where
// lo allows it.
bool ToLong(const std::string& text, long lo, long hi, long* out) {
  if (text.empty() || text[0] == '+' || text[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  long long v = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = (long)v;
  return true;
}

} // namespace

const char* HostUsage() {
  return "Usage: sprocklet [options]\n"
         "  --headless            render off-screen (no display needed); input from --journal;\n"
         "                        without an end (--frames, a journal's nav exit) 60 frames a\n"
         "                        second until SIGINT or SIGTERM\n"
         "  --display WxH         display size in pixels (default 1024x600; at most 8K's pixels)\n"
         "  --rgb888              headless: an 8-8-8 screen, as a window has (default 5-6-5)\n"
         "  --fullscreen          a window over the whole desktop, whose size is the display's\n"
         "  --orientation ANGLE   orientation the navigator reports: 0 or 180 (default 0)\n"
         "  --frames N            exit after frame N\n"
         "  --journal FILE        replay the platform events of FILE (docs/journal.md)\n"
         "  --record FILE         write the input the run was fed to FILE as a journal\n"
         "  --shot N:FILE.png     write frame N as a PNG (repeatable)\n"
         "  --root DIR            runtime root to run in (default: the per-user data directory)\n"
         "  --seed N              fix the random seed\n"
         "  --audio OUT           sound output: sdl, none or wav:FILE (default sdl, none headless)\n"
         "  --level N             start straight into level N (0..399) after the start-up\n"
         "  --character C         with character C (0..7; default 0); needs --level\n"
         "  --developer           run the developer build (levels read from data/, the editor)\n"
         "  --data DIR            directory holding the asset pack _game_bb.pak (default: the\n"
         "                        build's or installation's own)\n"
         "  --verbose             also print every screen change (a window otherwise prints only\n"
         "                        problems, on stderr; a headless run also what was played)\n"
         "  --help                show this text\n"
         "In a window the mouse is the finger. Space (or a controller's A) jumps; Enter (or Start)\n"
         "taps where a screen waits for one tap; Left and Right (or the left stick) steer as the\n"
         "control scheme's own control: they tilt the device, press the on-screen arrows or push\n"
         "the stick; on the menus the arrows (or the pad) choose and Enter confirms;\n"
         "Escape pauses; Backspace is the back key (so is B); closing the window quits.\n";
}

// Starts from the defaults on every call, so nothing stays from an earlier parse. A repeated
// option keeps its last value, and every --shot is added. On failure *error holds the reason and
// *o may be partly filled.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions* o, std::string* error) {
  *o = HostOptions();
  // Whether --display was given at all, even with the default size, so that --fullscreen can
  // refuse it.
  bool displayGiven = false;
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, value;
    bool inlineValue = false;
    size_t eq = arg.find('=');
    // Only an argument starting with "--" is split, at its first '=': "--frames=10" gives name
    // "--frames" and value "10", while "-x=1" stays whole and is refused below as unknown.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    bool flag = name == "--headless" || name == "--help" || name == "--developer" || name == "--verbose" ||
                name == "--fullscreen" || name == "--rgb888";
    bool known = flag || name == "--display" || name == "--orientation" || name == "--frames" ||
                 name == "--journal" || name == "--record" || name == "--shot" || name == "--root" ||
                 name == "--seed" || name == "--audio" || name == "--level" || name == "--character" ||
                 name == "--data";
    // An unknown word starting with '-' is reported as an option; anything else is reported as a
    // stray argument.
    if (!known) {
      if (arg.rfind("-", 0) == 0) return fail("unknown option '" + name + "'");
      return fail("unexpected argument '" + arg + "'");
    }
    if (flag) {
      // A flag written as "--headless=1" is refused rather than read.
      if (inlineValue) return fail(name + " takes no value");
      if (name == "--headless")
        o->headless = true;
      else if (name == "--developer")
        o->developer = true;
      else if (name == "--verbose")
        o->verbose = true;
      else if (name == "--fullscreen")
        o->fullscreen = true;
      else if (name == "--rgb888")
        o->rgb888 = true;
      else
        o->help = true;
      continue;
    }
    // Without '=' the value is the next argument, whatever it holds, and the loop skips past it.
    if (!inlineValue) {
      if (i + 1 >= argc) return fail(name + " needs a value");
      value = argv[++i];
    }
    long n = 0;
    if (name == "--display") {
      size_t x = value.find('x');
      long w = 0, h = 0;
      // The text is split at its first 'x', so "1024x600" gives 1024 and 600, while "1024" or
      // "x600" fails.
      if (x == std::string::npos || !ToLong(value.substr(0, x), 1, 16384, &w) ||
          !ToLong(value.substr(x + 1), 1, 16384, &h))
        return fail("--display needs WxH with both sizes in 1..16384, not '" + value + "'");
      // Each frame is drawn in software on a machine without a graphics card: beyond an 8K screen's
      // pixels one takes a second or more, and a run could no longer end within a second of a signal.
      if ((long long)w * h > kMaxDisplayPixels)
        return fail("--display " + value +
                    " has more pixels than an 8K screen (7680x4320), which is the most a "
                    "frame can be drawn at");
      // 7680x4320, which is 33,177,600 pixels, is the largest area accepted; 16384x2048 has
      // 33,554,432 pixels and is refused.
      o->displayWidth = (int)w;
      o->displayHeight = (int)h;
      displayGiven = true;
    } else if (name == "--orientation") {
      // The game is drawn in landscape only: a quarter turn would cut the picture.
      if (!ToLong(value, 0, 180, &n) || n % 180 != 0)
        return fail("--orientation needs 0 or 180 (the game is drawn in landscape only), not '" + value +
                    "'");
      // Only 0 and 180 pass: 90 is within range, but 90 % 180 is 90.
      o->orientation = (int)n;
    } else if (name == "--frames") {
      if (!ToLong(value, 1, INT_MAX, &n))
        return fail("--frames needs a positive number, not '" + value + "'");
      o->frames = (int)n;
    } else if (name == "--shot") {
      // Split at the first colon, so "12:out.png" gives frame 12 and file "out.png"; "12:" has no
      // file and fails, and frame 0 is allowed.
      size_t colon = value.find(':');
      if (colon == std::string::npos || !ToLong(value.substr(0, colon), 0, INT_MAX, &n) ||
          colon + 1 >= value.size())
        return fail("--shot needs FRAME:FILE.png, not '" + value + "'");
      o->shots.emplace_back((int)n, value.substr(colon + 1));
    } else if (name == "--seed") {
      if (!ToLong(value, 0, (long)UINT_MAX, &n))
        return fail("--seed needs a number 0..4294967295, not '" + value + "'");
      o->hasSeed = true;
      o->seed = (unsigned)n;
    } else if (name == "--audio") {
      // Once this passes, only a "wav:" value can start with "wav", so audio becomes "wav" and the
      // rest becomes the file: "wav:run.wav" gives "run.wav". A bare "wav:" is refused by its size
      // of 4.
      if (value != "sdl" && value != "none" && (value.rfind("wav:", 0) != 0 || value.size() == 4))
        return fail("--audio needs sdl, none or wav:FILE, not '" + value + "'");
      o->audio = value.substr(0, 3) == "wav" ? "wav" : value;
      o->audioFile = o->audio == "wav" ? value.substr(4) : std::string();
    } else if (name == "--level") {
      if (!ToLong(value, 0, 399, &n)) return fail("--level needs a level number 0..399, not '" + value + "'");
      o->level = (int)n;
    } else if (name == "--character") {
      if (!ToLong(value, 0, 7, &n)) return fail("--character needs a character 0..7, not '" + value + "'");
      o->character = (int)n;
    } else if (value.empty()) {
      return fail(name + " needs a non-empty value");
    } else if (name == "--journal") {
      o->journal = value;
    } else if (name == "--record") {
      o->record = value;
    } else if (name == "--data") {
      o->data = value;
    } else {
      // Every other known name has been handled above, so only --root gets here.
      o->root = value;
    }
  }
  // These checks run after the whole loop, so the order of options on the command line plays no
  // part; level and character default to -1, which marks them as not given.
  if (o->character >= 0 && o->level < 0) return fail("--character needs --level");
  if (o->fullscreen && o->headless) return fail("--fullscreen needs a window, not --headless");
  if (o->rgb888 && !o->headless) return fail("--rgb888 is for --headless: a window is 8-8-8 already");
  if (o->fullscreen && displayGiven)
    return fail("--fullscreen takes the desktop's size: give no --display with it");
  return true;
}
