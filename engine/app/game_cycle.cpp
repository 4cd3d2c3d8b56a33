// CGameBase per frame: cycle timing, the logic step, pointer and key input, screen rotation.
#include <ctime>
#include <unistd.h>

#include "game_base.h"

// Monotonic and in 64 bits, where the time of day computed in 32 bits wraps within hours and jumps
// with the system clock: either would stall or race the fixed step.
int64_t CGameBase::DefaultClock() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Units are ms x 256: 1.5 s reads 384000. The nanoseconds are truncated to whole milliseconds.
  return ((int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000) * 256;
}

void CGameBase::SetFpsControl(int fps, bool, bool fixedStep) {
  // Rates of 30 to 34 use a 30 period and 60 to 64 use 15. A fixed step then overwrites the period
  // in clock units: 60 fps gives 256000 / 60 = 4266.
  if (fps <= 0) fps = 1;
  m_nFps = fps;
  if (fps >= 30 && fps <= 34)
    m_nFramePeriod = 30;
  else if (fps >= 60 && fps <= 64)
    m_nFramePeriod = 15;
  else
    m_nFramePeriod = 1000 / fps;
  m_bFixedStep = fixedStep ? 1 : 0;
  if (fixedStep) m_nFramePeriod = 256000 / fps;
  // The step base restarts now, so the first fixed step does not count time from before the call.
  m_nLastStepTime = Now();
}

bool CGameBase::RunGameCycle() {
  // Without a fixed step, each call runs one logic step and one draw, with no waiting.
  if (!m_bFixedStep) {
    RunProcess();
    DoDrawCycle();
    return true;
  }

  if (m_bSkipNextStep) {
    m_bSkipNextStep = 0;
  } else {
    RunProcess();
    m_nStepCount++;
  }

  // Period is kept at least 1 for the division at the catch-up count. A clock that went backwards
  // counts as no time elapsed and rebases.
  const int64_t period = m_nFramePeriod > 0 ? m_nFramePeriod : 1;
  int64_t now = Now();
  int64_t elapsed = now - m_nLastStepTime;
  if (elapsed < 0) {
    elapsed = 0;
    m_nLastStepTime = now;
  }

  if (m_bShowFpsStats) {
    if (m_nStatsStartTime == 0) m_nStatsStartTime = now;
    // Every 100 steps the run and draw counts are divided by the seconds since the last report,
    // then reset. For example, 100 steps in 1.667 s shows 60.
    if (m_nStepCount > 99) {
      double seconds = (double)((now - m_nStatsStartTime) / 256) / 1000.0;
      if (seconds > 0)
        m_strStats.Format("Run-%2.2f/Draw-%2.2f", m_nStepCount / seconds, m_nDrawCount / seconds);
      m_nStatsStartTime = now;
      m_nStepCount = 0;
      m_nDrawCount = 0;
    }
  }

  bool drawOnly = false;
  if (elapsed < period) {
    // usleep covers the whole milliseconds of the wait, and the spin covers the rest: a wait of
    // 1000 units sleeps 3000 µs, then spins until 1000 units have passed. If time is still short
    // afterwards, this call only draws.
    int64_t wait = period - elapsed;
    usleep((useconds_t)((wait / 256) * 1000));
    while (Now() - now < wait) {
    }
    elapsed = Now() - m_nLastStepTime;
    if (elapsed < period) drawOnly = true;
  }

  if (!drawOnly) {
    int64_t n = 0;
    // The step already run advances the base one period. Every further whole period is one
    // catch-up step, capped at 6 by skipping the excess. With period 4266 and elapsed 50000, n =
    // 45734 / 4266 = 10, so the base skips 4 periods and 6 steps run.
    if (elapsed == period) {
      m_nLastStepTime = Now();
    } else {
      n = (elapsed - period) / period;
      m_nLastStepTime += period;
      if (n > 6) {
        m_nLastStepTime += (n - 6) * period;
        n = 6;
      }
    }
    m_nCatchUpSteps = (int)n;
    while (m_nCatchUpSteps > 0) {
      m_nCatchUpSteps--;
      m_nLastStepTime += period;
      RunProcess();
      m_nStepCount++;
    }
  }

  m_nDrawCount++;
  DoDrawCycle();
  return true;
}

void CGameBase::RunProcess() {
  // The order within each logic step is rotation, key repeat, then the active element.
  ProcessIPhoneRotation();
  if (m_bKeyAutoRepeat) ProcessPressedKeys();
  if (CXElement* active = GetActiveObjectPtr()) active->RunProcess();
}

int CGameBase::NotifyPointerEvent(int x, int y, int type) {
  // Hover is swallowed as handled unless hover events were enabled.
  if (type == POINTER_HOVER && !m_bHoverEvents) return 1;

  int gx = x, gy = y;
  // The touch turns into game coordinates. On a 320x480 screen, (10,20) becomes (459,10) in
  // orientation 1 and (20,309) in orientation 2. Rotated input swaps which border comes off which
  // axis.
  if (m_nInputOrientation == 1) {
    gx = (m_nScreenHeight - 1) - y;
    gy = x;
  } else if (m_nInputOrientation == 2) {
    gx = y;
    gy = (m_nScreenWidth - 1) - x;
  }
  if (m_nVerticalBorderWidth > 0 || m_nHorizontalBorderHeight > 0) {
    if (m_nInputOrientation == 0) {
      gx -= m_nVerticalBorderWidth;
      gy -= m_nHorizontalBorderHeight;
    } else {
      gy -= m_nVerticalBorderWidth;
      gx -= m_nHorizontalBorderHeight;
    }
  }

  if (type == POINTER_DOWN) m_bPointerDown = 1;
  if (type == POINTER_UP) m_bPointerDown = 0;

  // Types 101 to 103 skip the clamp into the double buffer. Every other type is clamped, and the
  // capturing element sees the event before the tree.
  if (type >= 101 && type <= 103) {
    if (m_pCapture) return m_pCapture->NotifyPointerEvent(gx, gy, type);
    return CXElement::NotifyPointerEvent(gx, gy, type);
  }

  if (m_pDoubleBuffer) {
    int w = DoubleBufferWidth(), h = DoubleBufferHeight();
    if (gx > w - 1) gx = w - 1;
    if (gx < 0) gx = 0;
    if (gy > h - 1) gy = h - 1;
    if (gy < 0) gy = 0;
  }
  if (m_pCapture) return m_pCapture->NotifyPointerEvent(gx, gy, type);
  return CXElement::NotifyPointerEvent(gx, gy, type);
}

int CGameBase::NotifyKeyEvent(GameKey key, int state) {
  if (!IsKeyCode(key)) return 0;
  // A locked key is swallowed, and its release unlocks all keys.
  if (m_aKeyLocked[key]) {
    if (state == 0) UnLockKeys();
    return 1;
  }
  // A repeated press of a held key is ignored, so repeats come only from ProcessPressedKeys. That
  // call bypasses this filter by going straight to CXElement.
  if (state != 0 && m_aKeyPressed[key]) return 1;
  m_aKeyPressed[key] = state;
  if (state == 0) m_aKeyRepeatCounter[key] = 0;
  return CXElement::NotifyKeyEvent(key, state);
}

void CGameBase::ClearKeyStates() { UnLockKeys(); }
void CGameBase::ClearKeyPressedStates() {
  for (int i = 0; i < GAMEBASE_NUM_KEYS; i++) {
    m_aKeyPressed[i] = 0;
    m_aKeyRepeatCounter[i] = 0;
  }
}
void CGameBase::InitUI() {
  XReleaseCapture();
  UnLockKeys();
}

void CGameBase::ProcessPressedKeys() {
  if (!m_bKeyAutoRepeat) return;
  // Arrow-only repeat stops at GAME_KEY_DOWN, and otherwise every key from GAME_KEY_LEFT up is
  // scanned.
  int last = m_bAutoRepeatArrowKeysOnly ? GAME_KEY_DOWN : GAMEBASE_NUM_KEYS - 1;
  for (int key = GAME_KEY_LEFT; key <= last; key++) {
    if (!m_aKeyPressed[key] || m_aKeyLocked[key]) continue;
    // The counter advances once per logic step: with the default period of 15, a held key repeats
    // every 15th step.
    if (++m_aKeyRepeatCounter[key] >= m_nKeyRepeatPeriod) {
      m_aKeyRepeatCounter[key] = 0;
      CXElement::NotifyKeyEvent(GameKey(key), 1);
    }
  }
}

static const FIXED_FLOAT kQuarterTurn = 23040;

void CGameBase::SetIPhoneOrientation(int mode, bool immediate) {
  m_nIPhoneOrientation = mode;
  // Without immediate, only the mode changes, and ProcessIPhoneRotation moves the angle there step
  // by step. With immediate, the angle snaps and the settle count is set.
  if (!immediate) return;
  if (mode == 2) {
    m_nRotationAngle = kQuarterTurn;
    m_nRotationSettle = 3;
  } else if (mode == 1) {
    m_nRotationAngle = -kQuarterTurn;
    m_nRotationSettle = 3;
  } else if (mode == 0) {
    m_nRotationAngle = 0;
    m_nRotationSettle = 0;
  }
}

void CGameBase::ProcessIPhoneRotation() {
  // The angle moves m_nRotationStep per step below 60 fps and 1024 at 60 and above. It is clamped
  // to the quarter turn, and the settle count is set to 3 on arrival.
  FIXED_FLOAT step = m_nFps < 60 ? m_nRotationStep : 1024;
  if (m_nIPhoneOrientation == 2 && m_nRotationAngle != kQuarterTurn) {
    m_nRotationAngle += step;
    if (m_nRotationAngle >= kQuarterTurn) {
      m_nRotationAngle = kQuarterTurn;
      m_nRotationSettle = 3;
    }
  } else if (m_nIPhoneOrientation == 1 && m_nRotationAngle != -kQuarterTurn) {
    m_nRotationAngle -= step;
    if (m_nRotationAngle <= -kQuarterTurn) {
      m_nRotationAngle = -kQuarterTurn;
      m_nRotationSettle = 3;
    }
  }
}
