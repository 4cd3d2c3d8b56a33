// The application's globals shared with the platform loop.
#include "app_globals.h"

CGameBase* g_pGame = nullptr;
const char* g_window_group_name = "main_app_group";
