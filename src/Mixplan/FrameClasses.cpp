/*
 * Keeps one registry entry per frame class name and connects data classes to those entries.
 * FindFrameClass creates an entry at the first request, so a name can be referred to before
 * anything can build it; RegisterFrameClass later puts a factory into that same entry, and
 * TFrameClass::Create runs it. RegisterFrameTable calls the registration functions in a fixed
 * order, in which a later one replaces the factory of an earlier one under the same name, and then
 * gives the application an entry and a caption for every row of the table.
 */
#include "Mixplan/FrameClasses.h"

#include <map>
#include <memory>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DeviceLinkFrame.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/HWDefFrame.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/LogicListFrames.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/SelectorFrames.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "Mixplan/SynchronisationNetFrm.h"
#include "Mixplan/UserFrm.h"
#include "Mixplan/VirtualKeysFrm.h"
#include "Mixplan/WebAppConfigFrm.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/FaderChannelFrame.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/WizardFrms/WizTXSwitchFrm.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GeneralData.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/RDConsoleNets.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"

// The wizard's pages over ordinary frames.
#include "Mixplan/WizardFrms/WizMPIOConfigFrm.h"

namespace Mixplan {

namespace {

// A function-local static is built at the first call, so registration works however early it
// starts. Entries are held by pointer and none is erased here, so a TFrameClass pointer that was
// handed out stays valid until the program's statics are destroyed.
std::map<std::wstring, std::unique_ptr<TFrameClass>>& Classes() {
  static std::map<std::wstring, std::unique_ptr<TFrameClass>> classes;
  return classes;
}

}  // namespace

// Returns null while no factory is set or when the factory returns null, so callers have to check.
// AfterConstruction runs on the finished object, after the constructors of the concrete frame;
// calling the factory directly would leave that step out.
TBaseFrame* TFrameClass::Create(QWidget* owner) const {
  if (!factory_) return nullptr;
  TBaseFrame* frame = factory_(owner);
  if (frame) frame->AfterConstruction();
  return frame;
}

// Does not return null: an unknown name gets a new entry without a factory. A misspelt name
// therefore raises no error but ends in an entry whose Create returns null. Names are compared
// exactly, including upper and lower case.
TFrameClass* FindFrameClass(const std::wstring& name) {
  auto& classes = Classes();
  auto found = classes.find(name);
  if (found == classes.end())
    found = classes.emplace(name, std::make_unique<TFrameClass>(name)).first;
  return found->second.get();
}

// The last registration under a name wins. The entry itself stays the same object and only its
// factory is exchanged, so pointers obtained earlier, by FindFrameClass for instance, build the
// new frame from then on.
TFrameClass* RegisterFrameClass(const std::wstring& name, TFrameFactory factory) {
  TFrameClass* frameClass = FindFrameClass(name);
  frameClass->SetFactory(std::move(factory));
  return frameClass;
}

// Gives null for a null pointer, for a frame class of another type and for an entry that is not
// built yet, so one test of the result covers all three.
const TFrameClass* BuiltFrameClass(const Qrbapp::FrameClass* frameClass) {
  const auto* own = dynamic_cast<const TFrameClass*>(frameClass);
  return own && own->IsBuilt() ? own : nullptr;
}

// Several data classes may share a frame: TIOConfig, TIOChannel and TOutputRouting all lead to
// TIOConfigFrm. Each data class has a single row, and a new row should keep to that, since the
// rows are applied one after the other.
const std::vector<TFrameTableRow>& GetFrameTable() {
  using namespace Mpd_ns;
  // Frame names are plain text that nothing checks against the registrations; each must equal the
  // name its frame is registered under. The rows store the addresses of the class IDs, so an ID
  // listed here has to live as long as the table.
  static const std::vector<TFrameTableRow> table{
      {&CLSID_TIOUnit, L"THWDefFrm", L"Hardware"},
      {&CLSID_TLogicFct, L"TLogicFctsFrm", L"Logic Functions"},
      {&CLSID_TClockLogic, L"TClockLogicFrm", L"Clock Logics"},
      {&CLSID_TLogicDelay, L"TLogicDelayFrm", L"Logic Delays"},
      {&CLSID_TLevelDetect, L"TLevelDetectFrm", L"Level Detects"},
      {&CLSID_TScript, L"TScriptFrm", L"Scripts"},
      {&CLSID_TSelectorLogic, L"TSelectorLogicFrm", L"Selector Logics"},
      {&CLSID_TOutputFct, L"TOutputFctsFrm", L"Output Functions"},
      {&CLSID_TOFCondition, L"TOutputFctsFrm", L"Super Output Functions"},
      {&CLSID_TFixedProc, L"TFixedProcFrm", L"Fixed Processing"},
      {&CLSID_TSuperOutputFct, L"TSOFsFrm", L"Super Output Functions"},
      {&CLSID_TSOFSource, L"TSOFsFrm", L"Super Output Functions"},
      {&CLSID_TFaderCh, L"TFaderChannelFrm", L"Fader Channels"},
      {&CLSID_TFader, L"TChannelAssignmentFrm", L"Channel Assignment"},
      {&CLSID_TPotControl, L"TPotControlFrm", L"Potentiometer Control"},
      {&CLSID_TDeviceLink, L"TDeviceLinkFrm", L"Linked Devices"},
      {&CLSID_TConsoleNet, L"TConsoleNetFrm", L"Console"},
      {&CLSID_TDownmix, L"TDownMixFrm", L"5.1 Downmix"},
      {&CLSID_TMPProject, L"TProjectFrm", L""},
      {&CLSID_TIOConfig, L"TIOConfigFrm", L""},
      {&CLSID_TIOChannel, L"TIOConfigFrm", L""},
      {&CLSID_TOutputRouting, L"TIOConfigFrm", L""},
      {&CLSID_TGlobalData, L"TGlobalControlFrm", L""},
      {&CLSID_TTalkbackSystem, L"TTalkbackFrm", L""},
      {&CLSID_TTalkbackMember, L"TTalkbackFrm", L""},
      {&CLSID_TDeviceLinks, L"TDeviceLinkFrm", L""},
      {&CLSID_TVirtualMixer, L"TVirtualMixerFrm", L""},
      {&CLSID_TRDConsoleNets, L"TConsoleNetFrm", L""},
      {&CLSID_TAudio, L"TAudioSystemFrm", L""},
      {&CLSID_TTFTScheme, L"TTFTConfigFrm", L""},
      {&CLSID_TTFTControl, L"TTFTConfigFrm", L""},
      {&CLSID_TTFTView, L"TTFTConfigFrm", L""},
      {&CLSID_TTFTContainerType, L"TTFTConfigFrm", L"View Container Type"},
      {&CLSID_TTFTContainerTypes, L"TTFTContainerTypesFrm", L"View Container"},
      {&CLSID_TAdministration, L"TAdministrationFrm", L""},
      {&CLSID_TKeyCarrierCollector, L"TVirtualKeysFrm", L""},
      {&CLSID_TThirdPartyDevice, L"TDummyDeviceFrm", L""},
      {&CLSID_TUnsupportedDevice, L"TDummyDeviceFrm", L""},
      {&CLSID_TCloneDevice, L"TCloneDeviceFrm", L""},
      {&Bo_ns::ClassID_TQRBResultInfo, L"TMessageFrm", L""},
      {&CLSID_TGeneralData, L"TGeneralSettingsFrm", L"General2"},
      {&CLSID_TVirtualKeysCarrier, L"TVirtualKeysFrm", L"Virtual Keys"},
      {&CLSID_TControlLink, L"TControlLinkFrm", L"Control Links"},
      {&CLSID_TScriptLUA, L"TScriptLUAFrm", L"Custom Functions"},
      {&CLSID_TColorCode, L"TColorCodeFrm", L""},
      {&CLSID_TAutomixGroup, L"TVirtualMixerFrm", L""},
  };
  return table;
}

// The order of the calls is part of the result, because RegisterFrameClass overwrites. Moving a
// specialised frame ahead of the list page that uses the same name would bring the plain list page
// back.
void RegisterFrameTable(Mpd_ns::TMP5App& app) {
  // Comes first, as several later registrations build on these pages, host them or take over their
  // names.
  RegisterMainListPages();
  // The logic list and selector frames on every start, after the list pages they build on.
  RegisterLogicListFrames();
  RegisterSelectorFrames();
  RegisterWizardFrames();
  // The wizard's monitoring, buses and on-air switch pages.
  RegisterWizardBusPages();
  RegisterIOConfigFrame();
  RegisterVirtualMixerFrames();
  // After the list pages: the device and audio system frames host the pages of their names.
  RegisterDeviceFrames();
  RegisterTalkbackFrame();
  RegisterProjectFrame();
  RegisterFaderChannelFrame();
  // A device's hardware, after the list pages it hosts.
  RegisterHWDefFrame();
  RegisterDeviceLinkFrame();
  // The consoles of a device.
  RegisterConsoleNetFrame();
  // The project's settings frames, after the list pages they take the place of.
  RegisterProjectSettingsFrames();
  // The snapshot and restriction frames, in place of the list pages registered before them.
  RegisterSnapshotFrames();
  // The wizard's pages that embed the I/O configuration and restrictions frames.
  RegisterWizardFramePages();
  // The device pages' frames, in place of the list frames and empty pages of their names.
  RegisterUserFrame();
  RegisterVirtualKeysFrame();
  RegisterWebAppFrames();
  RegisterSynchronisationFrame();
  // Each row passes on the registry entry by pointer, not a finished factory. A name that none of
  // the calls above registered still gets an entry here, only one that cannot create a frame until
  // a factory is set.
  for (const TFrameTableRow& row : GetFrameTable())
    app.SetGUIEditorInfo(row.dataClass, Qrbapp::TMPFrameInfo(FindFrameClass(row.frameClass), row.caption));
}

}  // namespace Mixplan
