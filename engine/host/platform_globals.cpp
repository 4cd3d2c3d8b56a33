// The platform layer's globals, shared by the main loop, its handlers and the game.
#include "platform_services.h"

bool g_bGameRunsInPortait = false;
bool g_exit_application = false;
float g_PixelScale = 1.0f;
int g_screen_resolution[2] = {0, 0};
HostGameOptions g_hostGameOptions;
