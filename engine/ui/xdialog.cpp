// The dialog: children from the template, size, background, drawing, input routing and focus.
#include "xdialog.h"

#include <cstdio>
#include <new>

#include "app_ui.h"
#include "dib_bitmap.h"
#include "terminal_log.h"
#include "ui_template.h"
#include "widget_progress.h"
#include "widget_text.h"
#include "widget_tuner.h"

// Every type but the root, which XRoot makes itself.
bool HasLiveWidgetClass(int type) { return type > WIDGET_TYPE_ROOT && type < WIDGET_TYPE_COUNT; }

XDialog::XDialog(CXElement* parent, TTemplate* tmpl, TWidget* tw, WidgetContext* context)
    : XWidget(parent, tmpl, tw, context) {}

// The background pointer is cleared before the children are deleted.
XDialog::~XDialog() { XDialog::DeleteAllChildWidgets(); }

TDialog* XDialog::GetTDialog() { return dynamic_cast<TDialog*>(m_pTWidget); }

// --- children from the template ---

TemplateBuild::TemplateBuild(XDialog* dialog) : m_pOwner(dialog->TreeBuilder()) {
  // When a dialog at or above is already building, this build joins its count; otherwise this
  // dialog becomes the outermost and its count starts at 0.
  if (m_pOwner) return;
  m_pOwner = dialog;
  m_bOutermost = true;
  dialog->m_bBuildingTree = true;
  dialog->m_nWidgetsBuilt = 0;
}

TemplateBuild::~TemplateBuild() {
  // Only the outermost build ends the flag, so a nested one leaves its caller's count running.
  if (m_bOutermost) m_pOwner->m_bBuildingTree = false;
}

// With the limit 1024, calls 1 to 1024 pass; the 1025th raises the count to 1025, logs and fails,
// and later calls stop at the first test, so the log appears once per build.
bool TemplateBuild::Take(const char* name) {
  if (m_pOwner->m_nWidgetsBuilt > TEMPLATE_MAX_WIDGETS) return false;
  if (++m_pOwner->m_nWidgetsBuilt <= TEMPLATE_MAX_WIDGETS) return true;
  LogProblem("template: \"%s\" would make more than %d widgets; not built", name, (int)TEMPLATE_MAX_WIDGETS);
  return false;
}

XDialog* XDialog::TreeBuilder() {
  for (XWidget* w = this; w; w = AsWidget(w->GetParent())) {
    XDialog* d = w->IsGroupWidget() ? dynamic_cast<XDialog*>(w) : nullptr;
    if (d && d->m_bBuildingTree) return d;
  }
  return nullptr;
}

// A call made with no build under way, as from an action, starts its own count here. MayHoldChild
// runs before Take, so a refused placement uses none of the count; a failed allocation or
// initialisation yields null, and a child whose initialisation fails is deleted.
XWidget* XDialog::CreateAndInitChild(TWidget* tw, WidgetContext* context) {
  if (!tw) return nullptr;
  if (!HasLiveWidgetClass(tw->type)) {
    LogProblem("template: \"%s\" is %s and cannot be placed in \"%s\"; not built", tw->name.c_str(),
               tw->type == WIDGET_TYPE_ROOT ? "a root" : "of no widget type",
               m_pTWidget ? m_pTWidget->name.c_str() : "");
    return nullptr;
  }
  TemplateBuild build(this);
  if (!MayHoldChild(tw) || !build.Take(tw->name.c_str())) return nullptr;
  XWidget* child = nullptr;
  switch (tw->type) {
  case WIDGET_TYPE_IMAGE:
    child = new (std::nothrow) XImage(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_TEXT:
    child = new (std::nothrow) XText(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_BUTTON:
    child = new (std::nothrow) XButton(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_DIALOG:
    child = new (std::nothrow) XDialog(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_PROGRESS:
    child = new (std::nothrow) XProgress(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_TILED_BG:
    // Tiled backgrounds get this dialog's centre tile counts, which OnInitWidget reads before
    // building children.
    child = new (std::nothrow) XTiledBG(this, m_pTemplate, tw, context, m_nCenterTilesX, m_nCenterTilesY);
    break;
  case WIDGET_TYPE_TUNER:
    child = new (std::nothrow) XTuner(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_TEXT_MULTI:
    child = new (std::nothrow) XTextMulti(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_CHECKBOX:
    child = new (std::nothrow) XCheckBox(this, m_pTemplate, tw, context);
    break;
  case WIDGET_TYPE_TEXT_INFO:
    child = new (std::nothrow) XTextInfo(this, m_pTemplate, tw, context);
    break;
  default:
    return nullptr; // roots are made by XRoot
  }
  if (!child) return nullptr;
  if (!child->OnInitWidget()) {
    delete child;
    return nullptr;
  }
  return child;
}

// A template whose dialog holds itself, or nests too deep, would build without end: refused.
bool XDialog::MayHoldChild(TWidget* tw) {
  // Depth counts this dialog and each widget above it: once they number 32 the child is refused,
  // so no chain of widgets passes 32.
  int depth = 0;
  for (XWidget* w = this; w; w = AsWidget(w->GetParent())) {
    if (w->GetTWidget() == tw) {
      LogProblem("template: \"%s\" is placed inside itself; not built", tw->name.c_str());
      return false;
    }
    if (++depth >= TEMPLATE_MAX_NESTING) {
      LogProblem("template: \"%s\" nests deeper than %d widgets; not built", tw->name.c_str(),
                 (int)TEMPLATE_MAX_NESTING);
      return false;
    }
  }
  return true;
}

int XDialog::CreateAndInitChildren() {
  TDialog* td = GetTDialog();
  if (!td) return 0;
  TemplateBuild build(this); // every widget below counts against this dialog's build
  // The background is built before the placements; a background name the template lacks is
  // skipped, one that fails to build fails the dialog.
  if (!td->background.IsEmpty() && m_pTemplate) {
    TWidget* bg = m_pTemplate->GetWidget(td->background.c_str());
    if (bg) {
      m_pBackground = CreateAndInitChild(bg, nullptr);
      if (!m_pBackground) return 0;
    }
  }
  for (int i = 0; i < td->group.children.GetSize(); i++) {
    WidgetContext* context = td->group.children.GetAt(i);
    TWidget* tw = context && m_pTemplate ? m_pTemplate->GetWidget(context->name.c_str()) : nullptr;
    // Placements of widgets the template lacks are skipped; one that cannot be built (a root among
    // them) fails the dialog.
    if (!tw) continue;
    if (!CreateAndInitChild(tw, context)) return 0;
  }
  // A root aligns itself; any other dialog passes its opacity to the children just built.
  if (IsRoot())
    ApplyAlignType();
  else
    ApplyOpacity(m_nOpacity);
  return 1;
}

int XDialog::OnInitWidget() {
  // The base result is ignored; the tile counts and size method are read before the children,
  // because the tiled background and GetSize use them.
  XWidget::OnInitWidget();
  if (TDialog* td = GetTDialog()) {
    m_nCenterTilesX = td->bgCenterTilesX;
    m_nCenterTilesY = td->bgCenterTilesY;
    m_nSizeMethod = td->size_method;
  }
  if (!CreateAndInitChildren()) return 0;
  // Size is taken after the children, because it may come from the background child.
  TCoord2D size = GetSize();
  m_nWidth = size.x;
  m_nHeight = size.y;
  InitDefaultBackground();
  m_pActive = nullptr;
  TDialog* td = GetTDialog();
  // Without a description the hit-test mode is DIALOG_MODAL_ALL, which also makes the dialog
  // modal.
  m_nHitTestMode = td ? td->modal : (u8)DIALOG_MODAL_ALL;
  if (m_nHitTestMode == DIALOG_MODAL_ALL) SetModal(true);
  // A modal child takes focus first; otherwise focus moves on as MoveFocus does with nothing
  // active, starting from the last child.
  if (CXElement* modal = FindModalChild())
    m_pActive = modal;
  else
    SetNextActiveObject(GAME_KEY_DOWN);
  SendMessage(GetParent(), XMSG_DIALOG_SHOWN, (intptr_t)Id2WParam(), 0, false);
  return 1;
}

int XDialog::InitDefaultBackground() {
  if (!m_pTWidget) return 0;
  TDialog* td = GetTDialog();
  m_bBackgroundColor = td && td->hasColor;
  if (m_bBackgroundColor) {
    m_nBackgroundR = td->colorR;
    m_nBackgroundG = td->colorG;
    m_nBackgroundB = td->colorB;
  }
  return 1;
}

void XDialog::DeleteAllChildWidgets() {
  m_pBackground = nullptr;
  XWidget::DeleteAllChildWidgets();
}

// --- geometry and opacity ---

TCoord2D XDialog::GetSize() {
  // A width or height below 2 is unset and, per axis, comes from the background child under size
  // method 1, else from the screen buffer: width 0 and height 120 with method 0 on a 320x240
  // buffer give 320x120.
  TCoord2D size{m_nWidth, m_nHeight};
  IDibBitmap* buffer = m_pApp ? m_pApp->GetDoubleBuffer() : nullptr;
  bool fromBackground = m_nSizeMethod == 1 && m_pBackground;
  if (size.x < 2) {
    if (fromBackground)
      size.x = m_pBackground->GetSize().x;
    else if (buffer)
      size.x = buffer->GetWidth();
  }
  if (size.y < 2) {
    if (fromBackground)
      size.y = m_pBackground->GetSize().y;
    else if (buffer)
      size.y = buffer->GetHeight();
  }
  return size;
}

void XDialog::OffsetWidgetPosition(int dx, int dy) {
  // Children move with the dialog, and nested dialogs move their own children in turn.
  XWidget::OffsetWidgetPosition(dx, dy);
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i))) child->OffsetWidgetPosition(dx, dy);
}

void XDialog::ApplyOpacity(FIXED_FLOAT opacity) {
  XWidget::ApplyOpacity(opacity);
  if (m_pBackground && m_pTWidget && m_pTWidget->type == WIDGET_TYPE_DIALOG)
    m_pBackground->ApplyOpacity(opacity);
}

bool XDialog::Contains(int x, int y) {
  // DIALOG_MODAL_ALL takes every point and DIALOG_MODAL_POSITION also its own rectangle; otherwise
  // a point counts only on a visible child that contains it.
  if (m_nHitTestMode == DIALOG_MODAL_ALL) return true;
  // Right and bottom edges are outside, unlike PtInRect.
  if (m_nHitTestMode == DIALOG_MODAL_POSITION && x >= m_nX && x < m_nX + m_nWidth && y >= m_nY &&
      y < m_nY + m_nHeight)
    return true;
  for (int i = 0; i < GetChildCount(); i++) {
    CXElement* child = GetChildPtrAt(i);
    if (child && child->IsVisible() && child->Contains(x, y)) return true;
  }
  return false;
}

// --- drawing ---

void XDialog::DrawBackground() {
  if (!m_bBackgroundColor) return;
  IDibBitmap* buffer = m_pApp ? m_pApp->GetDoubleBuffer() : nullptr;
  if (!buffer) return;
  int bw = buffer->GetWidth(), bh = buffer->GetHeight();
  int x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
  // An unset width or height fills to the buffer's right or bottom edge; a fill that covers the
  // whole buffer clears it instead.
  if (w < 2) w = bw - x;
  if (h < 2) h = bh - y;
  if (x == 0 && y == 0 && w == bw && h == bh)
    buffer->ClearBitmap(m_nBackgroundR, m_nBackgroundG, m_nBackgroundB);
  else
    buffer->FillRectangle(x, y, w, h, m_nBackgroundR, m_nBackgroundG, m_nBackgroundB);
}

void XDialog::Draw() {
  DrawBackground();
  if (!IsVisible()) return;
  bool postDrawn = false;
  for (int i = 0; i < GetChildCount(); i++) {
    CXElement* child = GetChildPtrAt(i);
    if (!child) continue;
    // PostDraw runs just before the first modal child, so modal children draw over whatever it
    // adds; PreDraw runs just after the background child.
    if (!postDrawn && child->IsModal()) {
      PostDraw();
      postDrawn = true;
    }
    if (child->IsVisible()) child->Draw();
    if (child == m_pBackground) PreDraw();
  }
  if (!postDrawn) PostDraw();
}

void XDialog::DrawZOrder(CXElement* from, CXElement* to) {
  if (!IsVisible()) return;
  bool drawing = from == nullptr, postDrawn = false;
  for (int i = 0; i < GetChildCount(); i++) {
    CXElement* child = GetChildPtrAt(i);
    if (!child) continue;
    // Reaching `to` ends the walk without PostDraw; a modal child before `from` still triggers
    // PostDraw.
    if (child == to) return;
    if (!postDrawn && child->IsModal()) {
      PostDraw();
      postDrawn = true;
    }
    if (child == from) drawing = true;
    if (!drawing) continue;
    if (child->IsVisible()) child->Draw();
    if (child == m_pBackground) PreDraw();
  }
  if (!postDrawn) PostDraw();
}

// --- the per-frame step ---

void XDialog::RunProcess() {
  XWidget::RunProcess();
  RunProcessChildren();
}

void XDialog::RunProcessChildren() {
  // From the last child to the first. A child's step may add or delete children: the walk goes on
  // from where the child that ran, or the one due next, now stands.
  for (int i = GetChildCount() - 1; i >= 0; i--) {
    CXElement* child = GetChildPtrAt(i);
    // The next child is taken before the step, so the walk can find its place if the step removes
    // this child.
    CXElement* next = GetChildPtrAt(i - 1);
    if (!child) continue;
    child->RunProcess();
    if (ContatinsChild(child)) {
      // The child may have moved; a destroy-pending child is removed and deleted, its name copied
      // first because the message naming it is sent after the delete.
      i = m_Children.Find(child);
      XWidget* w = AsWidget(child);
      if (w && w->IsDestroyPending()) {
        RemoveChild(w);
        CommonString name(w->GetTWidget() ? w->GetTWidget()->name : CommonString());
        delete w;
        SendMessage(this, XMSG_WIDGET_DESTROYED, (intptr_t)name.c_str(), 0, false);
      }
    } else if (next && ContatinsChild(next)) {
      // Resuming one above the next child makes the loop's decrement land on it.
      i = m_Children.Find(next) + 1;
    } else if (i > GetChildCount()) {
      // Neither found: the index is kept within the shrunk list.
      i = GetChildCount();
    }
  }
}

// --- input ---

int XDialog::NotifyPointerEvent(int x, int y, int type) { return NotifyPointerEventWidgetHelper(x, y, type); }

int XDialog::NotifyPointerEventWidgetHelper(int x, int y, int type) {
  if (!IsVisible()) return 0;
  // A modal child takes every pointer event and becomes active. Otherwise children are tried from
  // the last to the first, and a visible modal child takes the event even outside itself.
  if (CXElement* modal = FindModalChild()) {
    m_pActive = modal;
    modal->NotifyPointerEvent(x, y, type);
    return 1;
  }
  for (int i = GetChildCount() - 1; i >= 0; i--) {
    CXElement* child = GetChildPtrAt(i);
    if (!child || !child->IsVisible() || !(child->Contains(x, y) || child->IsModal())) continue;
    // A fading widget passes the event to the ones below it.
    XWidget* w = AsWidget(child);
    if (w && w->IsFadingThisOrParentNow()) continue;
    m_pActive = child;
    return child->NotifyPointerEvent(x, y, type);
  }
  // No child took it: the dialog still consumes it inside its hit area or when modal.
  return Contains(x, y) ? 1 : (IsModal() ? 1 : 0);
}

int XDialog::NotifyKeyEvent(GameKey key, int state) { return NotifyKeyEventWidgetHelper(key, state); }

int XDialog::NotifyKeyEventWidgetHelper(GameKey key, int state) {
  if (CXElement* modal = FindModalChild()) return modal->NotifyKeyEvent(key, state);
  if (state == 1) {
    // While a fade runs, arrow presses are swallowed; down and right move focus on, up and left
    // back, after cancelling the active child's pressed state.
    if ((IsFadingOut() || IsFadingIn()) && key >= GAME_KEY_LEFT && key <= GAME_KEY_DOWN) return 1;
    if (key == GAME_KEY_DOWN || key == GAME_KEY_RIGHT) {
      CancelPressedState(m_pActive);
      if (SetNextActiveObject(key)) return 1;
    } else if (key == GAME_KEY_UP || key == GAME_KEY_LEFT) {
      CancelPressedState(m_pActive);
      if (SetPrevActiveObject(key)) return 1;
    }
  }
  // The smartphone yes and no keys go, as Enter, to shoulder buttons 1 and 2, the no key winning
  // if both hold; while Enter is locked the key is swallowed, and the locks are released on any
  // state but 1.
  XWidget* shoulder = nullptr;
  if (m_pApp) {
    if (m_pApp->LastKeyCodeIsSmartphoneYes()) shoulder = GetShoulderButton(1);
    if (m_pApp->LastKeyCodeIsSmartphoneNo()) shoulder = GetShoulderButton(2);
  }
  if (shoulder) {
    if (m_pApp->IsKeyLocked(GAME_KEY_ENTER)) {
      if (state != 1) m_pApp->UnLockKeys();
      return 1;
    }
    if (!shoulder->IsFadingThisOrParentNow()) {
      m_pActive = shoulder;
      if (shoulder->NotifyKeyEvent(GAME_KEY_ENTER, state)) return 1;
    }
  }
  return CXElement::NotifyKeyEvent(key, state);
}

void XDialog::CancelPressedState(CXElement* element) {
  if (element) element->CancelActiveState();
}

// --- focus ---

static bool TakesFocus(CXElement* element) {
  XWidget* w = AsWidget(element);
  return w && w->IsInteractive() && w->IsVisible();
}

int XDialog::SetNextActiveObject(GameKey key) { return MoveFocus(1, key); }

int XDialog::SetPrevActiveObject(GameKey key) { return MoveFocus(-1, key); }

int XDialog::MoveFocus(int step, GameKey key) {
  int count = GetChildCount();
  // With nothing active, moving on starts from the last child and moving back from the first; an
  // empty dialog reports the move as done.
  if (!m_pActive) {
    if (count == 0) return 1;
    m_pActive = GetChildPtrAt(step > 0 ? count - 1 : 0);
  }
  CXElement* start = m_pActive;
  // The active child gets the key first, so a tuner steps its value instead of losing focus.
  if (start && (step > 0 ? start->SetNextActiveObject(key) : start->SetPrevActiveObject(key))) return 1;
  int takers = 0;
  CXElement* taker = nullptr;
  for (int i = 0; i < count; i++)
    if (TakesFocus(GetChildPtrAt(i))) {
      takers++;
      taker = GetChildPtrAt(i);
    }
  // When the start is the only child that takes focus, focus stays where it is.
  if (takers == 1 && taker == start) return 1;
  return TraverseFrom(start, step);
}

int XDialog::TraverseFrom(CXElement* start, int step) { return FocusOneLap(start, step, TakesFocus); }

void XDialog::RemoveChildAt(int index) {
  // The background pointer is cleared when that child goes; if nothing is active afterwards, focus
  // laps on from the last child.
  if (GetChildPtrAt(index) == m_pBackground) m_pBackground = nullptr;
  CXElement::RemoveChildAt(index);
  int count = GetChildCount();
  if (!m_pActive && count > 0) TraverseFrom(GetChildPtrAt(count - 1), 1);
}

// --- children by name and position ---

CXElement* XDialog::GetNextChildWidgetAfter(CXElement* element) {
  // A null element gives the first child, and one not held here gives null.
  if (!element) return GetChildPtrAt(0);
  int index = m_Children.Find(element);
  return index < 0 ? nullptr : GetChildPtrAt(index + 1);
}

XWidget* XDialog::ChildDialogShown() {
  for (int i = 0; i < GetChildCount(); i++) {
    XWidget* w = AsWidget(GetChildPtrAt(i));
    if (w && w->GetTWidget() && w->GetTWidget()->type == WIDGET_TYPE_DIALOG) return w;
  }
  return nullptr;
}

int XDialog::GetChildWidgetContext(CommonString name, WidgetContext* out) {
  if (!out) return 0;
  XWidget* w = FindChildWithWidgetId(name.c_str());
  if (!w) return 0;
  *out = w->m_Context;
  return 1;
}

void XDialog::RemoveWidget(CommonString name) {
  if (XWidget* w = FindChildWithWidgetId(name.c_str())) RemoveChild(w);
}

// Removes every child the description places, by name; placements with no live widget are skipped.
void XDialog::RemoveAllWidgets() {
  TDialog* td = GetTDialog();
  if (!td) return;
  for (int i = 0; i < td->group.children.GetSize(); i++)
    if (WidgetContext* c = td->group.children.GetAt(i)) RemoveWidget(c->name);
}

TWidget* XDialog::GetTWidgetPtr(CommonString& name) {
  return m_pTemplate ? m_pTemplate->GetWidget(name.c_str()) : nullptr;
}
