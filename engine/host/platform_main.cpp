// The program's life on the platform: start-up, the single-threaded event loop, the handlers of
// the screen and navigator domains, and shut-down.
#include "platform_main.h"

#include "game_base.h"
#include "gl_renderer.h"
#include "image_loaders.h"
#include "inapp_purchase.h"
#include "platform_services.h"
#include "sound_system.h"
#include "terminal_log.h"
#include "xelement.h"
#include "zip_pack.h"

#include <bps/navigator.h>
#include <bps/paymentservice.h>
#include <bps/screen.h>
#include <bps/sensor.h>
#include <standin/standin.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <sys/stat.h>

screen_context_t screen_cxt = nullptr;

namespace {

// The logical screen is a double buffer in memory and a texture: sides beyond this are no screen.
const int kMaxLogicalSide = 8192;

std::string g_startupFailure;
std::atomic<RunStage> g_stage{RunStage::Preparing};
std::atomic<int> g_keptStatus{0};

// The main thread moves the run on, unless the watcher has taken it over: then it waits for the end
// the watcher makes, touching nothing the watcher may be writing.
void MoveOn(RunStage to) {
  RunStage now = g_stage.load();
  do {
    while (now == RunStage::TakenOver)
      pause();
  } while (!g_stage.compare_exchange_weak(now, to));
}

// A run ending on a signal keeps what it made before anything that may take long: the rest of the
// tear-down waits for the frames still being drawn, a second or more each on a huge display.
void KeepWhatTheRunMade() {
  if (g_pGame) {
    g_pGame->SaveResume();
    g_pGame->SaveAppData();
    // The sound's thread ends, so the WAV file is whole.
    if (ISoundSystem* sound = g_pGame->GetSoundSystem()) sound->SetPaused(true);
  }
  standin::WriteRecording();
  g_keptStatus = standin::Failure().empty() ? 0 : 1;
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Why the pack at path does not open, read from the file itself.
std::string PackTrouble(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  // A pipe or a device would hold this read, and the start-up with it, until something writes.
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return strerror(errno);
  unsigned char end[22] = {};
  bool hasEnd = st.st_size >= 22 && fseek(f, -22, SEEK_END) == 0 && fread(end, 1, 22, f) == 22;
  fclose(f);
  if (st.st_size < 22) return "it is too short to be a ZIP pack (" + std::to_string(st.st_size) + " bytes)";
  if (!hasEnd) return "it cannot be read";
  if (end[0] != 'P' || end[1] != 'K' || end[2] != 5 || end[3] != 6)
    return "it is not a ZIP pack without an archive comment (no end record in its last 22 bytes)";
  const unsigned long dirSize = end[12] | end[13] << 8 | end[14] << 16 | (unsigned long)end[15] << 24;
  if (dirSize > kZipMostDirectoryBytes)
    return "its ZIP directory is " + std::to_string(dirSize) + " bytes, more than a pack's may be (" +
           std::to_string(kZipMostDirectoryBytes) + " bytes)";
  return "its ZIP directory is damaged";
}

// One line on what stopped the application object's start-up, from its error code.
std::string InitTrouble(CGameBase* game, int width, int height) {
  if (!game->m_StartupFailure.IsEmpty()) return game->m_StartupFailure.c_str();
  std::string pack = (game->GetModuleDirectory() + game->GetCommonGamePackName()).c_str();
  switch (game->m_nInitError) {
  case GAMEBASE_ERR_GLOBAL_CONSTANTS:
    return "the game has no constants for the logical screen " + SizeText(width, height);
  case GAMEBASE_ERR_APP_DATA:
    return "the engine settings could not be made";
  case GAMEBASE_ERR_DOUBLE_BUFFER:
  case GAMEBASE_ERR_BORDER_BUFFERS:
    return "no picture buffer of the logical screen " + SizeText(width, height) + " could be made";
  case GAMEBASE_ERR_SINGLE_PACK_ALLOC:
  case GAMEBASE_ERR_COMMON_PACK_ALLOC:
  case GAMEBASE_ERR_RESOLUTION_PACK_ALLOC:
    return "out of memory opening the asset pack";
  case GAMEBASE_ERR_RESOLUTION_PACK_OPEN:
    pack = (game->GetModuleDirectory() + game->GetResolutionSpecificGamePackName()).c_str();
    [[fallthrough]];
  case GAMEBASE_ERR_SINGLE_PACK_OPEN:
  case GAMEBASE_ERR_COMMON_PACK_OPEN:
    return "cannot read the asset pack '" + pack + "': " + PackTrouble(pack) +
           " (--data DIR names the directory that holds it)";
  case GAMEBASE_ERR_LOCALISATION:
    return "the localisation table did not load";
  case GAMEBASE_ERR_UI_LAYOUT:
    return "the UI layout file is missing from the asset pack '" + pack + "' or damaged";
  case GAMEBASE_ERR_FONTS:
    return "the fonts of the UI layout are missing from the asset pack '" + pack + "' or damaged";
  case GAMEBASE_ERR_QUIT_BUTTON:
    return "the quit button did not load";
  default:
    return "the game's own start-up failed after the engine's (its sprite sets, purchases or first "
           "screen, from the asset pack '" +
           pack + "')";
  }
}

// Every failure after the context exists ends here; the status tells the caller start-up failed (1,
// never the 0 of a run that played: the program's exit status says it too).
int StartupFailed() {
  bbutil_terminate();
  screen_destroy_context(screen_cxt);
  screen_cxt = nullptr;
  return 1;
}

// Where a key's touch lands on the display: the screen handler scales a display pixel down by the
// pixel scale and truncates, so the display pixel under the middle of the logical one comes back
// to it.
bool KeyTouchOnDisplay(standin::KeyTouch what, int* x, int* y) {
  int lx = 0, ly = 0;
  CGameBase::KeyTouch asked = what == standin::KeyTouch::Jump    ? CGameBase::KeyTouch::Jump
                              : what == standin::KeyTouch::Left  ? CGameBase::KeyTouch::Left
                              : what == standin::KeyTouch::Right ? CGameBase::KeyTouch::Right
                                                                 : CGameBase::KeyTouch::Tap;
  if (!g_pGame || g_PixelScale <= 0 || !g_pGame->KeyTouchPoint(asked, &lx, &ly)) return false;
  *x = (int)(((float)lx + 0.5f) / g_PixelScale);
  *y = (int)(((float)ly + 0.5f) / g_PixelScale);
  return true;
}

bool AcceptsOrientation(int angle) {
  return g_bGameRunsInPortait ? (angle == 90 || angle == 270) : (angle == 0 || angle == 180);
}

void Dispatch(bps_event_t* event) {
  int domain = bps_event_get_domain(event);
  if (domain == screen_get_domain())
    handleScreenEvent(event);
  else if (domain == navigator_get_domain())
    handleNavigatorEvent(event);
  else if (domain == paymentservice_get_domain())
    handlePaymentEvent(event);
  else if (domain == sensor_get_domain())
    handleSensorEvent(event);
}

} // namespace

const std::string& PlatformStartupFailure() { return g_startupFailure; }
RunStage CurrentRunStage() { return g_stage.load(); }
bool TakeOverRun(RunStage seen) {
  return seen != RunStage::Kept && seen != RunStage::TakenOver &&
         g_stage.compare_exchange_strong(seen, RunStage::TakenOver);
}
int KeptRunStatus() { return g_keptStatus.load(); }

int PlatformMain() {
  MoveOn(RunStage::StartingUp);
  g_exit_application = false;
  g_startupFailure.clear();
  if (screen_create_context(&screen_cxt, 0) != 0) {
    // The backend says why it has no screen (no display for a window), else the call does.
    g_startupFailure = standin::Failure().empty() ? std::string("screen_create_context: ") + strerror(errno)
                                                  : standin::Failure();
    return 1;
  }
  bps_initialize();

  if (!g_pGame) g_pGame = CreateGameObject();
  if (!g_pGame) {
    bps_shutdown();
    return StartupFailed();
  }
  g_pGame->m_pApp = g_pGame;
  g_bGameRunsInPortait = g_pGame->GetIPhoneOrientation() == 0;

  bool ok = true;
  if (bbutil_init_egl(screen_cxt) != 0) {
    LogProblem("bbutil_init_egl failed");
    ok = false;
  } else if (screen_request_events(screen_cxt) != 0) {
    LogProblem("screen_request_events failed");
    ok = false;
  } else if (navigator_request_events(0) != BPS_SUCCESS) {
    LogProblem("navigator_request_events failed");
    ok = false;
  } else if (navigator_rotation_lock(false) != BPS_SUCCESS) {
    LogProblem("navigator_rotation_lock failed");
    ok = false;
  }

  int longSide =
      g_screen_resolution[0] > g_screen_resolution[1] ? g_screen_resolution[0] : g_screen_resolution[1];
  int shortSide =
      g_screen_resolution[0] > g_screen_resolution[1] ? g_screen_resolution[1] : g_screen_resolution[0];
  if (ok && shortSide <= 0) {
    // The pixel scale divides by the display size.
    LogProblem("The display reported an empty size.");
    ok = false;
  }
  int width = 0, height = 0;
  const std::string display = SizeText(g_screen_resolution[0], g_screen_resolution[1]);
  if (ok && !g_pGame->SelectAndroidInGameResolution(g_screen_resolution[0], g_screen_resolution[1], width,
                                                    height)) {
    g_startupFailure = "the game takes no logical screen for the display " + display;
    ok = false;
  }
  // A display far narrower than the tablet's leaves the game an empty or an enormous screen.
  if (ok && (width < 1 || height < 1 || width > kMaxLogicalSide || height > kMaxLogicalSide)) {
    g_startupFailure = "the display " + display + " gives the game a logical screen of " +
                       SizeText(width, height) + "; its sides must lie in 1.." +
                       std::to_string(kMaxLogicalSide) +
                       " (a display nearer the tablet's 1024x600 shape does)";
    ok = false;
  }
  if (!ok) {
    delete g_pGame;
    g_pGame = nullptr;
    bps_shutdown();
    return StartupFailed();
  }

  g_pGame->m_b2xImages = 1;
  if (!g_bGameRunsInPortait) {
    g_pGame->m_nDeviceScreenWidth = longSide;
    g_pGame->m_nDeviceScreenHeight = shortSide;
    g_PixelScale = (float)width / (float)longSide;
  } else {
    g_pGame->m_nDeviceScreenWidth = shortSide;
    g_pGame->m_nDeviceScreenHeight = longSide;
    g_PixelScale = (float)height / (float)longSide;
  }
  g_GLES.prefer_GL_NEAREST = 0x2601;
  g_GLES.pfnSwapBuffers = bbutil_swap;

  if (!g_pGame->Init(width, height)) {
    g_startupFailure = InitTrouble(g_pGame, width, height);
    delete g_pGame;
    g_pGame = nullptr;
    bps_shutdown();
    return StartupFailed();
  }

  standin::SetKeyTouchAnswer(KeyTouchOnDisplay);
  MoveOn(RunStage::Playing);
  while (!g_exit_application) {
    for (;;) {
      bps_event_t* event = nullptr;
      int rc = bps_get_event(&event, 0);
      if (rc != BPS_SUCCESS) {
        LogProblem("Assertion failed: rc == BPS_SUCCESS");
        abort();
      }
      if (!event) break;
      Dispatch(event);
    }
    if (g_pGame) g_pGame->RunGameCycle();
    // The game asked to end (its quit answer): the same way out as the navigator's exit.
    if (g_pGame && g_pGame->IsFinished()) g_exit_application = true;
  }

  standin::SetKeyTouchAnswer(nullptr);
  MoveOn(RunStage::Ending);
  if (standin::ExitRequested()) {
    KeepWhatTheRunMade();
    MoveOn(RunStage::Kept);
  } else {
    // The input the run was fed is complete: kept before a tear-down that may take long.
    standin::WriteRecording();
  }
  // Pictures still decoding when the run ends (a quit during a load) finish on their workers first.
  EndImageDecodes();
  delete g_pGame;
  g_pGame = nullptr;
  screen_stop_events(screen_cxt);
  bps_shutdown();
  bbutil_terminate();
  screen_destroy_context(screen_cxt);
  screen_cxt = nullptr;
  return 0;
}

void handleNavigatorEvent(bps_event_t* event) {
  switch (bps_event_get_code(event)) {
  case NAVIGATOR_EXIT:
    g_exit_application = true;
    break;
  case NAVIGATOR_WINDOW_STATE: {
    navigator_window_state_t state = navigator_event_get_window_state(event);
    if (state == NAVIGATOR_WINDOW_THUMBNAIL || state == NAVIGATOR_WINDOW_INVISIBLE)
      onEnterBackground();
    else if (state == NAVIGATOR_WINDOW_FULLSCREEN)
      onEnterForeground();
    break;
  }
  case NAVIGATOR_SWIPE_DOWN:
    if (g_pGame) g_pGame->Pause();
    break;
  case NAVIGATOR_ORIENTATION_CHECK:
    navigator_orientation_check_response(event,
                                         AcceptsOrientation(navigator_event_get_orientation_angle(event)));
    break;
  case NAVIGATOR_ORIENTATION: {
    int angle = navigator_event_get_orientation_angle(event);
    if (AcceptsOrientation(angle)) bbutil_rotate_screen_surface(angle);
    navigator_done_orientation(event);
    break;
  }
  default:
    break;
  }
}

void onEnterBackground() {
  if (!g_pGame) return;
  g_pGame->Pause();
  if (ISoundSystem* sound = g_pGame->GetSoundSystem()) sound->SetPaused(true);
}

void onEnterForeground() {
  if (!g_pGame) return;
  if (ISoundSystem* sound = g_pGame->GetSoundSystem()) sound->SetPaused(false);
}

namespace {

// The game key a held key stands for (the arrows move, Enter confirms); false for a typed
// character. The device's back key stays a typed character: the game answers it itself
// (OnGraffitiChar).
bool GameKeyOf(int symbol, GameKey* key) {
  switch (symbol) {
  case KEYCODE_LEFT:
    *key = GAME_KEY_LEFT;
    return true;
  case KEYCODE_RIGHT:
    *key = GAME_KEY_RIGHT;
    return true;
  case KEYCODE_UP:
    *key = GAME_KEY_UP;
    return true;
  case KEYCODE_DOWN:
    *key = GAME_KEY_DOWN;
    return true;
  case KEYCODE_RETURN:
    *key = GAME_KEY_ENTER;
    return true;
  default:
    return false;
  }
}

} // namespace

void handleScreenEvent(bps_event_t* event) {
  screen_event_t screenEvent = screen_event_get_event(event);
  int type = 0;
  if (!screenEvent || screen_get_event_property_iv(screenEvent, SCREEN_PROPERTY_TYPE, &type) != 0) return;
  if (type == SCREEN_EVENT_KEYBOARD) {
    int sym = 0, flags = 0;
    if (!g_pGame || screen_get_event_property_iv(screenEvent, SCREEN_PROPERTY_KEY_SYM, &sym) != 0) return;
    GameKey key = GAME_KEY_BACK;
    if (GameKeyOf(sym, &key)) {
      if (screen_get_event_property_iv(screenEvent, SCREEN_PROPERTY_KEY_FLAGS, &flags) != 0) return;
      g_pGame->NotifyKeyEvent(key, (flags & KEY_DOWN) ? GAME_KEY_PRESSED : GAME_KEY_RELEASED);
      return;
    }
    // The back key goes to the game as a typed character; its false answer ends the run.
    if (!g_pGame->OnGraffitiChar(sym)) g_exit_application = true;
    return;
  }
  if (type != SCREEN_EVENT_MTOUCH_TOUCH && type != SCREEN_EVENT_MTOUCH_MOVE &&
      type != SCREEN_EVENT_MTOUCH_RELEASE)
    return;
  int position[2];
  if (screen_get_event_property_iv(screenEvent, SCREEN_PROPERTY_SOURCE_POSITION, position) != 0) return;
  if (!g_pGame) return;
  int pointerType = type == SCREEN_EVENT_MTOUCH_TOUCH  ? POINTER_DOWN
                    : type == SCREEN_EVENT_MTOUCH_MOVE ? POINTER_MOVE
                                                       : POINTER_UP;
  int x = (int)((float)position[0] * g_PixelScale);
  int y = (int)((float)position[1] * g_PixelScale);
  int id = 0;
  if (screen_get_event_property_iv(screenEvent, SCREEN_PROPERTY_TOUCH_ID, &id) != 0) id = 0;
  if (id == 0)
    g_pGame->NotifyPointerEvent(x, y, pointerType);
  else
    g_pGame->NotifyMultiTouchPointerEvent(x, y, id, pointerType);
}
