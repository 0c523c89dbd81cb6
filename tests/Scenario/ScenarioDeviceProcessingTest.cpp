// The processing lists of a real network device with an AIO-8, edited through their controllers:
// a fixed processing with an EQ and a limiter inserted from the cost table (the limiter before
// the EQ), a 5.1 downmix whose first source takes an AIO-8 stereo input (its first two rows
// fill), and a switchable insert. Each is one edit that undoes to the byte-equal project; the
// project is saved and opened again with the same objects, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioDeviceProcessingCase {

// Builds a project with one device and one unit, then changes its audio lists in a chain of edits,
// each of which attaches a short-lived controller to one list and acts through it. The builder
// undoes and repeats each edit, so the lambdas look up device, lists and unit again on every run
// instead of keeping pointers. Order matters: the functions need the fixed processing made before
// them, and the downmix needs the input already stereo. A text record of the lists is then checked
// for content and compared across the save.
constexpr std::uint32_t kProcessingAIO8 = 1101;

// A null project or a first entry that is no device gives null, which ProcessingAudio passes on.
IBaseDevice* ProcessingDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

IAudio* ProcessingAudio(IMPProject* project) {
  IBaseDevice* device = ProcessingDevice(project);
  return device ? device->GetAudio() : nullptr;
}

// The project must not be null, as its undo manager is taken here. Call this before the
// controller's first action, so that the action is recorded in the project's own undo history.
template <class T>
void AttachProcessing(T& controller, Bo_ns::IBlockObject* context, IMPProject* project) {
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(context, true, nullptr);
  controller.SetUndoManager(project->GetUndoManager());
}

// The fixed processings with their function types, the downmixes with their sources and the
// switchable inserts.
std::wstring ProcessingRecord(IMPProject* project) {
  std::wstring text;
  IAudio* audio = ProcessingAudio(project);
  // Without an audio system the record is empty, so the searches for expected lines in the test
  // fail instead of crashing.
  if (!audio) return text;
  Bo_ns::IBOBaseVector* procs = audio->GetFixedProcs();
  for (std::uint32_t i = 0; i < procs->Size(); ++i) {
    auto* proc = dynamic_cast<IFixedProc*>(procs->GetByIndex(i));
    text += Platform::FormatW(L"fixed processing %u:", i);
    // An entry of another type leaves proc null; the loop then ends at once and the line shows
    // only its heading.
    for (std::uint32_t f = 0; proc && f < proc->GetFcts()->Size(); ++f) {
      auto* function = dynamic_cast<IMPObject*>(proc->GetFcts()->GetByIndex(f));
      // A function that is no project object is written as -1, so it still holds its place in the
      // order.
      text += Platform::FormatW(L" %d", function ? function->AsPM()->GetPropertyInt32(L"Type") : -1);
    }
    text += L"\n";
  }
  Bo_ns::IBOBaseVector* downmixes = audio->GetDownmixes();
  for (std::uint32_t i = 0; i < downmixes->Size(); ++i) {
    auto* downmix = dynamic_cast<IDownmix*>(downmixes->GetByIndex(i));
    text += Platform::FormatW(L"downmix %u:", i);
    for (std::uint32_t k = 0; downmix && k < downmix->GetMCSources()->Size(); ++k)
      text += Platform::FormatW(L" 0x%08X", downmix->GetMCSources()->GetValueAt(k));
    text += L"\n";
  }
  text += Platform::FormatW(L"switchable inserts %u\n", audio->GetSwitchInserts()->Size());
  return text;
}

TEST(ScenarioDeviceProcessing, ProcessingListsEditedThroughTheControllersUndoAndSurviveTheSaveAndTheOpen) {
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterModelParamTypes();
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // The 10 is the unit's ID, by which the later edits find it with GetIOUnit(10).
  ASSERT_NE(build.InsertUnit(0, kProcessingAIO8, 10), nullptr);

  EXPECT_TRUE(build.Edit(L"A fixed processing", [&] {
    IMPProject* project = build.Project();
    Qrbobjedit::TEditControllerFixedProc procs(nullptr, nullptr);
    AttachProcessing(procs, ProcessingAudio(project)->GetFixedProcs()->GetBlockObject(), project);
    // The size of exactly 1 also holds when the edit is repeated, because the undo in between has
    // emptied the list again.
    return procs.ExecuteAction(1, nullptr) && ProcessingAudio(project)->GetFixedProcs()->Size() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"An EQ, and a limiter inserted before it", [&] {
    IMPProject* project = build.Project();
    auto* proc = dynamic_cast<IFixedProc*>(ProcessingAudio(project)->GetFixedProcs()->GetByIndex(0));
    if (!proc) return false;
    Qrbobjedit::TEditControllerFixedProcFct functions(nullptr, nullptr);
    AttachProcessing(functions, proc->GetFcts()->GetBlockObject(), project);
    const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
    const auto mask = static_cast<std::uint32_t>(functions.GetDSPMask());
    // Each insertion takes the function set pending just before it, so the pending function is set
    // anew for the second one.
    functions.SetPendingFunction(table.FindFunction(10, mask));
    if (!functions.InsertPendingFunction()) return false;
    // Selecting row 0, the EQ just inserted, makes it the place of the next insertion: the list
    // goes from 10 to 12 10.
    functions.ClearSelection(true);
    functions.SelectByIndex(0);
    functions.SetPendingFunction(table.FindFunction(12, mask));
    // This proves that both functions are there but not their order, which the record shows at the
    // end.
    return functions.InsertPendingFunction() && proc->GetFcts()->Size() == 2 && proc->CountFctsOfType(12) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"The AIO-8's first input made a stereo pair", [&] {
    IMPProject* project = build.Project();
    IIOUnit* unit = ProcessingDevice(project)->GetIOUnit(10);
    auto* channel = unit ? dynamic_cast<IMPChannel*>(unit->GetChannels()->GetByIndex(0)) : nullptr;
    // The downmix edit relies on this step, as it gives up unless the channel's audio ID has the
    // stereo format.
    return channel && ProcessingAudio(project)->SetStereo(channel, true);
  }));
  EXPECT_TRUE(build.Edit(L"A downmix whose first source is an AIO-8 stereo input", [&] {
    IMPProject* project = build.Project();
    IAudio* audio = ProcessingAudio(project);
    Qrbobjedit::TEditControllerDownmix downmixes(nullptr, nullptr);
    AttachProcessing(downmixes, audio->GetDownmixes()->GetBlockObject(), project);
    if (!downmixes.ExecuteAction(1, nullptr)) return false;
    auto* downmix = dynamic_cast<IDownmix*>(audio->GetDownmixes()->GetByIndex(0));
    IIOUnit* unit = ProcessingDevice(project)->GetIOUnit(10);
    auto* channel = unit ? dynamic_cast<TIOChannel*>(unit->GetChannels()->GetByIndex(0)) : nullptr;
    if (!downmix || !channel) return false;
    TAudioID input = channel->GetAudioID(0);
    EXPECT_EQ(input.GetFormat(), AUDIOFMT_STEREO) << "the AIO-8's first input pair";
    // EXPECT_EQ only reports and carries on, and an ASSERT cannot be used in a lambda that returns
    // bool, so the edit is ended by hand.
    if (input.GetFormat() != AUDIOFMT_STEREO) return false;
    Qrbobjedit::TEditControllerAudioSourceMC sources(nullptr, nullptr);
    AttachProcessing(sources, dynamic_cast<Bo_ns::IBlockObject*>(downmix->GetMCSources()), project);
    sources.ClearSelection(true);
    // The selected row is the one AssignSource fills first.
    sources.SelectByIndex(0);
    EXPECT_GE(downmix->GetMCSources()->Size(), 2u);
    // One assignment of a stereo input fills two rows: row 0 must hold exactly the input's ID,
    // while row 1 only has to be non-zero.
    return sources.AssignSource(&input) && downmix->GetMCSources()->GetValueAt(0) == input.GetValue() &&
           downmix->GetMCSources()->GetValueAt(1) != 0;
  }));
  EXPECT_TRUE(build.Edit(L"A switchable insert", [&] {
    IMPProject* project = build.Project();
    Qrbobjedit::TEditControllerSwInserts inserts(nullptr, nullptr);
    AttachProcessing(inserts, ProcessingAudio(project)->GetSwitchInserts()->GetBlockObject(), project);
    return inserts.ExecuteAction(1, nullptr);
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = ProcessingRecord(project);
  // Type 12 was inserted ahead of type 10, so the heading is followed by 12 and then 10.
  EXPECT_NE(record.find(L"fixed processing 0: 12 10"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"switchable inserts 1"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  // The record holds no block IDs, so the flag that asks for them is ignored and the same text is
  // compared each time.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "DeviceProcessing",
                                    [](IMPProject* opened, bool) { return ProcessingRecord(opened); });
  // Checked last, so that errors logged while saving and opening count too.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioDeviceProcessingCase
