// An independent look at the sources of a logic function and at the table of global logics, on
// real network devices of the built-in sample database: the drops (add, replace with the flank
// kept, refused, own rows, the device-wide limit) each one undo step, the logic selection
// protocol with the application window (the window is told to let go before the logic ID it
// was handed goes), and the global logics that come and go with the selection without steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// The messages the application window hears, with the live logic IDs at the time.
struct RlsMessage {
  // Copied from the message as it arrives. wParam and lParam stay raw here, so a test casts them
  // itself, and should do so only while the object behind them is known to live.
  std::uint32_t message;
  Platform::WParam wParam;
  Platform::LParam lParam;
  // Taken from TLogicID::GetLiveCount() at the moment of receipt. Comparing it with a count read
  // before the action shows whether an ID had already been freed when the message came: with 10
  // IDs before, a message sent too late would show 9.
  int liveIDs;
};

// Owns a message window and enters its handle for the two source window messages while the
// recorder lives. The window's callback captures this, so a recorder must stay where it was built
// and must not be copied or moved.
class RlsWindowRecorder {
 public:
  explicit RlsWindowRecorder(Mpd_ns::TMPAppBase& app)
      : app_(app), window_([this](std::uint32_t message, Platform::WParam w, Platform::LParam l) {
          return Receive(message, w, l);
        }) {
    for (std::uint32_t m : {kMsgLogicSourceSelection, kMsgReleaseSourceWindow}) {
      // A message has to be marked dispatchable before a handle is entered for it. A first refusal
      // to enter the handle is not counted as a failure; only when the second attempt also returns
      // false does the test report it, with the message number.
      app_.SetMessageDispatchable(m, true);
      if (!app_.SetMessageDispatching(m, window_.Handle(), true, false)) {
        EXPECT_TRUE(app_.SetMessageDispatching(m, window_.Handle(), true, false)) << m;
      }
    }
  }
  // The body runs before window_ is destroyed, so the handle is withdrawn from both messages while
  // it is still valid. Without this the application would go on holding the handle of a window
  // that is gone.
  ~RlsWindowRecorder() {
    for (std::uint32_t m : {kMsgLogicSourceSelection, kMsgReleaseSourceWindow})
      app_.SetMessageDispatching(m, window_.Handle(), false, false);
  }
  std::size_t Count(std::uint32_t message) const {
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const RlsMessage& m) {
      return m.message == message;
    }));
  }
  std::vector<RlsMessage> log;
  // Set by a selection message and null again once a release message has been handled. handedClass
  // follows the same ID but is left in place at a release, so that a test can later present the
  // stale pointer as a late choice.
  Mpd_ns::ILogicID* handed = nullptr;
  Bo_ns::IQRBClass* handedClass = nullptr;
  std::uint32_t handedFlags = 0;
  IQRBEditController* releasedController = nullptr;

 private:
  // Both messages pass through here, and the order of the steps matters: the live count is read
  // first, then the handed ID, then the stored pointers change, and last the message is logged.
  // Doing the count later could mix in effects of the handling itself.
  Platform::LResult Receive(std::uint32_t message, Platform::WParam w, Platform::LParam l) {
    const int live = Mpd_ns::TLogicID::GetLiveCount();
    // The ID handed with the selection is read while the window is told to let go.
    if (message == kMsgReleaseSourceWindow && handed) handedFlags = handed->GetFlags();
    // The release record is read only during the message and just its controller pointer is kept,
    // so nothing here depends on how long the sender keeps the record.
    if (message == kMsgReleaseSourceWindow && w)
      releasedController = reinterpret_cast<TSourceWindowRelease*>(w)->controller;
    if (message == kMsgLogicSourceSelection) {
      handed = reinterpret_cast<Mpd_ns::ILogicID*>(l);
      handedClass = handed ? handed->AsClass() : nullptr;
    }
    // Cleared only after its flags were read above. If a second release message follows, handed is
    // null and the flags are not read again through an ID that may have been freed in between.
    if (message == kMsgReleaseSourceWindow) handed = nullptr;
    log.push_back({message, w, l, live});
    return 1;
  }
  Mpd_ns::TMPAppBase& app_;
  // Declared after log and the handed pointers, so it is built last and destroyed first. The
  // callback therefore never runs against a log that does not exist yet or any more.
  Qrbapp::MessageWindow window_;
};

// Two sample network devices in a running application, and three logic functions on the first.
struct RlsScope {
  // Builds the whole setting in order: control types, the two devices in one undo step, the
  // message table, then the function lists. If either device is missing it returns early and both
  // function controllers stay null, so Function and OtherFunction may be called only when both
  // devices exist.
  RlsScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    // The parameters the actions read ("ReselectIndex").
    Qrb_ctrls::RegisterControlTypes();
#endif
    Bo_ns::TUndoManager* undo = app.Undo();
    undo->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    other = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    undo->EndEdit(L"Add devices");
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    if (!device || !other) return;
    functions = std::make_unique<TEditControllerLogicFct>(nullptr, nullptr);
    Prepare(*functions, device->GetLogic()->GetLogicFcts()->GetBlockObject());
    // Action 1 appends one function per call, so Function(0) to Function(2) exist afterwards. The
    // tests use them as target, donor and filler, which is why three are needed.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(functions->ExecuteAction(1, nullptr));
    otherFunctions = std::make_unique<TEditControllerLogicFct>(nullptr, nullptr);
    Prepare(*otherFunctions, other->GetLogic()->GetLogicFcts()->GetBlockObject());
    EXPECT_TRUE(otherFunctions->ExecuteAction(1, nullptr));
  }
  // Every controller of a scope gets the same clipboard and the same undo manager. That lets
  // Steps() and LastStep() see the edits of whichever list made them. The context may be null, as
  // Sources passes it for a missing function.
  template <class T>
  void Prepare(T& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetContext(context, true, nullptr);
    controller.SetUndoManager(app.Undo());
  }
  Mpd_ns::ILogicFct* Function(std::uint32_t index) {
    // A row that is absent or is not a logic function gives null through the cast, so callers
    // assert the result before they use it.
    return dynamic_cast<Mpd_ns::ILogicFct*>(functions->GetElementAt(nullptr, index));
  }
  Mpd_ns::ILogicFct* OtherFunction() {
    return dynamic_cast<Mpd_ns::ILogicFct*>(otherFunctions->GetElementAt(nullptr, 0));
  }
  // Makes a separate list controller for one function and hands it to the caller, who must let it
  // go before the scope ends. Several may exist at once, even on the same function; a list does
  // not have to be the one that made a change, so tests call UpdateObjectsList when the data
  // changed behind its back.
  std::unique_ptr<TEditControllerLogicFctSrc> Sources(Mpd_ns::ILogicFct* of) {
    init.control = &listControl;
    auto controller = std::make_unique<TEditControllerLogicFctSrc>(nullptr, &init);
    Prepare(*controller, of ? of->GetSourceIDs()->GetBlockObjectIntf() : nullptr);
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Returns an empty name when there is no undo step, so a comparison with an expected step name
  // fails instead of reading through null.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  // Values of the first addresses of the providers, split by whether the target accepts them.
  void Candidates(Mpd_ns::ILogicID* target, Mpd_ns::ILogicIDProviding* from,
                  std::vector<std::uint32_t>& accepted, std::vector<std::uint32_t>& refused) {
    // With a null target or provider both lists stay as they were. Results are appended, so a test
    // can call this for several providers with the same two lists and accepted[0] remains the
    // first value found.
    if (!target || !from) return;
    // The provider count and the provider lookup both depend on this argument, so the two settings
    // are walked one after the other with the same index range rule.
    for (std::uint8_t blocks : {std::uint8_t{0}, std::uint8_t{1}})
      for (std::uint32_t i = 0; i < from->GetLogicProviderCount(blocks); ++i) {
        Mpd_ns::ILogicProviderID* provider = from->GetLogicProvider(i, blocks);
        Mpd_ns::ILogicID* id = provider ? provider->GetFirstLogicID() : nullptr;
        // An unassigned ID has no usable value, and taking it would put a signal into the lists
        // that no test could drag or set.
        if (!id || !id->IsAssigned()) continue;
        const std::uint32_t value = *id->GetValueRef();
        // The reference picks the list once, so the duplicate check and the append act on the same
        // one. Two providers with the same first value leave one entry, which keeps accepted[0],
        // accepted[1] and accepted[2] different from each other.
        auto& into = target->IsAcceptedFrom(id, false) ? accepted : refused;
        if (std::find(into.begin(), into.end(), value) == into.end()) into.push_back(value);
      }
  }

  // Declared first and so destroyed last: the controllers further down, and those a test makes
  // after the scope, are gone before the application and its undo manager. The clipboard likewise
  // outlives the two function controllers.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TNetDevice* other = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerLogicFct> functions;
  std::unique_ptr<TEditControllerLogicFct> otherFunctions;
  // Only the addresses of these two integers matter. &listControl stands for the control that
  // shows the list under test, &otherControl for a different control from which a drag comes;
  // their values are never read.
  int listControl = 0;
  int otherControl = 0;
  TQRBEditCtrlInitTypeSingleLogic init;
};

// Goes to the function's own data and not through a list controller, so the tests can compare what
// a list shows with what is stored. Null comes back when the entry is no logic ID.
Mpd_ns::ILogicID* RlsSourceAt(Mpd_ns::ILogicFct* function, std::uint32_t index) {
  Bo_ns::IBVBaseVector* vector = function->GetSourceIDs();
  return dynamic_cast<Mpd_ns::ILogicID*>(vector->GetValueObject(index));
}

std::uint32_t RlsSourceCount(Mpd_ns::ILogicFct* function) {
  return function->GetSourceIDs()->Size();
}

// Gives the function a source of each value, through its own list.
void RlsAddSources(RlsScope& s, Mpd_ns::ILogicFct* function, const std::vector<std::uint32_t>& values) {
  // The ASSERT macros leave only this helper, not the calling test, so callers check the count or
  // the element afterwards. The steps made here lie before the point where callers read Steps(),
  // so they do not enter their comparisons.
  auto controller = s.Sources(function);
  for (std::uint32_t value : values) {
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    // Action 1 appends, so the new source is the last one. For an empty function and three values
    // the indices are 0, 1 and 2, and each value lands in the source just made for it.
    const std::uint32_t at = RlsSourceCount(function) - 1;
    ASSERT_TRUE(function->SetSourceID(at, value)) << std::hex << value;
  }
}

// Gives the concrete class, which RlsTreeDrag needs for its static cast to IQRBClass; RlsSourceAt
// gives only the interface.
Mpd_ns::TLogicID* RlsTLogicAt(Mpd_ns::ILogicFct* function, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::TLogicID*>(function->GetSourceIDs()->GetValueObject(index));
}

// A drag of one logic ID as the logic source tree starts it.
std::unique_ptr<TQRBEditCtrlDragObject> RlsTreeDrag(Mpd_ns::TLogicID* id, void* control) {
  auto drag = std::make_unique<TQRBEditCtrlDragObject>(control, nullptr);
  // The dragged ID stays an entry of the function it was taken from and is dragged again by later
  // cases, so the drag object must not count it as its own.
  drag->SetFlags(edo_OwnedSrcObjects, false);
  drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
  return drag;
}

// Compares two values by their address bits alone. A source may differ from the dragged signal in
// its other bits and still name the same signal, so the tests would be too strict with the whole
// value.
std::uint32_t RlsAddress(std::uint32_t value) { return value & Mpd_ns::LOGICID_ADDRESS_MASK; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The sources of a logic function.

TEST(ReviewLogicSourcesList, SettingsActionsColumnsAndImages) {
  RlsScope s;
  ASSERT_NE(s.device, nullptr);
  Mpd_ns::ILogicFct* function = s.Function(0);
  Mpd_ns::ILogicFct* donor = s.Function(1);
  ASSERT_TRUE(function && donor);
  auto c = s.Sources(function);
  EXPECT_EQ(c->GetControllerTypeID(), 0x112001Bu);
  EXPECT_EQ(c->GetElementTypeName(), L"Logic Function Source");
  EXPECT_EQ(c->GetLogicFunction(), function);
  EXPECT_EQ(c->GetCaption(), function->AsMPO()->GetDescription(0));
  EXPECT_TRUE(c->GetOptions().Contains(15));
  EXPECT_FALSE(c->GetOptions().Contains(2));
  // These numbers are the tags of the menu rows below: 5 cuts, 3 copies, 4 pastes, 7 removes and
  // 100 opens the source selection. Action 1 has no row in that table; it appends an empty source.
  for (std::uint32_t a : {5u, 3u, 7u, 4u, 1u, 50u, 52u, 100u}) EXPECT_TRUE(c->IsActionSupported(a)) << a;
  for (std::uint32_t a : {53u, 54u}) EXPECT_FALSE(c->IsActionSupported(a)) << a;
  struct Row {
    std::uint32_t tag;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* shortcut;
  };
  const std::vector<Row> rows = {{100, L"ECA_SOURCESELECT", L"Add/Edit...", L""},
                                 {7, L"ECA_SRCDEL", L"Remove", L""},
                                 {0, L"ECA_SRCDUMMMY", L"-", L""},
                                 {5, L"ECA_SRCCUT", L"Cut", L"Ctrl+X"},
                                 {3, L"ECA_SRCCOPY", L"Copy", L"Ctrl+C"},
                                 {4, L"ECA_SRCPASTE", L"Paste", L"Ctrl+V"}};
  TQRBECActionList* list = c->GetActionList();
  ASSERT_NE(list, nullptr);
  std::size_t last = 0;
  for (const Row& row : rows) {
    // Starting at Count() means "not found", which the assertion below turns into a failure. The
    // match needs both tag and name.
    std::size_t at = list->Count();
    for (std::size_t i = 0; i < list->Count(); ++i)
      if (list->At(i)->Tag == row.tag && list->At(i)->Name == row.name) at = i;
    ASSERT_LT(at, list->Count()) << Platform::ToUtf8(row.name);
    EXPECT_EQ(list->At(at)->Caption, row.caption);
    EXPECT_EQ(list->At(at)->ShortCut, row.shortcut);
    // Only the relative order is checked: found positions 0, 2, 3 pass, with another entry
    // between, while 0, 3, 2 fail. last has to be moved on after each row for this to work.
    EXPECT_GE(at, last) << "order at " << Platform::ToUtf8(row.name);
    last = at;
  }

  // The logic tree destination: the new-source ID, flags 4, until a source exists.
  void* part = c->GetInterface(IID_IQRBLogicTreeDest);
  // The returned pointer is untyped, so the controller is first converted to the IQRBLogicTreeDest
  // base and only then to void. Converting the controller directly could give another address,
  // since a base part need not start where the object starts.
  ASSERT_EQ(part, static_cast<void*>(static_cast<IQRBLogicTreeDest*>(c.get())));
  Mpd_ns::ILogicID* fresh = c->GetLogicID();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh, c->GetNewSourceLogicID());
  EXPECT_EQ(fresh->GetFlags(), 4u);

  // Sources: one of the own device, one of the other device.
  std::vector<std::uint32_t> own, ownRefused, foreign, foreignRefused;
  s.Candidates(fresh, s.device->GetLogic()->AsLogicIDProviding(), own, ownRefused);
  s.Candidates(fresh, donor->AsLogicIDProviding(), own, ownRefused);
  s.Candidates(fresh, s.other->GetLogic()->AsLogicIDProviding(), foreign, foreignRefused);
  s.Candidates(fresh, s.OtherFunction()->AsLogicIDProviding(), foreign, foreignRefused);
  ASSERT_FALSE(own.empty()) << "no signal of the own device is accepted";
  // A signal of the other device: refused as a source here, but a loaded file may hold one.
  ASSERT_FALSE(foreign.empty() && foreignRefused.empty()) << "no signal of the other device";
  // Takes an accepted foreign value if there is one and otherwise a refused one, so the display
  // check below runs with either outcome of the acceptance rule.
  const std::uint32_t foreignValue = foreign.empty() ? foreignRefused[0] : foreign[0];
  ASSERT_TRUE(c->ExecuteAction(1, nullptr));
  ASSERT_TRUE(c->ExecuteAction(1, nullptr));
  ASSERT_EQ(RlsSourceCount(function), 2u);
  ASSERT_TRUE(function->SetSourceID(0, own[0]));
  // When the function refuses the value it is written straight into the source, past the
  // acceptance check. The list must be able to show such a source, because stored data may contain
  // it.
  if (!function->SetSourceID(1, foreignValue)) *RlsSourceAt(function, 1)->GetValueRef() = foreignValue;
  ASSERT_NE(RlsSourceAt(function, 1)->GetDevice(), RlsSourceAt(function, 0)->GetDevice());
  // The values were written without the controller, so its rows have to be rebuilt before they are
  // compared with the data. From now on GetLogicID gives the first source instead of the
  // new-source ID.
  c->UpdateObjectsList();
  EXPECT_EQ(c->GetLogicID(), RlsSourceAt(function, 0)) << "the first source";
  ASSERT_GE(c->GetElementCount(nullptr, false, false), 2u);
  for (std::uint32_t row = 0; row < 2; ++row) {
    Bo_ns::IQRBEditObject* element = c->GetElementAt(nullptr, row);
    Mpd_ns::ILogicID* id = RlsSourceAt(function, row);
    ASSERT_TRUE(element && id);
    EXPECT_EQ(c->GetElementText(element, 0), std::to_wstring(row + 1));
    EXPECT_EQ(c->GetElementText(element, 1), L"");
    // The first argument switches the device prefix on: row 0 belongs to the own device and is
    // expected without it, row 1 comes from the other device and is expected with it.
    EXPECT_EQ(c->GetElementText(element, 2), id->GetDisplayName(row == 1, false)) << row;
    EXPECT_EQ(c->GetElementText(element, 3), L"");
    EXPECT_EQ(c->GetImageIndex(element, 0), -1);
    EXPECT_EQ(c->GetImageIndex(element, 2), -1);
  }
  // Makes sure the prefix really changes the text. If both forms were equal, the row check above
  // would pass without proving anything.
  EXPECT_NE(c->GetElementText(c->GetElementAt(nullptr, 1), 2),
            RlsSourceAt(function, 1)->GetDisplayName(false, false))
      << "a source of another device carries the device prefix";

  // Images by flank type, set through the flank menu: one step "Set LF Flank Type" each.
  const std::vector<std::pair<std::uint8_t, std::int32_t>> images = {{2, 1}, {3, 2}, {1, 0}, {0, 3}};
  c->ClearSelection(true);
  c->SelectByIndex(0);
  // Each pair holds a flank type and the image expected in column 1, so flank 2 shows image 1 and
  // flank 0 shows image 3. Each flank differs from the one before it, because setting the same
  // flank again returns false and would not add the step expected here.
  for (auto [flank, image] : images) {
    const std::size_t steps = s.Steps();
    EXPECT_TRUE(c->SetFlankType(flank)) << int(flank);
    EXPECT_EQ(RlsSourceAt(function, 0)->GetFlankType(), flank);
    EXPECT_EQ(c->GetImageIndex(c->GetElementAt(nullptr, 0), 1), image) << int(flank);
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), L"Set LF Flank Type");
  }
  EXPECT_FALSE(c->SetFlankType(0)) << "no flank changed";
  // The last two flanks set were 1 and then 0. The refused repeat of 0 left no step, so a single
  // undo takes back the change from 1 to 0 and must give 1.
  s.app.Undo()->Undo();
  EXPECT_EQ(RlsSourceAt(function, 0)->GetFlankType(), 1u) << "undo gives back Off";
}

// The numbered cases build on one another. The first leaves two sources, the second ends with the
// old value back but flank 2 on row 0, the third and fourth need exactly those two rows, and the
// last fills the device. Moving or dropping a case changes the indices and counts the later ones
// rely on.
TEST(ReviewLogicSourcesDrop, TableOfDropsEachOneStepThatUndoTakesBack) {
  RlsScope s;
  ASSERT_NE(s.device, nullptr);
  Mpd_ns::ILogicFct* function = s.Function(0);
  Mpd_ns::ILogicFct* donor = s.Function(1);
  ASSERT_TRUE(function && donor);
  auto c = s.Sources(function);
  std::vector<std::uint32_t> accepted, refused;
  Mpd_ns::ILogicID* fresh = c->GetNewSourceLogicID();
  s.Candidates(fresh, s.device->GetLogic()->AsLogicIDProviding(), accepted, refused);
  s.Candidates(fresh, donor->AsLogicIDProviding(), accepted, refused);
  s.Candidates(fresh, function->AsLogicIDProviding(), accepted, refused);
  // Three different values are needed: the first two are added to the empty function and the third
  // replaces the first, so each result can be told from what was there before.
  ASSERT_GE(accepted.size(), 3u);
  // The donor's sources are the dragged entries of another list.
  RlsAddSources(s, donor, {accepted[0], accepted[1], accepted[2]});
  ASSERT_EQ(RlsSourceCount(donor), 3u);

  // Takes the dragged ID from another function's list and names the control the drag starts from.
  // The cases pass &otherControl, which keeps these drags apart from the list's own drag in the
  // fourth case.
  auto dragOf = [&](Mpd_ns::ILogicFct* from, std::uint32_t index, void* control) {
    Mpd_ns::TLogicID* id = RlsTLogicAt(from, index);
    EXPECT_NE(id, nullptr);
    return RlsTreeDrag(id, control);
  };

  // 1. Onto the empty space below the sources: a new source with the dragged value; the
  // selection is cleared.
  {
    auto drag = dragOf(donor, 0, &s.otherControl);
    // The list is empty, so index 0 is already the place below the last row. No hit object is
    // added, and that is what makes this drop an add and not a replace.
    drag->TargetIndex = 0;
    // The return value and the flag on the drag are two different answers. The later cases ignore
    // the return value and read drag->Accept, which tells whether the drop may happen.
    EXPECT_TRUE(c->CanAcceptDrop(drag.get()));
    EXPECT_TRUE(drag->Accept) << "a drop onto empty space adds";
    const std::size_t steps = s.Steps();
    c->HandleDrop(drag.get());
    ASSERT_EQ(RlsSourceCount(function), 1u);
    EXPECT_EQ(RlsAddress(*RlsSourceAt(function, 0)->GetValueRef()), RlsAddress(accepted[0]));
    EXPECT_EQ(c->GetSelectedCount(), 0u);
    EXPECT_EQ(s.Steps(), steps + 1) << "one step";
    EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");
    s.app.Undo()->Undo();
    EXPECT_EQ(RlsSourceCount(function), 0u) << "undo takes the new source back";
    // Undo changed the data without the list's part in it, so the rows are rebuilt and the same
    // drag is asked again before it is dropped a second time.
    c->UpdateObjectsList();
    c->CanAcceptDrop(drag.get());
    ASSERT_TRUE(drag->Accept);
    c->HandleDrop(drag.get());
    ASSERT_EQ(RlsSourceCount(function), 1u);
  }
  // A second source on empty space, selection present before the drop.
  {
    c->SelectByIndex(0);
    auto drag = dragOf(donor, 1, &s.otherControl);
    drag->TargetIndex = 1;
    c->CanAcceptDrop(drag.get());
    ASSERT_TRUE(drag->Accept);
    c->HandleDrop(drag.get());
    ASSERT_EQ(RlsSourceCount(function), 2u);
    EXPECT_EQ(RlsAddress(*RlsSourceAt(function, 1)->GetValueRef()), RlsAddress(accepted[1]));
    EXPECT_EQ(c->GetSelectedCount(), 0u) << "the selection is cleared after an add";
  }

  // 2. Onto an existing source: its value is replaced, its flank type kept.
  {
    c->ClearSelection(true);
    c->SelectByIndex(0);
    ASSERT_TRUE(c->SetFlankType(2));
    // With the selection cleared, the replace can find its row only through the hit object, so the
    // case proves that the drop position decides and not the selection.
    c->ClearSelection(true);
    auto drag = dragOf(donor, 2, &s.otherControl);
    drag->TargetIndex = 0;
    drag->AddHitObject(c->GetElementAt(nullptr, 0), false, 0, nullptr);
    c->CanAcceptDrop(drag.get());
    EXPECT_TRUE(drag->Accept) << "a drop onto a source replaces it";
    const std::size_t steps = s.Steps();
    c->HandleDrop(drag.get());
    EXPECT_EQ(RlsSourceCount(function), 2u) << "replaced, not added";
    EXPECT_EQ(RlsAddress(*RlsSourceAt(function, 0)->GetValueRef()), RlsAddress(accepted[2]));
    EXPECT_EQ(RlsSourceAt(function, 0)->GetFlankType(), 2u) << "the flank type stays";
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");
    EXPECT_EQ(c->GetElementText(c->GetElementAt(nullptr, 0), 2),
              RlsSourceAt(function, 0)->GetDisplayName(false, false))
        << "the list shows the new value";
    // The flank was set in a step of its own before the drop, so one undo takes back only the
    // value: row 0 returns to accepted[0] and keeps flank 2.
    s.app.Undo()->Undo();
    EXPECT_EQ(RlsAddress(*RlsSourceAt(function, 0)->GetValueRef()), RlsAddress(accepted[0]))
        << "undo gives the old value back";
    EXPECT_EQ(RlsSourceAt(function, 0)->GetFlankType(), 2u);
  }

  // 3. A source the target refuses (no drop happens).
  if (!refused.empty()) {
    // The refused value sits in a source of the other device's function.
    auto holder = s.Sources(s.OtherFunction());
    ASSERT_TRUE(holder->ExecuteAction(1, nullptr));
    Mpd_ns::ILogicID* slot = RlsSourceAt(s.OtherFunction(), 0);
    ASSERT_NE(slot, nullptr);
    // If the other function refuses the value too, it is written past the check. The drag needs a
    // source that holds this value; how it got there does not matter for the case.
    if (!s.OtherFunction()->SetSourceID(0, refused[0])) *slot->GetValueRef() = refused[0];
    ASSERT_EQ(*slot->GetValueRef() & Mpd_ns::LOGICID_ID_PART_MASK,
              refused[0] & Mpd_ns::LOGICID_ID_PART_MASK);
    auto drag = dragOf(s.OtherFunction(), 0, &s.otherControl);
    // The function has two sources, 0 and 1, so 2 is the place below them. The same drag is then
    // pointed at row 0 with a hit object, which covers add and replace with one refused value.
    drag->TargetIndex = 2;
    c->CanAcceptDrop(drag.get());
    EXPECT_FALSE(drag->Accept) << "refused onto empty space, value 0x" << std::hex << refused[0];
    drag->TargetIndex = 0;
    drag->AddHitObject(c->GetElementAt(nullptr, 0), false, 0, nullptr);
    c->CanAcceptDrop(drag.get());
    EXPECT_FALSE(drag->Accept) << "refused onto a source";
  } else {
    ADD_FAILURE() << "no refused signal found to drag";
  }

  // 4. A row of this same list onto another row: refused, rows are not reordered.
  {
    // The list's own drag, as the list starts it from the selected row.
    c->ClearSelection(true);
    c->SelectByIndex(1);
    TQRBEditCtrlDragObject* drag = c->GetDragObject(&s.listControl, 54, true, true);
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->SrcObjects().Count(), 1u);
    // The source row is 1 and the target row is 0, so the refusal cannot come from dropping a row
    // onto itself.
    drag->SourcePos.index = 1;
    drag->TargetIndex = 0;
    drag->AddHitObject(c->GetElementAt(nullptr, 0), false, 0, nullptr);
    c->CanAcceptDrop(drag);
    EXPECT_FALSE(drag->Accept) << "a row of the own list never replaces another";
    EXPECT_FALSE(c->IsActionEnabled(53));
    EXPECT_FALSE(c->IsActionSupported(54));
  }

  // 5. At the device-wide maximum: no add by drop, but replacing still works.
  {
    const std::uint32_t max = c->GetMaximum();
    ASSERT_GT(max, 2u);
    // The limit is reached by adding real sources one at a time, so a very large maximum would
    // make this test run for long. The bound stops it before the loop starts.
    ASSERT_LE(max, 4096u) << "maximum too large to fill here";
    Bo_ns::TUndoManager* undo = s.app.Undo();
    // The bracket joins all the added sources into one undo step. The filler works on a third
    // function, yet c's total grows with it, because the maximum counts the sources of the device
    // and not those of one function. With a maximum of 10 the loop ends at a total of 9.
    undo->BeginEdit();
    auto filler = s.Sources(s.Function(2));
    while (c->GetTotalSourceCount() + 1 < max) ASSERT_TRUE(filler->ExecuteAction(1, nullptr));
    undo->EndEdit(L"Fill");
    // One place free: a paste of two sources would pass the maximum, a paste of one fits.
    c->ClearSelection(true);
    c->SelectByIndex(0);
    c->SelectByIndex(1);
    ASSERT_EQ(c->GetSelectedCount(), 2u);
    ASSERT_TRUE(c->ExecuteAction(3, nullptr));
    EXPECT_TRUE(c->IsActionEnabled(1)) << "one place is free";
    // Paste compares the number of copied sources with the room left: max - 1 + 2 passes the
    // maximum, while max - 1 + 1 reaches it exactly and is allowed. The next copy replaces the
    // clipboard with one source to show the second case.
    EXPECT_FALSE(c->IsActionEnabled(4)) << "two copied sources do not fit into one place";
    c->ClearSelection(true);
    c->SelectByIndex(0);
    ASSERT_TRUE(c->ExecuteAction(3, nullptr));
    EXPECT_TRUE(c->IsActionEnabled(4)) << "one copied source fits";
    c->ClearSelection(true);
    undo->BeginEdit();
    ASSERT_TRUE(filler->ExecuteAction(1, nullptr));
    undo->EndEdit(L"Fill");
    EXPECT_EQ(c->GetTotalSourceCount(), max);
    // At the maximum the action itself refuses and leaves the count unchanged, so the limit holds
    // even for a caller that does not ask IsActionEnabled first.
    EXPECT_FALSE(filler->ExecuteAction(1, nullptr)) << "no source beyond the maximum";
    EXPECT_EQ(c->GetTotalSourceCount(), max);
    EXPECT_FALSE(c->IsActionEnabled(1));
    EXPECT_FALSE(c->IsActionEnabled(4));
    c->ClearSelection(true);
    // Action 100 does two jobs. Without a selection it would add a source and needs room; with a
    // selection it edits the selected one, which leaves the count as it is.
    EXPECT_FALSE(c->IsActionEnabled(100)) << "without selection: nothing to edit, no room";
    c->SelectByIndex(0);
    EXPECT_TRUE(c->IsActionEnabled(100)) << "a selected source can still be edited";
    c->ClearSelection(true);
    auto drag = dragOf(donor, 1, &s.otherControl);
    drag->TargetIndex = 2;
    c->CanAcceptDrop(drag.get());
    EXPECT_FALSE(drag->Accept) << "no add at the maximum";
    drag->TargetIndex = 0;
    drag->AddHitObject(c->GetElementAt(nullptr, 0), false, 0, nullptr);
    c->CanAcceptDrop(drag.get());
    EXPECT_TRUE(drag->Accept) << "a replace needs no room";
  }
}

// Follows one logic ID from its handing over to the window until it is freed, first through a
// choice, then a context change, then the destruction of the controller. The recorder must exist
// before the first OpenSourceSelection, or the messages under test reach nobody.
TEST(ReviewLogicSourcesPicker, WindowToldToLetGoBeforeTheHandedIDGoes) {
  RlsScope s;
  ASSERT_NE(s.device, nullptr);
  Mpd_ns::ILogicFct* function = s.Function(0);
  Mpd_ns::ILogicFct* second = s.Function(1);
  ASSERT_TRUE(function && second);
  RlsWindowRecorder window(s.app.App());
  auto c = s.Sources(function);
  std::vector<std::uint32_t> accepted, refused;
  s.Candidates(c->GetNewSourceLogicID(), s.device->GetLogic()->AsLogicIDProviding(), accepted, refused);
  s.Candidates(c->GetNewSourceLogicID(), second->AsLogicIDProviding(), accepted, refused);
  ASSERT_FALSE(accepted.empty());

  // Without a selection: the new-source ID, with parameters the controller keeps.
  c->ClearSelection(true);
  // The log is emptied before each action under test, so Count() covers only the messages of that
  // action.
  window.log.clear();
  c->OpenSourceSelection(nullptr);
  ASSERT_EQ(window.Count(kMsgLogicSourceSelection), 1u);
  const RlsMessage open = window.log.back();
  // 0x0400 + 104 is 1128. The number is spelled out so that the test fails if the constant
  // changes, since the receiving window goes by the same number.
  EXPECT_EQ(open.message, 0x0400u + 104);
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(open.lParam), c->GetNewSourceLogicID());
  EXPECT_NE(open.wParam, 0u);
  EXPECT_EQ(reinterpret_cast<TQRBEditCtrlDragObject*>(open.wParam), c->GetPickerParameters())
      << "the parameters stay with the controller while the window holds them";
  EXPECT_EQ(c->GetPickerLogicID(), c->GetNewSourceLogicID());

  // The window's choice arrives as the logic frame drops it, naming the handed ID: a source.
  Mpd_ns::ILogicFct* donor = s.Function(2);
  ASSERT_NE(donor, nullptr);
  RlsAddSources(s, donor, {accepted[0]});
  Mpd_ns::TLogicID* chosen = RlsTLogicAt(donor, 0);
  ASSERT_NE(chosen, nullptr);
  // Plays the window's part: asks first and drops only if accepted. The target index is -1, so the
  // destination in the hit objects is all that tells where the choice belongs. The ASSERT inside
  // leaves only the lambda, which is why the callers check the counts.
  auto windowDrop = [&](Bo_ns::IQRBClass* destination) {
    TQRBEditCtrlDragObject* params = c->CreateActionParams(0, &s.otherControl, false, true);
    ASSERT_NE(params, nullptr);
    params->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(chosen), 0, L""));
    if (destination) params->HitObjects().Add(Bo_ns::TListObject(destination, 0, L""));
    params->Sender = &s.otherControl;
    params->TargetIndex = -1;
    params->DragState = eds_Move;
    c->QueryDropHandler(params);
    if (params->Accept) c->DoDragDrop(params, -1, -1);
  };
  std::size_t steps = s.Steps();
  windowDrop(window.handedClass);
  ASSERT_EQ(RlsSourceCount(function), 1u) << "the choice for the new-source ID adds a source";
  EXPECT_EQ(RlsAddress(*RlsSourceAt(function, 0)->GetValueRef()), RlsAddress(accepted[0]));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");
  s.app.Undo()->Undo();
  EXPECT_EQ(RlsSourceCount(function), 0u) << "undo takes it back";
  c->UpdateObjectsList();
  c->ClearSelection(true);
  window.log.clear();
  // Opened again after the undo, so that the window is known to hold the new-source ID when the
  // context changes below.
  c->OpenSourceSelection(nullptr);
  ASSERT_EQ(window.Count(kMsgLogicSourceSelection), 1u);

  // A context change: 1141 (lParam 2, the record names the controller) before the ID goes.
  window.log.clear();
  // Has to be read after the window was opened, so that the handed ID is included. The message
  // must show this same number, and after SetContext it must be one less, a net loss of exactly
  // the handed ID.
  const int liveBefore = Mpd_ns::TLogicID::GetLiveCount();
  c->SetContext(second->GetSourceIDs()->GetBlockObjectIntf(), true, nullptr);
  EXPECT_EQ(c->GetLogicFunction(), second);
  ASSERT_GE(window.Count(kMsgReleaseSourceWindow), 1u) << "the window is told at a context change";
  for (const RlsMessage& m : window.log)
    if (m.message == kMsgReleaseSourceWindow) {
      EXPECT_EQ(m.lParam, 2);
      EXPECT_NE(m.wParam, 0u);
      EXPECT_EQ(window.releasedController, static_cast<IQRBEditController*>(c.get()));
      EXPECT_EQ(m.liveIDs, liveBefore) << "told while the handed ID still lives";
      // Only the first release message is judged. A further one may come after the ID was freed,
      // and its live count would then be lower.
      break;
    }
  EXPECT_EQ(window.handedFlags, 4u) << "the handed ID was readable when the window let go";
  EXPECT_EQ(Mpd_ns::TLogicID::GetLiveCount(), liveBefore - 1) << "then the ID is freed";
  EXPECT_EQ(c->GetPickerParameters(), nullptr);
  EXPECT_EQ(c->GetPickerLogicID(), nullptr);

  // A choice that arrives after the window was told names the freed ID: nothing changes.
  Bo_ns::IQRBClass* stale = window.handedClass;
  // The ID behind this pointer has been freed, so the test uses it only as an identity to pass on
  // and compare, and never reads through it.
  ASSERT_NE(stale, nullptr);
  steps = s.Steps();
  windowDrop(stale);
  EXPECT_EQ(RlsSourceCount(function), 0u);
  EXPECT_EQ(RlsSourceCount(second), 0u)
      << "a late choice adds nothing to the new function"
      << (c->GetNewSourceLogicID() && c->GetNewSourceLogicID()->AsClass() == stale
              ? " (the new function's new-source ID sits at the freed ID's address)"
              : "");
  EXPECT_EQ(s.Steps(), steps) << "a late choice makes no step";

  // With a selection: the selected source is handed.
  ASSERT_GE(accepted.size(), 2u);
  // The checks above do not end the test when they fail, so the function may already hold a source
  // here. Adding one only when it is empty keeps a source at index 0 either way.
  if (RlsSourceCount(second) == 0) RlsAddSources(s, second, {accepted[1]});
  c->UpdateObjectsList();
  c->SelectByIndex(0);
  window.log.clear();
  c->OpenSourceSelection(nullptr);
  ASSERT_EQ(window.Count(kMsgLogicSourceSelection), 1u);
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(window.log.back().lParam), RlsSourceAt(second, 0));

  // A double click opens the same way while Add/Edit... is enabled.
  window.log.clear();
  // The call returns false even though it opens the selection, so the message log and not the
  // return value proves that the window was asked.
  EXPECT_FALSE(c->DoElementDblClick(0, 2));
  EXPECT_GE(window.Count(kMsgLogicSourceSelection), 1u);

  // Destruction: 1141 with lParam 2 before the new-source ID is freed.
  c->ClearSelection(true);
  // Without a selection the new-source ID is handed, the one the controller frees itself. The log
  // is emptied after this, so the messages found below come from the destruction alone.
  c->OpenSourceSelection(nullptr);
  window.log.clear();
  const int live = Mpd_ns::TLogicID::GetLiveCount();
  c.reset();
  ASSERT_GE(window.Count(kMsgReleaseSourceWindow), 1u) << "the window is told at destruction";
  for (const RlsMessage& m : window.log)
    if (m.message == kMsgReleaseSourceWindow) {
      EXPECT_EQ(m.lParam, 2);
      EXPECT_EQ(m.liveIDs, live);
      break;
    }
  EXPECT_EQ(window.handedFlags, 4u);
  // Exactly one ID goes with the controller. The sources belong to the logic functions and live
  // on, so a larger loss would mean that the controller freed data it does not own.
  EXPECT_EQ(Mpd_ns::TLogicID::GetLiveCount(), live - 1);
}

// ---------------------------------------------------------------------------------------------
// The global logics.

namespace {

// Stands in for the logic source window: it records what it is set up with and counts how often it
// is shown, without opening anything. The tests compare the recorded ID by address.
class RlsFakePicker : public IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t, Mpd_ns::ILogicID* logicID) override {
    setupDevice = device;
    id = logicID;
    ++setups;
  }
  void ShowPopupForm() override { ++shown; }
  // Starts with a value that is neither null nor a real device, so that a null passed to Setup can
  // be told from a Setup that never ran. It must not be dereferenced.
  Mpd_ns::IBaseDevice* setupDevice = reinterpret_cast<Mpd_ns::IBaseDevice*>(1);
  Mpd_ns::ILogicID* id = nullptr;
  int setups = 0;
  int shown = 0;
};

// Adds the table of global logics to the devices and functions of the base scope. The controller
// is declared after the picker and the init record it is given, so it is destroyed before both.
struct RlsGlobalScope : RlsScope {
  RlsGlobalScope() {
    global = app.Project()->GetGlobalData();
    ginit.control = &listControl;
    ginit.logicFrame = &picker;
    controller = std::make_unique<TEditControllerGlobalLogic>(nullptr, &ginit);
    Prepare(*controller, global ? global->AsBO() : nullptr);
  }
  bool Real(std::uint32_t number) {
    // An empty row has no IGlobalLogic behind it, so the cast gives null and the number counts as
    // not real. The tests use this to see logics come and go.
    return dynamic_cast<Mpd_ns::IGlobalLogic*>(controller->FindGlobalLogic(number)) != nullptr;
  }
  // Numbers without a global logic in the new project, from the top.
  std::vector<std::uint32_t> EmptyNumbers(std::size_t count) {
    std::vector<std::uint32_t> numbers;
    // Walks down from the highest number and puts each find in front, so the result is ascending:
    // if 197 to 200 are empty, a count of 4 gives {197, 198, 199, 200}. The counter is unsigned,
    // and the check for n >= 1 ends the loop at 0 before it could wrap.
    for (std::uint32_t n = kGlobalLogicCount; n >= 1 && numbers.size() < count; --n)
      if (!Real(n)) numbers.insert(numbers.begin(), n);
    EXPECT_EQ(numbers.size(), count);
    return numbers;
  }
  std::wstring Label(std::uint32_t number) {
    // Global logics are numbered from 1 and rows from 0, so number 200 is row 199. Column 1 holds
    // the label.
    return controller->GetElementText(controller->GetElementAt(nullptr, number - 1), 1);
  }
  Mpd_ns::IGlobalData* global = nullptr;
  RlsFakePicker picker;
  TQRBEditCtrlInitTypeSingleLogic ginit;
  std::unique_ptr<TEditControllerGlobalLogic> controller;
};

}  // namespace

// Selecting an empty row makes a real global logic, and leaving it empty removes it again. Neither
// may reach the undo list, so the step count read once before the first selection must still hold
// at the end of the test.
TEST(ReviewLogicSourcesGlobal, RowsComeAndGoWithTheSelectionWithoutSteps) {
  RlsGlobalScope s;
  ASSERT_NE(s.global, nullptr);
  TEditControllerGlobalLogic& c = *s.controller;
  EXPECT_EQ(c.GetControllerTypeID(), 0x1120033u);
  EXPECT_EQ(c.GetCaption(), L"Global Logics");
  EXPECT_EQ(c.GetElementTypeName(), L"Global Logic");
  ASSERT_EQ(c.GetElementCount(nullptr, false, false), 200u);
  for (std::uint32_t row = 0; row < 200; ++row)
    ASSERT_EQ(c.GetElementText(c.GetElementAt(nullptr, row), 0), std::to_wstring(row + 1));
  const std::vector<std::uint32_t> empty = s.EmptyNumbers(4);
  ASSERT_EQ(empty.size(), 4u);
  for (std::uint32_t n : empty)
    EXPECT_EQ(s.Label(n), L"") << "an empty row shows no name, row " << n;
  EXPECT_TRUE(c.IsActionEnabled(100));
  EXPECT_TRUE(c.IsActionEnabled(52));
  TQRBECActionList* list = c.GetActionList();
  bool found = false;
  for (std::size_t i = 0; list && i < list->Count(); ++i)
    if (list->At(i)->Tag == 100) {
      found = true;
      EXPECT_EQ(list->At(i)->Name, L"ECA_SOURCE_SEL");
      EXPECT_EQ(list->At(i)->Caption, L"Source...");
    }
  EXPECT_TRUE(found);

  // An empty row made by its selection, removed again when another row is taken: no steps.
  const std::uint32_t first = empty[0], second = empty[1];
  const std::size_t steps = s.Steps();
  c.SelectByIndex(first - 1);
  EXPECT_TRUE(s.Real(first)) << "selecting an empty row makes its global logic";
  EXPECT_NE(dynamic_cast<Mpd_ns::IGlobalLogic*>(c.GetElementAt(nullptr, first - 1)), nullptr)
      << "the row shows the new logic";
  EXPECT_TRUE(c.IsSelected(c.GetElementAt(nullptr, first - 1)));
  // The first set is selected and the second deselected in one call, as a click on another row
  // does. Both effects are checked: the new row gets its logic and the old one loses its own.
  c.ChangeSelection(TECIndexSet{second - 1}, TECIndexSet{first - 1}, true);
  EXPECT_TRUE(s.Real(second));
  EXPECT_FALSE(c.IsSelected(c.GetElementAt(nullptr, first - 1)));
  EXPECT_FALSE(s.Real(first)) << "left empty, it is removed again";
  // The element of a row is replaced when its logic is made or removed, so the tests fetch it anew
  // with GetElementAt each time and do not keep an earlier pointer.
  EXPECT_EQ(dynamic_cast<Mpd_ns::IGlobalLogic*>(c.GetElementAt(nullptr, first - 1)), nullptr)
      << "the row shows its placeholder";
  EXPECT_EQ(c.GetElementText(c.GetElementAt(nullptr, first - 1), 0), std::to_wstring(first));
  c.ClearSelection(true);
  EXPECT_FALSE(s.Real(second));
  EXPECT_EQ(s.Steps(), steps) << "clicking through rows leaves no steps";

  // A logic that is used stays when it loses the selection.
  const std::uint32_t used = 1;
  // Relies on the new project already having global logic 1. The assertion stops the test here if
  // that changes, since the check that a used logic stays would then mean nothing.
  ASSERT_TRUE(s.Real(used));
  c.SelectByIndex(used - 1);
  c.ClearSelection(true);
  EXPECT_TRUE(s.Real(used));

  // Edit mode off clears the selection and removes the empty selected logics.
  c.SelectIndices({empty[2] - 1, empty[3] - 1}, true, false);
  EXPECT_EQ(c.GetSelectedCount(), 2u);
  EXPECT_TRUE(s.Real(empty[2]) && s.Real(empty[3]));
  // Both selected logics were made by the selection and are still empty. Turning the edit mode off
  // has to clean them up just as a change of the selection does, and again without a step.
  c.SetEditMode(cmOff);
  EXPECT_EQ(c.GetSelectedCount(), 0u);
  EXPECT_FALSE(s.Real(empty[2]));
  EXPECT_FALSE(s.Real(empty[3]));
  EXPECT_EQ(s.Steps(), steps);
}

// The empty rows are shared out among the parts: e[0] to e[2] take labels, e[1] and e[2] later the
// source, e[3] the drop, e[5] and e[6] the delete. The parts depend on earlier ones; the source
// part, for example, finds a logic at e[1] because its label keeps it there.
TEST(ReviewLogicSourcesGlobal, LabelsSourcesAndReselectInOneStepEach) {
  RlsGlobalScope s;
  ASSERT_NE(s.global, nullptr);
  TEditControllerGlobalLogic& c = *s.controller;
  const std::vector<std::uint32_t> e = s.EmptyNumbers(8);
  ASSERT_EQ(e.size(), 8u);

  // A label on three empty rows: three logics in one step.
  std::vector<std::wstring> before;
  // Read before the rows are selected, so it holds the text of rows without a logic. That is what
  // they must show again after the undo.
  for (std::uint32_t n : {e[0], e[1], e[2]}) before.push_back(s.Label(n));
  std::size_t steps = s.Steps();
  c.SelectIndices({e[0] - 1, e[1] - 1, e[2] - 1}, true, false);
  ASSERT_EQ(c.GetSelectedCount(), 3u);
  EXPECT_EQ(s.Steps(), steps);
  EXPECT_TRUE(c.RenameSelection(L"Red light"));
  EXPECT_EQ(s.Steps(), steps + 1) << "one step for the three labels";
  EXPECT_EQ(s.LastStep(), L"Set Global Logic label");
  for (std::uint32_t n : {e[0], e[1], e[2]}) {
    EXPECT_TRUE(s.Real(n)) << n;
    EXPECT_EQ(s.Label(n), L"Red light") << n;
  }
  // Undo leaves them without the label.
  s.app.Undo()->Undo();
  c.UpdateObjectsList();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.Label(e[i]), before[i]) << "label gone again, " << e[i];
  // The undo may have changed which logics exist, so the selection is built anew before the second
  // rename instead of being carried over.
  c.ClearSelection(true);
  c.SelectIndices({e[0] - 1, e[1] - 1, e[2] - 1}, true, false);
  EXPECT_TRUE(c.RenameSelection(L"Red light"));
  for (std::uint32_t n : {e[0], e[1], e[2]}) EXPECT_EQ(s.Label(n), L"Red light") << n;

  // An empty label on a logic without source removes it in that step; undo brings it back.
  c.ClearSelection(true);
  c.SelectByIndex(e[0] - 1);
  steps = s.Steps();
  EXPECT_TRUE(c.RenameSelection(L""));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Global Logic label");
  // Label and logic go in one step, so the single undo below has to bring back both. With two
  // steps, one undo would leave the logic without its label.
  EXPECT_FALSE(s.Real(e[0])) << "an empty logic goes in the same step";
  EXPECT_EQ(s.Label(e[0]), before[0]);
  s.app.Undo()->Undo();
  c.UpdateObjectsList();
  EXPECT_TRUE(s.Real(e[0]));
  EXPECT_EQ(s.Label(e[0]), L"Red light");

  // A source on two rows: one step "Set Global Logic Source", column 2 with both prefixes.
  Mpd_ns::ILogicFct* function = s.Function(0);
  ASSERT_NE(function, nullptr);
  auto* probe = dynamic_cast<Mpd_ns::IGlobalLogic*>(c.FindGlobalLogic(e[1]));
  ASSERT_NE(probe, nullptr);
  // Acceptance is asked of the "Source" property of a real global logic, because the answer
  // depends on the target; the new-source ID of a function list might accept other signals.
  Mpd_ns::ILogicID* target = Mpd_ns::GetILogicIDProperty(probe->AsMPO()->AsPM(), L"Source");
  ASSERT_NE(target, nullptr);
  std::vector<std::uint32_t> accepted, refused;
  s.Candidates(target, s.device->GetLogic()->AsLogicIDProviding(), accepted, refused);
  s.Candidates(target, function->AsLogicIDProviding(), accepted, refused);
  ASSERT_FALSE(accepted.empty()) << "no signal the global logic accepts";
  Mpd_ns::ILogicFct* holder = s.Function(1);
  // SetSource and the drag take an existing logic ID. The second function's source list provides
  // one with an accepted value, and it stays alive there for the rest of the test.
  RlsAddSources(s, holder, {accepted[0]});
  Mpd_ns::TLogicID* source = RlsTLogicAt(holder, 0);
  ASSERT_NE(source, nullptr);
  c.ClearSelection(true);
  c.SelectIndices({e[1] - 1, e[2] - 1}, true, false);
  steps = s.Steps();
  EXPECT_TRUE(c.SetSource(source));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Global Logic Source");
  for (std::uint32_t n : {e[1], e[2]}) {
    auto* logic = dynamic_cast<Mpd_ns::IGlobalLogic*>(c.FindGlobalLogic(n));
    ASSERT_NE(logic, nullptr);
    Mpd_ns::ILogicID* id = Mpd_ns::GetILogicIDProperty(logic->AsMPO()->AsPM(), L"Source");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetAddress(), source->GetAddress()) << n;
    EXPECT_EQ(c.GetElementText(c.GetElementAt(nullptr, n - 1), 2), id->GetDisplayName(true, true)) << n;
  }
  // A logic with a source stays when its label is emptied.
  c.ClearSelection(true);
  c.SelectByIndex(e[1] - 1);
  EXPECT_TRUE(c.RenameSelection(L""));
  // The counterpart to e[0], where an emptied label removed the logic. Here the source set above
  // remains, so the logic must survive.
  EXPECT_TRUE(s.Real(e[1])) << "a logic with a source is not empty";

  // "Source..." opens the logic source window on the first selected row's "Source".
  c.OnSelectSource(nullptr);
  EXPECT_EQ(s.picker.shown, 1);
  EXPECT_EQ(s.picker.setupDevice, nullptr);
  auto* selected = dynamic_cast<Mpd_ns::IGlobalLogic*>(c.FindGlobalLogic(e[1]));
  ASSERT_NE(selected, nullptr);
  // The window must get the property object of the logic itself. A copy with the same address
  // value would pass a comparison of values, but a choice made in the window would then not reach
  // the logic.
  EXPECT_EQ(s.picker.id, Mpd_ns::GetILogicIDProperty(selected->AsMPO()->AsPM(), L"Source"));

  // A drop on an unselected empty row: the row is selected, takes the source, the window opens.
  c.ClearSelection(true);
  {
    const std::uint32_t n = e[3];
    auto drag = RlsTreeDrag(source, &s.otherControl);
    drag->TargetIndex = static_cast<std::int32_t>(n - 1);
    // At this moment the row has no logic, so the hit object is its placeholder. The drop has to
    // make the logic first, and the checks afterwards fetch the row's element again.
    drag->AddHitObject(c.GetElementAt(nullptr, n - 1), false, n - 1, nullptr);
    c.CanAcceptDrop(drag.get());
    EXPECT_TRUE(drag->Accept);
    const int shown = s.picker.shown;
    steps = s.Steps();
    c.HandleDrop(drag.get());
    EXPECT_TRUE(s.Real(n));
    EXPECT_TRUE(c.IsSelected(c.GetElementAt(nullptr, n - 1)));
    auto* logic = dynamic_cast<Mpd_ns::IGlobalLogic*>(c.FindGlobalLogic(n));
    ASSERT_NE(logic, nullptr);
    Mpd_ns::ILogicID* id = Mpd_ns::GetILogicIDProperty(logic->AsMPO()->AsPM(), L"Source");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetAddress(), source->GetAddress());
    // The drop selects the row, which makes the logic without a step, and then sets the source,
    // which makes one. Together that must be a single step, so one undo covers the drop.
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), L"Set Global Logic Source");
    EXPECT_EQ(s.picker.shown, shown + 1);
    EXPECT_EQ(s.picker.id, id);
  }

  // Delete with "ReselectIndex": the same rows stay selected, now without their logics (a
  // labelled logic cannot be deleted, so the rows are the empty ones selection made).
  c.ClearSelection(true);
  c.SelectIndices({e[5] - 1, e[6] - 1}, true, false);
  ASSERT_TRUE(s.Real(e[5]) && s.Real(e[6]));
  {
    TQRBEditCtrlDragObject* params = c.CreateActionParams(7, nullptr, true, false);
    ASSERT_NE(params, nullptr);
    // The parameters made for action 7 already hold the two selected rows; the test adds none
    // itself.
    ASSERT_EQ(params->SrcObjects().Count(), 2u);
    ASSERT_TRUE(params->SetParam(L"ReselectIndex", true));
    EXPECT_TRUE(c.ExecuteAction(7, params));
  }
  EXPECT_TRUE(c.IsSelected(c.GetElementAt(nullptr, e[5] - 1)));
  EXPECT_TRUE(c.IsSelected(c.GetElementAt(nullptr, e[6] - 1)));
  EXPECT_EQ(c.GetSelectedCount(), 2u);
  // An exception to the usual rule: the rows are selected, yet have no logics. Reselecting after a
  // delete must not make them again, or the delete would seem to have done nothing.
  EXPECT_FALSE(s.Real(e[5]));
  EXPECT_FALSE(s.Real(e[6]));
  EXPECT_EQ(dynamic_cast<Mpd_ns::IGlobalLogic*>(c.GetElementAt(nullptr, e[5] - 1)), nullptr)
      << "the row shows a placeholder";
  EXPECT_EQ(dynamic_cast<Mpd_ns::IGlobalLogic*>(c.GetElementAt(nullptr, e[6] - 1)), nullptr)
      << "the row shows a placeholder";
}
