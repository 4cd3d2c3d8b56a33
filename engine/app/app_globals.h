// The application's globals that the platform loop shares with the engine: the single application
// object, and the window group that its window and the payment service's requests name.
#pragma once

class CGameBase;

extern CGameBase* g_pGame;
extern const char* g_window_group_name;
