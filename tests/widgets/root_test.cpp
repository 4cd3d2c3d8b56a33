// The root dialog: loading a template file into a tree, placing children and the background, and
// the back actions that undo an action.
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "widget_test_support.h"

namespace {

// Root "main" places menu at 10, 20 and routes three commands to actions. Root "placed" tests
// background and child alignment. Panel and other appear only when openPanel or openOther creates
// them.
const char* kMenus = R"(// a menu that opens a panel with a back button
root: main
  size: 480, 320
  child: menu
    position: 10, 20
  end
  actions
    onCommand: openButton, openPanel
    onCommand: otherButton, openOther
    onCommand: backButton, actionBack
  end
end
dialog: menu
  size: 200, 100
  modal: position
  child: openButton
  end
end
dialog: openButton
  size: 50, 20
  modal: position
end
dialog: panel
  size: 300, 200
  modal: position
  child: backButton
    position: 5, 6
  end
end
dialog: backButton
  size: 40, 20
  modal: position
end
dialog: other
  size: 10, 10
  modal: position
end
action: openPanel
  create: panel, 30, 40
  destroy: menu
end
action: openOther
  create: other, 1, 2
end
root: placed
  size: 480, 320
  background: bg
  alignBg: right
  alignBgV: center
  child: centred
    position: centered, 40
    alignX: center
  end
  child: bottom
    alignY: bottom
    alignYInParent: bottom
  end
end
dialog: bg
  size: 100, 50
  modal: position
end
dialog: centred
  size: 100, 50
  modal: position
end
dialog: bottom
  size: 100, 50
  modal: position
end
)";

// Each test gets its own temporary directory, app and root, and menus.txt is written before any
// InitRoot call.
struct RootFixture {
  ScopedTempDir dir;
  WidgetApp app;
  XRoot* root = new XRoot(&app);
  RootFixture() { WriteUiFile("menus.txt", kMenus); }
  // Searches the root's built tree by widget id, so it is null for a dialog that is defined but
  // not placed.
  XWidget* Find(const char* name) { return root->FindChildWithWidgetId(name); }
  // A widget's command, as a button sends it.
  void Command(const char* widget) {
    XWidget* w = Find(widget);
    // An ASSERT inside this helper returns from Command only; the calling test goes on running.
    ASSERT_NE(w, nullptr) << widget;
    // There is no sender, and the widget's id travels as the parameter; the root's actions table
    // turns, for example, openButton into openPanel.
    w->SendMessage(nullptr, XMSG_COMMAND, (intptr_t)w->Id2WParam(), 0, false);
  }
};

// With no root name, main is built; menu's origin comes from its position line, 10, 20.
TEST(Root, InitRootBuildsTheTreeAndReportsIt) {
  RootFixture f;
  ASSERT_TRUE(f.root->InitRoot("menus.txt", nullptr));
  EXPECT_EQ(XRoot::FindRoot(&f.app), f.root);
  XWidget* menu = f.Find("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetOrigin().x, 10);
  EXPECT_EQ(menu->GetOrigin().y, 20);
  ASSERT_NE(f.Find("openButton"), nullptr);
  EXPECT_EQ(f.Find("openButton")->GetParent(), menu);
  EXPECT_EQ(f.Find("panel"), nullptr); // only placed widgets are built
  // Each dialog reports itself when ready; the dialogs pass the reports on up.
  auto shown = f.app.Received(XMSG_DIALOG_SHOWN);
  // There are three reports, innermost first: openButton, then menu, then main. Unplaced dialogs
  // such as panel send none.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "openButton");
  EXPECT_EQ(shown[1].text, "menu");
  EXPECT_EQ(shown[2].text, "main");
  EXPECT_EQ(shown[2].sender, f.root);
}

// The second InitRoot call reuses the held template instead of rereading the rewritten file.
TEST(Root, InitRootTwiceReadsTheFileOnce) {
  RootFixture f;
  ASSERT_TRUE(f.root->InitRoot("menus.txt", "main"));
  TTemplate* held = f.root->GetTemplate();
  // Moving menu by 1000 marks the old tree; finding x back at 10 afterwards proves the tree was
  // rebuilt rather than kept.
  f.Find("menu")->OffsetWidgetPosition(1000, 0);               // marks the first tree's menu
  WriteUiFile("menus.txt", "root: main\n  size: 1, 1\nend\n"); // not read again
  ASSERT_TRUE(f.root->InitRoot("menus.txt", "main"));
  EXPECT_EQ(f.root->GetTemplate(), held);
  EXPECT_EQ(f.root->GetChildCount(), 1);
  ASSERT_NE(f.Find("menu"), nullptr);
  EXPECT_EQ(f.Find("menu")->GetOrigin().x, 10); // rebuilt
  EXPECT_EQ(f.root->GetOriginalSize().x, 480);

  // Another root of the held template; then a name it lacks.
  ASSERT_TRUE(f.root->InitRoot("menus.txt", "placed"));
  EXPECT_EQ(f.root->GetTemplate(), held);
  // An unknown root name fails and clears the tree built for "placed", leaving zero children.
  EXPECT_FALSE(f.root->InitRoot("menus.txt", "nosuch"));
  EXPECT_EQ(f.root->GetChildCount(), 0);
}

// Both a missing file and a file with only dialogs leave no template held.
TEST(Root, AFileThatIsMissingOrHasNoRootGivesNothing) {
  RootFixture f;
  EXPECT_FALSE(f.root->InitRoot("missing.txt", nullptr));
  EXPECT_EQ(f.root->GetTemplate(), nullptr);
  WriteUiFile("noroot.txt", "dialog: lonely\nend\n");
  EXPECT_FALSE(f.root->InitRoot("noroot.txt", nullptr));
  EXPECT_EQ(f.root->GetTemplate(), nullptr);
  // A root that was never initialised steps and draws as an empty dialog.
  f.root->RunProcess();
  f.root->Draw();
}

// Root r starts a chain in which each d(i) places d(i+1), up to d39 placing d40. With d0 as the
// first level, d31 is the 32nd, and the message names d31.
TEST(Root, ATemplateThatNestsWithoutEndIsRefused) {
  RootFixture f;
  std::string deep = "root: r\n  child: d0\n  end\nend\n";
  for (int i = 0; i < 40; i++)
    deep += "dialog: d" + std::to_string(i) + "\n  modal: position\n  child: d" + std::to_string(i + 1) +
            "\n  end\nend\n";
  // In loops.txt, loop and inner place each other. Selfish uses itself as its background. The
  // message names loop, the dialog that repeats.
  WriteUiFile("loops.txt", "root: r\n  child: loop\n  end\nend\n"
                           "dialog: loop\n  modal: position\n  child: inner\n  end\nend\n"
                           "dialog: inner\n  modal: position\n  child: loop\n  end\nend\n"
                           "root: self\n  child: selfish\n  end\nend\n"
                           "dialog: selfish\n  modal: position\n  background: selfish\nend\n");
  WriteUiFile("deep.txt", deep);
  ::testing::internal::CaptureStderr();
  // Stderr is captured so that each refusal can be checked to appear exactly once, in call order.
  EXPECT_FALSE(f.root->InitRoot("loops.txt", "r"));
  EXPECT_FALSE(f.root->InitRoot("loops.txt", "self"));
  EXPECT_FALSE(f.root->InitRoot("deep.txt", nullptr));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "sprocklet: template: \"loop\" is placed inside itself; not built\n"
                  "sprocklet: template: \"selfish\" is placed inside itself; not built\n"
                  "sprocklet: template: \"d31\" nests deeper than 32 widgets; not built\n");
  // All three refusals leave nothing built.
  EXPECT_EQ(f.root->GetChildCount(), 0);
}

// The root places d0 twice, and each of d0 .. d(levels - 1) places the next twice: 2^(levels + 2) - 2
// widgets below the root.
std::string FanOut(int levels) {
  // The root places d0 twice, and each level doubles the count. For levels 8, that is 2 + 4 + ...
  // + 512 = 1022 widgets over d0..d8.
  std::string text = "root: r\n  child: d0\n  end\n  child: d0\n  end\nend\n";
  for (int i = 0; i < levels; i++) {
    std::string next = "d" + std::to_string(i + 1);
    text += "dialog: d" + std::to_string(i) + "\n  modal: position\n  child: " + next +
            "\n  end\n  child: " + next + "\n  end\nend\n";
  }
  // The last level has no children, which ends the doubling.
  return text + "dialog: d" + std::to_string(levels) + "\n  modal: position\nend\n";
}

// Counts every widget below e, not e itself, by adding one per child plus that child's own count.
int CountWidgets(CXElement* e) {
  int n = 0;
  for (int i = 0; i < e->GetChildCount(); i++)
    n += 1 + CountWidgets(e->GetChildPtrAt(i));
  return n;
}

TEST(Root, ATemplateThatWouldMakeTooManyWidgetsIsRefusedWhole) {
  RootFixture f;
  WriteUiFile("fan8.txt", FanOut(8)); // 1022 widgets
  WriteUiFile("fan9.txt", FanOut(9)); // 2046
  ASSERT_TRUE(f.root->InitRoot("fan8.txt", nullptr));
  // 1022 is under the 1024 limit, so the whole fan builds.
  EXPECT_EQ(CountWidgets(f.root), 1022);

  ::testing::internal::CaptureStderr();
  // FanOut(9) doubles once more to 2046, past the limit.
  EXPECT_FALSE(f.root->InitRoot("fan9.txt", nullptr));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("would make more than 1024 widgets; not built\n"), std::string::npos) << said;
  // The first newline is the last character, so the complaint is a single line even though many d9
  // copies would overflow.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said; // said once
  EXPECT_EQ(f.root->GetChildCount(), 0);               // nothing half built is left

  // A root whose later child fails keeps none of the earlier ones either.
  WriteUiFile("half.txt", "root: r\n  child: fine\n  end\n  child: loop\n  end\nend\n"
                          "dialog: fine\n  modal: position\nend\n"
                          "dialog: loop\n  modal: position\n  child: loop\n  end\nend\n");
  ::testing::internal::CaptureStderr();
  // Fine is placed before loop fails, yet nothing survives, so a failure rolls back the whole
  // root.
  EXPECT_FALSE(f.root->InitRoot("half.txt", nullptr));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.root->GetChildCount(), 0);
}

TEST(Root, AnActionCannotPlaceADialogInsideItself) {
  RootFixture f;
  // Box's own command runs grow, which would create another box inside box.
  WriteUiFile("grow.txt", "root: r\n  child: box\n  end\nend\n"
                          "dialog: box\n  modal: position\n  actions\n    onCommand: box, grow\n  end\nend\n"
                          "action: grow\n  create: box, 1, 1\nend\n");
  ASSERT_TRUE(f.root->InitRoot("grow.txt", nullptr));
  XDialog* box = dynamic_cast<XDialog*>(f.Find("box"));
  ASSERT_NE(box, nullptr);
  ::testing::internal::CaptureStderr();
  // The command comes from box itself, with the id passed as a string pointer to match onCommand:
  // box.
  box->SendMessage(box, XMSG_COMMAND, (intptr_t) "box", 0, false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "sprocklet: template: \"box\" is placed inside itself; not built\n");
  // The refused create leaves box empty.
  EXPECT_EQ(box->GetChildCount(), 0);
  // The root may make another one beside it.
  EXPECT_TRUE(f.root->DoAction(CommonString("grow")));
  // Run from the root, grow puts a second box beside the first, giving two children.
  EXPECT_EQ(f.root->GetChildCount(), 2);
}

TEST(Root, ChildrenAndBackgroundArePlacedByTheirAlignment) {
  RootFixture f;
  ASSERT_TRUE(f.root->InitRoot("menus.txt", "placed"));
  XWidget* centred = f.Find("centred");
  ASSERT_NE(centred, nullptr);
  // Centring on x gives (480 - 100) / 2 = 190; y keeps its given 40.
  EXPECT_EQ(centred->GetOrigin().x, (480 - 100) / 2);
  EXPECT_EQ(centred->GetOrigin().y, 40);
  // Aligning to the parent's bottom puts y at 320 - 50 = 270.
  EXPECT_EQ(f.Find("bottom")->GetOrigin().y, 320 - 50);
  XWidget* bg = f.root->GetBackgroundChild();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(f.root->GetChildPtrAt(0), bg); // drawn first
  // Right alignment gives 480 - 100 = 380, and vertical centring gives (320 - 50) / 2 = 135.
  EXPECT_EQ(bg->GetOrigin().x, 380);
  EXPECT_EQ(bg->GetOrigin().y, (320 - 50) / 2);
}

TEST(Root, BackActionRoundTrip) {
  RootFixture f;
  ASSERT_TRUE(f.root->InitRoot("menus.txt", nullptr));
  // OpenPanel creates panel at 30, 40, records one back action and only marks menu for
  // destruction.
  f.Command("openButton");
  EXPECT_EQ(f.root->GetBackActionCount(), 1);
  ASSERT_EQ(f.app.Received(XMSG_ACTION_DONE).size(), 1u);
  EXPECT_EQ(f.app.Received(XMSG_ACTION_DONE)[0].text, "openPanel");
  ASSERT_NE(f.Find("panel"), nullptr);
  EXPECT_EQ(f.Find("panel")->GetOrigin().x, 30);
  EXPECT_TRUE(f.Find("menu")->IsDestroyPending());
  // The pending destroy takes effect here, and removing menu is reported once.
  f.root->RunProcess();
  EXPECT_EQ(f.Find("menu"), nullptr);
  ASSERT_EQ(f.app.Received(XMSG_WIDGET_DESTROYED).size(), 1u);
  EXPECT_EQ(f.app.Received(XMSG_WIDGET_DESTROYED)[0].text, "menu");

  // The back action undoes openPanel: the count drops to 0 and actionBack is reported done.
  f.Command("backButton");
  EXPECT_EQ(f.root->GetBackActionCount(), 0);
  EXPECT_EQ(f.app.Received(XMSG_ACTION_DONE).back().text, "actionBack");
  // Panel goes on this step and menu is built again from its template position.
  f.root->RunProcess();
  EXPECT_EQ(f.Find("panel"), nullptr);
  XWidget* menu = f.Find("menu");
  ASSERT_NE(menu, nullptr); // made again where it was
  EXPECT_EQ(menu->GetOrigin().x, 10);
  EXPECT_EQ(menu->GetOrigin().y, 20);
  EXPECT_EQ(f.root->GetChildCount(), 1);

  // With nothing recorded the back command does nothing.
  f.Command("openButton");
  f.root->RunProcess();
  // The first back undoes the new openPanel. The second finds nothing recorded and changes
  // nothing, leaving only menu.
  f.Command("backButton");
  f.Command("backButton");
  f.root->RunProcess();
  EXPECT_EQ(f.root->GetChildCount(), 1);
  EXPECT_NE(f.Find("menu"), nullptr);
}

TEST(Root, AnActionThatShowsNothingAbleToGoBackRecordsNothing) {
  RootFixture f;
  ASSERT_TRUE(f.root->InitRoot("menus.txt", nullptr));
  // Other holds no backButton, unlike panel, and openOther records no back action.
  ASSERT_TRUE(f.root->DoAction(CommonString("openOther")));
  ASSERT_NE(f.Find("other"), nullptr);
  EXPECT_EQ(f.root->GetBackActionCount(), 0);
  EXPECT_FALSE(f.root->DoAction(CommonString("nosuch")));
  // Rebuilding drops recorded back actions with the tree.
  ASSERT_TRUE(f.root->DoAction(CommonString("openPanel")));
  EXPECT_EQ(f.root->GetBackActionCount(), 1);
  // Rebuilding the tree resets the count recorded by openPanel to 0.
  ASSERT_TRUE(f.root->InitRoot("menus.txt", nullptr));
  EXPECT_EQ(f.root->GetBackActionCount(), 0);
}

TEST(Root, ActionsAndWidgetsReadFromAFileOnDemand) {
  RootFixture f;
  // Names here are quoted, and popup is defined only in this file.
  WriteUiFile("extra.txt", "dialog: \"popup\"\n  size: 60, 30\n  modal: position\nend\n"
                           "action: \"showPopup\"\n  create: popup, 5, 5\nend\n");
  ASSERT_TRUE(f.root->InitRoot("menus.txt", nullptr));
  XWidget* popup =
      f.root->DisplayWidget("extra.txt", "popup", 100, 50, ALIGN_CENTER, 0, 0, 0, false, 0, 0, false, 0, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->m_bOwnsTWidget); // deleted with the widget
  // Centring on x = 100 takes half of popup's 60 width, giving 70; y stays 50.
  EXPECT_EQ(popup->GetOrigin().x, 100 - 30);
  EXPECT_EQ(popup->GetOrigin().y, 50);
  EXPECT_EQ(f.root->DisplayWidget("extra.txt", "absent", 0, 0, 0, 0, 0, 0, false, 0, 0, false, 0, 0),
            nullptr);
  // The file's action creates from the root's own template, which has no popup.
  EXPECT_TRUE(f.root->DoAction(CommonString("extra.txt"), CommonString("showPopup")));
  // The two children are menu and the popup from DisplayWidget; the action returns true yet adds
  // none.
  EXPECT_EQ(f.root->GetChildCount(), 2);
  // An empty file name fails even though the action name exists in extra.txt.
  EXPECT_FALSE(f.root->DoAction(CommonString(""), CommonString("showPopup")));
  EXPECT_FALSE(f.root->DoAction(CommonString("extra.txt"), CommonString("absent")));

  // Other is taken from the root's own template and placed at the given 7, 8.
  XWidget* shown =
      f.root->DisplayWidgetInCurrentTemplate(CommonString("other"), 7, 8, 0, true, 0, 0, false, 0, 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetOrigin().x, 7);
  // An id the current template lacks gives no widget.
  EXPECT_EQ(f.root->DisplayWidgetInCurrentTemplate(CommonString("absent"), 0, 0, 0, false, 0, 0, false, 0, 0),
            nullptr);
}

} // namespace
