// The project controls' menu and tree functions over the built-in sample hardware database and
// the fader channels of a real sample device: item menus of the sample's parts, object menus,
// their entries' names, captions, states and owned elements, the clearing of a menu, and the
// tests of tree nodes and the flat look.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

// The tests fill real QMenu objects from lists of elements and then read back each action's text,
// object name, state and carried element. CtrlMenuParts supplies the sample database, its part
// list and a named menu to the item menu tests, while the object menu test builds its own list
// from fader channels. A filling function replaces what the menu held, so one menu can serve
// several cases in a row. Entry names end in eight hex digits, either the element's value or the
// low 32 bits of the menu's address, which CtrlMenuAddressOf recomputes. The tree and flat look
// tests share nothing with the menus.
std::uint32_t CtrlMenuAddressOf(const void* object) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
}

// Captions come in action order with separators included, so one comparison checks order, count
// and text.
std::vector<std::wstring> CtrlMenuCaptions(QMenu& menu) {
  std::vector<std::wstring> captions;
  for (QAction* entry : menu.actions()) captions.push_back(entry->text().toStdWString());
  return captions;
}

// The sample's parts as the unit browser lists them, and a menu named as a form names it.
struct CtrlMenuParts {
  // The menu gets its name before any fill because the entries' names are built from it. A
  // constructor cannot use the ASSERT macros, which return from the function, so each test that
  // reads the database directly asserts it again. More than three parts also keeps entries[1] in
  // range for the click test.
  CtrlMenuParts() {
    menu.setObjectName(QStringLiteral("miInsertUnit"));
    database = Hwinfo_ns::GetHWInfoDB();
    EXPECT_NE(database, nullptr);
    if (database) database->ListParts(parts);
    EXPECT_GT(parts.Count(), 3u);
  }
  // Declared first, so the sample model is in place before the constructor body asks for the
  // database, and is destroyed last, after the menu and the part list.
  QrbTest::SampleModelScope model;
  Hwinfo_ns::IHWInfoDB* database = nullptr;
  Bo_ns::TObjectsList parts;
  QMenu menu;
};

TEST(CtrlMenuFunctions, ItemMenuOfTheSamplesPartsNamesCaptionsAndCarriesEachPart) {
  CtrlMenuParts t;
  ASSERT_NE(t.database, nullptr);
  std::vector<QAction*> clicked;
  Mp_ctrls::FillItemIDMenu(&t.menu, [&clicked](QAction* entry) { clicked.push_back(entry); }, nullptr, nullptr,
                           t.parts);
  const QList<QAction*> entries = t.menu.actions();
  // This must stop the test on a mismatch, because the loop below indexes the entries by the
  // part's position.
  ASSERT_EQ(static_cast<std::uint32_t>(entries.size()), t.parts.Count());
  EXPECT_TRUE(t.menu.isEnabled());
  EXPECT_TRUE(t.menu.menuAction()->isEnabled());
  for (std::uint32_t i = 0; i < t.parts.Count(); ++i) {
    const Bo_ns::TListObject& listed = t.parts.GetItemConst(i);
    SCOPED_TRACE(listed.GetCaption());
    Hwinfo_ns::IHWPartInfo* part = t.database->GetPartInfo(static_cast<std::uint32_t>(listed.GetValue()));
    ASSERT_NE(part, nullptr);
    // Without a callback the caption is the class name, a space and the name of mode 0. The mode
    // is handed over by address, hence the local variable.
    const std::uint32_t mode = 0;
    QAction* entry = entries[static_cast<int>(i)];
    EXPECT_EQ(entry->text().toStdWString(), part->GetHWInfo()->GetClassName() + L" " + part->GetModeName(&mode));
    // The part's value gives the suffix: a value of 1102 would give miInsertUnit_0000044E.
    EXPECT_EQ(entry->objectName().toStdWString(),
              Platform::FormatW(L"miInsertUnit_%08X", static_cast<std::uint32_t>(listed.GetValue())));
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_FALSE(entry->isCheckable());
    // With no callback to choose an image, the property still exists and holds -1.
    EXPECT_EQ(entry->property("ImageIndex").toInt(), -1);
    Bo_ns::TListObject* carried = Mp_ctrls::MenuEntryElement(entry);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetValue(), listed.GetValue());
    EXPECT_NE(carried, &listed) << "each entry owns a copy";
  }
  // Comparing the whole vector shows that the handler ran once, with the triggered action itself,
  // and that filling the menu called it for no entry.
  entries[1]->trigger();
  EXPECT_EQ(clicked, (std::vector<QAction*>{entries[1]}));
  // Menus of the project's own actions carry nothing.
  QAction foreign(QStringLiteral("Other"));
  // The action has data, but it is a plain number, so the null result shows that having data is
  // not enough to be read as a menu element.
  foreign.setData(QVariant::fromValue(quintptr{0x1234}));
  EXPECT_EQ(Mp_ctrls::MenuEntryElement(&foreign), nullptr);
  EXPECT_EQ(Mp_ctrls::MenuEntryElement(nullptr), nullptr);
}

// The callback sees the part (as its class) and the mode's active function blocks, and may
// change the caption, the image and the state of the entry it is asked about.
TEST(CtrlMenuFunctions, ItemMenuCallbackSeesThePartAndItsModesFunctionBlocksAndShapesTheEntry) {
  CtrlMenuParts t;
  ASSERT_NE(t.database, nullptr);
  // The callback only records what it saw, and the comparison with the finished entries follows
  // once the fill has returned. The value is copied, so no reference to the element outlives the
  // call.
  struct Seen {
    std::int32_t value;
    bool holdsPart;
    std::uint32_t bits;
    std::uint32_t expectedBits;
  };
  std::vector<Seen> seen;
  Hwinfo_ns::IHWInfoDB* database = t.database;
  int userData = 0;
  Mp_ctrls::FillItemIDMenu(
      &t.menu, nullptr,
      [&seen, &userData, database](void* data, Bo_ns::TListObject& element, std::uint32_t bits, std::wstring& caption,
                                   std::int32_t& image, bool& enabled) {
        // The user data must arrive as the same pointer. The next two checks fix the defaults an
        // entry has before the callback changes them: image -1 and enabled.
        EXPECT_EQ(data, &userData);
        EXPECT_EQ(image, -1);
        EXPECT_TRUE(enabled);
        Hwinfo_ns::IHWPartInfo* part = database->GetPartInfo(static_cast<std::uint32_t>(element.GetValue()));
        Hwinfo_ns::IHWPartMode* mode = database->GetPartMode(part, 0);
        // A part without a mode 0 is expected to report every block as active, so all 32 bits are
        // set.
        const std::uint32_t expected =
            mode ? mode->GetHWInfo()->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits") : 0xFFFFFFFFu;
        // Both sides are compared as IQRBClass pointers. The null test comes first because a
        // missing class would otherwise equal a failed cast and pass.
        seen.push_back({element.GetValue(),
                        element.GetQRBClass() != nullptr &&
                            element.GetQRBClass() == dynamic_cast<Bo_ns::IQRBClass*>(part->GetHWInfo()),
                        bits, expected});
        caption = L"Part " + std::to_wstring(element.GetValue());
        image = element.GetValue() % 7;
        // The record is already pushed, so the first call sees size 1 and enables its entry, and
        // the second sees 2 and disables it. By zero-based index, the even entries are therefore
        // the enabled ones checked below.
        enabled = seen.size() % 2 == 1;
      },
      &userData, t.parts);
  // One call per part, neither skipped nor repeated, so that seen[i] and entries[i] describe the
  // same part.
  ASSERT_EQ(seen.size(), t.parts.Count());
  const QList<QAction*> entries = t.menu.actions();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].value);
    EXPECT_TRUE(seen[i].holdsPart);
    EXPECT_EQ(seen[i].bits, seen[i].expectedBits);
    QAction* entry = entries[static_cast<int>(i)];
    EXPECT_EQ(entry->text().toStdWString(), L"Part " + std::to_wstring(seen[i].value));
    EXPECT_EQ(entry->property("ImageIndex").toInt(), seen[i].value % 7);
    EXPECT_EQ(entry->isEnabled(), i % 2 == 0);
  }
}

// The menu's state follows from whether the fill made an entry: a lone separator counts and leaves
// it enabled, while an empty list or a value that matches no part leaves it empty and disabled.
TEST(CtrlMenuFunctions, ItemMenusOfSeparatorsEmptyListsAndUnknownParts) {
  CtrlMenuParts t;
  struct Case {
    const char* name;
    std::vector<std::int32_t> values;
    std::vector<std::wstring> captions;
    bool enabled;
  } cases[] = {
      {"only the separator", {Mp_ctrls::kMenuSeparatorValue}, {L"-"}, true},
      {"an empty list", {}, {}, false},
      {"a value of no part", {999999}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bo_ns::TObjectsList list;
    for (std::int32_t value : c.values) list.Add(Bo_ns::TListObject(value, L""));
    // A filled menu first, so that the fill is seen to clear it.
    Mp_ctrls::FillItemIDMenu(&t.menu, nullptr, nullptr, nullptr, t.parts);
    Mp_ctrls::FillItemIDMenu(&t.menu, nullptr, nullptr, nullptr, list);
    EXPECT_EQ(CtrlMenuCaptions(t.menu), c.captions);
    // The empty list case follows the separator case, which left this same menu enabled, so the
    // fill has to switch the state off and not merely leave it alone.
    EXPECT_EQ(t.menu.isEnabled(), c.enabled);
    EXPECT_EQ(t.menu.menuAction()->isEnabled(), c.enabled);
    if (!c.captions.empty()) {
      QAction* separator = t.menu.actions().front();
      EXPECT_TRUE(separator->isSeparator());
      // A separator is named by the menu's address and not by its element's value. On a 64-bit
      // build only the low half is kept: 0x00007FFE12345678 would give 12345678.
      EXPECT_EQ(separator->objectName().toStdWString(),
                Platform::FormatW(L"miInsertUnit_%08X", CtrlMenuAddressOf(&t.menu)));
    }
  }
}

TEST(CtrlMenuFunctions, ClearingAMenuDeletesItsEntriesWithTheirElements) {
  CtrlMenuParts t;
  Mp_ctrls::FillItemIDMenu(&t.menu, nullptr, nullptr, nullptr, t.parts);
  ASSERT_FALSE(t.menu.actions().isEmpty());
  // QPointer turns null when its object is destroyed, which tells deletion from mere removal. No
  // events are processed before the check, so the deletion has to happen inside the call.
  QPointer<QAction> first = t.menu.actions().front();
  // This action lives on the stack and has no parent, and QMenu does not take ownership of an
  // action added by pointer. Deleting it in the clearing would be undefined behaviour.
  QAction kept(QStringLiteral("Kept"));
  t.menu.addAction(&kept);
  Mp_ctrls::ClearMenuItems(&t.menu);
  EXPECT_TRUE(t.menu.actions().isEmpty());
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(kept.text(), QStringLiteral("Kept")) << "an action the menu does not own is only removed";
  Mp_ctrls::ClearMenuItems(nullptr);
}

// Object menus over a real device's fader channels: the object's name, else the element's
// caption, else its class and value; the only-enabled flag leaves out what the callback
// disables. The list-object menu also names an object held as another interface.
TEST(CtrlMenuFunctions, ObjectMenusCaptionFilterAndNameTheirEntries) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Bo_ns::IBOBaseVector* channels = device->GetAudio()->GetFaderChannels();
  std::vector<Bo_ns::IBlockObject*> made;
  for (const wchar_t* label : {L"Vocals", L"Guitar"}) {
    auto* channel = dynamic_cast<Bo_ns::IQRBEditObject*>(channels->InsertNew(-1));
    ASSERT_TRUE(channel && channel->SetLabel(label));
    // Kept as block objects so that the same channel can be added to the list below through
    // different interfaces.
    made.push_back(dynamic_cast<Bo_ns::IBlockObject*>(channel));
  }
  Bo_ns::TObjectsList list;
  // The six elements cover the caption rules: two channels as edit objects, a caption without an
  // object, a null block object, and the same two channels again as IBlockObject and IMPObject.
  list.Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IQRBEditObject*>(made[0])));
  list.Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IQRBEditObject*>(made[1])));
  list.Add(Bo_ns::TListObject(5, L"Named"));
  list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(nullptr), 7, nullptr));
  list.Add(Bo_ns::TListObject(made[1], 8, nullptr));
  list.Add(Bo_ns::TListObject(dynamic_cast<Mpd_ns::IMPObject*>(made[0]), 9, nullptr));
  // The expected captions are read back from the objects, so the test does not depend on how a
  // name is formed from its label.
  const std::wstring guitar = dynamic_cast<Bo_ns::IQRBEditObject*>(made[1])->GetName();
  const std::wstring vocals = dynamic_cast<Bo_ns::IQRBEditObject*>(made[0])->GetName();

  auto disableGuitar = [&guitar](void*, Bo_ns::TListObject&, std::uint32_t bits, std::wstring& caption, std::int32_t&,
                                 bool& enabled) {
    EXPECT_EQ(bits, 0u);
    // The test is on the caption, so the result depends on the menu kind. Guitar held as
    // IBlockObject is captioned IBlockObject-8 in the edit object menu and stays enabled, but the
    // list object menu names it and it is disabled too. With only enabled entries wanted, six
    // elements then leave four, the last being Vocals held as IMPObject.
    if (caption == guitar) enabled = false;
  };
  struct Case {
    const char* name;
    bool listObjects;
    bool onlyEnabled;
    std::vector<std::wstring> captions;
    std::vector<bool> enabled;
  } cases[] = {
      {"edit objects, all", false, false,
       {vocals, guitar, L"Named", L"IBlockObject-7", L"IBlockObject-8", L"IMPObject-9"},
       {true, false, true, true, true, true}},
      {"edit objects, only enabled", false, true,
       {vocals, L"Named", L"IBlockObject-7", L"IBlockObject-8", L"IMPObject-9"}, {true, true, true, true, true}},
      {"any objects, only enabled", true, true, {vocals, L"Named", L"IBlockObject-7", vocals}, {true, true, true, true}},
  };
  QMenu menu;
  menu.setObjectName(QStringLiteral("miFavourites"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each element is read as the interface it was added as: nothing is logged as read as another.
    const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
      if (c.listObjects) Mp_ctrls::FillListObjectMenu(&menu, nullptr, disableGuitar, nullptr, list, c.onlyEnabled);
      else Mp_ctrls::FillObjectMenu(&menu, nullptr, disableGuitar, nullptr, list, c.onlyEnabled);
    });
    EXPECT_FALSE(QrbTest::AnyContains(lines, L"but read as"));
    EXPECT_EQ(CtrlMenuCaptions(menu), c.captions);
    std::vector<bool> enabled;
    for (QAction* entry : menu.actions()) {
      enabled.push_back(entry->isEnabled());
      // Every entry gets the same name here, since the suffix is the menu's address, so an object
      // name cannot be used to find a single entry.
      EXPECT_EQ(entry->objectName().toStdWString(),
                Platform::FormatW(L"miFavourites_%08X", CtrlMenuAddressOf(&menu)));
      EXPECT_NE(Mp_ctrls::MenuEntryElement(entry), nullptr);
    }
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_TRUE(menu.isEnabled());
  }
  // The last case left entries and an enabled menu, so the empty list has to disable it again.
  Mp_ctrls::FillObjectMenu(&menu, nullptr, nullptr, nullptr, Bo_ns::TObjectsList(), false);
  EXPECT_FALSE(menu.isEnabled());
  Mp_ctrls::ClearMenuItems(&menu);
}

// A node is shown when it and every ancestor below the root are neither hidden nor filtered
// out; the mouse is on an item only over a node's row.
TEST(CtrlMenuFunctions, TreeNodesShownAndTheMouseOverARow) {
  VTControls::TVTFilterableStringTree tree;
  tree.SetColumns({QStringLiteral("Name")});
  VTControls::PVirtualNode group = tree.AddChild(tree.RootNode(), {L"Group"});
  VTControls::PVirtualNode member = tree.AddChild(group, {L"Member"});
  // Expanded, so that a collapsed parent plays no part in the results.
  tree.FullExpand();
  tree.resize(300, 300);
  tree.show();
  // Row rectangles and global positions are only dependable once the window is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  struct Case {
    const char* name;
    bool groupVisible, groupFiltered, memberVisible;
    bool groupShown, memberShown;
  } cases[] = {
      {"all shown", true, false, true, true, true},
      {"member hidden", true, false, false, true, false},
      {"group hidden", false, false, true, false, false},
      {"group filtered out", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all three flags, so nothing carries over from the case before. The member's
    // own filter is never set: in the last case it is visible itself and disappears only through
    // its group.
    tree.SetVisibleNode(group, c.groupVisible);
    tree.SetFiltered(group, c.groupFiltered);
    tree.SetVisibleNode(member, c.memberVisible);
    EXPECT_EQ(Mp_ctrls::IsNodeShown(&tree, group), c.groupShown);
    EXPECT_EQ(Mp_ctrls::IsNodeShown(&tree, member), c.memberShown);
  }
  EXPECT_FALSE(Mp_ctrls::IsNodeShown(&tree, nullptr));
  EXPECT_FALSE(Mp_ctrls::IsNodeShown(nullptr, group));

  // The last case left the group filtered out. The flags are reset and pending events processed so
  // that the first row has a valid rectangle again.
  tree.SetVisibleNode(group, true);
  tree.SetFiltered(group, false);
  tree.SetVisibleNode(member, true);
  QApplication::processEvents();
  const QRect row = tree.visualRect(tree.model()->index(0, 0));
  ASSERT_TRUE(row.isValid());
  QCursor::setPos(tree.viewport()->mapToGlobal(row.center()));
  EXPECT_TRUE(Mp_ctrls::IsMouseOnItem(&tree));
  // Two rows do not reach the bottom of a 300 pixel high tree, so this point is inside the
  // viewport but below the last node.
  QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(5, tree.viewport()->height() - 5)));
  EXPECT_FALSE(Mp_ctrls::IsMouseOnItem(&tree));
  // Negative coordinates lie outside the viewport altogether, the other way of being on no item.
  QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(-50, -50)));
  EXPECT_FALSE(Mp_ctrls::IsMouseOnItem(&tree));
  EXPECT_FALSE(Mp_ctrls::IsMouseOnItem(nullptr));
}

TEST(CtrlMenuFunctions, TheFlatLookHasNoFrameAndTheButtonFace) {
  QLineEdit edit;
  QFrame frame;
  // A plain QFrame starts without a frame, so one is set for its removal to be visible. QLineEdit
  // has its frame by default.
  frame.setFrameShape(QFrame::Box);
  Mp_ctrls::SetFlatLook(&edit);
  Mp_ctrls::SetFlatLook(&frame);
  Mp_ctrls::SetFlatLook(nullptr);
  EXPECT_FALSE(edit.hasFrame());
  EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
  // QLineEdit is not a QFrame and keeps its frame as a property of its own, so the two controls
  // share only the QWidget checks on palette and background.
  for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&frame)}) {
    EXPECT_EQ(control->palette().color(QPalette::Base), control->palette().color(QPalette::Button));
    EXPECT_EQ(control->palette().color(QPalette::Window), control->palette().color(QPalette::Button));
    // Qt fills a widget's background from the Window role before painting when this is set, which
    // is what makes the colour checked above show.
    EXPECT_TRUE(control->autoFillBackground());
  }
}

}  // namespace
