// The virtual mixers of a real network device end to end: a second mixer added, the first one
// renamed with its snapshot group, settings of both changed (one cut to its field), a timer
// added and given a preset time, each edit undoing to the byte-equal project; the project is saved and opened again in
// every format with the same mixers and settings, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Looks only at the device with index 0. A null project, or an object there that is no
// IBaseDevice, gives null, which MixerOf passes on and MixerRecord turns into a line of its own.
IBaseDevice* MixerFirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The number is the mixer's own, counted from 0. An object that is not a TVirtualMixer gives null,
// just as a missing device does.
TVirtualMixer* MixerOf(IMPProject* project, std::uint8_t number) {
  IBaseDevice* device = MixerFirstDevice(project);
  return device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(number)) : nullptr;
}

// One line per mixer of the first device with its name, settings and lists.
std::wstring MixerRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = MixerFirstDevice(project);
  if (!device) return L"<no device>";
  std::wstring text;
  TMPObjectVec* mixers = device->GetVirtualMixers();
  for (std::uint32_t i = 0; i < mixers->Size(); ++i) {
    auto* mixer = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(i));
    if (!mixer) {
      text += L"<no real mixer>\n";
      continue;
    }
    // The group is read as a property by name, so a mixer without it shows as '?' in the record.
    auto* group = mixer->GetPropertyObjectAs<Bo_ns::TBVarString2>(L"SnapshotGroup");
    text += L"mixer '" + mixer->GetName() + L"' group '" + (group ? group->GetText() : L"?") + L"'";
    // Mixers are numbered by their block IDs, so the number is left out where a format keeps none;
    // otherwise equal projects would give different records.
    if (blockIDs) text += Platform::FormatW(L" number %u", mixer->GetMixerNumber());
    // The order matters: the test searches for FaderSpeed, OptPrepReset and TalkAttenuation as one
    // piece of text directly after the number.
    for (const wchar_t* name : {L"FaderSpeed", L"OptPrepReset", L"TalkAttenuation", L"ssopLoadMode",
                                L"DefaultDimLevel", L"WakeOnAny", L"PFL2Reset"})
      text += Platform::FormatW(L" %s=%u", name, mixer->GetPropertyUInt32(name));
    text += Platform::FormatW(L" timers %u snapshot options %u", mixer->GetTimers()->Size(),
                              mixer->GetSnapshotOptions()->Size());
    // A timer of another type gets no entry here but is still counted in the number of timers
    // above.
    for (std::uint32_t t = 0; t < mixer->GetTimers()->Size(); ++t)
      if (auto* timer = dynamic_cast<TMixerTimer*>(mixer->GetTimers()->GetByIndex(t)))
        text += L" timer '" + timer->AsEO()->GetName() +
                Platform::FormatW(L"' preset %d", timer->GetPropertyInt32(L"PresetTime"));
    text += Platform::FormatW(L" channels %d faders %d consoles %d\n",
                              mixer->GetFaderChannels()->GetCount(), mixer->GetFaders()->GetCount(),
                              mixer->GetConsoleNets()->GetCount());
  }
  return text;
}

}  // namespace

// Edit runs each callback, undoes it and runs it a second time. The callbacks therefore look their
// mixer up by number on every run and keep no pointer from outside, as an object made in the first
// run does not outlast the undo.
TEST(ScenarioMixer, TheMixersOfADeviceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // A fatal check, because the callbacks below use mixer 0 without testing it for null.
  ASSERT_NE(MixerOf(build.Project(), 0), nullptr) << "the device has no real mixer";

  EXPECT_TRUE(build.Edit(L"Add mixer \"Studio\"", [&] {
    IVirtualMixer* added = MixerFirstDevice(build.Project())->AddVirtualMixer();
    auto* mixer = dynamic_cast<TVirtualMixer*>(added);
    // The number must be 1 in the second run too, so the undo has to free the number as well as
    // remove the mixer.
    return mixer && mixer->GetMixerNumber() == 1 && mixer->SetLabel(L"Studio");
  }));
  EXPECT_TRUE(build.Edit(L"Rename mixer 1 to \"Main\"", [&] {
    // Only the label is set here; the record further down expects the snapshot group to read
    // 'Main' as well.
    return MixerOf(build.Project(), 0)->SetLabel(L"Main");
  }));
  EXPECT_TRUE(build.Edit(L"Set the fader speed of \"Main\"", [&] {
    // 20 is binary 10100; its low four bits are 0100, which is 4. Each setter must report a
    // change, also in the second run, so the undo must have put the former values back.
    TVirtualMixer* mixer = MixerOf(build.Project(), 0);
    // 20 does not fit the four bits: 4 is stored.
    return mixer->SetPropertyUInt8(L"FaderSpeed", 20) == Bo_ns::PROP_SET_CHANGED &&
           mixer->GetPropertyUInt8(L"FaderSpeed") == 4 &&
           mixer->SetPropertyUInt8(L"TalkAttenuation", 30) == Bo_ns::PROP_SET_CHANGED &&
           mixer->SetPropertyUInt8(L"OptPrepReset", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Set the snapshot load mode of \"Studio\"", [&] {
    TVirtualMixer* mixer = MixerOf(build.Project(), 1);
    return mixer->SetPropertyUInt8(L"ssopLoadMode", 5) == Bo_ns::PROP_SET_CHANGED &&
           mixer->SetPropertyUInt32(L"WakeOnAny", 1) == Bo_ns::PROP_SET_CHANGED &&
           mixer->SetPropertyUInt8(L"PFL2Reset", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Add a timer to \"Main\"", [&] {
    TVirtualMixer* mixer = MixerOf(build.Project(), 0);
    auto* timers = dynamic_cast<TMPObjectVec*>(mixer->GetTimers());
    // The list is saved into the open undo step before the timer goes in, so that the undo has its
    // former state to return to.
    build.Project()->GetUndoManager()->SaveObject(timers, L"Insert", L"", L"");
    // The 1 is the ID by which the next edit finds this timer with GetByID.
    IMPObject* timer = GetOrAddElement(timers, 1, -1);
    return timer && timer->AsEO()->SetLabel(L"Show");
  }));
  // A value the timer's class adds, kept beside the timer's own fields.
  EXPECT_TRUE(build.Edit(L"Set the preset time of \"Show\"", [&] {
    auto* timer = dynamic_cast<TMixerTimer*>(MixerOf(build.Project(), 0)->GetTimers()->GetByID(1));
    if (!timer) return false;
    // Here the timer itself is saved, not its list, since only a value inside it changes.
    build.Project()->GetUndoManager()->SaveObject(timer, L"Change", L"", L"");
    return timer->SetPropertyInt32(L"PresetTime", 5400) == Bo_ns::PROP_SET_CHANGED;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = MixerRecord(project);
  // Searching from the name to the third setting ties the values to this mixer. The stored 4 is
  // expected, not the 20 that was set.
  EXPECT_NE(record.find(L"mixer 'Main' group 'Main' number 0 FaderSpeed=4 OptPrepReset=1 "
                        L"TalkAttenuation=30"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"mixer 'Studio' group 'Studio' number 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"ssopLoadMode=5"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"timer 'Show' preset 5400"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The flag is handed on so that a form without block IDs is compared by records without mixer
  // numbers.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "Mixer", [](IMPProject* opened, bool blockIDs) {
    return MixerRecord(opened, blockIDs);
  });
  // Asked last, so that errors logged during the edits, the save and the open all count.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
