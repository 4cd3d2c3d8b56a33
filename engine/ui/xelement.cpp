// The UI element base: tree bookkeeping, pointer and key dispatch, focus traversal, messages,
// and the fast fade of the double buffer.
#include "xelement.h"

#include "app_ui.h"
#include "dib_bitmap.h"
#include "quellar_utils.h"

// Pointer types 1 down, 2 up, 3 move; key states 1 pressed, 0 released; keys 1 and 3 move focus
// backwards, 2 and 4 forwards, 5 activates.
static const int kKeyPressed = 1;
// The key that NotifyKeyEventDialogHelper hands to the soft-key button it picks, whatever key
// actually arrived, and the key whose lock it checks.
static const GameKey kKeyActivate = GAME_KEY_ENTER;

// The application pointer falls back to the parent's, so a child built with a null app still
// reaches it. The saved-message target starts as the parent, so SendSavedMessage goes up the tree
// unless SetupSavedMessage names another target.
CXElement::CXElement(CXElement* parent, CAppUI* app)
    : m_pParent(parent), m_pApp(app ? app : (parent ? parent->m_pApp : nullptr)), m_pSavedMsgTarget(parent) {
  if (parent) {
    parent->AddChild(this);
    // Each new child becomes its parent's active child. Because this runs inside the base
    // constructor, the virtual OnSetFocus reaches CXElement's empty version, not a derived
    // override.
    parent->SetFocus(this);
  }
}

CXElement::~CXElement() {
  // RemoveChild also drops the parent's m_pActive when it pointed here, so key events stop being
  // forwarded to this object.
  if (m_pParent) m_pParent->RemoveChild(this);
  // The application object clears its own pointer before its element part goes.
  if (m_pApp && m_pApp->XGetCapture() == this) m_pApp->XReleaseCapture();
  // Children outliving us must not reach back into freed memory.
  for (int i = 0; i < m_Children.GetSize(); i++) {
    CXElement* child = m_Children.GetAt(i);
    // Only children whose parent pointer still names this element are touched. With m_pParent
    // null, a child's own destructor skips RemoveChild, and its SendSavedMessage finds no target
    // and returns 0.
    if (child && child->m_pParent == this) {
      child->m_pParent = nullptr;
      if (child->m_pSavedMsgTarget == this) child->m_pSavedMsgTarget = nullptr;
    }
  }
}

// Children draw in list order, so a later child paints over earlier ones; FindPointerTarget and
// FindModalChild search from the end to match that stacking.
void CXElement::Draw() {
  if (!m_bVisible) return;
  for (int i = 0; i < m_Children.GetSize(); i++) {
    CXElement* child = m_Children.GetAt(i);
    if (child && child->IsVisible()) child->Draw();
  }
}

// Show makes the whole subtree visible, whereas Hide clears only this flag; a hidden element's
// Draw returns early, so its children disappear with it anyway.
void CXElement::Show() {
  m_bVisible = true;
  for (int i = 0; i < m_Children.GetSize(); i++) {
    CXElement* child = m_Children.GetAt(i);
    if (child) child->Show();
  }
}

void CXElement::Hide() {
  m_bVisible = false;
  // Keys reach children only through m_pActive, so the parent's NotifyKeyEvent returns 0 until its
  // focus is set again.
  if (m_pParent && m_pParent->m_pActive == this) m_pParent->m_pActive = nullptr;
}

void CXElement::Destroy() {
  Hide();
  if (m_pParent) m_pParent->RemoveChild(this);
  m_pParent = nullptr;
}

int CXElement::NotifyKeyEvent(GameKey key, int state) {
  // Key events travel down the chain of active children, and an element with no active child ends
  // the chain with 0.
  if (!m_bVisible || !m_pActive) return 0;
  return m_pActive->NotifyKeyEvent(key, state);
}

CXElement* CXElement::FindPointerTarget(int x, int y, bool& blocked) {
  blocked = false;
  for (int i = m_Children.GetSize() - 1; i >= 0; i--) {
    CXElement* child = m_Children.GetAt(i);
    if (!child) continue;
    // The topmost visible child containing the point wins, even if it is modal itself.
    if (child->IsVisible() && child->Contains(x, y)) return child;
    // A modal child shields everything below it, even while hidden.
    if (child->IsModal()) {
      blocked = true;
      return nullptr;
    }
  }
  return nullptr;
}

int CXElement::NotifyPointerEvent(int x, int y, int type) {
  if (!m_bVisible) return 0;
  bool blocked;
  CXElement* hit = FindPointerTarget(x, y, blocked);
  // A miss that was blocked by a modal child still returns 1, so the caller sees the event as
  // consumed.
  if (!hit) return blocked ? 1 : 0;
  // The hit child becomes active without an OnSetFocus call, so a tap moves key focus. The result
  // is 1 whatever the child answered; multi-touch events below leave m_pActive alone.
  m_pActive = hit;
  hit->NotifyPointerEvent(x, y, type);
  return 1;
}

int CXElement::NotifyMultiTouchPointerEvent(int x, int y, int type, int touch) {
  if (!m_bVisible) return 0;
  bool blocked;
  CXElement* hit = FindPointerTarget(x, y, blocked);
  if (!hit) return blocked ? 1 : 0;
  hit->NotifyMultiTouchPointerEvent(x, y, type, touch);
  return 1;
}

void CXElement::AddChild(CXElement* child) {
  // The child is appended on top of the stacking. Null is ignored and duplicates are not checked.
  if (child) m_Children.Add(child);
}

void CXElement::RemoveChildAt(int index) {
  InvalidateAll();
  if (index < 0 || index >= m_Children.GetSize()) return;
  // The active pointer is dropped before removal so that it never names a removed child.
  // Out-of-range indices are ignored.
  if (m_Children.GetAt(index) == m_pActive) m_pActive = nullptr;
  m_Children.RemoveAt(index);
}

void CXElement::RemoveChild(CXElement* child) {
  InvalidateAll();
  int index = m_Children.Find(child);
  if (index >= 0) RemoveChildAt(index);
}

void CXElement::SetFocus(CXElement* element) {
  // The element is not checked to be a child, and null clears the focus without any notification.
  m_pActive = element;
  if (element) element->OnSetFocus();
}

void CXElement::SetPosition(int x, int y, int width, int height) {
  m_nX = x;
  m_nY = y;
  m_nWidth = width;
  m_nHeight = height;
}

TCoordRect2D CXElement::GetPosition() { return TCoordRect2D{m_nX, m_nY, m_nWidth, m_nHeight}; }

TCoord2D CXElement::GetOriginalSize() { return TCoord2D{m_nWidth, m_nHeight}; }

bool CXElement::Contains(int x, int y) {
  TCoordRect2D rect = GetPosition();
  return PtInRect(x, y, &rect);
}

int CXElement::SetNextActiveObject(GameKey key) { return MoveFocus(1, key); }

int CXElement::SetPrevActiveObject(GameKey key) { return MoveFocus(-1, key); }

int CXElement::MoveFocus(int step, GameKey key) {
  int count = m_Children.GetSize();
  if (!m_pActive) {
    // With nothing active and no children the move reports 1.
    if (count == 0) return 1;
    m_pActive = m_Children.GetAt(0);
  }
  CXElement* start = m_pActive;
  // A focus group gets the first go in the same direction; focus leaves the group only when it
  // cannot move further inside (it returns 0).
  if (start && start->Type() == XTYPE_FOCUS_GROUP) {
    int moved = step > 0 ? start->SetNextActiveObject(key) : start->SetPrevActiveObject(key);
    if (moved) return 1;
  }
  if (count < 2) return 0;
  // Example: with children A, B (XTYPE_SKIP_FOCUS) and C, A active and step 1, B is focused and
  // refused, then C is focused and kept, so the result is 1.
  return FocusOneLap(start, step, [](CXElement* candidate) {
    const int type = candidate->Type();
    return type != XTYPE_SKIP_FOCUS && type != XTYPE_SOFTKEY_SKIP && candidate->IsVisible();
  });
}

int CXElement::FocusOneLap(CXElement* start, int step, bool (*mayKeep)(CXElement*)) {
  const int count = m_Children.GetSize();
  // Find gives -1 when start is missing, so step 1 first lands on index 0.
  int index = m_Children.Find(start);
  for (int tried = 0; tried < count; tried++) {
    // The double modulo keeps the index in 0..count-1 for negative steps: with 3 children, index 0
    // and step -1 give ((-1 % 3) + 3) % 3 = 2.
    index = ((index + step) % count + count) % count;
    CXElement* candidate = GetChildPtrAt(index);
    if (candidate == start) break;
    if (!candidate) continue;
    SetFocus(candidate);
    if (mayKeep(candidate)) return 1;
  }
  // Nothing to move to: focus stays where it was.
  m_pActive = start;
  return 0;
}

int CXElement::SendMessage(CXElement* target, int message, intptr_t p1, intptr_t p2, bool) {
  // The receiver sees this element as the sender.
  CXElement* to = target ? target : m_pParent;
  if (!to) return 0;
  return to->OnMessage(this, message, p1, p2);
}

int CXElement::OnMessage(CXElement* sender, int message, intptr_t p1, intptr_t p2) {
  // The first sender is passed up unchanged, and an element without a parent answers 0.
  if (!m_pParent) return 0;
  return m_pParent->OnMessage(sender, message, p1, p2);
}

void CXElement::SetSlideState(int state) {
  m_nSlideState = state;
  m_nSlideCounter = state != 0 ? 1 : 0;
}

int CXElement::ProcessSlideState() {
  // State 1 lasts one call: its counter drops from 1 to 0 and the state resets. State 2 counts
  // down to 0 and then stays in state 2. The result is always 0.
  if (m_nSlideState == 1) {
    m_nSlideCounter--;
    if (m_nSlideCounter <= 0) SetSlideState(0);
  } else if (m_nSlideState == 2) {
    if (m_nSlideCounter > 0) m_nSlideCounter--;
  }
  return 0;
}

CXElement* CXElement::FindModalChild() {
  for (int i = m_Children.GetSize() - 1; i >= 0; i--) {
    CXElement* child = m_Children.GetAt(i);
    if (child && child->IsModal() && child->IsVisible()) return child;
  }
  return nullptr;
}

bool CXElement::ContatinsChild(CXElement* element) { return element && m_Children.Find(element) >= 0; }

CXElement* CXElement::GetStandardButton(int id) {
  // Because other ids are refused, m_nYesSoftKeyId and m_nNoSoftKeyId find a button only while
  // they hold 1 or 2.
  if (id != 1 && id != 2) return nullptr;
  for (int i = 0; i < m_Children.GetSize(); i++) {
    CXElement* child = m_Children.GetAt(i);
    if (child && child->IsButton() && child->GetSoftKeyId() == id) return child;
  }
  return nullptr;
}

void CXElement::SetupSavedMessage(CXElement* target, int message, intptr_t p1, intptr_t p2, bool flag) {
  m_pSavedMsgTarget = target;
  m_nSavedMsg = message;
  m_nSavedMsgP1 = p1;
  m_nSavedMsgP2 = p2;
  m_bSavedMsgFlag = flag;
}

void CXElement::SendSavedMessage() {
  // A stored message of 0 means there is nothing to send. The message is kept after sending, so
  // calling again sends it again.
  if (m_nSavedMsg != 0)
    SendMessage(m_pSavedMsgTarget, m_nSavedMsg, m_nSavedMsgP1, m_nSavedMsgP2, m_bSavedMsgFlag);
}

int CXElement::NotifyKeyEventDialogHelper(GameKey key, int state) {
  // A visible modal child takes every key, and its answer is returned even when it is 0.
  if (CXElement* modal = FindModalChild()) return modal->NotifyKeyEvent(key, state);
  if (m_pActive && m_pActive->Type() == XTYPE_TAKES_KEYS && m_pActive->NotifyKeyEvent(key, state)) return 1;
  if (state == kKeyPressed) {
    // Navigation reacts only to presses; releases of the arrow keys go on to the checks below.
    if ((key == GAME_KEY_DOWN || key == GAME_KEY_RIGHT) && SetNextActiveObject(key)) return 1;
    if ((key == GAME_KEY_UP || key == GAME_KEY_LEFT) && SetPrevActiveObject(key)) return 1;
  }

  CXElement* button = nullptr;
  if (key == kKeyActivate && m_Children.GetSize() < 3) {
    // A lone yes button beside its soft-key partner answers the action key.
    CXElement* yes = GetStandardButton(m_nYesSoftKeyId);
    if (yes) {
      CXElement* other = m_Children.GetAt(0) == yes ? m_Children.GetAt(1) : m_Children.GetAt(0);
      if (other && (other->Type() == XTYPE_SOFTKEY_SKIP || other->Type() == XTYPE_SOFTKEY)) button = yes;
    }
  }
  if (m_pApp) {
    // When both the smartphone yes and no checks report true, the no button wins because it is
    // checked last.
    if (m_pApp->LastKeyCodeIsSmartphoneYes()) button = GetStandardButton(m_nYesSoftKeyId);
    if (m_pApp->LastKeyCodeIsSmartphoneNo()) button = GetStandardButton(m_nNoSoftKeyId);
  }

  if (button) {
    // While the activation key is locked the event is swallowed, and any non-press event lifts the
    // lock.
    if (m_pApp && m_pApp->IsKeyLocked(kKeyActivate)) {
      if (state != kKeyPressed) m_pApp->UnLockKeys();
      return 1;
    }
    // If the chosen button declines the event, the base forwarding below sends the original key to
    // that same button, which is now active.
    m_pActive = button;
    if (button->NotifyKeyEvent(kKeyActivate, state)) return 1;
  }
  return CXElement::NotifyKeyEvent(key, state);
}

void CXElement::DrawFastFadeDoubleBufferToBlack(int level) {
  IDibBitmap* buffer = m_pApp ? m_pApp->GetDoubleBuffer() : nullptr;
  if (!buffer || buffer->GetBitsPerPixel() != 16 || buffer->GetBytesPerPixel() != 2 ||
      !buffer->HasPixelsInRAM())
    return;
  // Outside 0..256 a channel would spill into its neighbour.
  if (level < 0) level = 0;
  if (level > 256) level = 256;
  u16* pixel = (u16*)buffer->GetBits();
  int count = buffer->GetStoredWidth() * buffer->GetStoredHeight();
  for (int i = 0; i < count; i++) {
    u32 p = pixel[i];
    // Each RGB565 channel is scaled by level / 256. Example: white 0xFFFF at level 128 gives red
    // 31*128>>8 = 15, green 63*128>>8 = 31 and blue 15, packed as 0x7BEF.
    u32 r = (((p >> 11) & 0x1F) * (u32)level) >> 8;
    u32 g = (((p >> 5) & 0x3F) * (u32)level) >> 8;
    u32 b = ((p & 0x1F) * (u32)level) >> 8;
    pixel[i] = (u16)((r << 11) | (g << 5) | b);
  }
}
