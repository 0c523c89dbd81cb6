// The processing lists of a device's audio system under the built-in sample database: fixed
// processings, switchable inserts and 5.1 downmixes at their limits, their paste rules and
// source selection; and the functions of one fixed processing: which function types may join
// the chain, Insert and drops as one undo step each, reordering and Configure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// These ids serve two sides: FixedProcEntry looks a table entry up by them, and
// FixedProcChainTypes returns the same numbers from the Type property of the functions in a chain,
// so both can be compared directly.
constexpr std::uint32_t kFpEQ = 10, kFpLimiter = 12, kFpNoiseGate = 13, kFpCompressor = 14, kFpExpander = 16,
                        kFpSine = 31, kFpProfanity = 44;

// Holds one running application with one net device, and the clipboard that the controllers made
// here share. The member order matters: members are destroyed in reverse, so procs goes before the
// clipboard and the application whose undo manager it was given. Controllers a test declares after
// its scope are gone before it for the same reason.
struct FixedProcScope {
  FixedProcScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    // Stays null when no device could be added, so a test asserts audio before it asks for a list.
    audio = device ? device->GetAudio() : nullptr;
  }
  // Makes a controller ready for editing on one list. The context is the block object of the
  // vector, not the vector itself; a null vector gives a controller without a context. Every
  // controller made here gets the same clipboard and undo manager, so copying in one and pasting
  // in another works, and their steps land in one history.
  template <class T>
  std::unique_ptr<T> Controller(Bo_ns::IBOBaseVector* vector, TQRBEditCtrlBaseInit* init = nullptr) {
    auto controller = std::make_unique<T>(nullptr, init);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(vector ? vector->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // A new fixed processing added through its list; its function list as a controller.
  Mpd_ns::IFixedProc* AddFixedProc() {
    // The list controller is made on the first call and kept, so procs is null until then. Tests
    // that use s.procs directly must have called AddFixedProc before.
    if (!procs) procs = Controller<TEditControllerFixedProc>(audio->GetFixedProcs());
    // Action 1 is Add. The result is read from the end of the list, which relies on Add appending;
    // a refused Add gives null.
    if (!procs->ExecuteAction(1, nullptr)) return nullptr;
    Bo_ns::IBOBaseVector* vector = audio->GetFixedProcs();
    return dynamic_cast<Mpd_ns::IFixedProc*>(vector->GetByIndex(vector->Size() - 1));
  }
  std::unique_ptr<TEditControllerFixedProcFct> Functions(Mpd_ns::IFixedProc* proc) {
    auto controller = Controller<TEditControllerFixedProcFct>(proc ? proc->GetFcts() : nullptr);
    return controller;
  }
  // Tests take this count just before an action and compare it afterwards, so steps recorded by
  // their preparations do not matter.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerFixedProc> procs;
};

// The 4 is the same value the function list is expected to report as its DSP mask. The entry
// belongs to the table, so callers must not change or delete it, even where a drop needs the const
// cast away.
const Dspfunctions_ns::TDSPFunction* FixedProcEntry(std::uint32_t id) {
  return Dspfunctions_ns::DSPFunctionsInfo().FindFunction(id, 4);
}

std::vector<std::uint32_t> FixedProcChainTypes(Mpd_ns::IFixedProc* proc) {
  std::vector<std::uint32_t> types;
  Bo_ns::IBOBaseVector* functions = proc->GetFcts();
  for (std::uint32_t i = 0; i < functions->Size(); ++i) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(functions->GetByIndex(i));
    // An element that is no IMPObject still gets a place, with 0xFFFF as its type. The result
    // keeps the length and order of the chain, and a comparison fails at that place instead of the
    // test crashing.
    types.push_back(object ? static_cast<std::uint32_t>(object->AsPM()->GetPropertyInt32(L"Type")) : 0xFFFF);
  }
  return types;
}

// Inserts the entry's function through the pending choice; the selection decides the place.
bool FixedProcInsertEntry(TEditControllerFixedProcFct& functions, std::uint32_t id) {
  // The pending choice is set anew for each call, and the result is false when the insertion is
  // refused, for example on a full chain.
  functions.SetPendingFunction(FixedProcEntry(id));
  return functions.InsertPendingFunction();
}

// Stands in for the audio source window: it opens nothing and only counts the calls and keeps the
// last device and source handed to it. The pointers are kept for comparison and are not owned.
class FixedProcPicker final : public IQRBAudioSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, IQRBAudioSourceLink*, Mpd_ns::IAudioID* current) override {
    ++setups;
    setupDevice = device;
    setupCurrent = current;
  }
  void ShowPopupForm() override { ++shown; }
  int setups = 0;
  int shown = 0;
  Mpd_ns::IBaseDevice* setupDevice = nullptr;
  Mpd_ns::IAudioID* setupCurrent = nullptr;
};

// What one list is expected to do: the name of its elements, how many it holds, and whether Paste
// is enabled after a cut from the same list.
struct FixedProcListCase {
  const wchar_t* typeName;
  std::int32_t limit;
  bool cutPastedBack;
};

// Fills the list to its limit and checks Add and Paste there, a copy below it and a cut.
template <class T>
void CheckProcessingList(FixedProcScope& s, Bo_ns::IBOBaseVector* vector, const FixedProcListCase& c) {
  // A failed ASSERT leaves only this helper, not the calling test, so the lists checked after this
  // one still run.
  ASSERT_NE(vector, nullptr) << c.typeName;
  // The action numbers used below are 1 for Add, 3 for Copy, 4 for Paste, 5 for Cut and 7 for
  // Delete. The limit must be at least 2, since the element at index 1 gets selected.
  auto controller = s.Controller<T>(vector);
  EXPECT_EQ(controller->GetElementTypeName(), c.typeName);
  EXPECT_EQ(controller->GetMaximum(), c.limit) << c.typeName << ": the sample database's limit";
  while (vector->Size() < static_cast<std::uint32_t>(c.limit))
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << c.typeName;
  EXPECT_FALSE(controller->IsActionEnabled(1)) << c.typeName;
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr)) << c.typeName;
  EXPECT_EQ(vector->Size(), static_cast<std::uint32_t>(c.limit));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr)) << c.typeName;
  // The two questions differ. CanPasteAt still says yes here although the list is full, because
  // the clipboard content suits the list; the enabled state of Paste also takes the free places
  // into account and says no.
  EXPECT_TRUE(controller->CanPasteAt(nullptr)) << c.typeName << ": its own class";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << c.typeName << ": no place for the paste";
  // A copy pastes into a free place, one step.
  controller->ClearSelection(true);
  // Deletes the neighbour of the copied element, so the copy's original stays in the list. With a
  // limit of 8 the list goes from 8 to 7, and the paste brings it back to 8.
  controller->SelectByIndex(1);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(controller->IsActionEnabled(4)) << c.typeName << ": a copy, one free place";
  // Taken after the deletion, so the difference of one below belongs to the paste alone.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr)) << c.typeName;
  EXPECT_EQ(vector->Size(), static_cast<std::uint32_t>(c.limit));
  EXPECT_EQ(s.Steps(), steps + 1);
  // Two copies do not fit into one place.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // SelectByIndex adds to the selection, so both elements are copied. With a limit of 8 the list
  // now holds 7, and 7 + 2 = 9 is one too many; for the downmixes it is 3 + 2 = 5 against 4.
  controller->SelectByIndex(1);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << c.typeName << ": two into one place";
  // A cut of this list.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  // The list was one below its limit before the cut, so there is room for the one element. Where
  // Paste is off here, the reason is the cut from the same list and not the limit.
  EXPECT_EQ(controller->IsActionEnabled(4), c.cutPastedBack) << c.typeName << ": a cut from this list";
  // Column 0 shows the position counted from one, so the element at index 1 reads 2.
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 1), 0), L"2");
}

}  // namespace

TEST(CtrlFixedProc, TheThreeListsKeepTheirLimitsForAddAndPaste) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  // The three calls share one device, clipboard and undo history. Each copies an element of its
  // own list before it first asks about Paste, so what the previous call left in the clipboard has
  // no influence.
  CheckProcessingList<TEditControllerFixedProc>(s, s.audio->GetFixedProcs(), {L"Fixed Processing", 8, false});
  CheckProcessingList<TEditControllerSwInserts>(s, s.audio->GetSwitchInserts(), {L"Switchable Inserts", 16, true});
  CheckProcessingList<TEditControllerDownmix>(s, s.audio->GetDownmixes(), {L"5.1 Downmix", 4, false});
}

TEST(CtrlFixedProc, FixedProcessingsAreRefusedInTheDownmixListAndTheCaptionsNameTheDevice) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  auto procs = s.Controller<TEditControllerFixedProc>(s.audio->GetFixedProcs());
  auto downmixes = s.Controller<TEditControllerDownmix>(s.audio->GetDownmixes());
  ASSERT_TRUE(procs->ExecuteAction(1, nullptr));
  ASSERT_TRUE(downmixes->ExecuteAction(1, nullptr));
  procs->SelectByIndex(0);
  ASSERT_TRUE(procs->ExecuteAction(3, nullptr));
  // The downmix list holds one of its four elements, so the refusal comes from the kind of object
  // in the clipboard and not from a lack of room.
  EXPECT_FALSE(downmixes->CanPasteAt(nullptr));
  EXPECT_FALSE(downmixes->IsActionEnabled(4));
  downmixes->SelectByIndex(0);
  ASSERT_TRUE(downmixes->ExecuteAction(3, nullptr));
  EXPECT_TRUE(downmixes->IsActionEnabled(4)) << "a copied downmix below the limit";
  // The clipboard now holds the downmix instead, and the refusal works the other way round, with
  // one of eight fixed processings present.
  EXPECT_FALSE(procs->IsActionEnabled(4));

  // The common start of both captions: the device type, then its description in quotation marks,
  // then a comma. The list's own title follows.
  const std::wstring device = s.device->GetDeviceTypeText() + L" \"" + s.device->AsMPO()->GetDescription(0) + L"\", ";
  EXPECT_EQ(procs->GetCaption(), device + L"Fixed Processings");
  EXPECT_EQ(downmixes->GetCaption(), device + L"5.1 Downmix");
  EXPECT_EQ(procs->GetControllerTypeID(), 0x112002Du);
  // A controller with neither Initialize nor a context must still answer: it gives a fixed caption
  // and keeps Add off.
  TEditControllerFixedProc none(nullptr, nullptr);
  EXPECT_EQ(none.GetCaption(), L"Fixed Processings (context object invalid)");
  EXPECT_FALSE(none.IsActionEnabled(1));
  // A downmix the tree shows gives its list; the factory makes each kind.
  for (std::uint32_t kind : {kCtrlTypeFixedProc, kCtrlTypeSwInserts, kCtrlTypeDownmix, kCtrlTypeFixedProcFct}) {
    TMPCtrlFactory factory;
    // The factory's result is cast to the common base so that a unique_ptr can own it. A kind the
    // factory does not make would show as null in the assertion below.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
  }
  EXPECT_TRUE(downmixes->ContainsObject(s.audio->GetDownmixes()->GetByIndex(0)));
  EXPECT_FALSE(downmixes->ContainsObject(s.audio->GetFixedProcs()->GetByIndex(0)));
}

TEST(CtrlFixedProc, SourceSelectionOpensTheAudioSourceWindowOnTheSelectedSource) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  FixedProcPicker picker;
  TQRBEditCtrlInitTypeSingleSource init;
  // Both controllers get the same init object and so the same picker, whose counters run on across
  // them. The picker and init are declared first and therefore outlive the controllers.
  init.sourceFrame = &picker;
  auto procs = s.Controller<TEditControllerFixedProc>(s.audio->GetFixedProcs(), &init);
  auto inserts = s.Controller<TEditControllerSwInserts>(s.audio->GetSwitchInserts(), &init);
  ASSERT_TRUE(procs->ExecuteAction(1, nullptr));
  ASSERT_TRUE(inserts->ExecuteAction(1, nullptr));
  ASSERT_TRUE(inserts->ExecuteAction(1, nullptr));
  // Cleared explicitly so that the check does not depend on what Add leaves selected.
  procs->ClearSelection(true);
  EXPECT_FALSE(procs->IsActionEnabled(100)) << "no selection";
  procs->SelectByIndex(0);
  EXPECT_TRUE(procs->IsActionEnabled(100));
  procs->SelectSource();
  EXPECT_EQ(picker.setups, 1);
  EXPECT_EQ(picker.shown, 1);
  EXPECT_EQ(picker.setupDevice, s.device);
  auto* proc = dynamic_cast<Mpd_ns::IMPObject*>(s.audio->GetFixedProcs()->GetByIndex(0));
  // The window must open on the source the selected processing has at that moment. If the Source
  // property holds no IAudioID, the cast gives null and the picker must have received null too.
  EXPECT_EQ(picker.setupCurrent, dynamic_cast<Mpd_ns::IAudioID*>(proc->AsPM()->GetPropertyObject(L"Source")));
  // Source ... of the switchable inserts needs exactly one of them.
  inserts->ClearSelection(true);
  inserts->SelectByIndex(0);
  inserts->SelectByIndex(1);
  EXPECT_FALSE(inserts->IsActionEnabled(101));
  // Called directly, past the enabled state, to show that SelectSource itself refuses two selected
  // inserts: the count stays at 1 from the fixed processing before.
  inserts->SelectSource();
  EXPECT_EQ(picker.setups, 1);
  inserts->ClearSelection(true);
  inserts->SelectByIndex(1);
  EXPECT_TRUE(inserts->IsActionEnabled(101));
  // The source action has its own number in each list: 100 for the fixed processings, 101 for the
  // switchable inserts. The other list's number stays off even with a valid selection.
  EXPECT_FALSE(inserts->IsActionEnabled(100));
  inserts->SelectSource();
  EXPECT_EQ(picker.setups, 2);
  // At the limit the inserts refuse a drag from elsewhere.
  while (s.audio->GetSwitchInserts()->Size() < 16) ASSERT_TRUE(inserts->ExecuteAction(1, nullptr));
  EXPECT_FALSE(inserts->IsActionEnabled(54));
  // The fixed processings hold one of eight, so the same action stays on there; the difference to
  // the inserts is the full list.
  EXPECT_TRUE(procs->IsActionEnabled(54));
}

TEST(CtrlFixedProcFct, CanAddFunctionWeighsAllowedTypesLimitsAndExclusions) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* first = s.AddFixedProc();
  Mpd_ns::IFixedProc* second = s.AddFixedProc();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto functions = s.Functions(first);
  EXPECT_EQ(functions->GetMaxFunctions(), 10);
  EXPECT_EQ(functions->GetDSPMask(), 4);
  EXPECT_GT(functions->GetAllowedList().Count(), 0u);
  EXPECT_EQ(functions->GetAllowedList().GetName(), L"ECAllowedProcs");
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpLimiter));
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpExpander));
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpProfanity));
  // A function type the device allows but the cost table does not know counts as excluded.
  Dspfunctions_ns::TDSPFunction unknown;
  unknown.FunctionID = 4;
  // No function of this type is in the chain, so MaxPerProc 1 is not reached and cannot be the
  // reason for the refusal.
  unknown.MaxPerProc = 1;
  struct Row {
    const char* what;
    const Dspfunctions_ns::TDSPFunction* entry;
    bool allowed;
  };
  // The chain holds three of its ten functions here, so none of the refusals in these rows comes
  // from the length of the chain. A MaxPerDevice of 0 means no limit on the device, not that none
  // is allowed.
  const Row rows[] = {
      {"no entry", nullptr, false},
      {"a type the device does not allow", FixedProcEntry(kFpSine), false},
      {"MaxPerProc 1 present", FixedProcEntry(kFpLimiter), false},
      {"excluded by the expander", FixedProcEntry(kFpCompressor), false},
      {"MaxPerDevice 0, the EQ", FixedProcEntry(kFpEQ), true},
      {"a type without entry", &unknown, false},
      {"the noise gate", FixedProcEntry(kFpNoiseGate), true},
  };
  for (const Row& row : rows) {
    // Starts with the opposite of the expected answer, so a call that leaves its output parameter
    // untouched fails the row. For the row without an entry it starts as true and must come back
    // false.
    bool allowed = !row.allowed;
    functions->CanAddFunction(row.entry, allowed);
    EXPECT_EQ(allowed, row.allowed) << row.what;
  }
  // MaxPerDevice 1: the profanity delay of the first chain counts on the device.
  auto others = s.Functions(second);
  // The second chain is still empty, so neither MaxPerProc nor an exclusion within it can refuse
  // the function. Only the one in the first chain, counted across the device, does.
  EXPECT_FALSE(others->CanAddFunction(FixedProcEntry(kFpProfanity))) << "MaxPerDevice reached";
  EXPECT_TRUE(others->CanAddFunction(FixedProcEntry(kFpCompressor))) << "no expander in this chain";
  // The chain at its limit takes nothing more, and Insert is off.
  while (first->GetFcts()->Size() < 10) ASSERT_TRUE(functions->ExecuteAction(1, nullptr));
  // The EQ was allowed with three functions in the chain and is refused with ten.
  EXPECT_FALSE(functions->CanAddFunction(FixedProcEntry(kFpEQ))) << "the chain at RESOURCE.MAX_FIXEDPROC_FKT";
  functions->SetPendingFunction(FixedProcEntry(kFpEQ));
  EXPECT_FALSE(functions->IsActionEnabled(2));
  // Insert is also called directly, since the enabled state alone would not keep code from adding
  // an eleventh function.
  EXPECT_FALSE(functions->InsertPendingFunction());
  EXPECT_EQ(first->GetFcts()->Size(), 10u);
  // The same table decides the drops.
  TQRBEditCtrlDragObject drag(nullptr, nullptr);
  // The drag carries the table entry itself, as a drag from a list of available functions would.
  // The cast is needed because AddSrcObject takes a pointer to a non-const object.
  drag.AddSrcObject(const_cast<Dspfunctions_ns::TDSPFunction*>(FixedProcEntry(kFpEQ)), false, nullptr);
  drag.TargetIndex = 1;
  // The return value is not the verdict: it is true here and also for the drop that is accepted in
  // the insert test. Whether the drop is allowed stands in drag.Accept.
  EXPECT_TRUE(functions->CanAcceptDrop(&drag));
  EXPECT_FALSE(drag.Accept);
  EXPECT_FALSE(functions->HandleDrop(&drag));
  EXPECT_EQ(first->GetFcts()->Size(), 10u);
  // Reordering stays open at the limit.
  EXPECT_TRUE(functions->IsActionEnabled(53));
  functions->ClearSelection(true);
  functions->SelectByIndex(0);
  TQRBEditCtrlDragObject* own = functions->GetDragObject(nullptr, 53, true, true);
  ASSERT_NE(own, nullptr);
  // For a move, the target is the index the function has afterwards. Moving index 0 to 2 turns a,
  // b, c into b, c, a, so the old first function is found at 2 and the old second one at 0.
  // Standing before the old index 2 would give b, a, c instead.
  own->TargetIndex = 2;
  own->SourcePos.index = 0;
  const std::vector<std::uint32_t> before = FixedProcChainTypes(first);
  ASSERT_TRUE(functions->HandleDrop(own));
  const std::vector<std::uint32_t> after = FixedProcChainTypes(first);
  EXPECT_EQ(after[2], before[0]);
  EXPECT_EQ(after[0], before[1]);
}

TEST(CtrlFixedProcFct, InsertAndDropsAreOneUndoStepEachAtThePlaceChosen) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* proc = s.AddFixedProc();
  ASSERT_NE(proc, nullptr);
  auto functions = s.Functions(proc);
  // Without a selection Insert appends.
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpEQ));
  // The selection decides the place of an insertion, so it is cleared before each further Insert
  // to make sure the function is appended.
  functions->ClearSelection(true);
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpLimiter));
  functions->ClearSelection(true);
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpNoiseGate));
  EXPECT_EQ(FixedProcChainTypes(proc), (std::vector<std::uint32_t>{kFpEQ, kFpLimiter, kFpNoiseGate}));
  // Column 1 shows the ticks the function costs, taken from the resources of its table entry.
  // Column 0 is only checked for some text.
  EXPECT_EQ(functions->GetElementText(functions->GetElementAt(nullptr, 1), 1),
            std::to_wstring(FixedProcEntry(kFpLimiter)->Resources.values[Mpd_ns::TDSPResource::TICKS]));
  EXPECT_FALSE(functions->GetElementText(functions->GetElementAt(nullptr, 1), 0).empty());
  // With row 2 selected the new function takes its place and row 2 moves down.
  functions->ClearSelection(true);
  functions->SelectByIndex(1);
  std::size_t steps = s.Steps();
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpCompressor));
  EXPECT_EQ(FixedProcChainTypes(proc), (std::vector<std::uint32_t>{kFpEQ, kFpCompressor, kFpLimiter, kFpNoiseGate}));
  ASSERT_EQ(s.Steps(), steps + 1);
  auto* last = dynamic_cast<Bo_ns::TUndoStep*>(s.app.Undo()->GetLastStep());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetName(), L"Insert Fixed Proc. Function");
  s.app.Undo()->Undo();
  EXPECT_EQ(FixedProcChainTypes(proc), (std::vector<std::uint32_t>{kFpEQ, kFpLimiter, kFpNoiseGate})) << "undone whole";
  // A drop of an entry on row 2 stands before the function there.
  functions->UpdateObjectsList();
  TQRBEditCtrlDragObject drag(nullptr, nullptr);
  drag.AddSrcObject(const_cast<Dspfunctions_ns::TDSPFunction*>(FixedProcEntry(kFpCompressor)), false, nullptr);
  // Index 1 is row 2, which holds the limiter. Unlike the move of a function within the chain,
  // this drop adds one: EQ, limiter, noise gate becomes EQ, compressor, limiter, noise gate.
  drag.TargetIndex = 1;
  EXPECT_TRUE(functions->CanAcceptDrop(&drag));
  EXPECT_TRUE(drag.Accept);
  steps = s.Steps();
  ASSERT_TRUE(functions->HandleDrop(&drag));
  EXPECT_EQ(FixedProcChainTypes(proc), (std::vector<std::uint32_t>{kFpEQ, kFpCompressor, kFpLimiter, kFpNoiseGate}));
  ASSERT_EQ(s.Steps(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(FixedProcChainTypes(proc), (std::vector<std::uint32_t>{kFpEQ, kFpLimiter, kFpNoiseGate}));
  // The first Insert undone leaves the chain empty.
  s.app.Undo()->Undo();
  // The two later insertions are already undone, so exactly three steps, one for each of the first
  // three functions, lead back to the empty chain.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_TRUE(FixedProcChainTypes(proc).empty());
}

TEST(CtrlFixedProcFct, ConfigureNeedsExactlyOneFunctionAndAsksTheOwner) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* proc = s.AddFixedProc();
  ASSERT_NE(proc, nullptr);
  auto functions = s.Functions(proc);
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpEQ));
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpLimiter));
  std::vector<Bo_ns::IQRBEditObject*> asked;
  functions->FOnBeginElementAction = [&asked](TQRBEditControllerBase*, std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
    // Only Configure is recorded; other actions pass through with true. The parameters and their
    // object count are checked first, because GetItem(0) needs at least one object.
    if (actionID == 101 && parameters && parameters->SrcObjects().Count() > 0)
      asked.push_back(parameters->SrcObjects().GetItem(0).TryGetEditObject());
    return true;
  };
  EXPECT_EQ(functions->GetActionName(101), L"Configure ...");
  functions->ClearSelection(true);
  EXPECT_FALSE(functions->IsActionEnabled(101)) << "none selected";
  // Row 0 exists, but a double click on it asks nothing while no function is selected.
  functions->DoElementDblClick(0, 0);
  EXPECT_TRUE(asked.empty());
  functions->SelectByIndex(0);
  functions->SelectByIndex(1);
  EXPECT_FALSE(functions->IsActionEnabled(101)) << "two selected";
  functions->ClearSelection(true);
  functions->SelectByIndex(1);
  EXPECT_TRUE(functions->IsActionEnabled(101));
  const std::vector<std::uint32_t> chain = FixedProcChainTypes(proc);
  functions->DoElementDblClick(1, 0);
  ASSERT_EQ(asked.size(), 1u);
  // The owner must receive the very object shown in row 1, so the pointers are compared and not
  // the function types.
  EXPECT_EQ(asked[0], functions->GetElementAt(nullptr, 1));
  EXPECT_EQ(FixedProcChainTypes(proc), chain) << "Configure itself changes nothing";
}

TEST(CtrlFixedProcFct, TheFunctionsFollowTheFixedProcessingSelectedInTheMaster) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* first = s.AddFixedProc();
  Mpd_ns::IFixedProc* second = s.AddFixedProc();
  ASSERT_NE(second, nullptr);
  auto functions = s.Functions(first);
  ASSERT_TRUE(FixedProcInsertEntry(*functions, kFpEQ));
  // Made by hand and not through Functions, because its context has to come from the master's
  // selection. It is declared after the scope, so it is destroyed before the master it follows.
  auto slave = std::make_unique<TEditControllerFixedProcFct>(nullptr, nullptr);
  slave->Initialize();
  slave->SetEditMode(cmEdit);
  slave->SetContextMaster(s.procs.get());
  // Cleared before each choice, since SelectByIndex adds to the selection and the slave is to
  // follow exactly one fixed processing.
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(1);
  EXPECT_EQ(slave->GetFixedProc(), second);
  EXPECT_EQ(slave->GetElementCount(nullptr, false, false), 0u);
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(0);
  EXPECT_EQ(slave->GetFixedProc(), first);
  EXPECT_EQ(slave->GetElementCount(nullptr, false, false), 1u);
  // The list of allowed types must also be filled when the context arrives through the master
  // instead of SetContext.
  EXPECT_GT(slave->GetAllowedList().Count(), 0u);
}

// A fixed processing whose chain holds a function of a device-wide limit pastes only where the
// device keeps within it: a copy beside its original is refused until the original lets go of
// the function; a cut from another device that has one is refused there, and pastes once that
// device's own is removed.
TEST(CtrlFixedProc, APasteThatWouldTakeTheDeviceOverAFunctionsLimitIsRefused) {
  FixedProcScope s;
  ASSERT_NE(s.audio, nullptr);
  const Dspfunctions_ns::TDSPFunction* profanity = FixedProcEntry(kFpProfanity);
  ASSERT_NE(profanity, nullptr);
  // The whole test rests on these two table values, one function with a device limit of 1 and one
  // without a limit. They are asserted first, so that a changed table fails here and not in a
  // paste check further down.
  ASSERT_EQ(profanity->MaxPerDevice, 1) << "the sample cost table";
  ASSERT_EQ(FixedProcEntry(kFpEQ)->MaxPerDevice, 0);
  Mpd_ns::IFixedProc* limited = s.AddFixedProc();
  Mpd_ns::IFixedProc* plain = s.AddFixedProc();
  ASSERT_TRUE(limited && plain);
  auto limitedFcts = s.Functions(limited);
  ASSERT_TRUE(FixedProcInsertEntry(*limitedFcts, kFpProfanity));
  // Makes the EQ follow the profanity delay. Later steps rely on this order: index 0 is the
  // function to delete, and the pasted chain is compared in full.
  limitedFcts->ClearSelection(true);
  ASSERT_TRUE(FixedProcInsertEntry(*limitedFcts, kFpEQ));
  auto plainFcts = s.Functions(plain);
  ASSERT_TRUE(FixedProcInsertEntry(*plainFcts, kFpEQ));
  Bo_ns::IBOBaseVector* vector = s.audio->GetFixedProcs();

  // The copy with the profanity delay: a second one on the device.
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(0);
  ASSERT_TRUE(s.procs->ExecuteAction(3, nullptr));
  // One delay on the device and one in the copy make two against a limit of 1. The list holds only
  // two of eight processings, so its own limit plays no part.
  EXPECT_FALSE(s.procs->CanPasteAt(nullptr));
  EXPECT_FALSE(s.procs->IsActionEnabled(4));
  const std::size_t steps = s.Steps();
  EXPECT_FALSE(s.procs->ExecuteAction(4, nullptr));
  EXPECT_EQ(vector->Size(), 2u);
  EXPECT_EQ(s.Steps(), steps) << "nothing recorded";
  // Copied with the plain one it is refused as well; the plain one alone pastes.
  s.procs->SelectByIndex(1);
  ASSERT_TRUE(s.procs->ExecuteAction(3, nullptr));
  EXPECT_FALSE(s.procs->IsActionEnabled(4)) << "both";
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(1);
  ASSERT_TRUE(s.procs->ExecuteAction(3, nullptr));
  EXPECT_TRUE(s.procs->CanPasteAt(nullptr));
  ASSERT_TRUE(s.procs->ExecuteAction(4, nullptr)) << "an EQ has no device limit";
  ASSERT_EQ(vector->Size(), 3u);
  // Takes the list back to the two original processings, which the following steps address by
  // index.
  s.app.Undo()->Undo();
  ASSERT_EQ(vector->Size(), 2u);

  // The original's profanity delay removed, the same clipboard content pastes.
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(0);
  ASSERT_TRUE(s.procs->ExecuteAction(3, nullptr));
  EXPECT_FALSE(s.procs->IsActionEnabled(4));
  limitedFcts->UpdateObjectsList();
  limitedFcts->ClearSelection(true);
  limitedFcts->SelectByIndex(0);
  ASSERT_TRUE(limitedFcts->ExecuteAction(7, nullptr));
  ASSERT_EQ(FixedProcChainTypes(limited), (std::vector<std::uint32_t>{kFpEQ}));
  // Nothing was copied again, so the answer follows the device's present functions: none there and
  // one in the clipboard stays within the limit of 1. Undoing the deletion must turn it back to a
  // refusal.
  EXPECT_TRUE(s.procs->IsActionEnabled(4)) << "the device holds no profanity delay now";
  s.app.Undo()->Undo();
  ASSERT_EQ(FixedProcChainTypes(limited), (std::vector<std::uint32_t>{kFpProfanity, kFpEQ}));
  EXPECT_FALSE(s.procs->IsActionEnabled(4)) << "the removal undone";

  // A second device with its own profanity delay refuses the first device's cut; without it,
  // the cut pastes there with its chain.
  Mpd_ns::IBaseDevice* other = s.app.AddNetDevice();
  ASSERT_TRUE(other && other != s.device && other->GetAudio());
  // AddFixedProc works only on the scope's own device, so the second device gets its controller
  // and its processing directly. Clipboard and undo manager are still the shared ones.
  auto otherProcs = s.Controller<TEditControllerFixedProc>(other->GetAudio()->GetFixedProcs());
  ASSERT_TRUE(otherProcs->ExecuteAction(1, nullptr));
  auto* otherProc = dynamic_cast<Mpd_ns::IFixedProc*>(other->GetAudio()->GetFixedProcs()->GetByIndex(0));
  ASSERT_NE(otherProc, nullptr);
  auto otherFcts = s.Functions(otherProc);
  ASSERT_TRUE(FixedProcInsertEntry(*otherFcts, kFpProfanity));
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(0);
  ASSERT_TRUE(s.procs->ExecuteAction(5, nullptr));
  // Functions are counted on the device that receives the paste: its own delay and the one in the
  // cut make two. That the cut comes from another device does not help.
  EXPECT_FALSE(otherProcs->CanPasteAt(nullptr)) << "a second profanity delay on the other device";
  EXPECT_FALSE(otherProcs->IsActionEnabled(4));
  otherFcts->UpdateObjectsList();
  otherFcts->ClearSelection(true);
  otherFcts->SelectByIndex(0);
  ASSERT_TRUE(otherFcts->ExecuteAction(7, nullptr));
  ASSERT_TRUE(otherProcs->IsActionEnabled(4)) << "the other device's delay removed";
  ASSERT_TRUE(otherProcs->ExecuteAction(4, nullptr));
  ASSERT_EQ(other->GetAudio()->GetFixedProcs()->Size(), 2u);
  // The paste lands behind the processing already there, at index 1, and brings both functions in
  // their old order.
  auto* pasted = dynamic_cast<Mpd_ns::IFixedProc*>(other->GetAudio()->GetFixedProcs()->GetByIndex(1));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(FixedProcChainTypes(pasted), (std::vector<std::uint32_t>{kFpProfanity, kFpEQ}));
}
