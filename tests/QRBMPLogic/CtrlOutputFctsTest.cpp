// The output functions, super output functions, their inputs and their condition grids on a real
// network device of the built-in sample database: the factory's five classes with their action
// lists, the enabling at the limits (the budget of high-priority functions under
// prioritisation, pastes that would pass the limit, a cut of the default condition), the
// right-channel twins as one undo step, the captions and cell texts, the level actions over a
// selection as one step, the picks sent to the source windows and the drops that assign or add.
// The output-function limits are device override values (the sample core's part defines them,
// and a part's define comes before the constants); the other limits come from the constants.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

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
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"
#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/ConstantsText.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// The messages the grids send to the application window: picks and releases.
struct OFAppMessages {
  // The handler window is a member with its own initializer, so it exists before this body runs
  // and its handle can be subscribed here. Construct this after the OFScope whose app it refers
  // to, so that it is destroyed before that app.
  explicit OFAppMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {1127u, 1128u, 1137u, 1138u, 1140u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // The destructor body runs before any member is destroyed, so the window handle passed here is
  // still valid. The call uses message 0 and both flags false.
  ~OFAppMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  struct Sent {
    std::uint32_t message;
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  // Declared before the window because the window's handler appends to it. Members die in reverse
  // order, so the window is gone before this vector is.
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    std::wstring property;
    // For these three messages wParam carries a drag object, for the other subscribed ones it is
    // not looked at. A zero wParam leaves the property text empty instead of being dereferenced.
    // The text is copied out during the call, so a test can compare it later without touching the
    // drag object.
    if (message == 1128 || message == 1138 || message == 1140)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    // The lParam is kept as the raw number because its meaning depends on the message: a test
    // compares it with an object's address for 1128 and reads it as a small number for 1141.
    sent.push_back({message, property, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// A running application with one network device, plus factories for the controllers under test.
// Controllers hold raw pointers to the undo manager and the clipboard in here, so a test declares
// the scope first and its controllers after it, which destroys them in the opposite order.
struct OFScope {
  OFScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // Adding the device is bracketed as an edit of its own and stays in the undo history. That is
    // why the tests compare step counts with a value read beforehand and do not expect to start
    // from zero.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    // With no device the audio part stays null. The list accessors and the overrides below do not
    // test for that, so they need a device that was really added.
    audio = device ? device->GetAudio() : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // The constants are one instance for the whole process. Without this reset a limit set by
  // Constants would still hold in the tests that run afterwards in the same process.
  ~OFScope() { Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText()); }

  // A limit of the device itself, before any part's define.
  void Override(const wchar_t* name, std::int32_t value) {
    // This inserts a further entry and does not look for one of the same name, so a test gives a
    // name once per scope. Call it before the limit is read by the action under test.
    Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  static void Constants(const std::vector<std::wstring>& lines) {
    // The text starts from the built-in lines each time, so a second call drops what the first one
    // changed. A key that the built-in text does not have matches no line and has no effect.
    std::vector<std::wstring> text = Mpd_ns::TConstants::GetBuiltInText();
    // A key given replaces the built-in line of that key.
    for (const std::wstring& line : lines) {
      // The key keeps its equals sign, so "MAX_SOF_INPUTS_COUNT=" cannot match a longer name with
      // the same beginning. A line given here must contain an equals sign: without one, npos + 1
      // wraps to 0, the key is empty, and an empty key matches all built-in lines.
      const std::wstring key = line.substr(0, line.find(L'=') + 1);
      for (std::wstring& built : text)
        if (built.rfind(key, 0) == 0) built = line;
    }
    Mpd_ns::TConstants::Instance().SetLines(text);
  }
  Bo_ns::IBOBaseVector* OFs() { return audio->GetOutputFcts(); }
  Bo_ns::IBOBaseVector* SOFs() { return audio->GetSuperOutputFcts(); }

  // Builds a controller ready for editing and hands its ownership to the caller. A null context is
  // allowed, which is how the detail grids start before they follow a master. All controllers of a
  // scope share one clipboard, so what one grid copies can be offered to another list.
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
  std::unique_ptr<TEditControllerOutputFct> OFList() { return Make<TEditControllerOutputFct>(OFs()->GetBlockObject()); }
  // The grid starts without a context and then takes it from the master, so select a function in
  // the master before calling this. The master is held by raw pointer and has to outlive the grid,
  // as it does when it is declared first.
  std::unique_ptr<TEditControllerOutputFctConds> Conds(TEditControllerOutputFct& master) {
    auto grid = Make<TEditControllerOutputFctConds>(nullptr);
    grid->SetContextMaster(&master);
    grid->UpdateContext(&master);
    return grid;
  }
  // Adds count output functions through the list; the last one selected.
  static void Add(TQRBEditControllerBase& list, int count) {
    // Runs the list's own Add action, so it fails at a limit just as a user's click would. An
    // ASSERT returns from the function it stands in, here this helper, so after a failure the
    // calling test still goes on.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(list.ExecuteAction(1, nullptr)) << i;
  }
  Mpd_ns::IOutputFct* OF(std::uint32_t index) { return dynamic_cast<Mpd_ns::IOutputFct*>(OFs()->GetByIndex(index)); }
  // A stereo source on its left channel: the signal of a new selector.
  Mpd_ns::TAudioID StereoLeft() {
    // Zero makes an unassigned ID, and that is what comes back when a step below fails, so a
    // caller can check IsAssigned. A successful call changes the model by one more selector, which
    // is given ID 1, so call it once per scope and before counting undo steps.
    Mpd_ns::TAudioID found(app.Project(), 0u);
    auto* model = dynamic_cast<Bo_ns::IBlockObject*>(audio);
    auto* selectors = model ? dynamic_cast<Mpd_ns::TMPObjectVec*>(model->GetChildByElemName(L"Selector")) : nullptr;
    auto* selector = selectors ? dynamic_cast<Mpd_ns::TSelector*>(selectors->InsertNewObject(-1)) : nullptr;
    if (!selector) return found;
    selector->SetID(1, 0);
    Mpd_ns::IAudioID* first = selector->GetAudioID(0, 0);
    if (first) found.AssignFrom(first);
    return found;
  }
  // A mono input of the stage box.
  Mpd_ns::TAudioID Mono() {
    // Reads the model without changing it. The result stays unassigned if unit 10 is absent, has
    // no channels, or has no mono input.
    Mpd_ns::TAudioID found(app.Project(), 0u);
    Mpd_ns::IIOUnit* stage = device->GetIOUnit(10);
    Bo_ns::IBOBaseVector* channels = stage ? stage->GetChannels() : nullptr;
    // The loop stops at the first match, because the condition asks whether the ID has been
    // assigned. A null channel list ends it before Size is called.
    for (std::uint32_t i = 0; channels && i < channels->Size() && !found.IsAssigned(); ++i) {
      auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i));
      if (!channel) continue;
      Mpd_ns::TAudioID first = channel->GetAudioID(0);
      // Both tests are needed: outputs are passed over even when they are mono, and stereo inputs
      // would bring a subchannel into tests that expect a plain source.
      if (!first.IsOutput() && first.GetFormat() == Mpd_ns::AUDIOFMT_MONO) found.AssignFrom(&first);
    }
    return found;
  }
  // A pot of the device that the property of the element takes.
  std::unique_ptr<Mpd_ns::TPotID> DevicePot(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
    Mpd_ns::IMPProject* project = app.Project();
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
    auto* target = model ? dynamic_cast<Mpd_ns::TPotID*>(model->AsPM()->GetPropertyObject(property)) : nullptr;
    // Pot values carry the device number in their top byte, so the device ID is cut to 8 bits to
    // be comparable. For device 5 a pot value such as 0x05000012 shifted right by 24 gives 5 and
    // belongs to it.
    const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
    const std::uint32_t all = 0x03FFFFFF;
    // The providers are collected first, and the indices below run over that count. Collecting and
    // reading use the same mask and device number, so both speak of the same set.
    const std::uint32_t count = project->CollectPotProviders(all, number);
    for (std::uint32_t i = 0; i < count; ++i) {
      Mpd_ns::IPotProviderID* provider = project->GetPotProvider(all, number, i);
      Mpd_ns::IPotID* first = provider ? provider->GetFirstPotID() : nullptr;
      // Providers without a first pot are skipped, and so are pots whose top byte names another
      // device.
      if (!first || (first->GetValue() >> 24) != number) continue;
      auto id = std::make_unique<Mpd_ns::TPotID>(first->GetValue());
      // The copy gets its project before the target is asked whether it accepts it. If the element
      // has no such pot property there is no target to ask, and the first pot of the device is
      // returned.
      id->SetProject(project);
      if (!target || target->IsAcceptedFrom(id.get())) return id;
    }
    return nullptr;
  }

  // First among the data members, so it is built before the clipboard and destroyed after it. The
  // device and audio pointers below point into its project and own nothing.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
};

// Replaces the selection by the given rows; an empty list just clears it. The closing count
// catches a controller that accepts a Select call but keeps fewer rows. On an early false the rows
// selected so far stay selected, so callers assert the result.
bool SelectRows(TQRBEditControllerBase& controller, std::vector<std::uint32_t> rows) {
  controller.ClearSelection(true);
  for (std::uint32_t row : rows)
    if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
  return controller.GetSelectedCount() == rows.size();
}

// The defaulted comparison covers all four fields, so a changed caption or shortcut fails a test
// just as a changed number does.
struct Entry {
  std::uint32_t id;
  std::wstring name;
  std::wstring caption;
  std::wstring shortcut;
  bool operator==(const Entry&) const = default;
};

// Keeps the order of the action list, so comparing the result with an expected vector checks the
// order as well as the contents.
std::vector<Entry> Entries(TQRBEditControllerBase& controller) {
  std::vector<Entry> entries;
  TQRBECActionList* list = controller.GetActionList();
  for (std::size_t i = 0; i < list->Count(); ++i) {
    TQRBECAction* action = list->At(i);
    entries.push_back({action->Tag, action->Name, action->Caption, action->ShortCut});
  }
  return entries;
}

// Prints the number and the name for failure messages. Two entries that differ just in caption or
// shortcut therefore print alike. Copying the name character by character is enough because action
// names are plain ASCII.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.id << " " << std::string(e.name.begin(), e.name.end());
}

// Null when the row has no element or the element is not a model object, for instance the drop
// row's marker if it is none.
Mpd_ns::IMPObject* ModelOf(TQRBEditControllerBase& controller, std::uint32_t row) {
  return dynamic_cast<Mpd_ns::IMPObject*>(controller.GetElementAt(nullptr, row));
}

// Reaches the ID object that sits inside the element's property, so assigning to the result
// changes the model itself. It is null when the element is null or no model object, or when the
// property holds another kind of ID.
template <typename T>
T* IDOf(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
  return model ? dynamic_cast<T*>(model->AsPM()->GetPropertyObject(property)) : nullptr;
}

}  // namespace

// Checks that a controller made by kind reports the same kind back, then compares the action lists
// literally: numbers, names, captions, shortcuts and order. Names are compared as they are
// spelled, so "ECA_DUMMMY" keeps its three Ms here.
TEST(CtrlOutputFcts, TheFactoryMakesTheFiveClassesWithTheirActionLists) {
  OFScope s;
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {kCtrlTypeOutputFct, kCtrlTypeSuperOutputFct, kCtrlTypeSOFInput,
                             kCtrlTypeOutputFctConds, kCtrlTypeSOFConds}) {
    // The factory's result is cast before the smart pointer takes it. The null check that follows
    // therefore covers both an unknown kind and a product of the wrong class.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_NE(dynamic_cast<TEditControllerMPBOBase*>(made.get()), nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), kind);
  }
  auto list = s.OFList();
  // Shared by the output function list and the super output function list, which have to offer
  // identical entries. The entry with number 0 and caption "-" is part of the list, and 110 stands
  // before 109.
  const std::vector<Entry> ofEntries{{1, L"ECA_ADD", L"Add", L""},
                                     {7, L"ECA_DEL", L"Remove", L""},
                                     {0, L"ECA_DUMMMY", L"-", L""},
                                     {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                                     {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                                     {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"},
                                     {110, L"ECA_COPY_LTOR", L"Make right Ch OF from previous", L""},
                                     {109, L"ECA_NEW_LTOR", L"Add right Ch OF from this", L""}};
  EXPECT_EQ(Entries(*list), ofEntries);
  auto sofs = s.Make<TEditControllerSuperOutputFct>(s.SOFs()->GetBlockObject());
  EXPECT_EQ(Entries(*sofs), ofEntries);
  auto inputs = s.Make<TEditControllerSOFInput>(nullptr);
  // The inputs' list has neither a divider entry nor the right-channel actions, so it cannot share
  // the expectation above.
  EXPECT_EQ(Entries(*inputs), (std::vector<Entry>{{1, L"ECA_ADD", L"Add", L""},
                                                  {7, L"ECA_DEL", L"Remove", L""},
                                                  {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                                                  {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                                                  {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}}));
  // The six entries common to both condition grids. Their numbers match those of the function
  // lists, but the names begin with ECA_SRC.
  const std::vector<Entry> condHead{{1, L"ECA_SRCADD", L"Add...", L""},
                                    {7, L"ECA_SRCDEL", L"Remove", L""},
                                    {0, L"ECA_SRCDUMMMY", L"-", L""},
                                    {5, L"ECA_SRCCUT", L"Cut", L"Ctrl+X"},
                                    {3, L"ECA_SRCCOPY", L"Copy", L"Ctrl+C"},
                                    {4, L"ECA_SRCPASTE", L"Paste", L"Ctrl+V"}};
  auto conds = s.Make<TEditControllerOutputFctConds>(nullptr);
  std::vector<Entry> ofConds = condHead;
  ofConds.push_back({103, L"ECA_LEVEL1OFF", L"Set Level1 to \"Off\"", L""});
  ofConds.push_back({104, L"ECA_LEVEL2OFF", L"Set Level2 to \"Off\"", L""});
  ofConds.push_back({105, L"ECA_LEVEL1ZERO", L"Set Level1 to \"0dB\"", L""});
  ofConds.push_back({106, L"ECA_LEVEL2ZERO", L"Set Level2 to \"0dB\"", L""});
  EXPECT_EQ(Entries(*conds), ofConds);
  auto sofConds = s.Make<TEditControllerSOFConds>(nullptr);
  std::vector<Entry> sofCondEntries = condHead;
  // The level actions are numbered differently in the two grids although their names agree: 103 is
  // Level1 "Off" in the output function grid but Level1 "0dB" here. A number must therefore be
  // read together with the grid it is sent to.
  sofCondEntries.push_back({102, L"ECA_LEVEL1OFF", L"Set Level1 to \"Off\"", L""});
  sofCondEntries.push_back({103, L"ECA_LEVEL1ZERO", L"Set Level1 to \"0dB\"", L""});
  EXPECT_EQ(Entries(*sofConds), sofCondEntries);
  // The undo set is the supported set and 107.
  EXPECT_TRUE(conds->GetUndoActions().Contains(107));
  // In this grid 107 is in the undo set while the grid does not support the action itself, so the
  // two sets have to be asked separately.
  EXPECT_TRUE(sofConds->GetUndoActions().Contains(107));
  EXPECT_FALSE(sofConds->IsActionSupported(107));
}

// Drives IsActionEnabled through the limits. Without prioritisation each function takes one place.
// With it a high-priority function, Priority 0, takes two and the others one.
TEST(CtrlOutputFcts, EnablingAtTheLimitsTable) {
  struct Case {
    const char* what;
    bool prioritising;
    int functions;
    int highPriority;  // of them, from the first on
    std::vector<std::uint32_t> selected;
    int copied;  // functions on the clipboard, from the first on
    std::uint32_t action;
    bool enabled;
  };
  // Worked through with the limit of 4: two high-priority functions take 2 + 2 = 4, so Add is off;
  // one high and one low take 2 + 1 = 3, so Add is on. Pasting three functions next to three would
  // need 6 places, pasting one needs exactly 4.
  const Case cases[] = {
      {"limit 4, four functions", false, 4, 0, {}, 0, 1, false},
      {"limit 4, three functions", false, 3, 0, {}, 0, 1, true},
      {"prioritising, two high-priority functions", true, 2, 2, {}, 0, 1, false},
      {"prioritising, one high and one low", true, 2, 1, {}, 0, 1, true},
      {"110 on row 0", false, 2, 0, {0}, 0, 110, false},
      {"110 on row 1", false, 2, 0, {1}, 0, 110, true},
      {"110 on two rows", false, 3, 0, {1, 2}, 0, 110, false},
      {"109 on one row", false, 3, 0, {1}, 0, 109, true},
      {"109 on two rows", false, 3, 0, {1, 2}, 0, 109, false},
      {"paste of three into one free place", false, 3, 0, {}, 3, 4, false},
      {"paste of one into one free place", false, 3, 0, {}, 1, 4, true},
      {"paste of a high-priority function into one free place", true, 3, 1, {}, 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh application per case, so neither overrides nor clipboard contents carry over from
    // the case before.
    OFScope s;
    // Which limit counts depends on the mode: the _ENH one under prioritisation, the plain one
    // otherwise. The case sets the one that belongs to its mode.
    s.Override(c.prioritising ? L"RESOURCE.MAX_OUTPUT_FCTS_ENH" : L"RESOURCE.MAX_OUTPUT_FCTS", 4);
    s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", c.prioritising ? 1 : 0);
    auto list = s.OFList();
    for (int i = 0; i < c.functions; ++i) {
      // The functions go straight into the model, past the list's Add action, because a case must
      // be able to start at the limit with priorities of its choice. The price is that the ID and
      // the priority have to be set by hand.
      Bo_ns::IBlockObject* made = s.OFs()->InsertNew(-1);
      ASSERT_NE(made, nullptr);
      made->SetID(static_cast<std::uint32_t>(i), 0);
      dynamic_cast<Mpd_ns::IMPObject*>(made)->AsPM()->SetPropertyUInt8(L"Priority", i < c.highPriority ? 0 : 1);
    }
    // The list did not make these functions, so its context is set again to let it read them. The
    // count check proves that it did.
    list->SetContext(s.OFs()->GetBlockObject(), true, nullptr);
    ASSERT_EQ(list->GetElementCount(nullptr, false, false), static_cast<std::uint32_t>(c.functions));
    if (c.copied > 0) {
      std::vector<std::uint32_t> rows;
      for (int i = 0; i < c.copied; ++i) rows.push_back(static_cast<std::uint32_t>(i));
      // Copy works on the selection, so the rows to copy are selected first. The case's own
      // selection replaces them afterwards, and an empty one leaves nothing selected.
      ASSERT_TRUE(SelectRows(*list, rows));
      ASSERT_TRUE(list->ExecuteAction(3, nullptr));
    }
    ASSERT_TRUE(SelectRows(*list, c.selected));
    EXPECT_EQ(list->IsActionEnabled(c.action), c.enabled);
  }
}

// Two rules meet here: the default condition in row 0 can be copied but not cut or removed, and a
// list accepts a clipboard by the kind of object on it, not just by free places.
TEST(CtrlOutputFcts, PasteOfConditionsIsRefusedAndCutOfTheDefaultConditionIsOff) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 2);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  ASSERT_NE(grid->GetOutputFct(), nullptr);
  // A new function already has its default condition, so one Add gives rows 0 and 1.
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  ASSERT_TRUE(SelectRows(*grid, {0, 1}));
  EXPECT_TRUE(grid->IsActionEnabled(3));
  // One default condition in the selection is enough to turn Cut off, even though row 1 alone
  // could be cut.
  EXPECT_FALSE(grid->IsActionEnabled(5)) << "Cut follows Remove";
  EXPECT_FALSE(grid->IsActionEnabled(7));
  ASSERT_TRUE(SelectRows(*grid, {1}));
  EXPECT_TRUE(grid->IsActionEnabled(5));
  EXPECT_TRUE(grid->IsActionEnabled(7));
  // Copies row 1 to the clipboard shared by both controllers. The function list then refuses to
  // paste while the grid, which holds conditions, accepts.
  ASSERT_TRUE(grid->ExecuteAction(3, nullptr));
  EXPECT_FALSE(list->IsActionEnabled(4)) << "conditions on the clipboard";
  EXPECT_TRUE(grid->IsActionEnabled(4));
}

TEST(CtrlOutputFcts, AddAndInsertAtTheLimitTellTheUserAndChangeNothing) {
  OFScope s;
  QrbTest::MessageBoxRecorder boxes;
  // Both limits are set to 2 and prioritisation is off, so two functions fill the list whichever
  // of the two limits is read.
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 2);
  s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", 0);
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS", 2);
  auto list = s.OFList();
  OFScope::Add(*list, 2);
  ASSERT_TRUE(SelectRows(*list, {0}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // The actions are run through their entries in the action list, the route on which the limit is
  // reported in a message box. Each of the two attempts must give one message, leave two functions
  // and add no undo step.
  list->GetActionList()->Find(1)->Execute();
  list->GetActionList()->Find(109)->Execute();
  EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxOutputFcts, kMsgMaxOutputFcts}));
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], L"Maximum of Output Functions count reached.");
  EXPECT_EQ(s.OFs()->Size(), 2u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

// A twin is a copy placed directly below its left function. A final L in the label becomes R, a
// label without one is kept, and a stereo source moves to its right channel.
TEST(CtrlOutputFcts, TheRightChannelTwinIsOneUndoStepTable) {
  struct Case {
    const char* what;
    const wchar_t* label;
    const wchar_t* twin;
    std::uint32_t row;
  };
  const Case cases[] = {{"a left channel", L"Mic L", L"Mic R", 0},
                        {"no final L", L"Mic", L"Mic", 0},
                        {"the middle row", L"Desk L", L"Desk R", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OFScope s;
    auto list = s.OFList();
    OFScope::Add(*list, 3);
    Mpd_ns::IOutputFct* left = s.OF(c.row);
    ASSERT_NE(left, nullptr);
    // The label has to be in place before the action runs, because the twin's label is derived
    // from it: "Desk L" gives "Desk R", "Mic" stays "Mic".
    left->AsMPO()->AsEO()->SetLabel(c.label);
    // The left function's condition 1 takes a stereo source on its left channel.
    Mpd_ns::TAudioID stereo = s.StereoLeft();
    ASSERT_TRUE(stereo.IsAssigned());
    ASSERT_EQ(stereo.GetFormat(), Mpd_ns::AUDIOFMT_STEREO);
    ASSERT_EQ(stereo.GetSubChannel(), 0u);
    // The default condition holds index 0, so the added one is index 1. The conditions are
    // renumbered from 0 after the direct insertion into the model.
    left->GetConditions()->InsertNew(-1);
    left->GetConditions()->RecalcIDs(0);
    auto* condition = dynamic_cast<Bo_ns::IQRBEditObject*>(left->GetConditions()->GetByIndex(1));
    ASSERT_NE(condition, nullptr);
    IDOf<Mpd_ns::TAudioID>(condition, L"Source1")->AssignFrom(&stereo);

    ASSERT_TRUE(SelectRows(*list, {c.row}));
    // Read after all the preparation, so that the difference below belongs to the twin action
    // alone.
    const std::size_t steps = s.app.Undo()->GetStepCount();
    list->GetActionList()->Find(109)->Execute();
    ASSERT_EQ(s.OFs()->Size(), 4u);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Insert right Channel OF");
    // The twin stands one row below its source. For row 1 of three functions that is row 2, and
    // the former row 2 moves to row 3.
    Mpd_ns::IOutputFct* twin = s.OF(c.row + 1);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(list->GetFirstSelected(), twin->AsMPO()->AsEO());
    EXPECT_EQ(twin->AsMPO()->AsEO()->GetLabel()->GetText(), c.twin);
    // The left function must still be the same object in the same row: the action adds below it
    // and does not replace it.
    EXPECT_EQ(s.OF(c.row), left);
    ASSERT_EQ(twin->GetConditions()->Size(), 2u);
    auto* twinCondition = dynamic_cast<Bo_ns::IQRBEditObject*>(twin->GetConditions()->GetByIndex(1));
    // The left condition uses subchannel 0, its copy must use 1. Without this shift both functions
    // would carry the left signal.
    EXPECT_EQ(IDOf<Mpd_ns::TAudioID>(twinCondition, L"Source1")->GetSubChannel(), 1u);
    // Rows numbered by position again.
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, i), 0), std::to_wstring(i + 1));

    // One undo has to take back the insertion, the label and the source together, as they were
    // made in one step.
    s.app.Undo()->Undo();
    EXPECT_EQ(s.OFs()->Size(), 3u);
    EXPECT_EQ(s.OF(c.row)->AsMPO()->AsEO()->GetLabel()->GetText(), c.label);
  }
}

// Action 110 fills the selected function from the one above it, so the number of functions stays
// the same and the old contents come back with a single undo.
TEST(CtrlOutputFcts, MakeRightChannelTakesOverThePreviousFunctionAsOneStep) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 2);
  s.OF(0)->AsMPO()->AsEO()->SetLabel(L"Mic L");
  s.OF(1)->AsMPO()->AsEO()->SetLabel(L"Other");
  ASSERT_TRUE(SelectRows(*list, {1}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  list->GetActionList()->Find(110)->Execute();
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Make to right Channel OF");
  EXPECT_EQ(s.OF(1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Mic R");
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  // The function in row 1 is fetched again for the comparison. The test thus asks that whatever
  // object stands there after the action is the selected one, whether or not it is the object that
  // stood there before.
  EXPECT_EQ(list->GetFirstSelected(), s.OF(1)->AsMPO()->AsEO());
  s.app.Undo()->Undo();
  EXPECT_EQ(s.OF(1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Other");
}

TEST(CtrlOutputFcts, CaptionsAndColumns) {
  OFScope s;
  auto list = s.OFList();
  const std::wstring device = s.device->GetDeviceTypeText() + L" \"" + s.device->AsMPO()->GetDescription(0) + L"\"";
  EXPECT_EQ(list->GetCaption(), device + L", Output Functions");
  auto sofs = s.Make<TEditControllerSuperOutputFct>(s.SOFs()->GetBlockObject());
  EXPECT_EQ(sofs->GetCaption(), device + L", Super Output Functions");
  // Without a context the output function list names that state in its caption, and Add and Paste
  // are off. The super output function list answers the same state with an empty caption.
  auto none = s.Make<TEditControllerOutputFct>(nullptr);
  EXPECT_EQ(none->GetCaption(), L"(no context)");
  EXPECT_FALSE(none->IsActionEnabled(1));
  EXPECT_FALSE(none->IsActionEnabled(4));
  auto noSOF = s.Make<TEditControllerSuperOutputFct>(nullptr);
  EXPECT_EQ(noSOF->GetCaption(), L"");
  // The output functions' list is no super output functions' list.
  auto wrong = s.Make<TEditControllerSuperOutputFct>(s.OFs()->GetBlockObject());
  EXPECT_EQ(wrong->GetCaption(), L"");

  OFScope::Add(*list, 2);
  // Priority 0 is high and leaves column 2 empty, priority 1 is low and shows "L". Column 0 counts
  // from 1, so the second function shows "2" although its index is 1.
  s.OF(0)->AsMPO()->AsPM()->SetPropertyUInt8(L"Priority", 0);
  s.OF(1)->AsMPO()->AsPM()->SetPropertyUInt8(L"Priority", 1);
  s.OF(1)->AsMPO()->AsEO()->SetLabel(L"Talk");
  Bo_ns::IQRBEditObject* second = list->GetElementAt(nullptr, 1);
  EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, 0), 2), L"");
  EXPECT_EQ(list->GetElementText(second, 0), L"2");
  EXPECT_EQ(list->GetElementText(second, 1), L"Talk");
  EXPECT_EQ(list->GetElementText(second, 2), L"L");
  EXPECT_EQ(list->GetElementText(second, 3), L"");
}

// The inputs' list follows the selected super output function. The test fills it to a lowered
// limit, then uses Remove and Cut to show which function a cut input may be pasted into.
TEST(CtrlOutputFcts, TheSuperOutputFunctionListAndItsInputs) {
  OFScope s;
  OFScope::Constants({L"MAX_SOF_INPUTS_COUNT=3"});
  auto sofs = s.Make<TEditControllerSuperOutputFct>(s.SOFs()->GetBlockObject());
  OFScope::Add(*sofs, 2);
  ASSERT_EQ(s.SOFs()->Size(), 2u);
  EXPECT_EQ(sofs->GetElementTypeName(), L"Super Output Function");
  auto inputs = s.Make<TEditControllerSOFInput>(nullptr);
  inputs->SetContextMaster(sofs.get());
  // The master's selection has to be made before UpdateContext, which takes the detail list's
  // function from it.
  ASSERT_TRUE(SelectRows(*sofs, {0}));
  inputs->UpdateContext(sofs.get());
  auto* first = dynamic_cast<Mpd_ns::ISuperOutputFct*>(s.SOFs()->GetByIndex(0));
  auto* second = dynamic_cast<Mpd_ns::ISuperOutputFct*>(s.SOFs()->GetByIndex(1));
  ASSERT_EQ(inputs->GetSuperOutputFct(), first);
  EXPECT_EQ(inputs->GetMaximum(), 3);
  // A new function comes with inputs of its own, so the number to add is not fixed. The test just
  // needs room for one more below the limit of 3.
  const std::uint32_t had = first->GetInputs()->Size();
  ASSERT_LT(had, 3u);
  while (inputs->IsActionEnabled(1)) ASSERT_TRUE(inputs->ExecuteAction(1, nullptr));
  // Add switches itself off at the limit, which ends the loop above. Had it stayed on, the failing
  // action would have ended the test.
  EXPECT_EQ(first->GetInputs()->Size(), 3u);
  EXPECT_FALSE(inputs->IsActionEnabled(4));
  ASSERT_TRUE(SelectRows(*inputs, {0}));
  EXPECT_TRUE(inputs->IsActionEnabled(3));
  EXPECT_TRUE(inputs->IsActionEnabled(5));
  EXPECT_TRUE(inputs->IsActionEnabled(7));
  EXPECT_FALSE(inputs->IsActionEnabled(53)) << "inputs are not dragged";
  EXPECT_EQ(inputs->GetElementText(inputs->GetElementAt(nullptr, 0), 0),
            inputs->GetElementAt(nullptr, 0)->GetName());
  // A cut is not pasted back into its own function, even below the limit.
  ASSERT_TRUE(inputs->ExecuteAction(7, nullptr));
  // One input has just been removed, so at most two of the three places are taken from here on.
  // Whatever blocks the paste below is therefore not the limit.
  ASSERT_TRUE(SelectRows(*inputs, {0}));
  ASSERT_TRUE(inputs->ExecuteAction(5, nullptr));
  // Refused because the cut input comes from this very function.
  EXPECT_FALSE(inputs->IsActionEnabled(4));
  // Another function's inputs: the cut goes there.
  ASSERT_TRUE(SelectRows(*sofs, {1}));
  inputs->UpdateContext(sofs.get());
  EXPECT_EQ(inputs->GetSuperOutputFct(), second);
  EXPECT_TRUE(inputs->IsActionEnabled(4));

  // A conditional source selects its function and its input.
  auto* input = dynamic_cast<Bo_ns::IBlockObject*>(first->GetInputs()->GetByIndex(0));
  // An input is itself a vector of its conditional sources, so the same object is cast across from
  // one interface to the other.
  auto* sources = dynamic_cast<Bo_ns::IBOBaseVector*>(input);
  ASSERT_TRUE(sources && sources->Size() > 0);
  Bo_ns::IBlockObject* source = sources->GetByIndex(0);
  // The function list finds a source two levels below its own rows, and also the input between
  // them. This lets any of these objects lead back to the function that holds it.
  EXPECT_TRUE(sofs->IsObjectListed(source));
  EXPECT_TRUE(sofs->IsObjectListed(input));
  // The inputs' list still follows the second function at this point. It has to be moved back to
  // the first one before that function's source can be found in it.
  ASSERT_TRUE(SelectRows(*sofs, {0}));
  inputs->UpdateContext(sofs.get());
  EXPECT_TRUE(inputs->IsObjectListed(source));
  EXPECT_FALSE(inputs->IsObjectListed(s.SOFs()->GetBlockObject()));
}

// Sets up three conditions that differ in level, pot, source and phase, and compares the text of
// single cells. Column 4 joins the level and the pot of the first source.
TEST(CtrlOutputFctConds, TextsOfTheGridTable) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 1);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* row0 = grid->GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* row1 = grid->GetElementAt(nullptr, 1);
  Bo_ns::IQRBEditObject* row2 = grid->GetElementAt(nullptr, 2);
  ASSERT_TRUE(row0 && row1 && row2);
  std::unique_ptr<Mpd_ns::TPotID> pot = s.DevicePot(row2, L"Pot1");
  ASSERT_NE(pot, nullptr);
  // A pot without text would make the expectation for the combined level cell meaningless, so it
  // is ruled out first.
  ASSERT_FALSE(pot->GetEditText().empty());
  // Three kinds of level: the value for "Off", zero, and an ordinary value. With the pot added to
  // row 2, its cell reads "-10 dB + " followed by the pot's text.
  ModelOf(*grid, 0)->AsPM()->SetPropertyInt8(L"Level1", kConditionLevelOff);
  ModelOf(*grid, 1)->AsPM()->SetPropertyInt8(L"Level1", 0);
  ModelOf(*grid, 2)->AsPM()->SetPropertyInt8(L"Level1", -10);
  IDOf<Mpd_ns::TPotID>(row2, L"Pot1")->SetValue(pot->GetValue());
  ASSERT_TRUE(IDOf<Mpd_ns::TPotID>(row2, L"Pot1")->IsAssigned());
  Mpd_ns::TAudioID stereo = s.StereoLeft();
  IDOf<Mpd_ns::TAudioID>(row1, L"Source1")->AssignFrom(&stereo);
  // Phase is a property of the audio ID, not of the condition, and it is set after the assignment
  // so that the assignment cannot overwrite it.
  IDOf<Mpd_ns::TAudioID>(row1, L"Source1")->SetPhase(true);
  struct Case {
    Bo_ns::IQRBEditObject* row;
    std::int32_t column;
    std::wstring text;
  };
  const Case cases[] = {
      {row0, 0, L"1"},
      {row0, 1, L"(Default)"},
      {row0, 4, L"Off"},
      {row1, 4, L"0 dB"},
      {row2, 4, L"-10 dB + " + IDOf<Mpd_ns::TPotID>(row2, L"Pot1")->GetEditText()},
      {row1, 2, stereo.GetEditText()},
      {row1, 3, L"\u03C6"},
      {row2, 3, L""},
      {row2, 8, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(grid->GetElementText(c.row, c.column), c.text) << c.column;
  EXPECT_EQ(grid->GetCaption(), s.OF(0)->AsMPO()->GetDescription(0));
  // The text function can be called without a pot; -101 is the value that the "Off" action writes.
  EXPECT_EQ(TEditControllerCondListBase::LevelText(-101, nullptr), L"Off");
  auto sofGrid = s.Make<TEditControllerSOFConds>(nullptr);
  EXPECT_EQ(sofGrid->GetCaption(), L"(TODO)");
}

// Each level action changes the whole selection in one step, so two actions over three rows give
// two steps and not six.
TEST(CtrlOutputFctConds, ALevelActionOverThreeConditionsIsOneStep) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 1);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  // All rows start at -20, which differs from both the 0 that action 106 writes and the -101 that
  // stands for "Off". An unchanged row would be noticed.
  for (std::uint32_t i = 0; i < 3; ++i) ModelOf(*grid, i)->AsPM()->SetPropertyInt8(L"Level2", -20);
  ASSERT_TRUE(SelectRows(*grid, {0, 1, 2}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  grid->GetActionList()->Find(106)->Execute();
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ModelOf(*grid, i)->AsPM()->GetPropertyInt8(L"Level2"), 0) << i;
  grid->GetActionList()->Find(103)->Execute();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ModelOf(*grid, i)->AsPM()->GetPropertyInt8(L"Level1"), -101) << i;
  // Steps come back in reverse: the first undo restores Level1, the second restores Level2 to -20
  // in all three rows.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ModelOf(*grid, i)->AsPM()->GetPropertyInt8(L"Level2"), -20) << i;
}

// Follows the messages by which the grid asks the source windows for a pick: 1128 for conditions,
// 1138 for audio sources and 1140 for pots. The property name sent along says where the answer
// belongs.
TEST(CtrlOutputFctConds, AddPicksTheConditionAndCellEditsPickTheirColumn) {
  OFScope s;
  OFScope::Constants({L"MAX_OUTPUT_FCT_CONDITIONS=3"});
  OFAppMessages messages(s.app);
  auto list = s.OFList();
  OFScope::Add(*list, 1);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  EXPECT_EQ(grid->GetMaximum(), 3);
  // Filling the list and setting the context may already have sent messages. They are dropped so
  // that the count below covers Add alone.
  messages.sent.clear();
  grid->GetActionList()->Find(1)->Execute();
  ASSERT_EQ(grid->ConditionCount(), 2u);
  ASSERT_EQ(messages.sent.size(), 1u);
  EXPECT_EQ(messages.sent[0].message, 1128u);
  EXPECT_EQ(messages.sent[0].dropProperty, L"Condition");
  // The message carries the address of the ILogicID part of the object. The cast to that interface
  // has to come before the cast to a number, because with several base classes the two addresses
  // can differ.
  EXPECT_EQ(messages.sent[0].lParam,
            reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::ILogicID*>(
                IDOf<Mpd_ns::TLogicID>(grid->GetFirstSelected(), L"Condition"))));
  struct Case {
    std::int32_t row;
    std::int32_t column;
    std::uint32_t message;  // 0: none
    const wchar_t* property;
  };
  // Columns 2 and 3 both lead to "Source1", since the phase shown in column 3 belongs to that
  // source. Column 1 sends nothing for row 0, because the default condition has no condition to
  // pick, and column 0 just shows the number.
  const Case cases[] = {{0, 1, 0, L""},          {1, 1, 1128, L"Condition"}, {0, 3, 1138, L"Source1"},
                        {0, 2, 1138, L"Source1"}, {0, 4, 1140, L"Pot1"},      {1, 6, 1138, L"Source2"},
                        {1, 7, 1140, L"Pot2"},    {1, 0, 0, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The row is selected before the pick, and the messages this may cause are cleared before the
    // pick itself is observed.
    ASSERT_TRUE(SelectRows(*grid, {static_cast<std::uint32_t>(c.row)}));
    messages.sent.clear();
    grid->DoDropProperty(c.row, c.column);
    if (c.message == 0) {
      EXPECT_TRUE(messages.sent.empty());
      continue;
    }
    ASSERT_EQ(messages.sent.size(), 1u);
    EXPECT_EQ(messages.sent[0].message, c.message);
    EXPECT_EQ(messages.sent[0].dropProperty, c.property);
  }
  // At the limit Add is off; nothing selected picks nothing.
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  // Default condition plus two added ones make three, which is the limit set above.
  EXPECT_FALSE(grid->IsActionEnabled(1));
  grid->ClearSelection(true);
  EXPECT_FALSE(grid->IsActionEnabled(101));
  // A grid without context tells the logic and audio windows to follow nothing.
  messages.sent.clear();
  // The master is detached before the context is emptied, so the grid no longer depends on the
  // list when it is told to show nothing.
  grid->SetContextMaster(nullptr);
  grid->SetContext(nullptr, true, nullptr);
  std::vector<std::uint32_t> sent;
  for (const auto& m : messages.sent) sent.push_back(m.message);
  ASSERT_GE(sent.size(), 2u);
  // The last two messages are compared and not the whole record, because detaching the master may
  // send others first.
  EXPECT_EQ(std::vector<std::uint32_t>(sent.end() - 2, sent.end()), (std::vector<std::uint32_t>{1127, 1137}));
  messages.sent.clear();
  // The grid is destroyed while the window is still listening, so its release messages can be
  // recorded.
  grid.reset();
  sent.clear();
  // A message other than 1141 is noted as 0. An extra message thus breaks the comparison with 1,
  // 2, 3, just as a missing or misplaced release does.
  for (const auto& m : messages.sent) sent.push_back(m.message == 1141 ? static_cast<std::uint32_t>(m.lParam) : 0);
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{1, 2, 3}));
}

// Checks which dragged IDs a cell accepts, then follows the two ways to finish: an answer that
// names its property and goes to the selection, and a drop on the last row that creates a
// condition.
TEST(CtrlOutputFctConds, DropsAssignOrAddByTheTargetsAcceptanceTable) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 1);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  Mpd_ns::TAudioID mono = s.Mono();
  ASSERT_TRUE(mono.IsAssigned());
  std::unique_ptr<Mpd_ns::TPotID> pot = s.DevicePot(grid->GetElementAt(nullptr, 1), L"Pot1");
  ASSERT_NE(pot, nullptr);
  // Builds the parameters as a drag would leave them: dragged object, target cell, and the element
  // under the cursor. With direct set, the property name is given outright and does not have to
  // follow from the column. Callers reset the returned object after use, before the next drag is
  // built.
  auto drag = [&](Bo_ns::IQRBEditObject* dragged, std::int32_t row, std::int32_t column, bool direct,
                  const wchar_t* property) {
    TQRBEditCtrlDragObject* parameters = grid->CreateActionParams(0, nullptr, false, true);
    parameters->AddSrcObject(dragged, false, nullptr);
    if (direct) {
      parameters->SetParam(L"AssignDirect", true);
      parameters->SetParam(L"DropProperty", std::wstring(property));
    }
    parameters->TargetIndex = row;
    parameters->TargetColumn = column;
    grid->SetDragHit(parameters, grid->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
    return parameters;
  };
  struct Case {
    const char* what;
    bool audio;  // else the pot
    std::int32_t column;
    bool accepted;
  };
  // The same column 4 or 2 decides differently by what is dragged: pots fit the level columns 4
  // and 7, audio IDs fit source columns such as 2.
  const Case cases[] = {{"a pot on column 2", false, 2, false},
                        {"a pot on column 4", false, 4, true},
                        {"an audio ID on column 2", true, 2, true},
                        {"an audio ID on column 7", true, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TQRBEditCtrlDragObject* parameters =
        drag(c.audio ? static_cast<Bo_ns::IQRBEditObject*>(&mono) : static_cast<Bo_ns::IQRBEditObject*>(pot.get()), 1,
             c.column, false, nullptr);
    // The return value is true even for a refused cell, so the verdict has to be read from Accept.
    EXPECT_TRUE(grid->CanAcceptDrag(parameters));
    EXPECT_EQ(parameters->Accept, c.accepted);
    parameters->Reset();
  }
  // The browser's answer: "AssignDirect" with "DropProperty", onto the selection.
  ASSERT_TRUE(SelectRows(*grid, {1}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  TQRBEditCtrlDragObject* answer = drag(&mono, -1, -1, true, L"Source2");
  // The row is -1 here, which names no cell. Clearing the hit objects leaves the selection, row 1,
  // as the target.
  answer->ClearHitObjects();
  // The query sets Accept, and the drop is carried out after that. Both drops in this test keep
  // this order.
  grid->QueryDropHandler(answer);
  ASSERT_TRUE(answer->Accept);
  EXPECT_TRUE(grid->DoDragDrop(answer, -1, -1));
  answer->Reset();
  EXPECT_EQ(IDOf<Mpd_ns::TAudioID>(grid->GetElementAt(nullptr, 1), L"Source2")->GetValue(), mono.GetValue());
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 1), 5), mono.GetEditText());

  // The drop row adds a condition that takes the dropped source of its column.
  const std::uint32_t dropRow = grid->GetElementCount(nullptr, false, false) - 1;
  ASSERT_TRUE(grid->IsElementMarked(grid->GetElementAt(nullptr, dropRow)));
  TQRBEditCtrlDragObject* add = drag(&mono, static_cast<std::int32_t>(dropRow), 2, false, nullptr);
  grid->QueryDropHandler(add);
  ASSERT_TRUE(add->Accept);
  EXPECT_TRUE(grid->DoDragDrop(add, static_cast<std::int32_t>(dropRow), 0));
  add->Reset();
  // The new condition takes index 2, where the drop row stood before, and its "Source1" belongs to
  // the column 2 named in the parameters.
  ASSERT_EQ(grid->ConditionCount(), 3u);
  EXPECT_EQ(IDOf<Mpd_ns::TAudioID>(grid->GetElementAt(nullptr, 2), L"Source1")->GetValue(), mono.GetValue());
}

// Three controllers form a chain here: functions, inputs of the selected function, sources of the
// selected input. Each level is selected before the next one updates its context, otherwise the
// lower one would have nothing to follow.
TEST(CtrlOutputFctConds, TheConditionalSourcesOfAnInputTakeAudioOnlyWhereTheyFit) {
  OFScope s;
  auto sofs = s.Make<TEditControllerSuperOutputFct>(s.SOFs()->GetBlockObject());
  OFScope::Add(*sofs, 1);
  ASSERT_TRUE(SelectRows(*sofs, {0}));
  auto inputs = s.Make<TEditControllerSOFInput>(nullptr);
  inputs->SetContextMaster(sofs.get());
  inputs->UpdateContext(sofs.get());
  ASSERT_GT(inputs->GetElementCount(nullptr, false, false), 0u);
  ASSERT_TRUE(SelectRows(*inputs, {0}));
  auto grid = s.Make<TEditControllerSOFConds>(nullptr);
  grid->SetContextMaster(inputs.get());
  grid->UpdateContext(inputs.get());
  ASSERT_NE(grid->GetInput(), nullptr);
  EXPECT_EQ(grid->GetMaximum(), 5);
  // The number of sources an input starts with is not assumed, just that there is at least the
  // default one. The later checks count from this value.
  const std::uint32_t had = grid->ConditionCount();
  ASSERT_GE(had, 1u);
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 0), 1), L"(Default)");
  Mpd_ns::TAudioID mono = s.Mono();
  ASSERT_TRUE(mono.IsAssigned());
  // An audio ID on the pot column of a source is refused.
  TQRBEditCtrlDragObject* parameters = grid->CreateActionParams(0, nullptr, false, true);
  parameters->AddSrcObject(&mono, false, nullptr);
  parameters->TargetIndex = 0;
  parameters->TargetColumn = 4;
  grid->SetDragHit(parameters, grid->GetElementAt(nullptr, 0));
  // The result is ignored on purpose: Accept holds the answer for the cell.
  grid->CanAcceptDrag(parameters);
  EXPECT_FALSE(parameters->Accept);
  parameters->Reset();
  // The same ID dropped on the drop row, on column 4, adds a source that takes it as "SourceID".
  const std::uint32_t dropRow = grid->GetElementCount(nullptr, false, false) - 1;
  ASSERT_TRUE(grid->IsElementMarked(grid->GetElementAt(nullptr, dropRow)));
  TQRBEditCtrlDragObject* add = grid->CreateActionParams(0, nullptr, false, true);
  add->AddSrcObject(&mono, false, nullptr);
  // The column is the one just refused, so the acceptance now comes from the row: a source is
  // created and then filled.
  add->TargetIndex = static_cast<std::int32_t>(dropRow);
  add->TargetColumn = 4;
  grid->SetDragHit(add, grid->GetElementAt(nullptr, dropRow));
  grid->QueryDropHandler(add);
  ASSERT_TRUE(add->Accept);
  EXPECT_TRUE(grid->DoDragDrop(add, static_cast<std::int32_t>(dropRow), 0));
  add->Reset();
  ASSERT_EQ(grid->ConditionCount(), had + 1);
  // Indices start at 0, so the old number of sources is the index of the new one.
  Bo_ns::IQRBEditObject* made = grid->GetElementAt(nullptr, had);
  EXPECT_EQ(IDOf<Mpd_ns::TAudioID>(made, L"SourceID")->GetValue(), mono.GetValue());
  EXPECT_EQ(grid->GetElementText(made, 2), mono.GetEditText());
  EXPECT_EQ(grid->GetElementText(made, 4), L"0 dB");
  // Level "Off" over the selection; the pick of a source's condition only off row 0.
  ASSERT_TRUE(SelectRows(*grid, {had}));
  // In this grid 102 is the Level1 "Off" action. It acts on the selection, which is the new
  // source.
  grid->GetActionList()->Find(102)->Execute();
  EXPECT_EQ(grid->GetElementText(made, 4), L"Off");
  // Action 100 picks a condition, which the default source in row 0 does not have. Action 101
  // stays available there, because the default source can still be given an audio source.
  EXPECT_TRUE(grid->IsActionEnabled(100));
  ASSERT_TRUE(SelectRows(*grid, {0}));
  EXPECT_FALSE(grid->IsActionEnabled(100));
  EXPECT_TRUE(grid->IsActionEnabled(101));
}

// Action 107 gets its details from parameters and not from the selection alone: the name of the
// audio property and the phase to set.
TEST(CtrlOutputFctConds, ThePhaseActionNeedsAnAssignedSourceAndIsOneUndoStep) {
  OFScope s;
  auto list = s.OFList();
  OFScope::Add(*list, 1);
  ASSERT_TRUE(SelectRows(*list, {0}));
  auto grid = s.Conds(*list);
  ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
  Mpd_ns::TAudioID mono = s.Mono();
  ASSERT_TRUE(mono.IsAssigned());
  Bo_ns::IQRBEditObject* row1 = grid->GetElementAt(nullptr, 1);
  ASSERT_TRUE(SelectRows(*grid, {1}));
  TQRBEditCtrlDragObject* parameters = grid->CreateActionParams(107, nullptr, false, true);
  parameters->SetParam(L"AudioIDProp", std::wstring(L"Source1"));
  parameters->SetParam(L"Phase", true);
  // The source property exists but holds no assigned ID, and that is enough to keep the action
  // off. After the assignment the same parameters enable it.
  EXPECT_FALSE(grid->IsActionEnabled(107, parameters)) << "no source assigned";
  IDOf<Mpd_ns::TAudioID>(row1, L"Source1")->AssignFrom(&mono);
  EXPECT_TRUE(grid->IsActionEnabled(107, parameters));
  // Read after the direct assignment, so the one step counted below is the phase change, and the
  // undo leaves the source assigned.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  EXPECT_TRUE(grid->ExecuteAction(107, parameters));
  // The ID is fetched through the grid again, so the check reads what the model holds now.
  EXPECT_TRUE(IDOf<Mpd_ns::TAudioID>(grid->GetElementAt(nullptr, 1), L"Source1")->GetPhase());
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 1), 3), L"\u03C6");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_FALSE(IDOf<Mpd_ns::TAudioID>(grid->GetElementAt(nullptr, 1), L"Source1")->GetPhase());
}

namespace {

// The numbers in the order the functions stand, not sorted. A null vector gives an empty list.
std::vector<std::uint32_t> OFListIDs(Bo_ns::IBOBaseVector* vector) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i) ids.push_back(vector->GetByIndex(i)->GetID());
  return ids;
}

// The expected counterpart: a count of 3 gives 0, 1, 2, and a count of 0 gives an empty list.
std::vector<std::uint32_t> OFListPositions(std::uint32_t count) {
  std::vector<std::uint32_t> ids(count);
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = i;
  return ids;
}

// Labels in the order the functions stand, used to prove where moved and pasted functions ended
// up. The elements have to be model objects, since the cast is not checked.
std::vector<std::wstring> OFListLabels(Bo_ns::IBOBaseVector* vector) {
  std::vector<std::wstring> labels;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    labels.push_back(dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(i))->AsEO()->GetLabel()->GetText());
  return labels;
}

// Every structural edit of a function list, each followed by the check that the functions are
// numbered 0..n-1 in the order they stand; then each edit undone, with the same check.
void CheckNumberingThroughEdits(OFScope& s, TEditControllerOFListBase& list, Bo_ns::IBOBaseVector* functions) {
  // The list is refreshed first because edits and undo change the vector underneath it. Then both
  // sides are compared: IDs count from 0, the text in column 0 counts from 1.
  const auto numbered = [&](const char* after) {
    list.UpdateObjectsList();
    EXPECT_EQ(OFListIDs(functions), OFListPositions(functions->Size())) << after;
    for (std::uint32_t row = 0; row < functions->Size(); ++row)
      EXPECT_EQ(list.GetElementText(list.GetElementAt(nullptr, row), 0), std::to_wstring(row + 1)) << after;
  };
  // The undo loop at the end runs back to this count, so steps made before the call are left
  // alone. The function list has to be empty at the start, as the last check expects zero
  // functions.
  const std::size_t start = s.app.Undo()->GetStepCount();
  OFScope::Add(list, 3);
  numbered("three added");
  for (std::uint32_t i = 0; i < 3; ++i)
    dynamic_cast<Mpd_ns::IMPObject*>(functions->GetByIndex(i))->AsEO()->SetLabel(L"F" + std::to_wstring(i) + L" L");
  ASSERT_TRUE(SelectRows(list, {1}));
  // Removes "F1 L" from between the others, so "F2 L" has to move from number 2 to number 1.
  ASSERT_TRUE(list.ExecuteAction(7, nullptr));
  numbered("the middle one removed");
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  numbered("one added after the removal");
  ASSERT_EQ(functions->Size(), 3u);
  ASSERT_TRUE(SelectRows(list, {0}));
  // The order is now "F0 L", "F0 R", "F2 L" and the unlabelled new one.
  list.GetActionList()->Find(kActionInsertRightChannel)->Execute();
  ASSERT_EQ(functions->Size(), 4u);
  numbered("a twin inserted below the first");
  ASSERT_TRUE(SelectRows(list, {3}));
  ASSERT_TRUE(list.IsActionEnabled(kActionMakeRightChannel));
  // The unlabelled last function is filled from "F2 L" above it and becomes "F2 R".
  list.GetActionList()->Find(kActionMakeRightChannel)->Execute();
  numbered("the last made the twin of the one above it");
  ASSERT_TRUE(SelectRows(list, {0, 1}));
  ASSERT_TRUE(list.ExecuteAction(3, nullptr));
  // With nothing selected the two copies land at the end, giving "F0 L", "F0 R", "F2 L", "F2 R",
  // "F0 L", "F0 R".
  list.ClearSelection(true);
  ASSERT_TRUE(list.IsActionEnabled(4));
  ASSERT_TRUE(list.ExecuteAction(4, nullptr));
  ASSERT_EQ(functions->Size(), 6u);
  numbered("two pasted");
  // A drop of the last row onto the first, as the list's own drag ends.
  ASSERT_TRUE(SelectRows(list, {5}));
  // The last "F0 R" goes to the top and the five others move down by one, which is the label order
  // expected below.
  ASSERT_TRUE(list.MoveSelectionToIndex(0, 5));
  numbered("the last moved to the top");
  EXPECT_EQ(OFListLabels(functions),
            (std::vector<std::wstring>{L"F0 R", L"F0 L", L"F0 R", L"F2 L", L"F2 R", L"F0 L"}));

  while (s.app.Undo()->GetStepCount() > start) {
    const std::size_t steps = s.app.Undo()->GetStepCount();
    s.app.Undo()->Undo();
    // Guards the loop: an undo that did not lower the step count would otherwise keep it running
    // for ever.
    ASSERT_LT(s.app.Undo()->GetStepCount(), steps);
    numbered("undone");
  }
  EXPECT_EQ(functions->Size(), 0u);
}

}  // namespace

// The functions of both lists are numbered from 0 by position: a new one takes the count less
// one, and adds, removals, twins, pastes and moves renumber without sorting, so a twin stays
// below its left one; each undo gives back a list numbered the same way.
TEST(CtrlOutputFcts, BothListsNumberTheirFunctionsByPositionThroughEveryEditAndUndo) {
  {
    SCOPED_TRACE("output functions");
    OFScope s;
    // Without prioritisation and with room for 16, the six functions at the end stay far from the
    // limit, so a failure here concerns the numbering.
    s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", 0);
    s.Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 16);
    s.Override(L"RESOURCE.MAX_OUTPUT_FCTS", 16);
    auto list = s.OFList();
    CheckNumberingThroughEdits(s, *list, s.OFs());
  }
  {
    SCOPED_TRACE("super output functions");
    OFScope s;
    s.Override(L"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH", 16);
    auto list = s.Make<TEditControllerSuperOutputFct>(s.SOFs()->GetBlockObject());
    CheckNumberingThroughEdits(s, *list, s.SOFs());
  }
}

// Under prioritisation the twin takes the left one's priority and with it its share: the twin
// of a high-priority function needs two free places, one of a low-priority function one. A twin
// that would not fit shows the limit message and changes nothing; one that fits fills the budget
// exactly.
TEST(CtrlOutputFcts, TheTwinIsInsertedOnlyWhereItFitsAsTheListCountsItTable) {
  // The priorities fill the list first, the row names the function to be twinned. Whether it fits
  // depends on that function's own priority, since the twin inherits it.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> priorities;
    std::uint32_t row;
    bool inserted;
  };
  // With the limit of 4, priorities 0 and 1 take 2 + 1 = 3 places: a twin of the first would make
  // 5 and is refused, a twin of the second makes 4 and fits. A single 0 takes 2, and its twin
  // brings that to 4. Two zeros already take 4.
  const Case cases[] = {
      {"a high-priority twin into one free place", {0, 1}, 0, false},
      {"a low-priority twin into one free place", {0, 1}, 1, true},
      {"a high-priority twin into two free places", {0}, 0, true},
      {"a low-priority twin into no free place", {0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OFScope s;
    QrbTest::MessageBoxRecorder boxes;
    s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", 1);
    s.Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 4);
    s.Override(L"RESOURCE.MAX_OUTPUT_FCTS", 4);
    auto list = s.OFList();
    for (std::uint8_t priority : c.priorities) {
      Bo_ns::IBlockObject* made = s.OFs()->InsertNew(-1);
      ASSERT_NE(made, nullptr);
      // The function is already in the vector, so the size less one is its position and thus its
      // number.
      made->SetID(s.OFs()->Size() - 1, 0);
      dynamic_cast<Mpd_ns::IMPObject*>(made)->AsPM()->SetPropertyUInt8(L"Priority", priority);
    }
    list->UpdateObjectsList();
    ASSERT_TRUE(SelectRows(*list, {c.row}));
    // The action is on for one selected function even when its twin would not fit. Whether it fits
    // is decided on execution, which is what lets the user see a message.
    EXPECT_TRUE(list->IsActionEnabled(kActionInsertRightChannel)) << "enabled for one selected";
    const std::uint32_t before = s.OFs()->Size();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    list->GetActionList()->Find(kActionInsertRightChannel)->Execute();
    list->UpdateObjectsList();
    std::int32_t maximum = 0, used = 0;
    bool prioritising = false, anyLow = false;
    // The usage is asked from the model itself, so the check does not rest on the list's own
    // count.
    s.audio->GetOutputFctUsage(maximum, used, prioritising, anyLow);
    EXPECT_LE(used, maximum);
    if (c.inserted) {
      EXPECT_EQ(s.OFs()->Size(), before + 1);
      EXPECT_EQ(used, 4);
      EXPECT_TRUE(boxes.codes.empty());
      EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
      EXPECT_EQ(dynamic_cast<Mpd_ns::IMPObject*>(s.OFs()->GetByIndex(c.row + 1))->AsPM()->GetPropertyUInt8(L"Priority"),
                c.priorities[c.row]);
    } else {
      EXPECT_EQ(s.OFs()->Size(), before);
      // A refusal gives one message, and neither the functions nor the undo history change.
      EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxOutputFcts}));
      EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
    }
  }
}

// A paste that would pass the budget is refused as a whole: off, and asked for anyway it adds
// nothing and reports failure; one that fits brings every function with its priority.
TEST(CtrlOutputFcts, APasteOfFunctionsArrivesWholeOrNotAtAll) {
  OFScope s;
  s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", 1);
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 5);
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS", 5);
  auto list = s.OFList();
  // The low-priority function goes first, so row 0 takes one place and row 1 takes two, together 3
  // of the 5.
  for (std::uint8_t priority : {std::uint8_t{1}, std::uint8_t{0}}) {
    Bo_ns::IBlockObject* made = s.OFs()->InsertNew(-1);
    ASSERT_NE(made, nullptr);
    made->SetID(s.OFs()->Size() - 1, 0);
    dynamic_cast<Mpd_ns::IMPObject*>(made)->AsPM()->SetPropertyUInt8(L"Priority", priority);
  }
  list->UpdateObjectsList();
  ASSERT_EQ(list->GetUsed(), 3);
  ASSERT_TRUE(SelectRows(*list, {0, 1}));
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  list->ClearSelection(true);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Two places are free, while the two copied functions need 1 + 2 = 3. The low one alone would
  // fit, yet it must not arrive by itself.
  EXPECT_FALSE(list->IsActionEnabled(4)) << "three places for two free";
  EXPECT_FALSE(list->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.OFs()->Size(), 2u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  // The low-priority one alone fits.
  ASSERT_TRUE(SelectRows(*list, {0}));
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  list->ClearSelection(true);
  ASSERT_TRUE(list->IsActionEnabled(4));
  // The single low-priority copy raises the usage from 3 to 4 and lands at index 2, still with
  // priority 1.
  EXPECT_TRUE(list->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.OFs()->Size(), 3u);
  EXPECT_EQ(dynamic_cast<Mpd_ns::IMPObject*>(s.OFs()->GetByIndex(2))->AsPM()->GetPropertyUInt8(L"Priority"), 1u);
  EXPECT_EQ(list->GetUsed(), 4);
  EXPECT_EQ(OFListIDs(s.OFs()), OFListPositions(3));
}

// A function's signal is addressed by its range, not by the function's number: a condition that
// takes the last function's signal still names that function after a removal above it
// renumbers the list, and after the removal's undo.
TEST(CtrlOutputFcts, ASignalOfAFunctionStaysItsOwnThroughTheRenumbering) {
  OFScope s;
  s.Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", 0);
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 8);
  s.Override(L"RESOURCE.MAX_OUTPUT_FCTS", 8);
  auto list = s.OFList();
  OFScope::Add(*list, 3);
  // The pointer is kept to recognise the same function after the removal has moved it from index 2
  // to index 1.
  Mpd_ns::IOutputFct* last = s.OF(2);
  ASSERT_NE(last, nullptr);
  Mpd_ns::IAudioID* signal = last->AsSignalProvider()->GetAudioID(0, 0);
  ASSERT_NE(signal, nullptr);
  ASSERT_FALSE(signal->IsEmpty());
  // The first function's new condition takes the last one's signal.
  Bo_ns::IBOBaseVector* conditions = s.OF(0)->GetConditions();
  // The condition is added directly in the model and is fetched by the last index, as the default
  // condition stands before it.
  conditions->InsertNew(-1);
  conditions->RecalcIDs(0);
  auto* condition = dynamic_cast<Bo_ns::IQRBEditObject*>(conditions->GetByIndex(conditions->Size() - 1));
  auto* used = IDOf<Mpd_ns::TAudioID>(condition, L"Source1");
  ASSERT_NE(used, nullptr);
  used->AssignFrom(signal);
  // The address is kept as a number, so the later comparisons do not depend on either ID object
  // staying unchanged.
  const std::uint32_t value = used->GetValue();

  // The middle function is removed. The first one, which uses the signal, and the last one, which
  // provides it, both remain.
  ASSERT_TRUE(SelectRows(*list, {1}));
  ASSERT_TRUE(list->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.OFs()->Size(), 2u);
  ASSERT_EQ(s.OF(1), last);
  EXPECT_EQ(s.OFs()->GetByIndex(1)->GetID(), 1u) << "renumbered by position";
  EXPECT_EQ(used->GetValue(), value);
  EXPECT_EQ(last->AsSignalProvider()->GetAudioID(0, 0)->GetValue(), value) << "the signal keeps its address";
  s.app.Undo()->Undo();
  ASSERT_EQ(s.OFs()->Size(), 3u);
  EXPECT_EQ(OFListIDs(s.OFs()), OFListPositions(3));
  // After the undo the signal is read from whatever function now stands at index 2, so the check
  // also covers its return to the old place.
  EXPECT_EQ(s.OF(2)->AsSignalProvider()->GetAudioID(0, 0)->GetValue(), value);
}
