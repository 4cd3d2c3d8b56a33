// The element tree: registration, pointer dispatch with modality, focus traversal, key routing,
// messages and the slide state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_ui.h"
#include "game_base.h"
#include "win_dib_bitmap.h"
#include "xelement.h"

namespace {

// Records what reaches it; type, button role and message handling are configurable.
class Probe : public CXElement {
public:
  // Passes nullptr as the second base argument and sets the rectangle at once, so each probe
  // starts with the bounds the pointer tests hit against; the defaults give a zero-sized rectangle
  // at the origin.
  Probe(CXElement* parent, int x = 0, int y = 0, int w = 0, int h = 0) : CXElement(parent, nullptr) {
    SetPosition(x, y, w, h);
  }
  int Type() override { return type; }
  // Button status is derived from softKey alone, so a test only sets softKey to make a probe count
  // as a button; GetStandardButton and the action-key routing find probes this way.
  bool IsButton() override { return softKey != 0; }
  int GetSoftKeyId() override { return softKey; }
  void OnSetFocus() override { focusCalls++; }
  void Draw() override {
    draws++;
    CXElement::Draw();
  }
  // The event is recorded before the base call, so it shows up in pointer even when the probe has
  // no children to pass it on to.
  int NotifyPointerEvent(int x, int y, int t) override {
    pointer.push_back({x, y, t});
    CXElement::NotifyPointerEvent(x, y, t);
    return 0; // the parent reports the event handled regardless
  }
  int NotifyMultiTouchPointerEvent(int x, int y, int t, int touch) override {
    touches.push_back(touch);
    return CXElement::NotifyMultiTouchPointerEvent(x, y, t, touch);
  }
  // With dialog set the probe routes keys like a dialog through NotifyKeyEventDialogHelper;
  // otherwise it answers keyAnswer, which lets a test make a child take a key (nonzero) or decline
  // it (0).
  int NotifyKeyEvent(GameKey key, int state) override {
    keys.push_back({key, state});
    if (dialog) return NotifyKeyEventDialogHelper(key, state);
    return keyAnswer;
  }
  // With endsMessages set the probe answers 7 without calling the base, which stops bubbling here;
  // the message tests read 7 back from SendMessage to see which element ended the chain.
  int OnMessage(CXElement* sender, int message, intptr_t p1, intptr_t p2) override {
    messages.push_back({sender, message, p1, p2});
    if (endsMessages) return 7;
    return CXElement::OnMessage(sender, message, p1, p2);
  }

  // a, b and c hold x, y and the event type t, in that order.
  struct Event {
    int a, b, c;
  };
  struct Message {
    CXElement* sender;
    int message;
    intptr_t p1, p2;
  };
  // Type() reports this value; the focus tests set 4, 5 or 6 and the dialog tests 2, 6 or 7 to
  // change how the base code treats the probe.
  int type = 0;
  int softKey = 0;
  int keyAnswer = 0;
  bool dialog = false;
  bool endsMessages = false;
  int focusCalls = 0;
  int draws = 0;
  std::vector<Event> pointer;
  std::vector<int> touches;
  std::vector<std::pair<int, int>> keys;
  std::vector<Message> messages;
};

// The smallest application object: the element tests need its capture and key locks.
class TestApp : public CGameBase {
public:
  // Every override answers success or an empty string, so the application can live on the stack
  // without files; only its capture, key locks and double buffer are used here.
  bool Pause() override { return true; }
  bool CreateApplicationData() override { return true; }
  bool ReLoadFonts() override { return true; }
  CommonString GetImagesDirectory() override { return CommonString(); }
  CommonString GetSoundsDirectory() override { return CommonString(); }
  CommonString GetSaveDirectory() override { return CommonString(); }
  CommonString GetCommonGamePackName() override { return CommonString(); }
  CommonString GetResolutionSpecificGamePackName() override { return CommonString(); }
};

// Children register in creation order, and an out-of-range index returns null rather than
// wrapping.
TEST(ElementTreeTest, ConstructionRegistersAndDestructionUnregisters) {
  Probe root(nullptr);
  EXPECT_EQ(root.GetParent(), nullptr);
  auto* a = new Probe(&root);
  auto* b = new Probe(&root);
  ASSERT_EQ(root.GetChildCount(), 2);
  EXPECT_EQ(root.GetChildPtrAt(0), a);
  EXPECT_EQ(root.GetChildPtrAt(1), b);
  EXPECT_EQ(root.GetActiveObjectPtr(), b); // the newest child takes the focus
  EXPECT_EQ(b->GetParent(), &root);
  EXPECT_TRUE(root.ContatinsChild(a));
  EXPECT_FALSE(root.ContatinsChild(nullptr));
  for (int bad : {-1, 2, 1000})
    EXPECT_EQ(root.GetChildPtrAt(bad), nullptr) << bad;

  // Deleting the active child clears the parent's focus instead of moving it to the remaining
  // child a.
  delete b;
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.GetActiveObjectPtr(), nullptr);
  EXPECT_FALSE(root.ContatinsChild(b));
  delete a;
  EXPECT_EQ(root.GetChildCount(), 0);
}

// Resetting the parent first must detach its children without deleting them; the child then has a
// null parent, and SendMessage with no target returns 0.
TEST(ElementTreeTest, ChildDeletedAfterItsParentDoesNotTouchIt) {
  auto parent = std::make_unique<Probe>(nullptr);
  auto* child = new Probe(parent.get());
  auto* grandChild = new Probe(child);
  parent.reset();
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->SendMessage(nullptr, 5, 0, 0, false), 0); // no parent to reach any more
  delete child;
  EXPECT_EQ(grandChild->GetParent(), nullptr);
  delete grandChild;
}

// Capture is held by the application; deleting a child that does not hold it leaves capture alone,
// while deleting the holder clears it.
TEST(ElementTreeTest, ChildrenShareTheApplicationAndReleaseItsCaptureOnDeletion) {
  TestApp app;
  auto* holder = new Probe(&app);
  auto* bystander = new Probe(holder);
  EXPECT_EQ(holder->GetApp(), &app);
  EXPECT_EQ(bystander->GetApp(), &app);
  app.XSetCapture(holder);
  delete bystander;
  EXPECT_EQ(app.XGetCapture(), holder);
  delete holder;
  EXPECT_EQ(app.XGetCapture(), nullptr);
  EXPECT_EQ(app.GetChildCount(), 0);
}

TEST(ElementTreeTest, RemovalAndDestroyKeepTheListConsistent) {
  Probe root(nullptr);
  Probe a(&root), b(&root), c(&root);
  // -1 and 3 (one past the end of three children) are ignored, leaving the count and the focus
  // unchanged.
  root.RemoveChildAt(-1);
  root.RemoveChildAt(3);
  ASSERT_EQ(root.GetChildCount(), 3);
  EXPECT_EQ(root.GetActiveObjectPtr(), &c);

  root.RemoveChildAt(2); // the active child
  EXPECT_EQ(root.GetActiveObjectPtr(), nullptr);
  ASSERT_EQ(root.GetChildCount(), 2);

  root.SetFocus(&b);
  root.RemoveChild(&a); // later children move down, focus stays
  EXPECT_EQ(root.GetChildPtrAt(0), &b);
  EXPECT_EQ(root.GetActiveObjectPtr(), &b);
  root.RemoveChild(&c); // absent: unchanged
  EXPECT_EQ(root.GetChildCount(), 1);

  // b's destructor still runs at the end of the test, after b has already been detached here.
  b.Destroy(); // detaches and hides without deleting
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_EQ(root.GetActiveObjectPtr(), nullptr);
  EXPECT_EQ(b.GetParent(), nullptr);
  EXPECT_FALSE(b.IsVisible());
}

// Bottom (0,0)-(100,100) under top (50,50)-(150,150).
class PointerDispatchTest : public ::testing::Test {
protected:
  // root is a plain CXElement, so its dispatch is the base code under test; top comes after bottom
  // in the child list and overlaps it in (50,50)-(100,100).
  CXElement root{nullptr, nullptr};
  Probe bottom{&root, 0, 0, 100, 100};
  Probe top{&root, 50, 50, 100, 100};
};

// (75,75) lies in both children: the later one takes it, the root returns 1 and focus follows the
// hit. (151,10) misses both, since top spans x 50..150, so the root returns 0 and focus stays.
TEST_F(PointerDispatchTest, LaterOverlappingChildWinsAndBecomesActive) {
  root.SetFocus(&bottom);
  EXPECT_EQ(root.NotifyPointerEvent(75, 75, 1), 1);
  ASSERT_EQ(top.pointer.size(), 1u);
  EXPECT_EQ(top.pointer[0].c, 1);
  EXPECT_TRUE(bottom.pointer.empty());
  EXPECT_EQ(root.GetActiveObjectPtr(), &top);

  EXPECT_EQ(root.NotifyPointerEvent(10, 100, 2), 1); // bottom edge counts as inside
  EXPECT_EQ(bottom.pointer.size(), 1u);
  EXPECT_EQ(root.GetActiveObjectPtr(), &bottom);

  EXPECT_EQ(root.NotifyPointerEvent(151, 10, 1), 0);
  EXPECT_EQ(root.GetActiveObjectPtr(), &bottom);
}

// modal sits out of reach at (200,200)-(210,210), yet once it is modal the children before it get
// nothing at (75,75) while the root still returns 1, for single and multi-touch events alike.
TEST_F(PointerDispatchTest, ModalChildBlocksLowerChildrenEvenWhenHidden) {
  Probe modal(&root, 200, 200, 10, 10);
  modal.SetModal(true);
  for (bool hidden : {false, true}) {
    if (hidden) modal.Hide();
    EXPECT_EQ(root.NotifyPointerEvent(75, 75, 1), 1) << hidden;
    EXPECT_EQ(root.NotifyMultiTouchPointerEvent(75, 75, 1, 3), 1) << hidden;
  }
  EXPECT_TRUE(top.pointer.empty());
  EXPECT_TRUE(bottom.pointer.empty());
  EXPECT_TRUE(top.touches.empty());
  EXPECT_TRUE(modal.pointer.empty());

  // After Show, (205,205) falls inside modal's own rectangle, so modal receives the event.
  modal.Show(); // the modal child itself is still reachable
  EXPECT_EQ(root.NotifyPointerEvent(205, 205, 3), 1);
  EXPECT_EQ(modal.pointer.size(), 1u);
}

// A hidden child is skipped by both hit testing and Draw; hiding the root stops its Draw from
// reaching any child and makes it reject pointer events with 0.
TEST_F(PointerDispatchTest, HiddenChildIsSkippedButStaysInTheList) {
  top.Hide();
  EXPECT_EQ(root.NotifyPointerEvent(75, 75, 1), 1);
  EXPECT_TRUE(top.pointer.empty());
  EXPECT_EQ(bottom.pointer.size(), 1u);
  EXPECT_EQ(root.GetChildCount(), 2);

  root.Draw();
  EXPECT_EQ(bottom.draws, 1);
  EXPECT_EQ(top.draws, 0);
  root.Hide();
  root.Draw();
  EXPECT_EQ(bottom.draws, 1);
  EXPECT_EQ(root.NotifyPointerEvent(10, 10, 1), 0); // an invisible element takes nothing
}

// (120,120) lies only in top; multi-touch reaches it with touch id 4 but, unlike a single pointer
// event, leaves bottom active. (300,300) misses everything and returns 0.
TEST_F(PointerDispatchTest, MultiTouchReachesHitChildWithoutMovingFocus) {
  root.SetFocus(&bottom);
  EXPECT_EQ(root.NotifyMultiTouchPointerEvent(120, 120, 1, 4), 1);
  ASSERT_EQ(top.touches.size(), 1u);
  EXPECT_EQ(top.touches[0], 4);
  EXPECT_EQ(root.GetActiveObjectPtr(), &bottom);
  EXPECT_EQ(root.NotifyMultiTouchPointerEvent(300, 300, 1, 4), 0);
}

// child is the only child, so it holds focus from construction; after Hide the root has no active
// child and forwards no keys, so child.keys keeps only the first press.
TEST(ElementKeysTest, HidingTheActiveChildLeavesKeysUnhandled) {
  CXElement root(nullptr, nullptr);
  Probe child(&root);
  child.keyAnswer = 1;
  EXPECT_EQ(root.NotifyKeyEvent(GAME_KEY_ENTER, 1), 1);
  child.Hide();
  EXPECT_EQ(root.GetActiveObjectPtr(), nullptr);
  EXPECT_EQ(root.NotifyKeyEvent(GAME_KEY_ENTER, 1), 0);
  EXPECT_EQ(child.keys.size(), 1u);

  // Show restores the whole subtree but not the focus.
  Probe grandChild(&child);
  // grandChild is hidden on its own before the root is hidden, and it still comes back visible, so
  // Show makes every descendant visible whatever its earlier state.
  grandChild.Hide();
  root.Hide();
  root.Show();
  EXPECT_TRUE(child.IsVisible());
  EXPECT_TRUE(grandChild.IsVisible());
  EXPECT_EQ(root.GetActiveObjectPtr(), nullptr);
}

// Each case builds one probe per entry of kinds under a fresh root, focuses active, then takes one
// traversal step; result is that step's return value.
struct FocusCase {
  const char* name;
  std::vector<int> kinds; // per child: 0 visible, 1 hidden, 4 or 6 passed over
  int active;             // index of the active child, -1 for none
  bool forward;
  int result;
  int expectActive; // -1 for none
};
std::ostream& operator<<(std::ostream& os, const FocusCase& c) { return os << c.name; }

class FocusTraversalTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusTraversalTest, MovesToNextEligibleChild) {
  const FocusCase& c = GetParam();
  Probe root(nullptr);
  std::vector<std::unique_ptr<Probe>> children;
  for (int kind : c.kinds) {
    children.push_back(std::make_unique<Probe>(&root));
    if (kind == 1) children.back()->Hide();
    if (kind == 4 || kind == 6) children.back()->type = kind;
  }
  // A null focus stands for no active child; focusCalls is reset afterwards so only calls made by
  // the traversal itself are counted.
  root.SetFocus(c.active >= 0 ? children[c.active].get() : nullptr);
  for (auto& child : children)
    child->focusCalls = 0;
  // Forward uses SetNextActiveObject with RIGHT and backward uses SetPrevActiveObject with LEFT.
  int result = c.forward ? root.SetNextActiveObject(GAME_KEY_RIGHT) : root.SetPrevActiveObject(GAME_KEY_LEFT);
  EXPECT_EQ(result, c.result);
  CXElement* expected = c.expectActive >= 0 ? children[c.expectActive].get() : nullptr;
  EXPECT_EQ(root.GetActiveObjectPtr(), expected);
  // OnSetFocus is checked only when the step succeeded and landed on a child, and it may run more
  // than once.
  if (result == 1 && expected) {
    EXPECT_GE(static_cast<Probe*>(expected)->focusCalls, 1);
  }
}

// With no active child, forward picks index 1 rather than 0 and backward wraps to the last. From
// index 0 in {0,4,1,6,0}, forward passes the type-4, hidden and type-6 children to reach index 4.
// With nothing else eligible or a single child the result is 0 and focus stays; with no children
// it is still 1 and nothing is active.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusTraversalTest,
    ::testing::Values(FocusCase{"NoActiveForwardPicksIndex1", {0, 0, 0}, -1, true, 1, 1},
                      FocusCase{"NoActiveBackwardWrapsToLast", {0, 0, 0}, -1, false, 1, 2},
                      FocusCase{"ForwardWraps", {0, 0, 0}, 2, true, 1, 0},
                      FocusCase{"BackwardSteps", {0, 0, 0}, 2, false, 1, 1},
                      FocusCase{"PassesOverSkipTypesAndHidden", {0, 4, 1, 6, 0}, 0, true, 1, 4},
                      FocusCase{"BackwardPassesOverToo", {0, 4, 1, 6, 0}, 4, false, 1, 0},
                      FocusCase{"NothingEligibleKeepsFocus", {0, 1, 4}, 0, true, 0, 0},
                      FocusCase{"SingleChild", {0}, 0, true, 0, 0},
                      FocusCase{"NoChildren", {}, -1, true, 1, -1}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// group has type 5 and holds focus, so a forward step first moves inside it from inner1 to inner2
// and the root keeps the group active; once inner2 is hidden the group cannot move and the root
// moves on to other.
TEST(FocusTraversalTest, FocusGroupMovesInsideFirst) {
  Probe root(nullptr);
  Probe group(&root);
  Probe other(&root);
  group.type = 5;
  Probe inner1(&group), inner2(&group);
  root.SetFocus(&group);
  group.SetFocus(&inner1);
  EXPECT_EQ(root.SetNextActiveObject(GAME_KEY_RIGHT), 1);
  EXPECT_EQ(root.GetActiveObjectPtr(), &group);
  EXPECT_EQ(group.GetActiveObjectPtr(), &inner2);

  inner2.Hide(); // the group has nowhere to go: the parent moves on
  group.SetFocus(&inner1);
  EXPECT_EQ(root.SetNextActiveObject(GAME_KEY_RIGHT), 1);
  EXPECT_EQ(root.GetActiveObjectPtr(), &other);
}

// The helper asks a visible modal child first and returns its answer (9) as is; otherwise it asks
// the active child, and only when that child declines does an arrow press move focus, DOWN forward
// and UP back.
TEST(DialogKeysTest, ModalChildThenKeyTakerThenArrows) {
  Probe dialog(nullptr);
  Probe first(&dialog), second(&dialog);
  Probe modal(&dialog);
  modal.SetModal(true);
  modal.keyAnswer = 9;
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_DOWN, 1), 9);
  EXPECT_EQ(modal.keys.size(), 1u);

  modal.Hide(); // a hidden modal child no longer takes keys
  dialog.SetFocus(&first);
  // first answers 1, so the helper returns that and focus stays on first.
  first.type = 2;
  first.keyAnswer = 1;
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_DOWN, 1), 1);
  EXPECT_EQ(dialog.GetActiveObjectPtr(), &first);

  first.keyAnswer = 0; // declined: the arrow moves the focus
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_DOWN, 1), 1);
  EXPECT_EQ(dialog.GetActiveObjectPtr(), &second);
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_UP, 1), 1);
  EXPECT_EQ(dialog.GetActiveObjectPtr(), &first);
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_DOWN, 0), 0); // releases do not move focus
  EXPECT_EQ(dialog.GetActiveObjectPtr(), &first);
}

// ENTER (recorded as 5 in yes.keys) goes to the soft-key-1 child only when the active child has
// type 6 or 7, and focus moves to it; with type 0 the key goes to the active partner, whose
// keyAnswer is 0.
TEST(DialogKeysTest, ActionKeyGoesToYesButtonBesideItsSoftKeyPartner) {
  for (int partnerType : {0, 6, 7}) {
    Probe dialog(nullptr);
    Probe partner(&dialog);
    Probe yes(&dialog);
    partner.type = partnerType;
    yes.softKey = 1;
    yes.keyAnswer = 1;
    dialog.SetFocus(&partner);
    int result = dialog.NotifyKeyEventDialogHelper(GAME_KEY_ENTER, 1);
    if (partnerType == 0) {
      EXPECT_EQ(result, 0); // no partner: the key goes to the active child, which declines
      EXPECT_TRUE(yes.keys.empty());
      EXPECT_EQ(partner.keys.size(), 1u);
    } else {
      EXPECT_EQ(result, 1) << partnerType;
      ASSERT_EQ(yes.keys.size(), 1u);
      EXPECT_EQ(yes.keys[0], std::make_pair(5, 1));
      EXPECT_EQ(dialog.GetActiveObjectPtr(), &yes);
    }
  }
}

// With ENTER locked in the application the press is swallowed with 1 and yes sees nothing; the
// release also returns 1 and clears every lock, UP's too, so the next press reaches yes.
TEST(DialogKeysTest, LockedActionKeySwallowsPressAndReleaseUnlocks) {
  TestApp app;
  Probe dialog(&app);
  Probe partner(&dialog);
  Probe yes(&dialog);
  partner.type = 7;
  yes.softKey = 1;
  yes.keyAnswer = 1;
  app.LockKey(GAME_KEY_ENTER);
  app.LockKey(GAME_KEY_UP);
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_ENTER, 1), 1);
  EXPECT_TRUE(app.IsKeyLocked(GAME_KEY_ENTER));
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_ENTER, 0), 1);
  EXPECT_FALSE(app.IsKeyLocked(GAME_KEY_ENTER));
  EXPECT_FALSE(app.IsKeyLocked(GAME_KEY_UP)); // the release unlocks every key
  EXPECT_TRUE(yes.keys.empty());
  EXPECT_EQ(dialog.NotifyKeyEventDialogHelper(GAME_KEY_ENTER, 1), 1);
  EXPECT_EQ(yes.keys.size(), 1u);
}

// FindModalChild returns the last visible modal child: highModal while shown, then lowModal, then
// null once none is modal. GetStandardButton matches soft key ids 1 and 2 and gives null for ids
// no child has.
TEST(ElementQueriesTest, ModalChildAndStandardButtons) {
  Probe root(nullptr);
  Probe lowModal(&root), plain(&root), highModal(&root), noButton(&root), yesButton(&root);
  lowModal.SetModal(true);
  highModal.SetModal(true);
  noButton.softKey = 2;
  yesButton.softKey = 1;
  EXPECT_EQ(root.FindModalChild(), &highModal);
  highModal.Hide();
  EXPECT_EQ(root.FindModalChild(), &lowModal);
  lowModal.SetModal(false);
  EXPECT_EQ(root.FindModalChild(), nullptr);

  EXPECT_EQ(root.GetStandardButton(1), &yesButton);
  EXPECT_EQ(root.GetStandardButton(2), &noButton);
  EXPECT_EQ(root.GetStandardButton(0), nullptr);
  EXPECT_EQ(root.GetStandardButton(3), nullptr);
}

// With bubbling on and no target, the message climbs the parents: middle records it and passes it
// on, and root ends it with 7. With a target and bubbling off only that target sees it; a lone
// element with no target gets 0.
TEST(ElementMessagesTest, MessagesBubbleUpToTheElementThatEndsThem) {
  Probe root(nullptr);
  root.endsMessages = true;
  Probe middle(&root);
  Probe leaf(&middle);
  EXPECT_EQ(leaf.SendMessage(nullptr, 600, 3, 4, true), 7);
  ASSERT_EQ(middle.messages.size(), 1u);
  ASSERT_EQ(root.messages.size(), 1u);
  EXPECT_EQ(root.messages[0].sender, &leaf); // bubbling keeps the original sender
  EXPECT_EQ(root.messages[0].message, 600);
  EXPECT_EQ(root.messages[0].p1, 3);
  EXPECT_EQ(root.messages[0].p2, 4);

  EXPECT_EQ(leaf.SendMessage(&root, 601, 0, 0, false), 7); // straight to the target
  EXPECT_EQ(middle.messages.size(), 1u);
  EXPECT_EQ(root.messages.size(), 2u);
  Probe lonely(nullptr);
  EXPECT_EQ(lonely.SendMessage(nullptr, 1, 0, 0, false), 0);
}

// A saved message is sent only when its code is nonzero; it stays saved after sending, so two
// sends deliver it twice with the same p1 and p2.
TEST(ElementMessagesTest, SavedMessageIsSentOnlyWithACode) {
  Probe root(nullptr);
  root.endsMessages = true;
  Probe leaf(&root);
  leaf.SendSavedMessage(); // nothing saved yet
  EXPECT_TRUE(root.messages.empty());
  leaf.SetupSavedMessage(nullptr, 0, 1, 2, false);
  leaf.SendSavedMessage();
  EXPECT_TRUE(root.messages.empty());
  leaf.SetupSavedMessage(nullptr, 1002, 1, 2, true);
  leaf.SendSavedMessage();
  leaf.SendSavedMessage();
  ASSERT_EQ(root.messages.size(), 2u);
  EXPECT_EQ(root.messages[1].message, 1002);
  EXPECT_EQ(root.messages[1].p2, 2);
}

// State 1 ends after one ProcessSlideState, returning to state 0 with the counter at 0. State 2
// keeps its state while the counter reaches 0 and stays there, each call returning 0. State 3
// changes neither value.
TEST(ElementSlideTest, OneStepSlideEndsAndCountdownStops) {
  Probe e(nullptr);
  e.SetSlideState(1);
  EXPECT_EQ(e.GetSlideCounter(), 1);
  e.ProcessSlideState();
  EXPECT_EQ(e.GetSlideState(), 0);
  EXPECT_EQ(e.GetSlideCounter(), 0);

  e.SetSlideState(2);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(e.ProcessSlideState(), 0);
  EXPECT_EQ(e.GetSlideState(), 2);
  EXPECT_EQ(e.GetSlideCounter(), 0);

  e.SetSlideState(3); // other states do nothing
  e.ProcessSlideState();
  EXPECT_EQ(e.GetSlideState(), 3);
  EXPECT_EQ(e.GetSlideCounter(), 1);
}

// A 16-bit double buffer of six pixels: white, the three pure channels, a mixed colour, black.
class FastFadeTest : public ::testing::Test {
protected:
  // The 3 by 2 buffer holds exactly the six kStart pixels; SetUp installs it as the application's
  // double buffer, and TearDown clears that pointer before the buffer is released.
  void SetUp() override {
    buffer = std::make_unique<CWinDibBitmap>(&app);
    buffer->SetBitsPerPixel(16);
    ASSERT_EQ(buffer->Create(3, 2), 1);
    Fill();
    app.m_pDoubleBuffer = buffer.get();
  }
  void TearDown() override { app.m_pDoubleBuffer = nullptr; }
  void Fill() {
    for (int i = 0; i < 6; i++)
      Pixels()[i] = kStart[i];
  }
  u16* Pixels() { return (u16*)buffer->GetBits(); }
  // Packs 5-bit red at bit 11, 6-bit green at bit 5 and 5-bit blue, the RGB565 layout of kStart:
  // 0xF800 is red only, 0x07E0 green only and 0x001F blue only.
  static u16 Rgb(int r, int g, int b) { return (u16)((r << 11) | (g << 5) | b); }

  static constexpr u16 kStart[6] = {0xFFFF, 0xF800, 0x07E0, 0x001F, (10 << 11) | (40 << 5) | 3, 0};
  TestApp app;
  std::unique_ptr<CWinDibBitmap> buffer;
};

// Level 128 halves each channel and truncates: white's 31,63,31 becomes 15,31,15 and the mixed
// pixel's 10,40,3 becomes 5,20,1. Through the PalmAPI variant, levels of 256 or more leave the
// pixels as they are, and 0 or below turns them all black.
TEST_F(FastFadeTest, ScalesEveryChannelByLevelOver256) {
  Probe element(&app);
  element.DrawFastFadeDoubleBufferToBlack(128);
  const u16 halved[6] = {Rgb(15, 31, 15), Rgb(15, 0, 0), Rgb(0, 31, 0), Rgb(0, 0, 15), Rgb(5, 20, 1), 0};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Pixels()[i], halved[i]) << i;

  const struct {
    int level;
    bool keeps; // else black
  } ends[] = {{256, true}, {300, true}, {0, false}, {-7, false}};
  for (const auto& c : ends) {
    Fill();
    element.DrawFastFadeDoubleBufferToBlackPalmAPI(c.level);
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(Pixels()[i], c.keeps ? kStart[i] : 0) << c.level << " pixel " << i;
  }
}

// A 24-bit buffer is left as it is even at level 0, and so is the 16-bit buffer when the element
// has no application or the application has no double buffer.
TEST_F(FastFadeTest, LeavesOtherBuffersAlone) {
  Probe element(&app);
  buffer->SetBitsPerPixel(24); // not a 16-bit buffer: untouched
  element.DrawFastFadeDoubleBufferToBlack(0);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Pixels()[i], kStart[i]) << i;

  buffer->SetBitsPerPixel(16);
  Probe orphan(nullptr); // no application object: no buffer to reach
  orphan.DrawFastFadeDoubleBufferToBlack(0);
  app.m_pDoubleBuffer = nullptr;
  element.DrawFastFadeDoubleBufferToBlack(0);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Pixels()[i], kStart[i]) << i;
}

} // namespace
