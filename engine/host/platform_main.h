// The platform main loop: start-up of the screen, EGL and platform services around the single
// application object, the event loop with its handlers, and shut-down.
#pragma once

#include <bps/bps.h>
#include <screen/screen.h>

#include <string>

extern screen_context_t screen_cxt;

// The whole life of the program; 0 after a normal exit, non-zero when start-up failed.
int PlatformMain();
// Why the last PlatformMain's start-up failed, in one line; empty when the failing step said so
// itself (or nothing failed).
const std::string& PlatformStartupFailure();

// How far the run is, for the host's watcher after a signal: not yet started (the host prepares it),
// starting up (nothing of it to keep yet), playing, ending (its loop is over: keeping what it made,
// then the tear-down), or ending with everything it made kept (progress, settings, sound, recording),
// after which nothing of it is lost whenever the process ends. TakenOver: the watcher ends the
// process itself; the main thread, should it move on, waits for that end.
enum class RunStage { Preparing, StartingUp, Playing, Ending, Kept, TakenOver };
RunStage CurrentRunStage();
// For the watcher: moves the run from the stage it was seen in to TakenOver, unless the main thread
// moved it on meanwhile (false). Kept runs are not taken over.
bool TakeOverRun(RunStage seen);
// Once kept: the status the run ends with (1 when something it was to write could not be).
int KeptRunStatus();

void handleScreenEvent(bps_event_t* event);
void handleNavigatorEvent(bps_event_t* event);
void onEnterBackground();
void onEnterForeground();
