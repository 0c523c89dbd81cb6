// The control links of a real network device of the built-in sample database (8 links, 4
// conditions a link) and the project's device links between two such devices with MADI units:
// the factory's classes and their records, the enabling at the limits, Add at the limit through
// the record with a scripted box, a cut pasted back, the condition cells, logic IDs dropped on
// the drop row, on a trigger cell and on a remote cell, the logic source window's pick and its
// choice, the reorder rules and the window's release; the device-link texts, Remove of two
// links in one step, and Add with and without a prepared link.
#include <gtest/gtest.h>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Qrbobjedit;

namespace {

// One action record flattened for comparison. The defaulted equality goes member by member, so a
// whole vector matches when count, order, IDs and all three texts agree; a record moved to another
// menu position fails too.
struct LinkEntry {
  std::uint32_t id;
  std::wstring name;
  std::wstring caption;
  std::wstring shortcut;
  bool operator==(const LinkEntry&) const = default;
};

// The test framework prints a failed comparison through this operator. Each wide character is
// narrowed by plain conversion, which suits the ASCII action names; caption and shortcut are left
// out, so two entries that print alike can still differ in those.
std::ostream& operator<<(std::ostream& out, const LinkEntry& e) {
  return out << e.id << " " << std::string(e.name.begin(), e.name.end());
}

// Copies the records in list order. Tag is the action ID, the same number the tests hand to
// ExecuteAction and to the list's Find.
std::vector<LinkEntry> LinkEntries(TQRBEditControllerBase& controller) {
  std::vector<LinkEntry> entries;
  TQRBECActionList* list = controller.GetActionList();
  for (std::size_t i = 0; i < list->Count(); ++i) {
    TQRBECAction* action = list->At(i);
    entries.push_back({action->Tag, action->Name, action->Caption, action->ShortCut});
  }
  return entries;
}

// The messages to the application window: the logic pick (1128) and the release (1141).
struct LinkAppMessages {
  // Routes both messages to the recording window. The object keeps a reference to the app, so it
  // must be declared after the scope that owns the app and is then destroyed before it.
  explicit LinkAppMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {1128u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // The destructor body runs before the members go, so the handle is withdrawn while its window
  // still exists.
  ~LinkAppMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  struct Sent {
    // What is kept of one message. dropProperty is filled for 1128 and stays empty for 1141;
    // lParam is kept raw, and for 1128 the tests turn it back into a logic ID pointer and compare
    // its address.
    std::uint32_t message;
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  std::size_t Count(std::uint32_t message) const {
    std::size_t n = 0;
    for (const Sent& s : sent) n += s.message == message ? 1 : 0;
    return n;
  }
  // Declared before the window because the window's handler writes into it: it exists before a
  // message can arrive and outlives the window.
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    std::wstring property;
    // For 1128 wParam is read as a pointer to the drag object, for other messages it is not
    // touched. The property text is copied here, because the controller's parameter object is
    // reset and reused after the call.
    if (message == 1128)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    sent.push_back({message, property, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// Holds one application with a device, its link controller and, on request, a condition controller
// whose context master is the link controller. Members are destroyed in reverse order, so
// controllers and clipboard go while the app and the factory they use still exist.
struct CtlLinkScope {
  // The device is added inside one edit bracket and so leaves an undo step behind before a test
  // starts. Tests therefore compare step counts with a count they took themselves, never with
  // zero.
  CtlLinkScope() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    logic = device ? device->GetLogic() : nullptr;
    // If the device could not be made, logic is null and the controller gets a null context
    // instead of a dereferenced null pointer.
    links = Make<TEditControllerControlLink>(logic ? logic->GetControlLinks()->GetBlockObject() : nullptr);
  }
  // The condition controller holds a raw pointer to the link controller as its master, so it is
  // released first.
  ~CtlLinkScope() {
    conditions.reset();
    links.reset();
  }
  // Sets up any controller of this family for editing with the shared clipboard and undo manager.
  // A null context is allowed: the condition controller starts that way and gets its context from
  // its master.
  template <typename C>
  std::unique_ptr<C> Make(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<C>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  Bo_ns::IBOBaseVector* Links() { return logic->GetControlLinks(); }
  Mpd_ns::IControlLink* Link(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::IControlLink*>(Links()->GetByIndex(index));
  }
  // One link added and selected; its conditions listed beside it.
  void OneLinkWithConditions() {
    // The new link must be selected before the condition controller asks its master, since the
    // selected link decides whose conditions are listed. An assertion that fails here ends this
    // helper, not the test that called it.
    ASSERT_TRUE(links->ExecuteAction(1, nullptr));
    ASSERT_TRUE(SelectRows(*links, {0}));
    conditions = Make<TEditControllerControlLinkCondition>(nullptr);
    // Naming the master and updating from it are two steps: the first sets the relation, the
    // second fetches the context at once. Later selection changes in the links then reach the
    // conditions without another call.
    conditions->SetContextMaster(links.get());
    conditions->UpdateContext(links.get());
    ASSERT_EQ(conditions->GetControlLink(), Link(0));
  }
  Mpd_ns::TMPObjectVec* Conditions() { return Link(0)->GetConditions(); }
  Bo_ns::IQRBPropertyManager* Condition(std::uint32_t index) {
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(Conditions()->GetByIndex(index));
    return model ? model->AsPM() : nullptr;
  }
  // Looks the trigger up through the condition's property each time and gives null when the row or
  // the property is missing. Tests call it again after a drop or an undo instead of holding on to
  // the value read before.
  Mpd_ns::TLogicID* Trigger(std::uint32_t index) {
    Bo_ns::IQRBPropertyManager* condition = Condition(index);
    return condition ? dynamic_cast<Mpd_ns::TLogicID*>(condition->GetPropertyObject(L"Trigger", false)) : nullptr;
  }
  // A signal of the device: the output of a new logic function.
  std::uint32_t Signal(std::uint32_t nth) {
    // Adds functions until index nth exists, so Signal(0) followed by Signal(1) gives the outputs
    // of two different functions. Every function added is an undo step of its own; take a step
    // count after the signals are made.
    Bo_ns::IBOBaseVector* functions = logic->GetLogicFcts();
    while (functions->Size() <= nth) {
      app.Undo()->BeginEdit();
      functions->InsertNew(-1);
      app.Undo()->EndEdit(L"Add logic function");
    }
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(nth));
    Mpd_ns::ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
    Mpd_ns::ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    // Zero means that no output was found. A test that depends on a real signal has to check for
    // it.
    return first ? first->GetValue() : 0;
  }
  // Replaces the selection by the given rows under one interface lock. An empty list is valid and
  // clears the selection, since 0 selected equals 0 asked for. It is static and takes the base
  // class so that the device link tests can use it too.
  static bool SelectRows(TQRBEditControllerBase& controller, std::vector<std::uint32_t> rows) {
    TECGUILockScope lock(controller);
    controller.ClearSelection(true);
    for (std::uint32_t row : rows)
      if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
    // The count is compared as well, so a row that Select accepted but that did not end up
    // selected makes the result false.
    return controller.GetSelectedCount() == rows.size();
  }
  // A logic ID dragged from a source tree onto a row and column of the conditions.
  std::unique_ptr<TQRBEditCtrlDragObject> TreeDrag(Mpd_ns::TLogicID* id, std::int32_t row, std::int32_t column) {
    auto drag = std::make_unique<TQRBEditCtrlDragObject>(nullptr, nullptr);
    // The drag refers to the caller's logic ID, which the tests keep as a local variable; it must
    // live longer than the drag object.
    drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
    drag->TargetIndex = row;
    drag->TargetColumn = column;
    // A hit is set for rows that exist, the drop row included: with two conditions the flat count
    // is 3 and row 2 is the drop row. Row -1 leaves the drag without a hit, and testing the sign
    // first keeps -1 from turning into a huge unsigned index.
    if (row >= 0 && static_cast<std::uint32_t>(row) < conditions->GetFlatCount())
      conditions->SetDragHit(drag.get(), conditions->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
    return drag;
  }
  // Runs the two stages of a real drop: the query decides and writes Accept, and the drop itself
  // is carried out after a yes. False with nothing changed thus means refused.
  bool Drop(TQRBEditCtrlDragObject* drag) {
    conditions->QueryDropHandler(drag);
    if (!drag->Accept) return false;
    return conditions->DoDragDrop(drag, drag->TargetIndex, drag->TargetIndex);
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  // The factory makes the controller that takes a cut's objects away after its paste.
  TMPCtrlFactory factory;
  // Keeps the factory's address, so the factory has to be declared above it.
  TQRBEditClipboard clipboard{&factory, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::ILogic* logic = nullptr;
  std::unique_ptr<TEditControllerControlLink> links;
  std::unique_ptr<TEditControllerControlLinkCondition> conditions;
};

}  // namespace

// Builds each class by its kind number, then compares the action records and the words and limits
// of the live controllers. The links and the conditions share one expected record list; the device
// links have two records of their own.
TEST(CtrlControlLinks, TheFactoryMakesTheThreeClassesWithTheirRecords) {
  CtlLinkScope s;
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {kCtrlTypeControlLink, kCtrlTypeControlLinkCondition, kCtrlTypeDeviceLinks}) {
    // The caller owns what the factory returns. If the cast to the common base fails, the pointer
    // is null and the assertion below stops the test.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_NE(dynamic_cast<TEditControllerMPBOBase*>(made.get()), nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), kind);
  }
  const std::vector<LinkEntry> six{{1, L"ECA_ADD", L"Add", L""},        {7, L"ECA_DEL", L"Remove", L""},
                                   {0, L"ECA_DUMMMY", L"-", L""},       {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                                   {3, L"ECA_COPY", L"Copy", L"Ctrl+C"}, {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}};
  EXPECT_EQ(LinkEntries(*s.links), six);
  s.OneLinkWithConditions();
  EXPECT_EQ(LinkEntries(*s.conditions), six) << "no record for 100";
  auto deviceLinks = s.Make<TEditControllerDeviceLinks>(nullptr);
  EXPECT_EQ(LinkEntries(*deviceLinks), (std::vector<LinkEntry>{{1, L"ECA_DEVLNK_ADD", L"Add ...", L""},
                                                               {7, L"ECA_DEVLNK_DEL", L"Remove", L""}}));
  EXPECT_EQ(deviceLinks->GetElementTypeName(), L"Device Link");

  // The limits of the sample's core and the list's words.
  EXPECT_EQ(s.links->GetMaximum(), 8);
  EXPECT_EQ(s.conditions->GetMaximum(), 4);
  EXPECT_EQ(s.links->GetElementTypeName(), L"Control Links");
  EXPECT_EQ(s.conditions->GetElementTypeName(), L"Control Link Condition");
  // The expected caption is put together from the device's own type text and description, so it
  // does not depend on the sample's wording.
  EXPECT_EQ(s.links->GetCaption(),
            s.device->GetDeviceTypeText() + L" \"" + s.device->AsMPO()->GetDescription(0) + L"\", Control Links");
  EXPECT_EQ(s.links->GetElementText(s.links->GetElementAt(nullptr, 0), 0), L"1");
  EXPECT_EQ(s.links->GetElementText(s.links->GetElementAt(nullptr, 0), 1),
            s.Link(0)->AsMPO()->AsEO()->GetName());
  EXPECT_EQ(s.links->GetElementText(s.links->GetElementAt(nullptr, 0), 2), L"");
}

// Fills the list to its limit of 8 and goes back to 7, to show that Add needs one free place while
// Paste needs as many as the clipboard holds.
TEST(CtrlControlLinks, AtTheMaximumAddAndPasteAreOffAndTheRecordTellsTheUser) {
  CtlLinkScope s;
  QrbTest::MessageBoxRecorder boxes;
  // Seven links leave exactly one place free for the paste below, which brings the list to 8.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(s.links->ExecuteAction(1, nullptr)) << i;
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {}));
  EXPECT_FALSE(s.links->IsActionEnabled(53)) << "nothing selected, nothing to reorder";
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {0}));
  ASSERT_TRUE(s.links->ExecuteAction(3, nullptr));
  EXPECT_TRUE(s.links->IsActionEnabled(4)) << "7 + 1 within 8";
  ASSERT_TRUE(s.links->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.Links()->Size(), 8u);

  EXPECT_FALSE(s.links->IsActionEnabled(1));
  EXPECT_FALSE(s.links->IsActionEnabled(4));
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {2, 3}));
  for (std::uint32_t id : {3u, 5u, 7u, 53u}) EXPECT_TRUE(s.links->IsActionEnabled(id)) << id;
  const std::size_t steps = s.Steps();
  // Goes through the action record, as a menu would, although the action is disabled. The record's
  // path shows the message box and leaves both the list and the undo steps as they were.
  s.links->GetActionList()->Find(1)->Execute();
  EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxControlLinks}));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], L"Maximum of Control Link definitions reached.");
  EXPECT_EQ(s.Links()->Size(), 8u);
  EXPECT_EQ(s.Steps(), steps);

  // At the maximum a cut cannot come back (its copy is added before the cut one goes); one
  // below it, a cut comes back into the same list, at its end.
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {7}));
  ASSERT_TRUE(s.links->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.Links()->Size(), 7u);
  // The label marks the link, so that it can be recognised after the paste has made a new object
  // of it.
  s.Link(0)->AsMPO()->AsEO()->SetLabel(L"To the gallery");
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {0}));
  ASSERT_TRUE(s.links->ExecuteAction(5, nullptr));
  EXPECT_TRUE(s.links->IsActionEnabled(4)) << "a cut comes back";
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {}));
  ASSERT_TRUE(s.links->ExecuteAction(4, nullptr));
  // The size passes through 8: the copy is appended as the eighth link, then the cut one at index
  // 0 goes. That leaves 7 and moves the copy from index 7 to index 6.
  ASSERT_EQ(s.Links()->Size(), 7u);
  EXPECT_EQ(s.Link(6)->AsMPO()->AsEO()->GetName(), L"To the gallery");
  EXPECT_NE(s.Link(0)->AsMPO()->AsEO()->GetName(), L"To the gallery");
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {0, 1}));
  ASSERT_TRUE(s.links->ExecuteAction(3, nullptr));
  EXPECT_FALSE(s.links->IsActionEnabled(4)) << "7 + 2 over 8";

  // Without a logic container there is no limit to add under.
  auto none = s.Make<TEditControllerControlLink>(nullptr);
  // A maximum of 0 means that nothing can be added here, so both Add and Paste are off.
  EXPECT_EQ(none->GetMaximum(), 0);
  EXPECT_FALSE(none->IsActionEnabled(1));
  EXPECT_FALSE(none->IsActionEnabled(4));
  EXPECT_EQ(none->GetCaption(), L"Control Links (context object invalid)");
}

// Fills the four conditions of a link, reads their cells, then tries the limit through the record
// and through Paste. The drop row is listed besides the conditions but does not count towards the
// maximum.
TEST(CtrlControlLinkConditions, CellsTheDropRowAndTheLimitThroughTheRecord) {
  CtlLinkScope s;
  s.OneLinkWithConditions();
  QrbTest::MessageBoxRecorder boxes;
  // A fresh link has no conditions: only the drop row, which carries Add.
  ASSERT_EQ(s.conditions->GetFlatCount(), 1u);
  Bo_ns::IQRBEditObject* dropRow = s.conditions->GetElementAt(nullptr, 0);
  EXPECT_TRUE(s.conditions->IsElementMarked(dropRow));
  EXPECT_EQ(s.conditions->GetElementText(dropRow, 1), L"Drop here to Add new Control Link Condition ...");
  EXPECT_EQ(s.conditions->GetElementText(dropRow, 0), L"");

  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr)) << i;
  ASSERT_EQ(s.Conditions()->Size(), 4u);
  s.Condition(2)->SetPropertyText(L"RemoteAddress", L"10.0.1.20");
  s.Condition(2)->SetPropertyInt32(L"RemoteModuleID", 17);
  // The two properties were set on the model directly, past the controller, so the rows are
  // rebuilt before a cell is read.
  s.conditions->UpdateObjectsList();
  Bo_ns::IQRBEditObject* third = s.conditions->GetElementAt(nullptr, 2);
  EXPECT_EQ(s.conditions->GetElementText(third, 0), L"3");
  EXPECT_EQ(s.conditions->GetElementText(third, 1), L"(none)");
  {
    // Declared before the drag that points to it, and thus destroyed after it at the end of the
    // block.
    Mpd_ns::TLogicID signal(s.Signal(0), 0);
    auto drag = s.TreeDrag(&signal, 2, 1);
    ASSERT_TRUE(s.Drop(drag.get()));
    // The row is fetched again because the drop may have rebuilt the list that the earlier pointer
    // came from.
    third = s.conditions->GetElementAt(nullptr, 2);
    EXPECT_EQ(s.conditions->GetElementText(third, 1), s.Trigger(2)->GetDisplayName(false, false));
    EXPECT_NE(s.conditions->GetElementText(third, 1), s.Condition(2)->GetPropertyText(L"Trigger", nullptr, L""))
        << "a name, not the number";
  }
  EXPECT_EQ(s.conditions->GetElementText(third, 2), L"10.0.1.20");
  EXPECT_EQ(s.conditions->GetElementText(third, 3), L"17");
  EXPECT_EQ(s.conditions->GetElementText(third, 4), L"");
  // Shared by all columns on purpose: column 4 comes after one that wrote RemoteModuleID, so the
  // empty result shows that a column without a property clears the text.
  std::wstring name;
  for (auto [column, expected] : std::vector<std::pair<int, std::wstring>>{
           {0, L""}, {1, L"Trigger"}, {2, L"RemoteAddress"}, {3, L"RemoteModuleID"}, {4, L""}}) {
    EXPECT_EQ(s.conditions->GetDropPropertyName(column, name), !expected.empty()) << column;
    EXPECT_EQ(name, expected) << column;
  }

  // At the maximum: Add and Paste off, the record tells the user and adds nothing.
  EXPECT_FALSE(s.conditions->IsActionEnabled(1));
  const std::size_t steps = s.Steps();
  // The disabled Add is run through its record: the box appears once, and neither a condition nor
  // an undo step is added.
  s.conditions->GetActionList()->Find(1)->Execute();
  EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxControlLinkConditions}));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], L"Maximum of Control Link Conditions reached.");
  EXPECT_EQ(s.Conditions()->Size(), 4u);
  EXPECT_EQ(s.Steps(), steps);

  // A paste must fit whole: one place free takes one copied condition, not two.
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {3}));
  ASSERT_TRUE(s.conditions->ExecuteAction(7, nullptr));
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {0, 1}));
  ASSERT_TRUE(s.conditions->ExecuteAction(3, nullptr));
  // Three conditions are left and two are on the clipboard: 3 + 2 = 5 is over 4. With one copied,
  // 3 + 1 = 4 just fits.
  EXPECT_FALSE(s.conditions->IsActionEnabled(4));
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {2}));
  ASSERT_TRUE(s.conditions->ExecuteAction(3, nullptr));
  EXPECT_TRUE(s.conditions->IsActionEnabled(4));
  ASSERT_TRUE(s.conditions->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.Conditions()->Size(), 4u);
  // Row 2 was the one with this address and was the one copied, so finding it at index 3 shows
  // that the paste appended a full copy.
  EXPECT_EQ(s.Condition(3)->GetPropertyText(L"RemoteAddress", nullptr, L""), L"10.0.1.20");
}

// Compares the names of unlabelled links and conditions with the text built from their type and
// number, then checks that the selected row hands out the same name.
TEST(CtrlControlLinkConditions, AConditionWithoutALabelIsNamedByItsTypeAndNumber) {
  CtlLinkScope s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  // This adds a second link but selects row 0, so the conditions below belong to the first link
  // while two link names can be compared.
  s.OneLinkWithConditions();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr)) << i;
  ASSERT_EQ(s.Conditions()->Size(), 2u);
  auto name = [](Bo_ns::IBlockObject* object) {
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
    return model ? model->AsEO()->GetName() : std::wstring(L"(no model object)");
  };
  // As the links and the device links are: the type's short name and the display number.
  EXPECT_EQ(name(s.Links()->GetByIndex(0)), L"(CTL 1)");
  EXPECT_EQ(name(s.Links()->GetByIndex(1)), L"(CTL 2)");
  for (std::uint32_t i = 0; i < 2; ++i) {
    Bo_ns::IBlockObject* condition = s.Conditions()->GetByIndex(i);
    // The number comes from the object's ID, not from its row: an ID of 1 reads as (CTLC 2). The
    // ID is therefore read from the condition here instead of being assumed.
    EXPECT_EQ(name(condition), L"(CTLC " + std::to_wstring(condition->GetID() + 1) + L")") << i;
  }
  EXPECT_NE(name(s.Conditions()->GetByIndex(0)), name(s.Conditions()->GetByIndex(1)));
  // The name the page's name field shows is the first selected condition's.
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {1}));
  ASSERT_NE(s.conditions->GetFirstSelected(), nullptr);
  EXPECT_EQ(s.conditions->GetFirstSelected()->GetName(), name(s.Conditions()->GetByIndex(1)));
  // The description stays the link's.
  auto* second = dynamic_cast<Mpd_ns::IMPObject*>(s.Conditions()->GetByIndex(1));
  EXPECT_EQ(second->GetDescription(0), s.Link(0)->AsMPO()->GetDescription(0) + L".");
}

// The first table drops onto the drop row and makes two conditions; the second drops onto these
// two. The tables build on each other, so their order matters.
TEST(CtrlControlLinkConditions, DroppedLogicIDsGoWhereTheirColumnSaysTable) {
  CtlLinkScope s;
  s.OneLinkWithConditions();
  Mpd_ns::TLogicID signal(s.Signal(0), 0);
  Mpd_ns::TLogicID other(s.Signal(1), 0);
  ASSERT_NE(signal.GetValue(), 0u);
  ASSERT_NE(other.GetValue(), other.GetValue() + 1);

  // Onto the drop row: a new condition that holds the ID in the drop column's property.
  struct RowCase {
    const char* what;
    std::int32_t column;
    bool trigger;
  };
  // The drop row's index equals the number of conditions: 0 in the first case, 1 in the second.
  // The module column also gets a new condition, but the signal must not end up in its trigger.
  for (const RowCase& c : {RowCase{"trigger column", 1, true}, RowCase{"module column", 3, false}}) {
    const std::uint32_t before = s.Conditions()->Size();
    const std::size_t steps = s.Steps();
    auto drag = s.TreeDrag(&signal, static_cast<std::int32_t>(before), c.column);
    ASSERT_TRUE(s.Drop(drag.get())) << c.what;
    ASSERT_EQ(s.Conditions()->Size(), before + 1) << c.what;
    // Making the condition and storing the ID count as one step together, so a single undo would
    // take back both.
    EXPECT_EQ(s.Steps(), steps + 1) << c.what;
    EXPECT_EQ(s.Trigger(before)->GetValue() == signal.GetValue(), c.trigger) << c.what;
  }
  // Row 0 now holds the first signal. The table below drops the other one, so an accepted drop
  // shows as a changed value.
  ASSERT_EQ(s.Trigger(0)->GetValue(), signal.GetValue());

  // Onto a condition's cell: the trigger column sets "Trigger" in one step of 58; the remote
  // address column takes no logic ID, with or without "AssignDirect".
  struct CellCase {
    const char* what;
    std::int32_t row;
    std::int32_t column;
    bool direct;
    const wchar_t* dropProperty;
    bool accepted;
  };
  // The refused cases on row 1 come before the accepted one. Until then its trigger differs from
  // the dropped ID, so a wrongly accepted drop would show; the last case then sets it for the undo
  // check.
  const CellCase cells[] = {
      {"trigger cell of row 0", 0, 1, false, nullptr, true},
      {"remote address cell", 1, 2, false, nullptr, false},
      {"remote address cell, assign direct", 1, 2, true, L"Trigger", false},
      {"module cell", 1, 3, false, nullptr, false},
      {"no column, assign direct to Trigger", 1, -1, true, L"Trigger", true},
  };
  for (const CellCase& c : cells) {
    const std::uint32_t before = s.Trigger(static_cast<std::uint32_t>(c.row))->GetValue();
    const std::uint32_t count = s.Conditions()->Size();
    const std::size_t steps = s.Steps();
    // Without a column the drag gets target row -1 and no hit, so the selection alone tells which
    // condition is meant.
    if (c.column < 0) {
      ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {static_cast<std::uint32_t>(c.row)}));
    }
    auto drag = s.TreeDrag(&other, c.column < 0 ? -1 : c.row, c.column);
    if (c.direct) drag->SetParam(L"AssignDirect", true);
    if (c.dropProperty) drag->SetParam(L"DropProperty", std::wstring(c.dropProperty));
    EXPECT_EQ(s.Drop(drag.get()), c.accepted) << c.what;
    EXPECT_EQ(s.Conditions()->Size(), count) << c.what;
    const std::uint32_t after = s.Trigger(static_cast<std::uint32_t>(c.row))->GetValue();
    EXPECT_EQ(after == other.GetValue(), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(after, before) << c.what;
    }
    EXPECT_EQ(s.Steps(), steps + (c.accepted ? 1 : 0)) << c.what;
  }
  // The step takes the trigger back.
  ASSERT_EQ(s.Trigger(1)->GetValue(), other.GetValue());
  // Takes back the last accepted drop, the one on row 1. The rows are then rebuilt and the trigger
  // is looked up again.
  s.app.Undo()->Undo();
  s.conditions->UpdateObjectsList();
  EXPECT_NE(s.Trigger(1)->GetValue(), other.GetValue());
}

// Plays the logic source window: it records the pick message the controller sends, then hands a
// choice back the way the window would, and finally checks that the window is released when the
// context or the controller goes.
TEST(CtrlControlLinkConditions, TheTriggerIsPickedThroughTheLogicSourceWindowAndItsChoiceLands) {
  CtlLinkScope s;
  s.OneLinkWithConditions();
  // Declared after the scope, so it stops listening before the scope is torn down. The release at
  // the controller's end has to be provoked inside the test for this reason.
  LinkAppMessages messages(s.app);
  Mpd_ns::TLogicID signal(s.Signal(0), 0);

  // The first condition's Add opens the window on its trigger (ID 0 as any other).
  s.conditions->GetActionList()->Find(1)->Execute();
  ASSERT_EQ(s.Conditions()->Size(), 1u);
  ASSERT_EQ(messages.Count(1128), 1u);
  const LinkAppMessages::Sent pick = messages.sent.back();
  EXPECT_EQ(pick.dropProperty, L"Trigger");
  // Both sides are brought to the same interface type first. An object with several bases can have
  // a different address for each, and comparing without the cast could fail for the same trigger.
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(pick.lParam), static_cast<Mpd_ns::ILogicID*>(s.Trigger(0)));

  // As the window drops its choice: the chosen ID, the trigger it was opened for as hit.
  auto choose = [&](Mpd_ns::TLogicID* destination) {
    // The parameter object belongs to the controller, so it is reset after use and not deleted.
    // Accept is copied out before that reset. The destination travels as the hit object, since a
    // window has no row to name and passes -1.
    TQRBEditCtrlDragObject* parameters = s.conditions->CreateActionParams(0, nullptr, false, true);
    parameters->SetParam(L"DropProperty", std::wstring(L"Trigger"));
    parameters->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&signal), 0, L""));
    parameters->HitObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(destination), 0, L""));
    parameters->TargetIndex = -1;
    s.conditions->QueryDropHandler(parameters);
    const bool accepted = parameters->Accept;
    if (accepted) s.conditions->DoDragDrop(parameters, -1, -1);
    parameters->Reset();
    return accepted;
  };
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(choose(s.Trigger(0)));
  EXPECT_EQ(s.Trigger(0)->GetValue(), signal.GetValue());
  EXPECT_EQ(s.Steps(), steps + 1);

  // A double click on the trigger cell picks that row's trigger, on other cells nothing.
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.conditions->DoDropProperty(0, 1);
  ASSERT_EQ(messages.Count(1128), 2u);
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(messages.sent.back().lParam),
            static_cast<Mpd_ns::ILogicID*>(s.Trigger(0)));
  s.conditions->DoDropProperty(1, 1);
  ASSERT_EQ(messages.Count(1128), 3u);
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(messages.sent.back().lParam),
            static_cast<Mpd_ns::ILogicID*>(s.Trigger(1)));
  s.conditions->DoDropProperty(1, 2);
  s.conditions->DoDropProperty(1, 3);
  s.conditions->DoDropProperty(2, 1);
  EXPECT_EQ(messages.Count(1128), 3u) << "remote cells and the drop row pick nothing";
  // A condition of ID 0, as a file may hold it, picks its trigger as the others do.
  Bo_ns::IBlockObject* zero = s.Conditions()->GetByIndex(1);
  // The ID is forced to 0, and the assertion two lines down proves it took effect; without that
  // the pick below would test an ordinary condition.
  zero->InvalidateID();
  zero->SetID(0, 0);
  ASSERT_EQ(zero->GetID(), 0u);
  s.conditions->DoDropProperty(1, 1);
  ASSERT_EQ(messages.Count(1128), 4u);
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(messages.sent.back().lParam),
            static_cast<Mpd_ns::ILogicID*>(s.Trigger(1)));

  // A new context and the controller's end tell the window to let go.
  const std::size_t released = messages.Count(1141);
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  // Selecting the second link moves the conditions to it through the master relation, with no
  // explicit update, and that change is what sends the release.
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {1}));
  EXPECT_GT(messages.Count(1141), released);
  EXPECT_FALSE(choose(s.Trigger(0))) << "a trigger of the context that went";
  s.conditions->DoDropProperty(-1, 1);
  // Back on the first link a pick is opened once more, so that the controller ends with a window
  // opened for it. The release count is taken after that and must then rise by exactly one.
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.links, {0}));
  s.conditions->DoDropProperty(0, 1);
  const std::size_t beforeEnd = messages.Count(1141);
  s.conditions.reset();
  EXPECT_EQ(messages.Count(1141), beforeEnd + 1);
}

// Moves conditions by action 53 with a drag object filled in by hand. Each condition carries its
// own module ID, which makes the resulting order readable.
TEST(CtrlControlLinkConditions, ReorderRulesTable) {
  CtlLinkScope s;
  s.OneLinkWithConditions();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  for (std::uint32_t i = 0; i < 3; ++i) s.Condition(i)->SetPropertyInt32(L"RemoteModuleID", static_cast<std::int32_t>(i + 1));
  struct Case {
    const char* what;
    std::uint32_t source;
    std::int32_t target;
    bool accepted;
  };
  // The two refused moves come first and leave the order 1, 2, 3. The accepted one takes row 2 to
  // row 1 and gives 1, 3, 2, which the checks at the end read back.
  const Case cases[] = {
      {"the condition of ID 0", 1, 2, false},
      {"onto row 0", 2, 0, false},
      {"the last onto row 1", 2, 1, true},
  };
  // A condition of ID 0, as a file may hold it, on row 1.
  Bo_ns::IBlockObject* zero = s.Conditions()->GetByIndex(1);
  zero->InvalidateID();
  zero->SetID(0, 0);
  ASSERT_EQ(zero->GetID(), 0u);
  for (const Case& c : cases) {
    ASSERT_TRUE(CtlLinkScope::SelectRows(*s.conditions, {c.source}));
    TQRBEditCtrlDragObject* drag = s.conditions->GetDragObject(nullptr, 53, true, true);
    ASSERT_NE(drag, nullptr);
    drag->TargetIndex = c.target;
    // The source row is set by hand next to the target, because no mouse movement has filled it
    // in; the selection names the same row.
    drag->SourcePos.index = static_cast<std::int32_t>(c.source);
    s.conditions->QueryDropHandler(drag);
    EXPECT_EQ(drag->Accept, c.accepted) << c.what;
    if (drag->Accept) {
      EXPECT_TRUE(s.conditions->DoDragDrop(drag, c.target, c.target)) << c.what;
    }
    drag->Reset();
  }
  EXPECT_EQ(s.Condition(0)->GetPropertyInt32(L"RemoteModuleID"), 1);
  EXPECT_EQ(s.Condition(1)->GetPropertyInt32(L"RemoteModuleID"), 3) << "the last moved up";
  EXPECT_EQ(s.Condition(2)->GetPropertyInt32(L"RemoteModuleID"), 2);
}

namespace {

// Two devices in one project, each with a MADI unit as ID 30, and the controller on the project's
// device links. The controller is declared last and so is destroyed before the app whose links and
// undo manager it uses.
struct DevLinkScope {
  DevLinkScope() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    app.Undo()->BeginEdit();
    a = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    b = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    madiA = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(a, QrbTest::kSampleMADI64, 30, L"MADI A"));
    madiB = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(b, QrbTest::kSampleMADI64, 30, L"MADI B"));
    app.Undo()->EndEdit(L"Add devices");
    links = Mpd_ns::TDeviceLinks::OfProject(app.Project());
    controller = std::make_unique<TEditControllerDeviceLinks>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(links, true, nullptr);
    controller->SetUndoManager(app.Undo());
  }
  // A link as the device-link frame prepares it: A's MADI output to B's MADI input.
  std::unique_ptr<Mpd_ns::TDeviceLink> Prepared(std::uint32_t channel = 0) {
    // Made without an owner, so it is not part of the project. Source and target shift together by
    // the channel number: 0 links the first channels, 1 the next ones, which gives two links that
    // do not share an end.
    auto link = std::make_unique<Mpd_ns::TDeviceLink>(nullptr);
    link->SetSource(links->GetPort(madiA, false).audioID + channel);
    link->SetTarget(links->GetPort(madiB, true).audioID + channel);
    link->SetLinkType(Mpd_ns::DEVICELINK_MADI);
    return link;
  }
  // Passes the link to Add wrapped in a parameter object. The wrapper is a local that the
  // parameters refer to, so they are reset before the function returns and leaves them with a
  // dangling pointer.
  bool AddPrepared(Mpd_ns::TDeviceLink* link) {
    TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(1, nullptr, false, true);
    TDeviceLinkParam reference(link);
    parameters->SetParam(L"DeviceLink", static_cast<Bo_ns::IQRBClass*>(&reference));
    const bool done = controller->ExecuteAction(1, parameters);
    parameters->Reset();
    return done;
  }
  std::wstring Cell(std::uint32_t row, std::int32_t column) {
    return controller->GetElementText(controller->GetElementAt(nullptr, row), column);
  }
  std::wstring Name(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsEO()->GetName(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* a = nullptr;
  Mpd_ns::IBaseDevice* b = nullptr;
  Mpd_ns::TIOUnit* madiA = nullptr;
  Mpd_ns::TIOUnit* madiB = nullptr;
  Mpd_ns::TDeviceLinks* links = nullptr;
  std::unique_ptr<TEditControllerDeviceLinks> controller;
};

}  // namespace

// Add is enabled even without a link to add, but then fails; with a prepared link it copies that
// link into the project, appends it as the last row and selects it.
TEST(CtrlDeviceLinks, AddNeedsAPreparedLinkAndAppendsIt) {
  DevLinkScope s;
  ASSERT_NE(s.links, nullptr);
  ASSERT_NE(s.madiA, nullptr);
  ASSERT_NE(s.madiB, nullptr);
  EXPECT_EQ(s.controller->GetDeviceLinks(), static_cast<Mpd_ns::IDeviceLinks*>(s.links));
  EXPECT_EQ(s.controller->GetProject(), s.app.Project());
  ASSERT_EQ(s.controller->GetFlatCount(), 0u);

  // The plain record adds nothing: its step is closed as failed.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  EXPECT_TRUE(s.controller->IsActionEnabled(1));
  EXPECT_FALSE(s.controller->ExecuteAction(1, nullptr));
  s.controller->GetActionList()->Find(1)->Execute();
  EXPECT_EQ(s.links->Size(), 0u);
  Bo_ns::IUndoStep* last = s.app.Undo()->GetLastStep();
  // The failed attempts may or may not leave a step in the list. If the count rose, the last
  // step's name must begin with the error prefix; rfind from position 0 tests just the beginning.
  if (s.app.Undo()->GetStepCount() > steps && last) {
    EXPECT_EQ(dynamic_cast<Bo_ns::TUndoStep*>(last)->GetName().rfind(L"ERROR - ", 0), 0u);
  }

  auto link = s.Prepared();
  ASSERT_NE(s.links->GetPort(s.madiA, false).audioID, 0u);
  ASSERT_NE(s.links->GetPort(s.madiB, true).audioID, 0u);
  // The prepared link is judged before it is added, so a bad port shows up here, with both audio
  // IDs in hex, and not as an unexplained failure of Add.
  EXPECT_EQ(s.links->CheckLink(link.get()), Mpd_ns::DLCHECK_OK) << std::hex << link->GetSource() << " " << link->GetTarget();
  ASSERT_TRUE(s.AddPrepared(link.get()));
  ASSERT_EQ(s.links->Size(), 1u);
  ASSERT_EQ(s.controller->GetFlatCount(), 1u);
  EXPECT_EQ(s.controller->GetFirstSelected(), s.controller->GetElementAt(nullptr, 0)) << "the new element";
  EXPECT_EQ(s.Cell(0, 0), L"1");
  EXPECT_EQ(s.Cell(0, 1), s.Name(s.a));
  EXPECT_EQ(s.Cell(0, 2), L"");
  EXPECT_EQ(s.Cell(0, 4), s.Name(s.b));
  EXPECT_EQ(s.Cell(0, 5), L"");
  // The expected channel names come from the IDs of the prepared link, so the cells also prove
  // that source and target were carried over and not swapped.
  Mpd_ns::TAudioID source(s.app.Project(), link->GetSource());
  Mpd_ns::TAudioID target(s.app.Project(), link->GetTarget());
  EXPECT_EQ(s.Cell(0, 3), source.GetChannelName());
  EXPECT_EQ(s.Cell(0, 6), target.GetChannelName());
  // Rules out that both sides agree merely because neither end could be resolved to a channel.
  EXPECT_NE(s.Cell(0, 3), L"(none)");
  EXPECT_EQ(s.Cell(0, 7), L"<NO DeviceLink Data>");
  // The project's link is its own copy: the prepared one stays the caller's.
  EXPECT_NE(static_cast<Bo_ns::IBlockObject*>(link.get()), s.links->GetByIndex(0));

  // A second one lands in the last row.
  auto second = s.Prepared(1);
  ASSERT_TRUE(s.AddPrepared(second.get()));
  ASSERT_EQ(s.controller->GetFlatCount(), 2u);
  EXPECT_EQ(s.controller->GetFirstSelected(), s.controller->GetElementAt(nullptr, 1));
  EXPECT_EQ(s.Cell(1, 0), L"2");
}

// Builds three links, the last with a target alone, and removes the outer two to show that one
// Remove is one step and one undo.
TEST(CtrlDeviceLinks, AnUnassignedEndTwoRemovedInOneStepAndNoProject) {
  DevLinkScope s;
  auto first = s.Prepared(0);
  auto second = s.Prepared(1);
  ASSERT_TRUE(s.AddPrepared(first.get()));
  ASSERT_TRUE(s.AddPrepared(second.get()));
  // A link whose source is unassigned, as a file may hold it.
  s.app.Undo()->BeginEdit();
  auto* bare = dynamic_cast<Mpd_ns::TDeviceLink*>(s.links->InsertNew(-1));
  ASSERT_NE(bare, nullptr);
  // An offset of 5 keeps this target apart from the ones the first two links use at offsets 0 and
  // 1.
  bare->SetTarget(s.links->GetPort(s.madiB, true).audioID + 5);
  s.app.Undo()->EndEdit(L"Insert link");
  // The link was inserted into the container directly and not by the controller's Add, so the list
  // is refreshed by hand.
  s.controller->UpdateObjectsList();
  ASSERT_EQ(s.controller->GetFlatCount(), 3u);
  EXPECT_EQ(s.Cell(2, 1), L"");
  EXPECT_EQ(s.Cell(2, 3), L"(none)");
  EXPECT_EQ(s.Cell(2, 4), s.Name(s.b));

  // Two selected links, one Remove, one step; undo brings both back.
  EXPECT_FALSE(s.controller->IsActionEnabled(7) && s.controller->GetSelectedCount() == 0);
  ASSERT_TRUE(CtlLinkScope::SelectRows(*s.controller, {0, 2}));
  EXPECT_TRUE(s.controller->IsActionEnabled(7));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.links->Size(), 1u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  // Rows 0 and 2 went, so the one left must be the former row 1, recognised by the source of the
  // second prepared link.
  EXPECT_EQ(dynamic_cast<Mpd_ns::TDeviceLink*>(s.links->GetByIndex(0))->GetSource(), second->GetSource());
  s.app.Undo()->Undo();
  // The container is looked up in the project again, so the check does not depend on undo having
  // kept the same object.
  Mpd_ns::TDeviceLinks* restored = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Size(), 3u);
  EXPECT_EQ(s.controller->GetFlatCount(), 3u) << "the list follows the undo";

  // Without device links: no rows, every cell asked says so.
  auto none = std::make_unique<TEditControllerDeviceLinks>(nullptr, nullptr);
  none->Initialize();
  none->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(none->GetDeviceLinks(), nullptr);
  EXPECT_EQ(none->GetFlatCount(), 0u);
  EXPECT_EQ(none->GetProject(), nullptr);
  // There are no rows to ask, so null is passed as the element. Even the number column gives the
  // text, which shows that the missing container is noticed before the column is looked at.
  for (std::int32_t column : {0, 1, 3, 6, 7}) EXPECT_EQ(none->GetElementText(nullptr, column), L"<NO DeviceLink Data>");
}
