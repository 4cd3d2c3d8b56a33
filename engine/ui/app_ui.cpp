// The application object's UI part: key locks and the template cache.
#include "app_ui.h"

#include "ui_template.h"

// Holds the application's key locks, one flag per key code with out-of-range codes ignored, and
// owns the template cache, which the destructor empties.
CAppUI::~CAppUI() { FlushCachedTemplates(); }

void CAppUI::LockKey(GameKey key) {
  if (IsKeyCode(key)) m_aKeyLocked[key] = 1;
}

void CAppUI::UnLockKey(GameKey key) {
  if (IsKeyCode(key)) m_aKeyLocked[key] = 0;
}

bool CAppUI::IsKeyLocked(GameKey key) { return IsKeyCode(key) && m_aKeyLocked[key] != 0; }

void CAppUI::UnLockKeys() {
  for (int& k : m_aKeyLocked)
    k = 0;
}

CUILayout* CAppUI::UILayout() { return nullptr; }

void CAppUI::FlushCachedTemplates() {
  // Goes from the last entry down and skips null entries; RemoveAll then empties the list so no
  // deleted pointer stays in it.
  for (int i = m_CachedTemplates.GetSize() - 1; i >= 0; i--) {
    CachedTemplate* entry = m_CachedTemplates.GetAt(i);
    if (!entry) continue;
    delete entry->pTemplate;
    delete entry;
  }
  m_CachedTemplates.RemoveAll();
}
