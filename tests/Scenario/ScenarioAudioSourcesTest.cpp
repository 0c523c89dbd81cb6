// Audio sources set through the controllers on a real network device with an AIO-8: an input
// dropped onto a fader channel, a channel made a clean feed, a stereo level detect filled from a
// program bus in one assignment, and an input dropped onto a fader layer's fixed insert. Each is
// one edit that undoes to the byte-equal project; the project is saved and opened again with the
// same sources, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioAudioSourcesCase {

// Goes to InsertUnit together with position 10, the same 10 by which InputOf asks the device for
// its unit; the two have to change together.
constexpr std::uint32_t kSourcesAIO8 = 1101;


// Looks the first network device up afresh on each call, so the helpers work alike on the edited
// project and on one read back from a file. A null project, or an element that is no IBaseDevice,
// gives null.
IBaseDevice* DeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// A null from DeviceOf is passed on, so code that may meet a project without a device tests the
// result, as SourcesRecord does.
IVirtualMixer* MixerOf(IMPProject* project) {
  IBaseDevice* device = DeviceOf(project);
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// Each step from device to unit to channel list passes a null on, and index is checked against
// Size first, so a missing unit or channel ends in a default TAudioID. index counts the unit's
// channels from zero: 2 is the third.
TAudioID InputOf(IMPProject* project, std::uint32_t index) {
  IBaseDevice* device = DeviceOf(project);
  IIOUnit* unit = device ? device->GetIOUnit(10) : nullptr;
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  auto* channel = channels && index < channels->Size() ? dynamic_cast<TIOChannel*>(channels->GetByIndex(index)) : nullptr;
  return channel ? channel->GetAudioID(0) : TAudioID();
}

// Reaches a source that an object keeps as a property. The result is null without an object, for
// an object that has no property manager, and for a property that is not a TAudioID, so one test
// at the caller covers all three.
TAudioID* AudioProperty(Bo_ns::IBlockObject* object, const wchar_t* name) {
  auto* manager = object ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(object) : nullptr;
  Bo_ns::IQRBClass* value = manager ? manager->GetPropertyObject(name, true) : nullptr;
  return value ? dynamic_cast<TAudioID*>(value) : nullptr;
}

// A drag of one audio ID from another control onto a row.
struct ScenarioAudioDrag {
  // Puts the drag in the state it has over the row: the ID as source, row as target index and the
  // controller's own element there as the object hit. The element is asked for here, so Attach
  // must have run before. id goes in by address and has to outlive the drag.
  ScenarioAudioDrag(Qrbobjedit::TQRBEditControllerBase& over, TAudioID& id, std::int32_t row)
      : drag(&control, nullptr) {
    drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&id), false, nullptr);
    drag.TargetIndex = row;
    drag.AddHitObject(over.GetElementAt(nullptr, static_cast<std::uint32_t>(row)), false, row, nullptr);
  }
  // Only its address matters: it stands for the control the drag comes from, one that differs from
  // the target.
  int control = 0;
  Qrbobjedit::TQRBEditCtrlDragObject drag;
};

// Makes a controller that was built without a control ready for edits. project must be the one
// context belongs to, because its undo manager is where the controller's changes have to be
// recorded for the edit to be undone.
template <class T>
void Attach(T& controller, Bo_ns::IBlockObject* context, IMPProject* project) {
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(context, true, nullptr);
  controller.SetUndoManager(project->GetUndoManager());
}

// Looks at the first level detect only, which is enough for the single one the test inserts. An
// empty list gives null, and SourcesRecord then leaves out the detect lines.
ILevelDetect* DetectOf(IMPProject* project) {
  IBaseDevice* device = DeviceOf(project);
  Bo_ns::IBOBaseVector* detects = device ? device->GetLogic()->GetLevelDetects() : nullptr;
  return detects && detects->Size() ? dynamic_cast<ILevelDetect*>(detects->GetByIndex(0)) : nullptr;
}

// The mixer fills a local list and the first entry's object is returned. Without a mixer the list
// stays empty and the result is null, which the fader edit uses as its sign of failure.
ILayer* FirstLayerOf(IMPProject* project) {
  IVirtualMixer* mixer = MixerOf(project);
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  if (mixer) mixer->FillLayerList(&layers);
  return layers.Count() ? dynamic_cast<ILayer*>(layers.GetItem(0).TryGetEditObject()) : nullptr;
}

// What of the sources must survive: each channel's source and clean feed, the level detect's
// channels and the first layer's insert.
std::wstring SourcesRecord(IMPProject* project) {
  std::wstring text;
  IVirtualMixer* mixer = MixerOf(project);
  for (std::int32_t i = 0; mixer && i < mixer->GetFaderChannels()->GetCount(); ++i) {
    auto* channel = dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetAt(i));
    if (!channel) continue;
    // A source of 0 is written like any other, so a lost source changes the line rather than
    // dropping it.
    text += Platform::FormatW(L"channel %u source 0x%08X cleanfeed %u\n", channel->GetFaderChID(),
                              channel->GetSourceAudioID(),
                              channel->AsMPO()->AsPM()->GetPropertyUInt8(L"CleanFeed", true));
  }
  // A missing detect or insert shortens the text, so the comparison with the earlier record fails
  // on that too.
  if (ILevelDetect* detect = DetectOf(project))
    for (std::uint32_t i = 0; i < detect->GetMCSources()->Size(); ++i)
      text += Platform::FormatW(L"detect source %u 0x%08X\n", i, detect->GetMCSources()->GetValueAt(i));
  if (ILayer* layer = FirstLayerOf(project))
    if (TAudioID* insert = AudioProperty(layer->AsMPO()->AsBO(), L"InsertSource"))
      text += Platform::FormatW(L"insert 0x%08X\n", insert->GetValue());
  return text;
}

// The edits build on each other: the drop and the clean feed need the two channels, the level
// detect needs the bus, and the fixed insert needs the layer that comes with the fader. Each
// lambda looks its objects up again from build.Project() and carries no pointer over from the edit
// before.
TEST(ScenarioAudioSources, SourcesSetThroughTheControllersUndoAndSurviveTheSaveAndTheOpen) {
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterModelParamTypes();
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kSourcesAIO8, 10), nullptr);

  EXPECT_TRUE(build.Edit(L"Two fader channels and a program bus", [&] {
    IVirtualMixer* mixer = MixerOf(build.Project());
    if (!mixer || !mixer->InsertFaderChannel(-1) || !mixer->InsertFaderChannel(-1)) return false;
    return mixer->InsertBus() != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"A fader with the first channel on its layer A", [&] {
    IMPProject* project = build.Project();
    IVirtualMixer* mixer = MixerOf(project);
    IFader* fader = mixer->InsertFaders(1);
    auto* channel = dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
    // The layer is checked here because the last edit uses it without a test of its own.
    return fader && channel && fader->SetLayerChannel(0, channel, nullptr) && FirstLayerOf(project);
  }));
  EXPECT_TRUE(build.Edit(L"An AIO-8 input dropped onto the second channel", [&] {
    IMPProject* project = build.Project();
    Qrbobjedit::TEditControllerFaderChs channels(nullptr, nullptr);
    Attach(channels, MixerOf(project)->GetFaderChannels()->AsBO(), project);
    TAudioID input = InputOf(project, 2);
    ScenarioAudioDrag over(channels, input, 1);
    // QueryDropHandler decides on drag.Accept, and HandleDrop runs only after a yes, as in a real
    // drag. The source is then read back from row 1, the second channel.
    channels.QueryDropHandler(&over.drag);
    return over.drag.Accept && channels.HandleDrop(&over.drag) &&
           dynamic_cast<IFaderCh*>(channels.GetElementAt(nullptr, 1))->GetSourceAudioID() == input.GetValue();
  }));
  EXPECT_TRUE(build.Edit(L"The first channel made a clean feed", [&] {
    IMPProject* project = build.Project();
    Qrbobjedit::TEditControllerFaderChs channels(nullptr, nullptr);
    Attach(channels, MixerOf(project)->GetFaderChannels()->AsBO(), project);
    // The action works on the selection, so exactly the first row is selected before its
    // parameters are made. The result shows up later as "cleanfeed 1" in the record.
    channels.ClearSelection(true);
    channels.SelectByIndex(0);
    Qrbobjedit::TQRBEditCtrlDragObject* parameters = channels.CreateActionParams(106, nullptr, true, true);
    parameters->SetParam(L"Value", true);
    return channels.ExecuteAction(106, parameters);
  }));
  EXPECT_TRUE(build.Edit(L"A stereo level detect filled from the program bus", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* detects = DeviceOf(project)->GetLogic()->GetLevelDetects();
    // The list is saved before the insertion, so that undo brings back the list without the new
    // detect.
    project->GetUndoManager()->SaveObject(detects->GetBlockObject(), L"Insert", L"", L"");
    auto* detect = dynamic_cast<ILevelDetect*>(detects->InsertNew(-1));
    if (!detect) return false;
    // Set before the sources are assigned, since the check at the end of this edit expects a
    // second channel to be filled.
    detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", 1);
    // Takes the last program bus. There has to be at least one, as Size() - 1 wraps round at zero;
    // the first edit provides it.
    ISumBus* bus = dynamic_cast<ISumBus*>(DeviceOf(project)->GetAudio()->GetPgmBuses()->GetByIndex(
        DeviceOf(project)->GetAudio()->GetPgmBuses()->Size() - 1));
    auto* stereo = bus ? dynamic_cast<TAudioID*>(bus->AsSignalProvider()->GetAudioID(0, 0)) : nullptr;
    if (!stereo || stereo->GetFormat() != AUDIOFMT_STEREO) return false;
    // A copy of the whole stereo ID, so the assignment does not get hold of the bus's own.
    TAudioID left(*stereo);
    Qrbobjedit::TEditControllerAudioSourceMC sources(nullptr, nullptr);
    Attach(sources, dynamic_cast<Bo_ns::IBlockObject*>(detect->GetMCSources()), project);
    sources.ClearSelection(true);
    sources.SelectByIndex(0);
    // Only row 0 is selected, yet entry 1 must be set too and differ from the assigned ID: one
    // assignment filled both channels, and the second is not a repeat of the first.
    return sources.AssignSource(&left) && detect->GetMCSources()->GetValueAt(1) != 0 &&
           detect->GetMCSources()->GetValueAt(1) != left.GetValue();
  }));
  EXPECT_TRUE(build.Edit(L"An AIO-8 input dropped onto the first layer's fixed insert", [&] {
    IMPProject* project = build.Project();
    Qrbobjedit::TEditControllerFixedInsert inserts(nullptr, nullptr);
    Attach(inserts, MixerOf(project)->AsMPO()->AsBO(), project);
    TAudioID input = InputOf(project, 4);
    ScenarioAudioDrag over(inserts, input, 0);
    inserts.QueryDropHandler(&over.drag);
    if (!over.drag.Accept || !inserts.HandleDrop(&over.drag)) return false;
    // Reads the insert from the layer's property, not from the controller, so the drop is proven
    // to have reached the project.
    TAudioID* insert = AudioProperty(FirstLayerOf(project)->AsMPO()->AsBO(), L"InsertSource");
    return insert && insert->GetValue() == input.GetValue();
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = SourcesRecord(project);
  // Comparing records only shows that they agree. These two checks make sure that there is a clean
  // feed and a second detect channel to lose.
  EXPECT_NE(record.find(L"cleanfeed 1"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"detect source 1"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  // The block ID flag is ignored, so the JSON form is held to the same full record as the binary
  // one.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "AudioSources",
                                    [](IMPProject* opened, bool) { return SourcesRecord(opened); });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioAudioSourcesCase
