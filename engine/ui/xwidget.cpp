// The template-built widget: placement, alignment, fades and opacity.
#include "xwidget.h"

#include "app_ui.h"
#include "loc_manager.h"
#include "ui_template.h"

XWidget* AsWidget(CXElement* element) {
  // IsWidget is checked first, so the dynamic_cast runs only on elements that claim to be widgets.
  return element && element->IsWidget() ? dynamic_cast<XWidget*>(element) : nullptr;
}

XWidget::XWidget(CXElement* parent, TTemplate* tmpl, TWidget* tw, WidgetContext* context)
    : CXElement(parent, nullptr), m_pTemplate(tmpl), m_pTWidget(tw) {
  if (context) m_Context = *context;
  if (m_Context.name.IsEmpty() && tw) m_Context.name = tw->name;
}

XWidget::~XWidget() {
  if (m_bOwnsTWidget) delete m_pTWidget;
  m_pTWidget = nullptr;
}

// --- frames and fades ---

int64_t XWidget::FramesFor(FIXED_FLOAT seconds) {
  int64_t fps = m_pApp ? m_pApp->m_nFps : 0;
  // The result keeps 8 fraction bits. For example, 2.0 seconds (0x0200) at 30 fps gives 0x0200 *
  // 30 = 15360, which is 60.0 frames, and callers shift right by 8 to get whole frames. Without an
  // application the rate is 0, so every time gives 0 frames.
  return ((int64_t)seconds * (fps << 8)) >> 8;
}

FIXED_FLOAT XWidget::FadeStepFor(FIXED_FLOAT seconds) {
  if (seconds <= 0) return XWIDGET_OPAQUE;
  // In steps of 1/16 frame; shorter than that, or a step that rounds to 0, is one frame.
  int64_t sixteenths = FramesFor(seconds) >> 4;
  if (sixteenths <= 0) return XWIDGET_OPAQUE;
  int64_t step = ((int64_t)XWIDGET_OPAQUE << 4) / sixteenths;
  return step > 0 ? (FIXED_FLOAT)step : XWIDGET_OPAQUE;
}

int XWidget::OnInitWidget() {
  InitWidgetPosition();
  if (IsRoot()) return 1;
  if (m_Context.fadeIn) {
    m_bFadeIn = true;
    // This start is an absolute frame number; the Shedule methods add the current counter instead.
    m_nFadeInStart = (int)(FramesFor(m_Context.fadeInDelay) >> 8);
    m_nFadeInStep = FadeStepFor(m_Context.fadeInDuration);
  }
  if (m_Context.fadeOut) {
    m_bFadeOut = true;
    m_nFadeOutStart = (int)(FramesFor(m_Context.fadeOutDelay) >> 8);
    // A delayed fade-out never starts before the fade-in, while a start of 0 is kept as it is.
    if (m_nFadeOutStart > 0 && m_nFadeOutStart < m_nFadeInStart) m_nFadeOutStart = m_nFadeInStart;
    m_nFadeOutStep = FadeStepFor(m_Context.fadeOutDuration);
  }
  // A widget that fades in starts transparent, so it stays invisible during its delay.
  m_nOpacity = m_bFadeIn ? 0 : XWIDGET_OPAQUE;
  RecalcTotalOpacity();
  return 1;
}

void XWidget::RunProcess() {
  // The counter moves before the fades are checked, so a fade starting at frame 1 runs on the
  // first call.
  m_nFrameCounter++;
  ProcessFadeInOutEffect();
}

bool XWidget::IsFadingOut() {
  // A fade-out that has begun overrides any fade-in, and IsFadingIn also stops once the widget is
  // fully opaque.
  return m_bFadeOut && m_nFadeOutStart >= 0 && m_nFrameCounter >= m_nFadeOutStart;
}

bool XWidget::IsFadingIn() {
  return !IsFadingOut() && m_bFadeIn && m_nFrameCounter >= m_nFadeInStart && m_nOpacity < XWIDGET_OPAQUE;
}

void XWidget::ProcessFadeInOutEffect() {
  if (IsFadingOut()) {
    // Marked one step after the opacity reached 0.
    if (m_nOpacity >= 1) {
      FIXED_FLOAT o = m_nOpacity - m_nFadeOutStep;
      ApplyOpacity(o > 0 ? o : 0);
    } else {
      m_bDestroyPending = true;
    }
  } else if (IsFadingIn()) {
    FIXED_FLOAT o = m_nOpacity + m_nFadeInStep;
    ApplyOpacity(o < XWIDGET_OPAQUE ? o : XWIDGET_OPAQUE);
  }
}

void XWidget::SheduleCreateWithEffect(FIXED_FLOAT delay, FIXED_FLOAT duration) {
  if (delay == 0 && duration == 0) return;
  m_bFadeIn = true;
  m_nFadeInStart = m_nFrameCounter + (int)(FramesFor(delay) >> 8);
  m_nFadeInStep = FadeStepFor(duration);
  // With no duration the widget is fully opaque at once, but IsWaitingForFadeIn stays true until
  // its start frame.
  ApplyOpacity(duration > 0 ? 0 : XWIDGET_OPAQUE);
}

void XWidget::SheduleDestroyWithEffect(FIXED_FLOAT delay, FIXED_FLOAT duration) {
  if (delay == 0 && duration == 0) {
    m_bDestroyPending = true;
    return;
  }
  m_bFadeOut = true;
  // The delay counts from the current frame counter.
  m_nFadeOutStart = m_nFrameCounter + (int)(FramesFor(delay) >> 8);
  m_nFadeOutStep = FadeStepFor(duration);
}

bool XWidget::IsFadingNow() {
  if (IsFadingIn() || IsFadingOut()) return true;
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i)))
      if (child->IsFadingNow()) return true;
  return false;
}

bool XWidget::IsFadingThisOrParentNow() {
  // The walk goes up through widget parents only, so a non-widget parent ends it.
  for (XWidget* w = this; w; w = AsWidget(w->GetParent()))
    if (w->IsFadingIn() || w->IsFadingOut() || w->IsWaitingForFadeIn()) return true;
  return false;
}

bool XWidget::IsFadingOutThisOrParentNow() {
  // The nearest widget that is fading or waiting decides: a fade-out there answers true, while a
  // fade-in or a wait answers false.
  for (XWidget* w = this; w; w = AsWidget(w->GetParent())) {
    if (w->IsFadingOut()) return true;
    if (w->IsFadingIn() || w->IsWaitingForFadeIn()) return false;
  }
  return false;
}

bool XWidget::IsFadingInThisOrParentNow() {
  for (XWidget* w = this; w; w = AsWidget(w->GetParent())) {
    if (w->IsFadingOut()) return false;
    if (w->IsFadingIn() || w->IsWaitingForFadeIn()) return true;
  }
  return false;
}

// --- opacity ---

void XWidget::RecalcTotalOpacity() {
  XWidget* parent = AsWidget(GetParent());
  // Roots, group widgets and widgets without a widget parent use their own opacity alone.
  if (IsRoot() || IsGroupWidget() || !parent) {
    m_nTotalOpacity = m_nOpacity;
    return;
  }
  FIXED_FLOAT parentTotal = parent->GetOpacity();
  // The shortcut keeps an opaque child under an opaque parent at exactly 0xFF00, since the product
  // shifted by 16 would give 0xFE01. For example, own 0xFF00 under a parent total of 0x7F80 gives
  // 65280 * 32640 >> 16 = 32512 (0x7F00).
  if (parentTotal == XWIDGET_OPAQUE)
    m_nTotalOpacity = m_nOpacity;
  else
    m_nTotalOpacity = (FIXED_FLOAT)(((int64_t)m_nOpacity * parentTotal) >> 16);
}

void XWidget::ApplyOpacity(FIXED_FLOAT opacity) {
  m_nOpacity = opacity;
  RecalcTotalOpacity();
  // Only the totals of direct children are recalculated here.
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i))) child->RecalcTotalOpacity();
}

void XWidget::ApplySimilarOpacityToAllChildren(FIXED_FLOAT opacity) {
  m_nOpacity = opacity;
  RecalcTotalOpacity();
  // Unlike ApplyOpacity, this sets the same own opacity on every widget below, recursively.
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i))) child->ApplySimilarOpacityToAllChildren(opacity);
}

// --- placement ---

int XWidget::InitWidgetPosition() {
  m_Align[0] = m_Context.alignX;
  m_Align[1] = m_Context.alignY;
  m_Align[2] = m_Context.alignXInParent;
  m_Align[3] = m_Context.alignYInParent;
  if (IsRoot()) {
    m_nX = m_nY = 0;
  } else {
    TCoord2D origin{0, 0};
    if (XWidget* parent = AsWidget(GetParent()))
      origin = parent->GetOrigin();
    else if (GetParent())
      origin = TCoord2D{GetParent()->GetPosition().x, GetParent()->GetPosition().y};
    m_nX = m_Context.x + origin.x;
    m_nY = m_Context.y + origin.y;
  }
  int w = m_pTWidget ? m_pTWidget->width : 0, h = m_pTWidget ? m_pTWidget->height : 0;
  m_nWidth = w > 1 ? w : 1;
  m_nHeight = h > 1 ? h : 1;
  return IsRoot();
}

static int AlignShift(u8 align, int size) {
  // For example, ALIGN_CENTER of 100 gives 50, ALIGN_FAR gives 100, and any other value gives 0.
  return align == ALIGN_CENTER ? size >> 1 : align == ALIGN_FAR ? size : 0;
}

void XWidget::ApplyAlignType() {
  if (!IsRoot()) {
    TCoord2D size = GetSize();
    int dx = AlignShift(m_Align[0], size.x), dy = AlignShift(m_Align[1], size.y);
    if (CXElement* parent = GetParent()) {
      XWidget* pw = AsWidget(parent);
      TCoord2D psize = pw ? pw->GetSize() : parent->GetOriginalSize();
      // Example: a 100-wide widget centred in itself and in a 300-wide parent gets dx = 50 - 150 =
      // -100, so it moves right by 100 and its centre sits 150 past the placed position.
      dx -= AlignShift(m_Align[2], psize.x);
      dy -= AlignShift(m_Align[3], psize.y);
    }
    // The shift adds to the current position, so each call moves the widget again;
    // ReInitWidgetPosition recomputes the position first.
    OffsetWidgetPosition(-dx, -dy);
  }
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i))) child->ApplyAlignType();
}

void XWidget::ReInitWidgetPosition() {
  InitWidgetPosition();
  ApplyAlignType();
}

void XWidget::OffsetWidgetPosition(int dx, int dy) {
  m_nX += dx;
  m_nY += dy;
}

TCoord2D XWidget::GetOrigin() { return TCoord2D{m_nX, m_nY}; }

TCoord2D XWidget::GetSize() { return TCoord2D{m_nWidth, m_nHeight}; }

TCoordRect2D XWidget::GetDrawingRect() {
  TCoord2D origin = GetOrigin(), size = GetSize();
  return TCoordRect2D{origin.x, origin.y, size.x, size.y};
}

// --- the tree ---

void XWidget::Hide() {
  m_bVisible = false;
  if (CXElement* parent = GetParent())
    if (parent->GetActiveObjectPtr() == this) parent->SetNextActiveObject(GAME_KEY_DOWN);
}

void XWidget::DeleteAllChildWidgets() {
  // The loop runs from the last child down, so that as ~CXElement removes each deleted child from
  // this list, the indices still to visit stay valid.
  for (int i = GetChildCount() - 1; i >= 0; i--) {
    CXElement* child = GetChildPtrAt(i);
    SAFE_FREE_XELEMENT(child);
  }
}

XWidget* XWidget::GetShoulderButton(int id) {
  for (int i = 0; i < GetChildCount(); i++) {
    XWidget* w = AsWidget(GetChildPtrAt(i));
    if (!w || !w->IsVisible() || !w->IsButtonWidget()) continue;
    // Buttons and check boxes keep their description's shoulder setting.
    TButton* button = dynamic_cast<TButton*>(w->m_pTWidget);
    if (button && button->shoulder == id) return w;
  }
  return nullptr;
}

XWidget* XWidget::FindChildWithWidgetId(const char* name) {
  if (!name) return nullptr;
  // This widget is checked before its children, and only widget children are searched.
  if (m_pTWidget && m_pTWidget->name.IsEqual(name)) return this;
  for (int i = 0; i < GetChildCount(); i++)
    if (XWidget* child = AsWidget(GetChildPtrAt(i)))
      if (XWidget* found = child->FindChildWithWidgetId(name)) return found;
  return nullptr;
}

void XWidget::GetLocalizedCaption(CommonString& caption) {
  // Without a manager, a description or a text id, the caption is left untouched.
  if (!m_pApp || !m_pApp->m_pLocManager || !m_pTWidget || m_pTWidget->txtid.IsEmpty()) return;
  caption = m_pApp->m_pLocManager->LoadString(m_pTWidget->txtid.GetData());
}

// The text belongs to the description, so it lasts only as long as m_pTWidget does; without a
// description the result is an empty string.
const char* XWidget::Id2WParam() { return m_pTWidget ? m_pTWidget->name.c_str() : ""; }
