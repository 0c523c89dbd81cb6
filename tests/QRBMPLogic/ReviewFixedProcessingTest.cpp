// The processing lists of a sample device's audio system and the functions of a fixed
// processing, checked from outside: the action records each list offers, the row texts and
// icons, an Insert into a chain of several selected functions, the device-wide and per-chain
// limits after a removal and its undo, and the function list following its master when the
// fixed processing it shows goes away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// These ids do double duty: RvfEntry looks a catalogue entry up by one, and RvfChain reads the
// same numbers back from the "Type" property of a chain's functions, so an inserted id can be
// compared directly with the chain.
constexpr std::uint32_t kRvfEQ = 10, kRvfLimiter = 12, kRvfNoiseGate = 13, kRvfCompressor = 14,
                        kRvfExpander = 16, kRvfProfanity = 44;

// The clipboard's factory and container, so that a cut-paste removes the cut objects.
struct RvfClipboardHome {
  RvfClipboardHome() : container(factory.CreateECContainer()) {}
  // The container is released in the destructor body, which runs before the members are destroyed,
  // so the factory that made it still exists at that point.
  ~RvfClipboardHome() { factory.ReleaseECContainer(container); }
  // Must stay declared above container: members are initialised in declaration order, and the
  // constructor calls the factory to create the container.
  TMPCtrlFactory factory;
  IQRBEC_Container* container;
};

// Shared set-up of the tests below. Member order matters: the application comes first, the
// clipboard is built from home, and procs comes last so that it is destroyed first, while the
// clipboard and undo manager it was given still exist. Controllers a test makes are locals
// declared after the scope, so they go before it too.
struct RvfScope {
  RvfScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    // A missing device leaves audio null instead of crashing the constructor; the tests assert on
    // audio before they use anything else of the scope.
    audio = device ? device->GetAudio() : nullptr;
  }
  // Builds a ready-to-edit controller on the list behind the vector. A null vector gives a null
  // context. The controller receives a pointer to this scope's clipboard and to its undo manager,
  // so it must not outlive the scope.
  template <class T>
  std::unique_ptr<T> Make(Bo_ns::IBOBaseVector* vector) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(vector ? vector->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Adds a fixed processing through the controller's own Add action, so it is created the way an
  // edit would do it, and returns the last element of the vector, relying on Add appending.
  // Returns null when the action refuses or the element has another type. audio must not be null.
  Mpd_ns::IFixedProc* AddProc() {
    if (!procs) procs = Make<TEditControllerFixedProc>(audio->GetFixedProcs());
    if (!procs->ExecuteAction(1, nullptr)) return nullptr;
    Bo_ns::IBOBaseVector* vector = audio->GetFixedProcs();
    return dynamic_cast<Mpd_ns::IFixedProc*>(vector->GetByIndex(vector->Size() - 1));
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
  RvfClipboardHome home;
  // Takes the address of home's factory and its container pointer, so home has to be declared, and
  // therefore built, before this member.
  TQRBEditClipboard clipboard{&home.factory, home.container};
  // Empty until the first AddProc call, which creates it; tests that use it directly must call
  // AddProc first.
  std::unique_ptr<TEditControllerFixedProc> procs;
};

// Lookups for pending functions and for limit checks both come through here, so they use the same
// second argument and get comparable entries.
const Dspfunctions_ns::TDSPFunction* RvfEntry(std::uint32_t id) {
  return Dspfunctions_ns::DSPFunctionsInfo().FindFunction(id, 4);
}

// Reads the types from the data objects, not from a controller's rows, so the result is right even
// when a controller has not refreshed its list after an undo. proc must not be null.
std::vector<std::uint32_t> RvfChain(Mpd_ns::IFixedProc* proc) {
  std::vector<std::uint32_t> types;
  Bo_ns::IBOBaseVector* functions = proc->GetFcts();
  for (std::uint32_t i = 0; i < functions->Size(); ++i) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(functions->GetByIndex(i));
    // An element of an unexpected class is recorded as 0xFFFF instead of being skipped, so the
    // chain keeps its length and positions and the comparison fails visibly.
    types.push_back(object ? static_cast<std::uint32_t>(object->AsPM()->GetPropertyInt32(L"Type")) : 0xFFFF);
  }
  return types;
}

// Inserting takes two steps: the entry is made pending, then inserted at a place that depends on
// the selection. Returns false when the chain refuses the type. The pending entry is set even
// then.
bool RvfInsert(TEditControllerFixedProcFct& functions, std::uint32_t id) {
  functions.SetPendingFunction(RvfEntry(id));
  return functions.InsertPendingFunction();
}

struct RvfActionRow {
  std::uint32_t id;
  const wchar_t* name;
  const wchar_t* caption;
};

// Every listed record is there under its id with its name and caption; and no other id.
void RvfCheckActions(TQRBEditControllerBase& controller, const std::vector<RvfActionRow>& rows, const char* what) {
  TQRBECActionList* list = controller.GetActionList();
  // A fatal assertion returns from this helper only; the calling test carries on with its next
  // statement.
  ASSERT_NE(list, nullptr) << what;
  std::string records;
  // Collects what the list really holds, for example " 1:ECA_ADD 7:ECA_DEL", so a wrong count
  // shows which record is extra or absent. The wide names are narrowed character by character,
  // which suits the plain ASCII names used here.
  for (std::size_t i = 0; i < list->Count(); ++i)
    records += " " + std::to_string(list->At(i)->Tag) + ":" +
               std::string(list->At(i)->Name.begin(), list->At(i)->Name.end());
  EXPECT_EQ(list->Count(), rows.size()) << what << " has" << records;
  // Stops at the shorter of the two lists, so a count mismatch, already reported above, does not
  // lead to a read past the end.
  for (std::size_t i = 0; i < rows.size() && i < list->Count(); ++i) {
    TQRBECAction* action = list->At(i);
    EXPECT_EQ(action->Tag, rows[i].id) << what << " record " << i;
    EXPECT_EQ(action->Name, rows[i].name) << what << " record " << i;
    EXPECT_EQ(action->Caption, rows[i].caption) << what << " record " << i;
  }
}

}  // namespace

TEST(ReviewFixedProcessingLists, EachListOffersItsOwnActionRecordsInOrder) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  auto procs = s.Make<TEditControllerFixedProc>(s.audio->GetFixedProcs());
  auto inserts = s.Make<TEditControllerSwInserts>(s.audio->GetSwitchInserts());
  auto downmixes = s.Make<TEditControllerDownmix>(s.audio->GetDownmixes());
  RvfCheckActions(*procs,
                  {{1, L"ECA_ADD", L"Add"},
                   {7, L"ECA_DEL", L"Remove"},
                   {0, L"ECA_DUMMMY", L"-"},
                   {5, L"ECA_CUT", L"Cut"},
                   {3, L"ECA_COPY", L"Copy"},
                   {4, L"ECA_PASTE", L"Paste"},
                   {100, L"ECA_SOURCE_SEL", L"Source..."}},
                  "fixed processings");
  // The common ids 1, 7, 0, 5, 3 and 4 match those of the fixed processings although the names
  // differ, so the same action numbers drive both lists. The source selection differs: 101 here
  // against 100 there, and its caption has a space before the dots.
  RvfCheckActions(*inserts,
                  {{1, L"ECA_SRCADD", L"Add..."},
                   {7, L"ECA_SRCDEL", L"Remove"},
                   {0, L"ECA_SRCDUMMMY", L"-"},
                   {5, L"ECA_SRCCUT", L"Cut"},
                   {3, L"ECA_SRCCOPY", L"Copy"},
                   {4, L"ECA_SRCPASTE", L"Paste"},
                   {101, L"ECA_SOURCE_SEL", L"Source ..."}},
                  "switchable inserts");
  RvfCheckActions(*downmixes,
                  {{1, L"ECA_ADD", L"Add"},
                   {7, L"ECA_DEL", L"Remove"},
                   {0, L"ECA_DUMMMY", L"-"},
                   {5, L"ECA_CUT", L"Cut"},
                   {3, L"ECA_COPY", L"Copy"},
                   {4, L"ECA_PASTE", L"Paste"}},
                  "downmixes");
  EXPECT_FALSE(downmixes->IsActionEnabled(100)) << "no source selection for downmixes";
  EXPECT_EQ(inserts->GetControllerTypeID(), 0x112002Cu);
  EXPECT_EQ(downmixes->GetControllerTypeID(), 0x1120052u);

  Mpd_ns::IFixedProc* proc = s.AddProc();
  ASSERT_NE(proc, nullptr);
  auto functions = s.Make<TEditControllerFixedProcFct>(proc->GetFcts());
  RvfCheckActions(*functions,
                  {{2, L"ECA_INSERT", L"Insert"}, {7, L"ECA_DEL", L"Remove"}, {101, L"ECA_CONFIGURE", L"Configure..."}},
                  "functions");
  EXPECT_EQ(functions->GetElementTypeName(), L"Fixed Proc. Function");
  EXPECT_EQ(functions->GetControllerTypeID(), 0x112002Eu);
  EXPECT_EQ(functions->GetActionName(7), procs->GetActionName(7)) << "other ids as the base";
}

TEST(ReviewFixedProcessingLists, RowsShowPositionAndNameAndCopiesPasteWhileCutsOfTheListDoNot) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  auto procs = s.Make<TEditControllerFixedProc>(s.audio->GetFixedProcs());
  ASSERT_TRUE(procs->ExecuteAction(1, nullptr));
  ASSERT_TRUE(procs->ExecuteAction(1, nullptr));
  ASSERT_TRUE(procs->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* vector = s.audio->GetFixedProcs();
  ASSERT_EQ(vector->Size(), 3u);
  for (std::uint32_t row = 0; row < 3; ++row) {
    Bo_ns::IQRBEditObject* element = procs->GetElementAt(nullptr, row);
    ASSERT_NE(element, nullptr);
    // Indexes count from 0 but the shown position from 1: row 0 reads "1", row 2 reads "3".
    EXPECT_EQ(procs->GetElementText(element, 0), std::to_wstring(row + 1));
    EXPECT_EQ(procs->GetElementText(element, 1), element->GetName()) << "column 1 is the name";
    EXPECT_FALSE(procs->GetElementText(element, 1).empty());
    EXPECT_TRUE(procs->GetElementText(element, 2).empty());
  }
  // Remove, Copy, Cut and Source... need a selection; Add does not.
  procs->ClearSelection(true);
  // Paste, id 4, is left out of this loop because it also depends on what the clipboard holds; it
  // is checked after the copy and after the cuts.
  for (std::uint32_t id : {3u, 5u, 7u, 100u}) EXPECT_FALSE(procs->IsActionEnabled(id)) << id;
  EXPECT_TRUE(procs->IsActionEnabled(1));
  // A copy pastes into the same list as one more processing, one undo step; undone it goes.
  procs->SelectByIndex(1);
  for (std::uint32_t id : {3u, 5u, 7u, 100u}) EXPECT_TRUE(procs->IsActionEnabled(id)) << id;
  ASSERT_TRUE(procs->ExecuteAction(3, nullptr));
  ASSERT_TRUE(procs->IsActionEnabled(4));
  // Counted after the copy, so the difference checked below belongs to the paste alone.
  std::size_t steps = s.Steps();
  ASSERT_TRUE(procs->ExecuteAction(4, nullptr));
  EXPECT_EQ(vector->Size(), 4u);
  EXPECT_EQ(s.Steps(), steps + 1);
  // The undo goes straight to the manager, not through the controller, so the rows are refreshed
  // before they are selected by index again.
  s.app.Undo()->Undo();
  EXPECT_EQ(vector->Size(), 3u);
  // A cut of this list refuses the paste back; the switchable inserts take theirs back.
  procs->UpdateObjectsList();
  procs->ClearSelection(true);
  procs->SelectByIndex(0);
  ASSERT_TRUE(procs->ExecuteAction(5, nullptr));
  EXPECT_EQ(vector->Size(), 3u) << "a cut leaves its objects until the paste";
  // The two questions differ: the action is refused because the clipboard holds a cut, while
  // CanPasteAt still accepts the class.
  EXPECT_FALSE(procs->IsActionEnabled(4)) << "a cut fixed processing pasted back";
  EXPECT_TRUE(procs->CanPasteAt(nullptr)) << "still the listed class";
  auto inserts = s.Make<TEditControllerSwInserts>(s.audio->GetSwitchInserts());
  EXPECT_FALSE(inserts->CanPasteAt(nullptr)) << "fixed processings into the switchable inserts";
  ASSERT_TRUE(inserts->ExecuteAction(1, nullptr));
  ASSERT_TRUE(inserts->ExecuteAction(1, nullptr));
  inserts->ClearSelection(true);
  inserts->SelectByIndex(0);
  // This cut replaces the fixed processing on the clipboard. From here the paste into procs is
  // refused because of the class, no longer because of the cut.
  ASSERT_TRUE(inserts->ExecuteAction(5, nullptr));
  EXPECT_TRUE(inserts->IsActionEnabled(4)) << "the inserts paste without the cut test";
  EXPECT_FALSE(procs->IsActionEnabled(4)) << "a switchable insert into the fixed processings";
  steps = s.Steps();
  ASSERT_TRUE(inserts->ExecuteAction(4, nullptr));
  // Two inserts less the cut one plus the pasted one is 2; a lost object would give 1, a doubled
  // one 3.
  EXPECT_EQ(s.audio->GetSwitchInserts()->Size(), 2u) << "the cut one moved, none lost, none doubled";
  EXPECT_EQ(s.Steps(), steps + 1);
  // One undo must reverse both halves of the cut-paste. The count is 2 before and after, so a
  // half-undone step would show as 1 or 3.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.audio->GetSwitchInserts()->Size(), 2u) << "the cut-paste undone";
}

TEST(ReviewFixedProcessingFunctions, InsertWithSeveralSelectedStandsBeforeTheFirstAndOneUndoTakesItAway) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* proc = s.AddProc();
  ASSERT_NE(proc, nullptr);
  auto functions = s.Make<TEditControllerFixedProcFct>(proc->GetFcts());
  for (std::uint32_t id : {kRvfEQ, kRvfLimiter, kRvfNoiseGate}) {
    // An inserted function becomes the selection, and the next insert goes before the selected
    // one. Without clearing, EQ, limiter and noise gate would end up in reverse order; with
    // nothing selected, each is appended.
    functions->ClearSelection(true);
    ASSERT_TRUE(RvfInsert(*functions, id)) << id;
  }
  ASSERT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfLimiter, kRvfNoiseGate}));
  // Rows 2 and 3 selected: the new function takes row 2.
  functions->ClearSelection(true);
  // The calls add to the selection, and the indexes count from 0, so 1 and 2 are the limiter and
  // the noise gate. The chain 10, 12, 13 then becomes 10, 16, 12, 13.
  functions->SelectByIndex(1);
  functions->SelectByIndex(2);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(RvfInsert(*functions, kRvfExpander));
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfExpander, kRvfLimiter, kRvfNoiseGate}));
  EXPECT_EQ(s.Steps(), steps + 1) << "one step";
  ASSERT_EQ(functions->GetSelectedCount(), 1u) << "the new function is the selection";
  EXPECT_EQ(functions->GetFirstSelected(), functions->GetElementAt(nullptr, 1));
  s.app.Undo()->Undo();
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfLimiter, kRvfNoiseGate})) << "undone whole";

  // A type the chain refuses inserts nothing and records nothing.
  functions->UpdateObjectsList();
  functions->ClearSelection(true);
  // The pending entry decides both whether Insert is enabled and what gets inserted, so the
  // refusal is checked on both paths: the action is off, and a direct call returns false.
  functions->SetPendingFunction(RvfEntry(kRvfLimiter));
  EXPECT_FALSE(functions->IsActionEnabled(2)) << "MaxPerProc 1 present";
  const std::size_t before = s.Steps();
  EXPECT_FALSE(functions->InsertPendingFunction());
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfLimiter, kRvfNoiseGate}));
  EXPECT_EQ(s.Steps(), before);
  functions->SetPendingFunction(nullptr);
  EXPECT_FALSE(functions->IsActionEnabled(2)) << "no pending entry";

  // The rows: the type's text, the entry's ticks and icon.
  Bo_ns::IQRBEditObject* limiter = functions->GetElementAt(nullptr, 1);
  ASSERT_NE(limiter, nullptr);
  const Dspfunctions_ns::TDSPFunction* entry = RvfEntry(kRvfLimiter);
  ASSERT_NE(entry, nullptr);
  // The expected ticks and icon come from the catalogue entry, not from fixed numbers, so a change
  // in the catalogue does not break the test.
  EXPECT_EQ(functions->GetElementText(limiter, 1),
            std::to_wstring(entry->Resources.values[Mpd_ns::TDSPResource::TICKS]));
  EXPECT_EQ(functions->GetImageIndex(limiter, 0), entry->Icon);
  EXPECT_EQ(functions->GetImageIndex(limiter, 1), -1);
  EXPECT_TRUE(functions->GetElementText(limiter, 2).empty());
  EXPECT_NE(functions->GetElementText(limiter, 0), functions->GetElementText(functions->GetElementAt(nullptr, 0), 0))
      << "the limiter and the EQ read differently";

  // Removing two selected functions is one step; undone both are back in order.
  functions->ClearSelection(true);
  // The two rows are deliberately not adjacent: once index 0 is gone, the noise gate moves from 2
  // to 1, so removal has to follow the objects and not their old indexes. The undo has to put them
  // back on both sides of the limiter.
  functions->SelectByIndex(0);
  functions->SelectByIndex(2);
  const std::size_t removeSteps = s.Steps();
  ASSERT_TRUE(functions->ExecuteAction(7, nullptr));
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfLimiter}));
  EXPECT_EQ(s.Steps(), removeSteps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfLimiter, kRvfNoiseGate}));
}

TEST(ReviewFixedProcessingFunctions, LimitsFollowRemovalsAndTheirUndo) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* first = s.AddProc();
  Mpd_ns::IFixedProc* second = s.AddProc();
  ASSERT_TRUE(first && second);
  // Two controllers on separate chains of one device, so that a limit counted over the device can
  // be told from one that holds within a chain.
  auto one = s.Make<TEditControllerFixedProcFct>(first->GetFcts());
  auto two = s.Make<TEditControllerFixedProcFct>(second->GetFcts());
  ASSERT_TRUE(RvfInsert(*one, kRvfProfanity));
  one->ClearSelection(true);
  ASSERT_TRUE(RvfInsert(*one, kRvfExpander));
  ASSERT_EQ(RvfChain(first), (std::vector<std::uint32_t>{kRvfProfanity, kRvfExpander}));

  struct Row {
    const char* what;
    TEditControllerFixedProcFct* chain;
    std::uint32_t id;
    bool allowed;
  };
  auto check = [](const std::vector<Row>& rows, const char* when) {
    for (const Row& row : rows) {
      // Starts as the opposite of the expected answer, so a CanAddFunction that left its output
      // untouched would fail the check.
      bool allowed = !row.allowed;
      row.chain->CanAddFunction(RvfEntry(row.id), allowed);
      EXPECT_EQ(allowed, row.allowed) << when << ": " << row.what;
    }
  };
  // The four cases separate the rules: a device-wide limit blocks the other chain as well, the
  // exclusion between compressor and expander works only inside one chain, and a MaxPerDevice of 0
  // means no limit, not none allowed.
  check({{"profanity delay, MaxPerDevice reached on the device", two.get(), kRvfProfanity, false},
         {"compressor beside the expander", one.get(), kRvfCompressor, false},
         {"compressor in the other chain", two.get(), kRvfCompressor, true},
         {"EQ, MaxPerDevice 0", two.get(), kRvfEQ, true}},
        "both in the first chain");

  // The profanity delay removed from the first chain frees the device's place.
  one->ClearSelection(true);
  // The expander was still selected from its insertion, so the selection is cleared first;
  // otherwise the removal would take both functions.
  one->SelectByIndex(0);
  ASSERT_TRUE(one->ExecuteAction(7, nullptr));
  ASSERT_EQ(RvfChain(first), (std::vector<std::uint32_t>{kRvfExpander}));
  check({{"profanity delay in the other chain", two.get(), kRvfProfanity, true},
         {"profanity delay back into the first", one.get(), kRvfProfanity, true}},
        "the profanity delay removed");
  // The removal undone counts it again.
  s.app.Undo()->Undo();
  // Nothing is called on the second controller between the checks, yet its answer must change from
  // allowed back to refused as the device's content changes.
  ASSERT_EQ(RvfChain(first), (std::vector<std::uint32_t>{kRvfProfanity, kRvfExpander}));
  check({{"profanity delay in the other chain", two.get(), kRvfProfanity, false}}, "the removal undone");

  // The expander removed lifts its exclusion; the insert of the compressor then works.
  one->UpdateObjectsList();
  one->ClearSelection(true);
  one->SelectByIndex(1);
  ASSERT_TRUE(one->ExecuteAction(7, nullptr));
  check({{"compressor without the expander", one.get(), kRvfCompressor, true}}, "the expander removed");
  one->ClearSelection(true);
  EXPECT_TRUE(RvfInsert(*one, kRvfCompressor));
  EXPECT_EQ(RvfChain(first), (std::vector<std::uint32_t>{kRvfProfanity, kRvfCompressor}));
}

TEST(ReviewFixedProcessingFunctions, TheFunctionListLetsGoOfAFixedProcessingThatIsRemoved) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* first = s.AddProc();
  Mpd_ns::IFixedProc* second = s.AddProc();
  ASSERT_TRUE(first && second);
  {
    // This controller lives only inside the block. The two functions it inserts stay in the data
    // of the second processing, where the slave finds them later.
    auto fill = s.Make<TEditControllerFixedProcFct>(second->GetFcts());
    ASSERT_TRUE(RvfInsert(*fill, kRvfEQ));
    fill->ClearSelection(true);
    ASSERT_TRUE(RvfInsert(*fill, kRvfNoiseGate));
  }
  // Built by hand instead of through Make because it gets no context of its own: what it shows
  // comes from its context master.
  auto slave = std::make_unique<TEditControllerFixedProcFct>(nullptr, nullptr);
  slave->Initialize();
  slave->SetEditMode(cmEdit);
  slave->SetUndoManager(s.app.Undo());
  slave->SetContextMaster(s.procs.get());
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  // Index 1 is the second processing added. Selecting it in the master is enough to move the slave
  // there; no update call on the slave is needed.
  s.procs->SelectByIndex(1);
  ASSERT_EQ(slave->GetFixedProc(), second);
  EXPECT_EQ(slave->GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(slave->GetMaxFunctions(), 10);
  // The selected processing removed: the list shows nothing of it, and Insert is off.
  ASSERT_TRUE(s.procs->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.audio->GetFixedProcs()->Size(), 1u);
  // Only the pointer value is compared; second has left the list here and is not dereferenced
  // again.
  EXPECT_NE(slave->GetFixedProc(), second) << "still on the removed fixed processing";
  // The first processing has an empty chain, so 0 rows is right whether the master now selects it
  // or nothing.
  EXPECT_EQ(slave->GetElementCount(nullptr, false, false), 0u);
  // What the master selects now (the remaining processing, or nothing) the list shows.
  Mpd_ns::IFixedProc* shown = s.procs->GetSelectedCount() ? first : nullptr;
  EXPECT_EQ(slave->GetFixedProc(), shown);
  slave->SetPendingFunction(RvfEntry(kRvfEQ));
  // With a valid entry pending, Insert depends on the context alone: on with a processing shown,
  // off without one.
  EXPECT_EQ(slave->IsActionEnabled(2), shown != nullptr);
  // The removal undone: selected again, the processing shows its two functions.
  s.app.Undo()->Undo();
  ASSERT_EQ(s.audio->GetFixedProcs()->Size(), 2u);
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(1);
  // The restored processing is recognised by its chain, not by comparing it with the old pointer,
  // so the check does not require undo to bring back the same object.
  ASSERT_NE(slave->GetFixedProc(), nullptr);
  EXPECT_EQ(RvfChain(slave->GetFixedProc()), (std::vector<std::uint32_t>{kRvfEQ, kRvfNoiseGate}));
  EXPECT_EQ(slave->GetElementCount(nullptr, false, false), 2u);
  // The EQ entry set before the undo is still pending, so having a processing again is enough to
  // turn Insert on.
  EXPECT_TRUE(slave->IsActionEnabled(2));
}

TEST(ReviewFixedProcessingLists, ACopiedFixedProcessingPastesWithItsChain) {
  RvfScope s;
  ASSERT_NE(s.audio, nullptr);
  Mpd_ns::IFixedProc* proc = s.AddProc();
  ASSERT_NE(proc, nullptr);
  auto functions = s.Make<TEditControllerFixedProcFct>(proc->GetFcts());
  ASSERT_TRUE(RvfInsert(*functions, kRvfEQ));
  functions->ClearSelection(true);
  ASSERT_TRUE(RvfInsert(*functions, kRvfNoiseGate));
  s.procs->UpdateObjectsList();
  s.procs->ClearSelection(true);
  s.procs->SelectByIndex(0);
  ASSERT_TRUE(s.procs->ExecuteAction(3, nullptr));
  ASSERT_TRUE(s.procs->ExecuteAction(4, nullptr));
  Bo_ns::IBOBaseVector* vector = s.audio->GetFixedProcs();
  ASSERT_EQ(vector->Size(), 2u);
  auto* pasted = dynamic_cast<Mpd_ns::IFixedProc*>(vector->GetByIndex(1));
  ASSERT_NE(pasted, nullptr);
  // A different object with an equal chain, while the original keeps its own, shows that the
  // functions were copied and not moved or shared.
  EXPECT_NE(pasted, proc);
  EXPECT_EQ(RvfChain(pasted), (std::vector<std::uint32_t>{kRvfEQ, kRvfNoiseGate})) << "the copy's chain";
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfNoiseGate})) << "the original's chain";
  // Undoing the paste must remove the copy together with its chain and leave the original's two
  // functions alone.
  s.app.Undo()->Undo();
  EXPECT_EQ(vector->Size(), 1u);
  EXPECT_EQ(RvfChain(proc), (std::vector<std::uint32_t>{kRvfEQ, kRvfNoiseGate}));
}
