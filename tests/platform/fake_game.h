// An application object for the platform tests: it logs what the platform layer calls on it.
#pragma once

#include "game_base.h"
#include "sound_system.h"

#include <string>
#include <vector>

// Per-test settings read by FakeGame and CreateGameObject; a test restores every default at once
// by assigning FakeSetup().
struct FakeSetup {
  // Copied into m_nIPhoneOrientation; the orientation tests use 0 for a portrait game.
  int orientationMode = 1; // landscape
  bool initResult = true;
  bool withSound = true;
  bool startAccelerometer = false;
  bool createNothing = false;
};

extern FakeSetup g_fakeSetup;
// Every call the platform makes on the game, in order; tests compare it whole or after dropping
// the "cycle" entries.
extern std::vector<std::string> g_fakeLog;

// Keeps the silent system's behaviour and only logs SetPaused, as "sound paused" or "sound
// resumed".
class LoggingSound : public CSilentSoundSystem {
public:
  void SetPaused(bool paused) override { g_fakeLog.push_back(paused ? "sound paused" : "sound resumed"); }
};

class FakeGame : public CGameBase {
public:
  FakeGame();
  ~FakeGame() override;
  bool Init(int w, int h) override;
  bool RunGameCycle() override;
  int NotifyPointerEvent(int x, int y, int type) override;
  int NotifyMultiTouchPointerEvent(int x, int y, int id, int type) override;
  bool Pause() override;
  int NotifyKeyEvent(GameKey key, int state) override;
  bool OnGraffitiChar(int c) override;
  void OnInAppPurchaseResult(CommonString id, int result) override;
  void OnInAppPurchasesRestoreFinished() override;

  // Constant answers that are not logged, so these calls never show in g_fakeLog.
  bool CreateApplicationData() override { return true; }
  bool ReLoadFonts() override { return true; }
  CommonString GetImagesDirectory() override { return CommonString("images\\"); }
  CommonString GetSoundsDirectory() override { return CommonString("Sounds\\"); }
  CommonString GetSaveDirectory() override { return CommonString("data/"); }
  CommonString GetCommonGamePackName() override { return CommonString("game.pak"); }
  CommonString GetResolutionSpecificGamePackName() override { return CommonString("_game.pak"); }
};

// What the last cycle of a run saw of the window and the EGL surface.
struct WindowSeen {
  // Stays -1 until a cycle has run, so a test can tell that no cycle ran; buffer and surface hold
  // width then height.
  int rotation = -1;
  int buffer[2] = {0, 0};
  int surface[2] = {0, 0};
};
extern WindowSeen g_windowSeen;
