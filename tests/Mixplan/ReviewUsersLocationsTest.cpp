// Device users, a device's web displays and the unit location lists on the sample database's
// real objects, and the general data's "Locations" page as a user reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ListPageTabs.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

using namespace Qrbobjedit;

namespace reviewuserslocations {

// Holds the texts caught by RvRecordCopied. The static lives as long as the process, so texts from
// an earlier test would still be in it; a test that counts copies has to clear it first.
std::vector<std::wstring>& RvCopied() {
  static std::vector<std::wstring> copied;
  return copied;
}
// Handed as a plain function pointer to SetUserTokenClipboardSink, hence the storage in RvCopied.
// It appends, so the size of RvCopied is the number of copies since the last clear.
void RvRecordCopied(const std::wstring& text) { RvCopied().push_back(text); }

// A null object, or one that is no IMPObject, gives an empty text, which looks the same as an
// empty property. Callers that compare tokens therefore also check that the text is not empty.
std::wstring RvText(Bo_ns::IBlockObject* object, const wchar_t* property) {
  auto* model = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  return model ? model->AsPM()->GetPropertyText(property, nullptr, L"") : std::wstring();
}

// Leaves the context to the caller, since the unit lists get a context master where the other
// lists get a context. The clipboard is optional: with null the controller keeps whatever it has.
// The tests set the controller back to cmOff before it is destroyed.
void RvStart(TQRBEditControllerBase& controller, Bo_ns::TUndoManager* undo, TQRBEditClipboard* clipboard) {
  controller.Initialize();
  if (clipboard) controller.SetEditClipboard(clipboard);
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(undo);
}

// Goes from the project over its global data to the administration and gives null as soon as one
// of them is missing. The callers assert on the result before they use it.
Bo_ns::IBOBaseVector* RvUsers(Mpd_ns::IMPProject* project) {
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  return admin ? admin->GetDeviceUsers() : nullptr;
}

// The visible rows of a unit list: a device's name, its units' names indented.
std::vector<std::wstring> RvRows(TEditControllerUnitsLocationBase& list) {
  std::vector<std::wstring> rows;
  Bo_ns::TObjectsList* root = list.GetRootList();
  // A list without a root gives no rows, so an empty result means either no root or no visible
  // device.
  for (std::uint32_t i = 0; root && i < root->Count(); ++i) {
    Bo_ns::IQRBEditObject* device = root->GetItem(i).TryGetEditObject();
    // Skips the device together with its units. One visible device "Hall" with the unit "Hall
    // stage" gives the two rows "Hall" and "  Hall stage".
    if (!list.IsElementVisible(device)) continue;
    rows.push_back(list.GetElementText(device, 0));
    // The loop ends at the first null that GetElementAt returns. Visibility is asked for devices
    // alone; the units are taken as the list hands them out.
    for (std::uint32_t u = 0; Bo_ns::IQRBEditObject* unit = list.GetElementAt(device, u); ++u)
      rows.push_back(L"  " + list.GetElementText(unit, 0));
  }
  return rows;
}

// The result is the ID of a location, not its position in the list; 0 means the unit has no
// location. The unit must not be null.
std::uint32_t RvLocationOf(Mpd_ns::IIOUnit* unit) {
  return unit->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID");
}

// Compares whole rows, so a unit has to be given with its two leading blanks: "  Hall stage"
// matches, "Hall stage" does not.
bool RvHas(const std::vector<std::wstring>& rows, const std::wstring& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// A running application with the location list as master of both unit lists. Selecting a location
// in the one is enough to change what the other two show, so the tests drive all three through
// SelectLocation.
struct RvLocationsScope {
  RvLocationsScope() {
    Qrb_ctrls::RegisterControlTypes();
    locations = std::make_unique<TEditControllerLocation>(nullptr, nullptr);
    RvStart(*locations, app.Undo(), nullptr);
    Bo_ns::IBlockObject* context = nullptr;
    EXPECT_TRUE(locations->GetDefaultContext(context, nullptr));
    locations->SetContext(context, true, nullptr);
    located = std::make_unique<TEditControllerUnitsLocated>(nullptr, nullptr);
    unlocated = std::make_unique<TEditControllerUnitsUnlocated>(nullptr, nullptr);
    // The two pointers have different types, and a braced list in a range-for needs one common
    // element type, hence the casts to the base.
    for (TEditControllerUnitsLocationBase* list :
         {static_cast<TEditControllerUnitsLocationBase*>(located.get()),
          static_cast<TEditControllerUnitsLocationBase*>(unlocated.get())}) {
      RvStart(*list, app.Undo(), nullptr);
      // The unit lists get no context of their own. They take their location from the selection in
      // the location list, which already has its context at this point.
      list->SetContextMaster(locations.get());
    }
  }
  // Switches the unit lists off before the location list they depend on. The body runs before any
  // member is destroyed, so the controllers and the application with its undo manager all still
  // exist here.
  ~RvLocationsScope() {
    located->SetEditMode(cmOff);
    unlocated->SetEditMode(cmOff);
    locations->SetEditMode(cmOff);
  }
  Bo_ns::IBOBaseVector* Names() { return app.Project()->GetLocationNames(); }
  // Adds a location through the list's own action and takes the last entry of the name vector as
  // the new one, so it relies on additions going to the end. It returns the ID that units store as
  // LocationID, not the index that SelectLocation expects.
  std::uint32_t Add(const std::wstring& name) {
    EXPECT_TRUE(locations->ExecuteAction(1, nullptr));
    Bo_ns::IBlockObject* made = Names()->GetByIndex(Names()->Size() - 1);
    dynamic_cast<Mpd_ns::IMPObject*>(made)->AsEO()->SetLabel(name);
    return made->GetID();
  }
  // Clears first so that one location remains selected; in the user list below, SelectByIndex adds
  // to the selection. The index is a position: once the first of two locations is deleted, index 0
  // means the former second one.
  void SelectLocation(std::uint32_t index) {
    locations->ClearSelection(true);
    locations->SelectByIndex(index);
  }

  // Declared first and therefore destroyed last, after the three controllers that were given its
  // undo manager.
  QrbTest::RunningApp app;
  std::unique_ptr<TEditControllerLocation> locations;
  std::unique_ptr<TEditControllerUnitsLocated> located;
  std::unique_ptr<TEditControllerUnitsUnlocated> unlocated;
};

// The row with the caption anywhere in the view, rows opened on the way; invalid when none.
QModelIndex RvFind(QTreeView& view, const QString& caption) {
  QAbstractItemModel* model = view.model();
  // Serves as a stack, so the search needs no recursion. The captions of one level are compared
  // before any of its rows is opened, and the last row is opened first: with A and B at the top,
  // both are compared, then B's children, then A's. If a caption occurs twice, this order decides
  // which one is found.
  std::vector<QModelIndex> open = {QModelIndex()};
  while (!open.empty()) {
    const QModelIndex parent = open.back();
    open.pop_back();
    // Opening the row and pumping before rowCount also finds children that appear once their
    // parent is open. The invalid root index has no row to expand. The rows stay open afterwards,
    // so a check of what the program itself expanded has to come before a call of RvFind.
    if (parent.isValid()) view.expand(parent);
    QrbTest::Pump();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
      open.push_back(index);
    }
  }
  return QModelIndex();
}

// visualRect refers to the visible part of the view, so the row is scrolled in and the events are
// handled before its centre is taken. The click goes to the viewport because that is the widget
// whose coordinates visualRect uses.
void RvClick(QTreeView& view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
  view.scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
  QrbTest::Pump();
}

// Pumps before the lookup so that pending updates can reach the button and its enabled state is
// current when the caller reads it. findChild searches by object name through all levels below the
// page's widget and gives null when nothing matches.
QPushButton* RvButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  QrbTest::Pump(300);
  return page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Presses the page's button; false when it is missing or disabled.
bool RvPress(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  QPushButton* button = RvButton(page, name);
  // A click on a disabled QPushButton has no effect and reports nothing, so the state is checked
  // first and the test fails at the press itself and not at some later comparison.
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

}  // namespace reviewuserslocations

using namespace reviewuserslocations;

// Paste of users: the clipboard's count must fit with the list's count; every pasted user gets
// a token of its own, in the paste's one step. Cut is created but never enabled.
TEST(ReviewUserList, PastedUsersFitTheLimitExactlyAndEachGetsItsOwnToken) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  // Declared before the list so that it outlives the controller that is given a pointer to it.
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Bo_ns::IBOBaseVector* users = RvUsers(app.Project());
  ASSERT_NE(users, nullptr);
  auto list = std::make_unique<TEditControllerUser>(nullptr, nullptr);
  RvStart(*list, app.Undo(), &clipboard);
  list->SetContext(users->GetBlockObject(), true, nullptr);
  EXPECT_EQ(list->GetControllerTypeID(), kCtrlTypeUser);

  // The actions as created, in their order, with their names and captions.
  const std::vector<std::pair<std::uint32_t, std::wstring>> expected = {
      {1, L"ECA_ADD"}, {7, L"ECA_DEL"}, {5, L"ECA_CUT"}, {3, L"ECA_COPY"}, {4, L"ECA_PASTE"}};
  TQRBECActionList* actions = list->GetActionList();
  ASSERT_NE(actions, nullptr);
  std::vector<std::pair<std::uint32_t, std::wstring>> made;
  // Entries with Tag 0 are passed over, so the expected table names just the numbered actions. The
  // order counts too, since the vectors are compared element by element.
  for (std::size_t i = 0; i < actions->Count(); ++i)
    if (actions->At(i)->Tag != 0) made.emplace_back(actions->At(i)->Tag, actions->At(i)->Name);
  EXPECT_EQ(made, expected);
  ASSERT_NE(actions->Find(1), nullptr);
  EXPECT_EQ(actions->Find(1)->Caption, L"Add");
  ASSERT_NE(actions->Find(7), nullptr);
  EXPECT_EQ(actions->Find(7)->Caption, L"Remove");

  const std::uint32_t limit = list->GetLimit();
  // The bounds keep the arithmetic below valid. Above 3, limit - 2 leaves at least two users to
  // select: a limit of 4 gives two users, two copied and four after the paste. The upper bound
  // keeps the filling loop short.
  ASSERT_GT(limit, 3u);
  ASSERT_LT(limit, 1000u);
  while (users->Size() < limit - 2) ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  list->ClearSelection(true);
  list->SelectByIndex(0);
  list->SelectByIndex(1);
  ASSERT_EQ(list->GetSelectedCount(), 2u);
  EXPECT_FALSE(list->IsActionEnabled(5)) << "Cut is never enabled";
  // Running the action directly must fail as well, and the count that follows shows that no user
  // was removed.
  EXPECT_FALSE(list->ExecuteAction(5, nullptr));
  EXPECT_EQ(users->Size(), limit - 2);
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  // Called by hand before the state of Paste is read. It is repeated further down where nothing
  // was copied and just the number of users has changed, because that number decides whether Paste
  // is possible.
  clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(4)) << "two users into two free places";

  std::set<std::wstring> tokens;
  // The set drops duplicates, so its size equals the number of users when no two share a token. It
  // stays in use as the base for the pasted users below.
  for (std::uint32_t i = 0; i < users->Size(); ++i) tokens.insert(RvText(users->GetByIndex(i), L"Token"));
  EXPECT_EQ(tokens.size(), users->Size()) << "added users each have a token of their own";
  const std::size_t steps = app.Undo()->GetStepCount();
  ASSERT_TRUE(list->ExecuteAction(4, nullptr));
  ASSERT_EQ(users->Size(), limit);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1) << "the paste with its tokens is one step";
  // The pasted users stand at the end: with a limit of 10 they are at the indices 8 and 9.
  // Inserting into the set fails for a token of an earlier user and also for one shared by the two
  // pasted users.
  for (std::uint32_t i = limit - 2; i < limit; ++i) {
    const std::wstring token = RvText(users->GetByIndex(i), L"Token");
    EXPECT_FALSE(token.empty()) << i;
    EXPECT_TRUE(tokens.insert(token).second) << "pasted user " << i << " shares token " << Platform::ToUtf8(token);
  }
  clipboard.Changed();
  EXPECT_FALSE(list->IsActionEnabled(1)) << "at RESOURCE.MAX_USERS";
  EXPECT_FALSE(list->IsActionEnabled(4)) << "at RESOURCE.MAX_USERS";
  // Forced past its disabled state, the paste must still refuse and leave the list at the limit.
  EXPECT_FALSE(list->ExecuteAction(4, nullptr));
  EXPECT_EQ(users->Size(), limit);
  app.Undo()->Undo();
  EXPECT_EQ(users->Size(), limit - 2) << "one undo takes both pasted users back";

  // One place left: the two copied users do not fit, one does.
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_EQ(users->Size(), limit - 1);
  // Nothing was copied since the first paste, so the clipboard still holds two users. With a limit
  // of 10 there are now 9 users: adding one fits, pasting two would make 11.
  clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(1));
  // The paste is all or nothing: it is off when the copied users do not all fit, and does not
  // offer to paste a part of them.
  EXPECT_FALSE(list->IsActionEnabled(4)) << "two copied users, one place";
  list->ClearSelection(true);
  list->SelectByIndex(0);
  // This copy replaces the two users on the clipboard with one, which makes the same single free
  // place sufficient.
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(4)) << "one copied user, one place";
  list->SetEditMode(cmOff);
}

// Copy Token: one user only; the token renewal and the copy also through the application's
// messages; Copy Token with no user selected does nothing.
TEST(ReviewUserList, CopyTokenTakesExactlyOneUserAndRenewalIsUndoable) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  // From here on copied tokens arrive in RvCopied. The former sink is kept and put back at the
  // end, because the setting is shared with the tests that follow.
  TUserTokenClipboardSink before = SetUserTokenClipboardSink(&RvRecordCopied);
  RvCopied().clear();
  Bo_ns::IBOBaseVector* users = RvUsers(app.Project());
  ASSERT_NE(users, nullptr);
  TEditControllerUser list(nullptr, nullptr);
  RvStart(list, app.Undo(), nullptr);
  list.SetContext(users->GetBlockObject(), true, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  // The exact count makes sure that the list was empty before. Otherwise the indices 0 to 2 used
  // below would not be the three users just added.
  ASSERT_EQ(users->Size(), 3u);

  list.ClearSelection(true);
  EXPECT_FALSE(list.OnCopyToken()) << "no user selected";
  EXPECT_TRUE(RvCopied().empty());
  list.SelectByIndex(2);
  // The first column shows a number counted from one, so the user at index 2 reads "3".
  EXPECT_EQ(list.GetElementText(list.GetFirstSelected(), 0), L"3");
  EXPECT_TRUE(list.OnCopyToken());
  ASSERT_EQ(RvCopied().size(), 1u);
  EXPECT_EQ(RvCopied()[0], RvText(users->GetByIndex(2), L"Token"));
  // Three users selected: disabled, and forced through the message it leaves the clipboard alone.
  list.SelectByIndex(0);
  list.SelectByIndex(1);
  // The user at index 2 is still selected from the single copy above, so adding the indices 0 and
  // 1 makes three.
  ASSERT_EQ(list.GetSelectedCount(), 3u);
  EXPECT_FALSE(list.IsActionEnabled(kActionCopyUserToken));
  EXPECT_FALSE(list.OnCopyToken());
  // The message reaches the controller without a check of the action's state, so the handling
  // itself has to refuse several users. The size stays 1 from the copy of the single user.
  list.HandleECMsg(kMsgCopyUserToken, 0, 0);
  EXPECT_EQ(RvCopied().size(), 1u) << "several users: nothing copied";

  // Renewal of the first only: only its token changes; undone it is back.
  std::vector<std::wstring> tokens;
  for (std::uint32_t i = 0; i < 3; ++i) tokens.push_back(RvText(users->GetByIndex(i), L"Token"));
  list.ClearSelection(true);
  list.SelectByIndex(0);
  const std::size_t steps = app.Undo()->GetStepCount();
  EXPECT_TRUE(list.OnUpdateToken());
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  EXPECT_NE(RvText(users->GetByIndex(0), L"Token"), tokens[0]);
  EXPECT_EQ(RvText(users->GetByIndex(1), L"Token"), tokens[1]);
  EXPECT_EQ(RvText(users->GetByIndex(2), L"Token"), tokens[2]);
  EXPECT_FALSE(RvText(users->GetByIndex(0), L"Token").empty());
  // The undo has to bring back the very token that was there before; a newly generated one would
  // fail the comparison with tokens[0].
  app.Undo()->Undo();
  EXPECT_EQ(RvText(users->GetByIndex(0), L"Token"), tokens[0]);
  list.SetEditMode(cmOff);
  SetUserTokenClipboardSink(before);
}

// The displays of a device: units with reserved numbers are left out, other parts too; the list
// follows the device it is given; without a device it is empty and selecting makes nothing.
TEST(ReviewWebDisplays, ReservedUnitNumbersAndOtherPartsAreLeftOutAndTheListFollowsItsDevice) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::IBaseDevice* hall = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  Mpd_ns::IBaseDevice* studio = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
  ASSERT_TRUE(hall && studio);
  // The three units test the edges of the reserved range: 0xFEFF lies just below it and is listed,
  // while 0xFF00 and 0xFFFF are its first and last number and are left out.
  ASSERT_NE(QrbTest::InsertSampleUnit(hall, QrbTest::kSampleCentral, 0xFEFF, L"Hall last"), nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(hall, QrbTest::kSampleCentral, 0xFF00, L"Hall res lo"), nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(hall, QrbTest::kSampleCentral, 0xFFFF, L"Hall res hi"), nullptr);

  TEditControllerTFTDisplayList list(nullptr, nullptr);
  RvStart(list, app.Undo(), nullptr);
  list.SetContext(hall->AsMPO()->AsBO(), true, nullptr);
  // Expected: the Central-T units outside the reserved range, in the unit vector's order.
  std::vector<std::wstring> expected;
  // The expected rows come straight from the device's units and not from the list, so the list is
  // checked against an independent source.
  Mpd_ns::TMPObjectVec* units = hall->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    const std::uint32_t id = units->GetByIndex(i)->GetID();
    if (unit && unit->GetTypeID() == QrbTest::kSampleCentral && (id < 0xFF00 || id > 0xFFFF))
      expected.push_back(unit->GetLabelText() + L" Display");
  }
  // One of the two is the unit at 0xFEFF, the other comes with the sample device. The fixed count
  // also keeps the comparison below from passing with two empty vectors.
  ASSERT_EQ(expected.size(), 2u);
  std::vector<std::wstring> rows;
  for (std::uint32_t i = 0; Bo_ns::IQRBEditObject* row = list.GetElementAt(nullptr, i); ++i)
    rows.push_back(list.GetElementText(row, 0));
  EXPECT_EQ(rows, expected);

  // The studio: its one Central-T; a configured unit shows its property texts.
  Mpd_ns::IWebUnitConfig* config = studio->GetWebConfig()->GetWebUnitConfig(23);
  ASSERT_NE(config, nullptr);
  // A known caption makes the comparison of the columns meaningful. RvText gives an empty text
  // when it finds nothing, and two empty texts would compare as equal.
  config->AsMPO()->AsPM()->SetPropertyText(L"Caption", L"Studio desk");
  list.SetContext(studio->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 1u);
  Bo_ns::IQRBEditObject* row = list.GetElementAt(nullptr, 0);
  EXPECT_EQ(list.GetElementText(row, 0), L"Studio centre Display");
  const wchar_t* properties[] = {L"Enabled", L"Caption", L"ViewOnly", L"AuthGroup"};
  // Column 0 is the display's name, so the properties start at column 1: column 2 reads
  // properties[1], the caption. Column 5 lies past the last one and has to be empty.
  for (std::int32_t column = 1; column <= 4; ++column)
    EXPECT_EQ(list.GetElementText(row, column), RvText(config->AsMPO()->AsBO(), properties[column - 1]))
        << column;
  EXPECT_EQ(list.GetElementText(row, 2), L"Studio desk");
  EXPECT_EQ(list.GetElementText(row, 5), L"");

  // No device: nothing listed, nothing made.
  const std::uint32_t hallConfigs = hall->GetWebConfig()->GetWebUnitConfigs()->Size();
  // The number of the hall's configurations was taken just before. It shows that asking a list
  // without a device creates nothing, and it is the base for the count after the selection below.
  list.SetContext(nullptr, true, nullptr);
  EXPECT_EQ(list.GetElementCount(nullptr, false, false), 0u);
  EXPECT_EQ(list.GetElementAt(nullptr, 0), nullptr);
  EXPECT_EQ(hall->GetWebConfig()->GetWebUnitConfigs()->Size(), hallConfigs);
  EXPECT_TRUE(list.IsActionEnabled(52));

  // Back to the hall: selecting both unconfigured rows makes two configurations, both off.
  list.SetContext(hall->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 2u);
  list.ClearSelection(true);
  ASSERT_TRUE(list.Select(list.GetElementAt(nullptr, 0), true));
  // The second row is fetched after the first was selected, because selecting creates a
  // configuration and the object that stands for a row can change with it.
  ASSERT_TRUE(list.Select(list.GetElementAt(nullptr, 1), true));
  EXPECT_EQ(hall->GetWebConfig()->GetWebUnitConfigs()->Size(), hallConfigs + 2);
  for (std::uint32_t i = 0; i < 2; ++i) {
    // After the selection the row's object is the configuration itself, where the unconfigured row
    // had none. Its text stays the unit's name with "Display" behind it.
    auto* made = dynamic_cast<Mpd_ns::IWebUnitConfig*>(list.GetElementAt(nullptr, i));
    ASSERT_NE(made, nullptr) << i;
    EXPECT_EQ(made->AsMPO()->AsPM()->GetPropertyUInt32(L"Enabled"), 0u) << i;
    EXPECT_EQ(list.GetElementText(list.GetElementAt(nullptr, i), 0), expected[i]);
  }
  EXPECT_EQ(list.GetSelectedCount(), 2u) << "several displays may be selected";
  list.SetEditMode(cmOff);
}

// Units of two devices placed at one location in one assignment (a device row in the selection
// changes nothing); another location does not show them; the location deleted leaves them
// unlocated, and undoing the delete shows them at it again.
TEST(ReviewUnitLocations, UnitsOfTwoDevicesPlacedTogetherFollowTheirLocationThroughDeleteAndUndo) {
  RvLocationsScope s;
  Mpd_ns::IBaseDevice* hall = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Hall");
  Mpd_ns::IBaseDevice* studio = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Studio");
  ASSERT_TRUE(hall && studio);
  const std::uint32_t rack1 = s.Add(L"Rack 1");
  const std::uint32_t rack2 = s.Add(L"Rack 2");
  ASSERT_NE(rack1, rack2);
  s.SelectLocation(0);
  EXPECT_EQ(s.unlocated->GetLocationID(), rack1);
  EXPECT_EQ(s.located->GetLocationID(), rack1);
  // Kept as the reference for the whole test: after the delete, and again after the units are
  // taken back, the list has to match it row by row.
  const std::vector<std::wstring> initial = RvRows(*s.unlocated);
  // Makes sure that these rows exist under exactly these names. Without it the later checks that
  // they are gone would also pass with a misspelled name.
  ASSERT_TRUE(RvHas(initial, L"  Hall stage") && RvHas(initial, L"  Studio fader A"));
  EXPECT_FALSE(RvHas(initial, L"  Hall frame")) << "a frame takes no location";
  EXPECT_TRUE(RvRows(*s.located).empty());

  Mpd_ns::IIOUnit* stage = hall->GetIOUnit(10);
  Mpd_ns::IIOUnit* fader = studio->GetIOUnit(21);
  s.unlocated->ClearSelection(true);
  EXPECT_FALSE(s.unlocated->IsActionEnabled(kActionUnitsLocAssign)) << "nothing selected";
  // The device is selected next to its own unit to show that its row does not stand for all its
  // units: the hall's unit 1 has to keep location 0.
  ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(hall), true));
  ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(stage), true));
  ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(fader), true));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.unlocated->AssignSelection());
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(RvLocationOf(stage), rack1);
  EXPECT_EQ(RvLocationOf(fader), rack1);
  EXPECT_EQ(RvLocationOf(hall->GetIOUnit(1)), 0u) << "the device row moves none of its other units";
  // The devices stand in the order in which they were added, each followed by just those of its
  // units that are at the selected location.
  const std::vector<std::wstring> atRack1 = {L"Hall", L"  Hall stage", L"Studio", L"  Studio fader A"};
  EXPECT_EQ(RvRows(*s.located), atRack1);
  std::vector<std::wstring> rest = RvRows(*s.unlocated);
  EXPECT_FALSE(RvHas(rest, L"  Hall stage"));
  EXPECT_FALSE(RvHas(rest, L"  Studio fader A"));
  EXPECT_TRUE(RvHas(rest, L"  Studio fader B"));

  // Rack 2: neither list shows them.
  s.SelectLocation(1);
  EXPECT_TRUE(RvRows(*s.located).empty());
  // The unlocated list holds units without any location, not those missing from the selected one.
  // Units at Rack 1 therefore stay out of it while Rack 2 is selected.
  rest = RvRows(*s.unlocated);
  EXPECT_FALSE(RvHas(rest, L"  Hall stage"));
  EXPECT_FALSE(RvHas(rest, L"  Studio fader A"));

  // Rack 1 deleted: unlocated again, the list as at the start.
  s.SelectLocation(0);
  ASSERT_TRUE(s.locations->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.Names()->Size(), 1u);
  EXPECT_EQ(RvLocationOf(stage), 0u);
  EXPECT_EQ(RvLocationOf(fader), 0u);
  // The position is selected anew after the delete. Index 0 was Rack 1 before and is Rack 2 now,
  // as the ID on the next line confirms.
  s.SelectLocation(0);
  EXPECT_EQ(s.unlocated->GetLocationID(), rack2);
  EXPECT_EQ(RvRows(*s.unlocated), initial);
  EXPECT_TRUE(RvRows(*s.located).empty());

  // The delete undone: Rack 1 is back with its units.
  s.app.Undo()->Undo();
  ASSERT_EQ(s.Names()->Size(), 2u);
  // The location has to return with its old ID, since the units refer to it by that number. With a
  // new one they would belong to no location in the list.
  EXPECT_EQ(s.Names()->GetByIndex(0)->GetID(), rack1);
  s.SelectLocation(0);
  EXPECT_EQ(RvRows(*s.located), atRack1);

  // Taken back through the located list, both at once.
  s.located->ClearSelection(true);
  EXPECT_FALSE(s.located->IsActionEnabled(kActionUnitsLocUnassign)) << "nothing selected";
  ASSERT_TRUE(s.located->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(stage), true));
  ASSERT_TRUE(s.located->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(fader), true));
  EXPECT_TRUE(s.located->IsActionEnabled(kActionUnitsLocUnassign));
  // The same call works in both directions: in the unlocated list it sets the selected location,
  // in the located list it sets the units back to 0.
  ASSERT_TRUE(s.located->AssignSelection());
  EXPECT_EQ(RvLocationOf(stage), 0u);
  EXPECT_EQ(RvLocationOf(fader), 0u);
  EXPECT_TRUE(RvRows(*s.located).empty());
  EXPECT_EQ(RvRows(*s.unlocated), initial);
}

// Both unit lists of 64 devices with 500 units each and 200 locations.
TEST(ReviewUnitLocations, BothListsOfManyDevicesFillQuickly) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  // A timing case: building 32,000 units takes minutes in the instrumented builds, whose times
  // say nothing of the program's.
  GTEST_SKIP() << "timed in the plain build only";
#endif
  RvLocationsScope s;
  constexpr std::uint32_t kDevices = 64, kUnits = 500;
  std::vector<Mpd_ns::IBaseDevice*> devices;
  for (std::uint32_t d = 0; d < kDevices; ++d) {
    auto* device = s.app.Manager()->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    ASSERT_NE(device, nullptr);
    devices.push_back(device);
    // Starts at the number of units the device already has, so it is filled up to 500 and not
    // extended by 500. A device that comes with 2 units gets 498 more, numbered 102 to 599.
    for (std::uint32_t u = devices.back()->GetIOUnits()->Size(); u < kUnits; ++u)
      ASSERT_NE(device->InsertIOUnit(QrbTest::kSampleAIO8, 100 + u, 0, 0xFFFFFFFF, 0, 0, 0), nullptr) << u;
  }
  while (s.Names()->Size() < kMaxLocations) ASSERT_TRUE(s.locations->ExecuteAction(1, nullptr));
  // Every 4th unit of every device at location 100.
  const std::uint32_t target = s.Names()->GetByIndex(99)->GetID();
  for (Mpd_ns::IBaseDevice* device : devices) {
    Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
    // With 500 units this takes 125 of each device, together 64 * 125 = 8,000 units at the one
    // location.
    for (std::uint32_t i = 0; i < units->Size(); i += 4)
      dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(i))->AsPM()->SetPropertyUInt32(L"LocationID", target);
  }
  // The least of five rebuilds, each timed on the thread's CPU clock: a loaded machine's worst
  // moment is not the lists' cost.
  long long both = -1;
  for (int run = 0; run < 5; ++run) {
    // Moves away from the measured location first, outside the timed part, so that each run times
    // a real change of location and not a repeated selection of the same one.
    s.SelectLocation(0);
    const auto start = QrbTest::ThreadCpuClock::now();
    s.SelectLocation(99);
    const long long ms = QrbTest::CpuMsSince(start);
    // The -1 stands for no run so far, so the first result is taken whatever it is.
    if (both < 0 || ms < both) both = ms;
  }
  // Confirms that the timed selection really reached the unit list; otherwise a list that never
  // changed would look fast.
  ASSERT_EQ(s.located->GetLocationID(), target);
  std::uint32_t located = 0;
  Bo_ns::TObjectsList* root = s.located->GetRootList();
  for (std::uint32_t i = 0; root && i < root->Count(); ++i)
    for (std::uint32_t u = 0; s.located->GetElementAt(root->GetItem(i).TryGetEditObject(), u); ++u) ++located;
  // The bound is 64 * 500 / 5 = 6,400, below the 8,000 units placed there. It proves that the
  // timed list was filled without depending on the exact number.
  EXPECT_GT(located, kDevices * kUnits / 5);
  EXPECT_LT(both, 200) << "both lists rebuilt in " << both << " ms";
  RecordProperty("BothUnitListsMs", static_cast<int>(both));
}

// The general data's "Locations" page as a user has it: two locations added with the button,
// a unit placed at the first, the first removed with the button, so the unit stands without
// location; Ctrl+Z brings the location and the unit at it back.
TEST(ReviewUsersLocationsProgram, RemovingALocationWithItsButtonFreesItsUnitsAndCtrlZBringsThemBack) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // The lambda runs inside the program with its main window. A failed ASSERT returns from the
  // lambda alone, so the exit code is still checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* hall = QrbTest::AddSampleNetDevice(*manager, L"Hall");
    ASSERT_NE(hall, nullptr);
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    // The device was added through the manager and not through the window, so the tree is
    // refreshed before anything is looked up in it.
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    QrbTest::Pump();

    QTreeView& tree = *form.TreeFrame()->Tree();
    const QModelIndex general = RvFind(tree, QStringLiteral("General"));
    ASSERT_TRUE(general.isValid());
    RvClick(tree, general);
    Mixplan::TListPagesFrm* frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Locations");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* locations = QrbTest::PageCaptioned(*frame, L"Locations");
    Mixplan::TListPagesFrm::TPage* unlocated = QrbTest::PageCaptioned(*frame, L"Units without specified location");
    Mixplan::TListPagesFrm::TPage* located = QrbTest::PageCaptioned(*frame, L"Units located here");
    ASSERT_TRUE(locations && unlocated && located);
    ASSERT_NE(QrbTest::ShowPageOfKind(*frame, kCtrlTypeLocation), nullptr);
    QrbTest::Pump();
    ASSERT_TRUE(RvPress(*locations, "btnAdd"));
    ASSERT_TRUE(RvPress(*locations, "btnAdd"));
    Bo_ns::IBOBaseVector* names = project->GetLocationNames();
    ASSERT_EQ(names->Size(), 2u);
    // The ID is remembered because the position does not identify a location: after the removal
    // another one stands at index 0.
    const std::uint32_t first = names->GetByIndex(0)->GetID();
    RvClick(*locations->tree, locations->tree->model()->index(0, 0));
    EXPECT_EQ(locations->tree->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(locations->tree->model()->index(1, 0).data().toString(), QStringLiteral("2"));

    // The unit tree is shown expanded without the user opening it.
    QrbTest::Pump(50);
    ASSERT_GT(unlocated->tree->model()->rowCount(), 0);
    // Has to come before RvFind, which opens the rows it passes and would make this check succeed
    // in any case.
    EXPECT_TRUE(unlocated->tree->isExpanded(unlocated->tree->model()->index(0, 0))) << "shown expanded";
    const QModelIndex stage = RvFind(*unlocated->tree, QStringLiteral("Hall stage"));
    ASSERT_TRUE(stage.isValid());
    RvClick(*unlocated->tree, stage);
    ASSERT_TRUE(RvPress(*unlocated, "btnAssign"));
    Mpd_ns::IIOUnit* unit = hall->GetIOUnit(10);
    ASSERT_EQ(RvLocationOf(unit), first);
    QrbTest::Pump(50);
    EXPECT_TRUE(RvFind(*located->tree, QStringLiteral("Hall stage")).isValid());

    // The first location removed with its button.
    RvClick(*locations->tree, locations->tree->model()->index(0, 0));
    ASSERT_TRUE(RvPress(*locations, "btnRemove"));
    QrbTest::Pump(50);
    ASSERT_EQ(names->Size(), 1u);
    EXPECT_EQ(RvLocationOf(unit), 0u);
    EXPECT_EQ(locations->tree->model()->rowCount(), 1);
    // Selects the remaining location, so that the two unit lists are compared for an existing
    // location that has no units.
    RvClick(*locations->tree, locations->tree->model()->index(0, 0));
    EXPECT_TRUE(RvFind(*unlocated->tree, QStringLiteral("Hall stage")).isValid()) << "without location again";
    EXPECT_FALSE(RvFind(*located->tree, QStringLiteral("Hall stage")).isValid());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-locations-removed.png")));

    // Ctrl+Z: the location is back with the unit at it.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    ASSERT_EQ(names->Size(), 2u);
    EXPECT_EQ(names->GetByIndex(0)->GetID(), first);
    EXPECT_EQ(RvLocationOf(unit), first);
    // The frame and its pages are looked up again after the undo, so that nothing below depends on
    // pointers from before it.
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    locations = QrbTest::PageCaptioned(*frame, L"Locations");
    located = QrbTest::PageCaptioned(*frame, L"Units located here");
    ASSERT_TRUE(locations && located);
    EXPECT_EQ(locations->tree->model()->rowCount(), 2);
    RvClick(*locations->tree, locations->tree->model()->index(0, 0));
    QrbTest::Pump(50);
    unlocated = QrbTest::PageCaptioned(*frame, L"Units without specified location");
    ASSERT_NE(unlocated, nullptr);
    ASSERT_GT(unlocated->tree->model()->rowCount(), 0);
    // Both checks for expanded rows stand before the RvFind at the end, which would open the rows
    // itself.
    EXPECT_TRUE(unlocated->tree->isExpanded(unlocated->tree->model()->index(0, 0)))
        << "the device of the units still without location is shown expanded after the undo";
    ASSERT_GT(located->tree->model()->rowCount(), 0);
    EXPECT_TRUE(located->tree->isExpanded(located->tree->model()->index(0, 0)))
        << "the device of the located unit is shown expanded after the undo";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-locations-undone.png")));
    EXPECT_TRUE(RvFind(*located->tree, QStringLiteral("Hall stage")).isValid()) << "at the location again";
  });
  EXPECT_EQ(exitCode, 0);
}

// The administration's "User Accounts" page as a user has it: users added with the button, two
// selected with Ctrl and a click, Copy Token is off and Update renews both in one step that
// Ctrl+Z takes back; one selected, Copy Token puts exactly its token on the clipboard; Ctrl+C and
// Ctrl+V on the list give the copy a token of its own.
TEST(ReviewUsersLocationsProgram, TwoSelectedUsersRenewTogetherOneCopiesItsTokenAndAPastedCopyGetsItsOwn) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    Bo_ns::IBOBaseVector* users = RvUsers(project);
    ASSERT_NE(users, nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    // Keyboard focus takes effect in an active window, and the shortcuts further down are sent as
    // key presses, so the test does not go on before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    QTreeView& tree = *form.TreeFrame()->Tree();
    const QModelIndex admin = RvFind(tree, QStringLiteral("Administration"));
    ASSERT_TRUE(admin.isValid());
    RvClick(tree, admin);
    Mixplan::TListPagesFrm* frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"User Accounts");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* page = QrbTest::ShowPageOfKind(*frame, kCtrlTypeUser);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->def.caption, L"User Accounts");
    QrbTest::Pump();
    // The project may already have users, so the counts and the indices below are relative to this
    // number. With 2 users before, the added ones are at the indices 2 and 3.
    const std::uint32_t before = users->Size();
    ASSERT_TRUE(RvPress(*page, "btnAdd"));
    ASSERT_TRUE(RvPress(*page, "btnAdd"));
    ASSERT_EQ(users->Size(), before + 2);
    QAbstractItemModel* model = page->tree->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(before + 2));
    for (int row = 0; row < model->rowCount(); ++row) {
      EXPECT_EQ(model->index(row, 0).data().toString(), QString::number(row + 1));
      auto* user = dynamic_cast<Bo_ns::IQRBEditObject*>(users->GetByIndex(row));
      ASSERT_NE(user, nullptr);
      // The rows have to follow the order of the user vector, because the test uses the same index
      // for the view and for the data from here on.
      EXPECT_EQ(model->index(row, 1).data().toString().toStdWString(), user->GetName());
    }

    // Two selected: Copy Token off, Update renews both as one step.
    const int a = static_cast<int>(before), b = static_cast<int>(before + 1);
    RvClick(*page->tree, model->index(a, 0));
    // The plain click before selected one row alone; with Ctrl held, the second click adds its row
    // to that selection.
    RvClick(*page->tree, model->index(b, 0), Qt::ControlModifier);
    ASSERT_EQ(page->controller->GetSelectedCount(), 2u);
    QPushButton* copyToken = RvButton(*page, "BtnCopyToken");
    ASSERT_NE(copyToken, nullptr);
    EXPECT_FALSE(copyToken->isEnabled()) << "two users selected";
    const std::wstring tokenA = RvText(users->GetByIndex(a), L"Token");
    const std::wstring tokenB = RvText(users->GetByIndex(b), L"Token");
    ASSERT_FALSE(tokenA.empty());
    // Two different tokens are needed so that the later comparisons can tell whose token was
    // restored or copied.
    ASSERT_NE(tokenA, tokenB);
    const std::size_t steps = project->GetUndoManager()->GetStepCount();
    ASSERT_TRUE(RvPress(*page, "BtnUpdateUserToken"));
    EXPECT_EQ(project->GetUndoManager()->GetStepCount(), steps + 1);
    EXPECT_NE(RvText(users->GetByIndex(a), L"Token"), tokenA);
    EXPECT_NE(RvText(users->GetByIndex(b), L"Token"), tokenB);
    // A single Ctrl+Z has to bring back both tokens, which fits the one step counted above.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(RvText(users->GetByIndex(a), L"Token"), tokenA);
    EXPECT_EQ(RvText(users->GetByIndex(b), L"Token"), tokenB);

    // One selected: exactly its token on the clipboard.
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    page = QrbTest::PageCaptioned(*frame, L"User Accounts");
    ASSERT_NE(page, nullptr);
    // The model is fetched again along with the page, since an index is valid for the model it was
    // made from.
    model = page->tree->model();
    RvClick(*page->tree, model->index(a, 0));
    ASSERT_EQ(page->controller->GetSelectedCount(), 1u);
    // A known text first: if the button did nothing, the clipboard would read "before", and a
    // token left there earlier cannot pass for the copied one.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(RvPress(*page, "BtnCopyToken"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdWString(), tokenA);

    // Ctrl+C, Ctrl+V on the list: a new user with a token of its own.
    page->tree->setFocus();
    QrbTest::Pump();
    QTest::keyClick(page->tree, Qt::Key_C, Qt::ControlModifier);
    QrbTest::Pump();
    QTest::keyClick(page->tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump(50);
    ASSERT_EQ(users->Size(), before + 3) << "the copy pasted";
    // The pasted user is the last in the vector. Its token is compared with both earlier ones,
    // though just the first user was selected for the copy.
    const std::wstring pasted = RvText(users->GetByIndex(users->Size() - 1), L"Token");
    EXPECT_FALSE(pasted.empty());
    EXPECT_NE(pasted, tokenA) << "a pasted user does not share the credential of its source";
    EXPECT_NE(pasted, tokenB);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-user-accounts.png")));
  });
  EXPECT_EQ(exitCode, 0);
}
