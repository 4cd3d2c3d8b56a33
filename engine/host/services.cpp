// Small platform services: the accelerometer, opening a URL, the blocking alert dialog, ticks.
#include "platform_services.h"

#include <bps/dialog.h>
#include <bps/navigator.h>
#include <bps/sensor.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "terminal_log.h"

// Keeps the accelerometer state that the sensor events update and the game polls, and wraps small
// platform calls: opening a URL through the navigator and a blocking alert dialog. The
// accelerometer works only between Accel_Init and Accel_Close. Until then, handleSensorEvent
// ignores every event, and Accel_GetValues reports false.
bool g_bUsingAccelerometer = false;
float g_accel_force_x = 0, g_accel_force_y = 0, g_accel_force_z = 0;

// Sets the flag only after events were requested, so a device without the sensor leaves readings
// and polling off.
bool Accel_Init() {
  if (!sensor_is_supported(SENSOR_TYPE_ACCELEROMETER)) {
    // Said as a problem (stderr), in words that tell the player what it costs him.
    LogProblem("no accelerometer on this device: tilt controls do nothing");
    return false;
  }
  sensor_set_rate(SENSOR_TYPE_ACCELEROMETER, 25000);
  sensor_set_skip_duplicates(SENSOR_TYPE_ACCELEROMETER, true);
  sensor_request_events(SENSOR_TYPE_ACCELEROMETER);
  g_bUsingAccelerometer = true;
  return true;
}

// Does nothing when the accelerometer was never started, so calling it twice is harmless.
void Accel_Close() {
  if (!g_bUsingAccelerometer) return;
  sensor_stop_events(SENSOR_TYPE_ACCELEROMETER);
  g_bUsingAccelerometer = false;
}

// Hands out the last reading handleSensorEvent stored; all three stay 0 until the first reading
// arrives.
bool Accel_GetValues(double& x, double& y, double& z) {
  if (!g_bUsingAccelerometer) return false;
  x = g_accel_force_x;
  y = g_accel_force_y;
  z = g_accel_force_z;
  return true;
}

void handleSensorEvent(bps_event_t* event) {
  // Other sensor codes are ignored, as is every event while the accelerometer is off.
  if (!g_bUsingAccelerometer || bps_event_get_code(event) != SENSOR_ACCELEROMETER_READING) return;
  sensor_event_get_xyz(event, &g_accel_force_x, &g_accel_force_y, &g_accel_force_z);
}

// True only when the navigator accepts the invocation.
bool BBWeb_OpenURL(const char* url) { return navigator_invoke(url, nullptr) == BPS_SUCCESS; }

void DBG(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text longer than the buffer is cut at 1023 characters.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);

  dialog_instance_t dialog = nullptr;
  // Dialog events are requested before the dialog exists, so its button press reaches the wait
  // loop below.
  dialog_request_events(0);
  if (dialog_create_alert(&dialog) != BPS_SUCCESS) {
    LogProblem("Failed to create alert dialog.");
    return;
  }
  const char* failure = nullptr;
  if (dialog_set_alert_message_text(dialog, text) != BPS_SUCCESS)
    failure = "Failed to set alert dialog message text.";
  else if (dialog_add_button(dialog, "OK", true, nullptr, true) != BPS_SUCCESS)
    failure = "Failed to add button to alert dialog.";
  else if (dialog_show(dialog) != BPS_SUCCESS)
    failure = "Failed to show alert dialog.";
  if (failure) {
    LogProblem("%s", failure);
    dialog_destroy(dialog);
    return;
  }
  // Waits with no timeout until any dialog-domain event arrives, or until bps_get_event fails;
  // only then is the dialog destroyed.
  for (;;) {
    bps_event_t* event = nullptr;
    if (bps_get_event(&event, -1) != BPS_SUCCESS) break;
    if (event && bps_event_get_domain(event) == dialog_get_domain()) break;
  }
  dialog_destroy(dialog);
}

unsigned GetTickCount() { return (unsigned)clock(); }

bool DownloadDataFromURL(char*, char*, int, int* received) {
  if (received) *received = 0;
  return false;
}
