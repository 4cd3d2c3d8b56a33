// The speed-ups' switch, taken from the environment as the program starts.
#include "plain_draw.h"

#include <cstdlib>
#include <cstring>

namespace {

bool FromEnvironment() {
  const char* value = getenv("SPROCKLET_PLAIN_DRAW");
  return value && strcmp(value, "1") == 0;
}

bool s_plain = FromEnvironment();
bool s_off[(int)SpeedUp::Count] = {};

} // namespace

bool PlainDraw() { return s_plain; }

void SetPlainDraw(bool plain) { s_plain = plain; }

bool SpeedUpOn(SpeedUp s) { return !s_plain && (unsigned)s < (unsigned)SpeedUp::Count && !s_off[(int)s]; }

void SetSpeedUpOff(SpeedUp s, bool off) {
  if ((unsigned)s < (unsigned)SpeedUp::Count) s_off[(int)s] = off;
}
