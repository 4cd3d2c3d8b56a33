// The missions' table, each slot's definition and its counting.
#include "mission_table.h"

#include <cstdio>

#include "progress_files.h"

mission Missions[MISSIONS];

namespace {

// A null source gives an empty string, and a longer one is cut to size - 1 characters, still
// terminated.
void Copy(char* to, size_t size, const char* from) { snprintf(to, size, "%s", from ? from : ""); }

} // namespace

// Resets the progress, the flags and the banner time but leaves panelY and panelTargetY as they
// were, so a freshly defined mission starts out not current.
void mission::Init(int r, int rew, int ic, int mode, const char* n, const char* d, const char* f,
                   const char* a, const char* e) {
  defined = 1;
  rule = r;
  reward = rew;
  icon = ic;
  progressMode = mode;
  completed = justCompleted = 0;
  counter = 0;
  accumulator = 0;
  bannerTimer = 0;
  active = 0;
  Copy(name, sizeof name, n);
  Copy(description, sizeof description, d);
  Copy(progressFormat, sizeof progressFormat, f);
  Copy(achievementId, sizeof achievementId, a);
  Copy(extra, sizeof extra, e);
  unlockTimer = 15.0f;
}

void mission::AddToCounter(float n) { g_missionCountHook(*this, n); }

void CountMission(mission& m, float n) {
  // A mission whose active is anything but 1 ignores every count.
  if (m.active != 1) return;
  // Both saturate where the mission file's reader stops taking them.
  m.counter = CountPlus(m.counter, (long long)n);
  m.accumulator = TotalPlus(m.accumulator, n);
}

// AddToCounter reads this pointer on each call, so a replacement takes effect from the next count.
void (*g_missionCountHook)(mission&, float) = CountMission;
