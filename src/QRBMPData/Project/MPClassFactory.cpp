/*
 * Teaches the class broker to build the model's objects from a class ID, and undoes that again. A
 * table pairs each class ID with a create function, a printable name and an optional
 * type-definition function; RegisterMPTypes hands its rows to the broker and notes in one shared
 * state which IDs it added. UnregisterMPTypes uses that state to remove those same IDs and to give
 * the item-ID classes back to the framework. The empty IDs, the logic monitor factory and the DSP
 * function information are set up and torn down in the same pair of calls.
 */
#include "QRBMPData/Project/MPClassFactory.h"

#include <set>

#include "Platform/DebugSink.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/CloneFinalizer.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/UnitInterfaceRules.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBDSPData/DSPPluginID.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/ColorRef.h"
#include "QRBMPData/Global/FontInfo.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Global/WebConfig.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/StreamNameID.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/IOUnitRouting.h"
#include "QRBMPData/IOUnit/MPDataHWInfo.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/GlobalLabel.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SelectorLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicMonitor.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/IOUnit/LocationName.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/IOConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Audio/SnapshotType.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/IOUnit/ThirdPartyUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Panel/FaderEncoder.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IQRBClass;
using Bo_ns::TQRBClassInfo;

// Built when the program loads, destroyed in reverse order at its end.
Bo_ns::ttyp_u TypeObjectLabel(&Bo_ns::VarString2ClassID,
                              Bo_ns::MakeVarStringParams(L"", 16, 100, &Bo_ns::CharsAllValid));
// These type objects sit at namespace scope, so within this file they are built from top to
// bottom. The order relative to other source files is not fixed by the language: a static
// initialiser elsewhere must not rely on them being ready.
Bo_ns::ttyp_u TypeUTF8Text16(&Bo_ns::VarString2ClassID,
                             Bo_ns::MakeVarStringParams(L"", 16, 64, &Bo_ns::CharsAllValid));
Bo_ns::ttyp_u TypeText30(&Bo_ns::VarString2ClassID,
                         Bo_ns::MakeVarStringParams(L"", 30, 0, &Bo_ns::CharsAllValid));
// Differs from the other string types here in two ways: its text parameter is "Device" instead of
// an empty string, and it uses the CharsHostName filter where they accept characters through
// CharsAllValid.
Bo_ns::ttyp_u TypeDeviceLabel(&Bo_ns::VarString2ClassID,
                              Bo_ns::MakeVarStringParams(L"Device", 16, 44, &Bo_ns::CharsHostName));
// The one type in this group that is not built on VarString2ClassID; it names its own class and
// passes default parameters.
Bo_ns::ttyp_u TypePassword(&Bo_ns::ClassID_TPassword, Bo_ns::TQRBVarParam());
Bo_ns::ttyp_u TypeUTF8TextBig(&Bo_ns::VarString2ClassID,
                              Bo_ns::MakeVarStringParams(L"", 32768, 80, &Bo_ns::CharsAllValid));

// The empty IDs start as null and are handled by RegisterMPTypes and UnregisterMPTypes, so code
// that runs before registration or after its removal must not dereference them.
ILogicID* EmptyLogicIDs[4] = {nullptr, nullptr, nullptr, nullptr};
IAudioID* EmptyAudioID = nullptr;
IQRBClass* EmptyPotID = nullptr;

namespace {

// The parent's block-object part, or none when the argument is no block object.
IBlockObject* ParentBO(IBlockObject* parent) {
  // The cast goes down to the concrete TBlockObject, and the return below goes back up to the
  // interface. A parent that implements IBlockObject without being a TBlockObject therefore counts
  // as no parent, and the create functions that use this helper then build an object without one.
  auto* block = parent ? dynamic_cast<Bo_ns::TBlockObject*>(parent) : nullptr;
  return block ? static_cast<IBlockObject*>(block) : nullptr;
}

// The object form: built under the parent, then it carries the asked class's ID whatever its
// base constructors set.
template <typename T, const Bo_ns::TQRBClassID* ID>
IQRBClass* Adopt(T* object) {
  // The ID is a template argument, so each use of Adopt is bound at compile time to one class ID
  // object with static storage. The call names IQRBClass explicitly, which picks that class's own
  // SetClassInfo even if T or a base between them declares another. It has to follow the
  // construction: the constructors may set an ID themselves, and the last one set is the one that
  // stays.
  object->IQRBClass::SetClassInfo(ID);
  return object;
}

// The create functions share one signature, because the table stores them as plain function
// pointers that the broker receives. In the object form the class info argument stays unnamed and
// unused; the remaining constructor arguments are fixed here, so an object made through the broker
// starts with the same ones each time.
IQRBClass* CreateMPObject(IBlockObject* parent, TQRBClassInfo*&) {
  return Adopt<TMPObject, &CLSID_TMPObject>(new TMPObject(ParentBO(parent), 0, 0, 0));
}
IQRBClass* CreateMPProject(IBlockObject* parent, TQRBClassInfo*&) {
  return Adopt<TMPProject, &CLSID_TMPProject>(new TMPProject(ParentBO(parent), 2, nullptr));
}
IQRBClass* CreateMPIDProvider(IBlockObject* parent, TQRBClassInfo*&) {
  return Adopt<TMPIDProvider, &CLSID_TMPIDProvider>(new TMPIDProvider(ParentBO(parent)));
}
// Passes the parent on as it came, without ParentBO, and does not go through Adopt, so the class
// ID is whatever the TBaseDevice constructor leaves in place.
IQRBClass* CreateBaseDevice(IBlockObject* parent, TQRBClassInfo*&) {
  return new TBaseDevice(parent, 0);
}
IQRBClass* CreateMPFileManager(IBlockObject* parent, TQRBClassInfo*&) {
  return Adopt<TMPFileManager, &ClassID_TMPFileManager>(new TMPFileManager(ParentBO(parent), 0));
}
IQRBClass* CreateMPFileRessourceInfo(IBlockObject* parent, TQRBClassInfo*&) {
  return Adopt<TMPFileRessourceInfo, &ClassID_TMPFileRessourceInfo>(
      new TMPFileRessourceInfo(ParentBO(parent)));
}

// The value form: the class info goes to the constructor, which reads its type parameters.
IQRBClass* CreateMPObjectVec(IBlockObject* parent, TQRBClassInfo*& info) {
  // A null info is allowed and gives default parameters. Otherwise just the TQRBVarParam part of
  // the info is passed on; the class-specific rest of it does not reach the vector.
  return new TMPObjectVec(
      parent, info ? static_cast<const Bo_ns::TQRBVarParam&>(*info) : Bo_ns::TQRBVarParam());
}
IQRBClass* CreateItemID(IBlockObject* parent, TQRBClassInfo*& info) {
  // Unlike the vector above, the item ID gets the info pointer itself, null included, so dealing
  // with a missing info is left to the constructor. The functions for TItemIDBits and TMPXMLObject
  // below work in the same way.
  return new Bo_ns::TItemID(parent, info);
}
IQRBClass* CreateItemIDBits(IBlockObject* parent, TQRBClassInfo*& info) {
  return new Bo_ns::TItemIDBits(parent, info);
}
IQRBClass* CreateMPXMLObject(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TMPXMLObject(parent, info);
}
// The parent goes straight to the constructor and the info is ignored; the class ID is left to the
// constructor as well.
IQRBClass* CreateDeviceLinks(IBlockObject* parent, TQRBClassInfo*&) {
  return new TDeviceLinks(parent);
}
IQRBClass* CreateColorPalettes(IBlockObject* parent, TQRBClassInfo*&) {
  // The palettes are made with the fixed name "ColorPalette". Adopt then stamps the ID of
  // TColorPalettes on the object, so it matches the table row under which it was created.
  return Adopt<TColorPalettes, &CLSID_TColorPalettes>(
      new TColorPalettes(ParentBO(parent), 0, L"ColorPalette"));
}

// In registration order: a class's place in this list is its place in the broker.
const TMPClassRegistration kClassTable[] = {
    {&CLSID_TMPObject, &CreateMPObject, "Mpd_ns::TMPObject", nullptr},
    {&CLSID_TMPProject, &CreateMPProject, "Mpd_ns::TMPProject", nullptr},
    {&CLSID_TMPIDProvider, &CreateMPIDProvider, "Mpd_ns::TMPIDProvider", nullptr},
    {&CLSID_TMPObjectVec, &CreateMPObjectVec, "Mpd_ns::TMPObjectVec", nullptr},
    {&CLSID_TMPObjRedir, &CreateMPObjRedir, "Mpd_ns::TMPObjRedir", nullptr},
    {&Bo_ns::ClassID_TItemID, &CreateItemID, "Mpd_ns::TItemID", &InitItemIDTypeDef},
    {&Bo_ns::ClassID_TItemIDBits, &CreateItemIDBits, "Mpd_ns::TItemIDBits", &InitItemIDTypeDef},
    {&CLSID_TMPXMLObject, &CreateMPXMLObject, "Mpd_ns::TMPXMLObject", &InitXMLValueTypeDef},
    {&ClassID_TMPFileManager, &CreateMPFileManager, "Mpd_ns::TMPFileManager", nullptr},
    {&CLSID_TBaseDevice, &CreateBaseDevice, "Mpd_ns::TBaseDevice", nullptr},
    {&ClassID_TMPFileRessourceInfo, &CreateMPFileRessourceInfo, "Mpd_ns::TMPFileRessourceInfo",
     nullptr},
    {&CLSID_TIOUnit, &CreateIOUnit, "Mpd_ns::TIOUnit", nullptr},
    {&CLSID_TIOUnitPortConnect, &CreateIOUnitPortConnect, "Mpd_ns::TIOUnitPortConnect", nullptr},
    {&CLSID_TIOUnitRouting, &CreateIOUnitRouting, "Mpd_ns::TIOUnitRouting", nullptr},
    {&CLSID_TIOUnitRoutingAddr, &CreateIOUnitRoutingAddr, "Mpd_ns::TIOUnitRoutingAddr", nullptr},
    {&CLSID_TInputLogic, &CreateInputLogic, "Mpd_ns::TInputLogic", nullptr},
    {&CLSID_TOutputLogic, &CreateOutputLogic, "Mpd_ns::TOutputLogic", nullptr},
    // The channels of a unit.
    {&CLSID_TIOChannel, &CreateIOChannel, "Mpd_ns::TIOChannel", nullptr},
    {&CLSID_TStreamNameID, &CreateStreamNameID, "Mpd_ns::TStreamNameID",
     &InitStreamNameIDTypeDef},
    // Panel elements a unit carries.
    {&CLSID_TDisplay, &CreateDisplay, "Mpd_ns::TDisplay", nullptr},
    {&CLSID_TDisplayLine, &CreateDisplayLine, "Mpd_ns::TDisplayLine", nullptr},
    {&CLSID_TFaderEncoder, &CreateFaderEncoder, "Mpd_ns::TFaderEncoder", nullptr},
    {&CLSID_TKey, &CreateKey, "Mpd_ns::TKey", nullptr},
    {&CLSID_TKeyCarrier, &CreateKeyCarrier, "Mpd_ns::TKeyCarrier", nullptr},
    {&CLSID_TKeyCarrierAssistant, &CreateKeyCarrierAssistant, "Mpd_ns::TKeyCarrierAssistant",
     nullptr},
    {&CLSID_TKeyCarrierAssistantPage, &CreateKeyCarrierAssistantPage,
     "Mpd_ns::TKeyCarrierAssistantPage", nullptr},
    {&CLSID_TVirtualKeysCarrier, &CreateVirtualKeysCarrier, "Mpd_ns::TVirtualKeysCarrier", nullptr},
    // The kinds of devices and the clone configuration.
    {&CLSID_TNetDevice, &CreateNetDevice, "Mpd_ns::TNetDevice", nullptr},
    {&CLSID_TUnsupportedDevice, &CreateUnsupportedDevice, "Mpd_ns::TUnsupportedDevice", nullptr},
    {&CLSID_TCloneDevice, &CreateCloneDevice, "Mpd_ns::TCloneDevice", nullptr},
    {&CLSID_TCloneDeviceConfig, &CreateCloneDeviceConfig, "Mpd_ns::TCloneDeviceConfig", nullptr},
    {&CLSID_TControlLink, &CreateControlLink, "Mpd_ns::TControlLink", nullptr},
    {&CLSID_TControlLinkCondition, &CreateControlLinkCondition, "Mpd_ns::TControlLinkCondition",
     nullptr},
    {&CLSID_TConsoleNet, &CreateConsoleNet, "Mpd_ns::TConsoleNet", nullptr},
    // Device links.
    {&CLSID_TDeviceLink, &CreateDeviceLink, "Mpd_ns::TDeviceLink", nullptr},
    // Logic IDs and logic providers.
    {&CLSID_TLogicID, &CreateLogicID, "Mpd_ns::TLogicID", &InitLogicIDTypeDef},
    {&CLSID_TLogicProviderID, &CreateLogicProviderID, "Mpd_ns::TLogicProviderID",
     &InitLogicProviderIDTypeDef},
    // DSP plug-ins and the lists of plug-in IDs.
    {&CLSID_TDSPPlugin, &CreateDSPPlugin, "Mpd_ns::TDSPPlugin", nullptr},
    {&Qrbdspinfo_ns::CLSID_TDSPPluginID, &Qrbdspinfo_ns::CreateDSPPluginID,
     "Mpd_ns::TDSPPluginID", nullptr},
    {&Qrbdspinfo_ns::CLSID_TDSPPluginIDs, &Qrbdspinfo_ns::CreateDSPPluginIDs,
     "Mpd_ns::TDSPPluginIDs", nullptr},
    // Audio IDs and their ranges.
    {&CLSID_TAudioID, &CreateAudioID, "Mpd_ns::TAudioID", &InitAudioIDTypeDef},
    {&CLSID_TAudioIDProvider, &CreateAudioIDProvider, "Mpd_ns::TAudioIDProvider", nullptr},
    // The project-wide data: the global data node's device links, categories, history entries.
    {&CLSID_TDeviceLinks, &CreateDeviceLinks, "Mpd_ns::TDeviceLinks", nullptr},
    {&CLSID_TCategory, &CreateCategory, "Mpd_ns::TCategory", nullptr},
    // The administration of device access and the web remote configuration.
    {&CLSID_TAdministration, &CreateAdministration, "Mpd_ns::TAdministration", nullptr},
    {&CLSID_TAuthGroup, &CreateAuthGroup, "Mpd_ns::TAuthGroup", nullptr},
    {&CLSID_TDeviceUser, &CreateDeviceUser, "Mpd_ns::TDeviceUser", nullptr},
    {&CLSID_TWebConfig, &CreateWebConfig, "Mpd_ns::TWebConfig", nullptr},
    {&CLSID_TWebUnitConfig, &CreateWebUnitConfig, "Mpd_ns::TWebUnitConfig", nullptr},
    {&CLSID_TWebConsoleConfig, &CreateWebConsoleConfig, "Mpd_ns::TWebConsoleConfig", nullptr},
    // Colour codes, colour references, palettes and fonts.
    {&CLSID_TColorCode, &CreateColorCode, "Mpd_ns::TColorCode", nullptr},
    {&CLSID_TColorRef, &CreateColorRef, "Mpd_ns::TColorRef", &InitXMLValueTypeDef},
    {&CLSID_TColorPalette, &CreateColorPalette, "Mpd_ns::TColorPalette", nullptr},
    {&CLSID_TFontInfo, &CreateFontInfo, "Mpd_ns::TFontInfo", nullptr},
    {&CLSID_THistoryItem, &CreateHistoryItem, "Mpd_ns::THistoryItem", nullptr},
    // Pot IDs and pot providers.
    {&CLSID_TPotID, &CreatePotID, "Mpd_ns::TPotID", &InitPotIDTypeDef},
    {&CLSID_TPotProviderID, &CreatePotProviderID, "Mpd_ns::TPotProviderID",
     &InitPotProviderIDTypeDef},
    // Pots, soft pots, the external pot information and pot controls.
    {&CLSID_TPot, &CreatePot, "Mpd_ns::TPot", nullptr},
    {&CLSID_TSoftPot, &CreateSoftPot, "Mpd_ns::TSoftPot", nullptr},
    {&CLSID_TExtPotInfo, &CreateExtPotInfo, "Mpd_ns::TExtPotInfo", nullptr},
    {&CLSID_TPotControl, &CreatePotControl, "Mpd_ns::TPotControl", nullptr},
    // The logic container of a device, its logic objects, the monitor sets and mixer timers.
    {&CLSID_TLogic, &CreateLogic, "Mpd_ns::TLogic", nullptr},
    {&CLSID_TLogicFct, &CreateLogicFct, "Mpd_ns::TLogicFct", nullptr},
    {&CLSID_TLogicDelay, &CreateLogicDelay, "Mpd_ns::TLogicDelay", nullptr},
    {&CLSID_TClockLogic, &CreateClockLogic, "Mpd_ns::TClockLogic", nullptr},
    {&CLSID_TScript, &CreateScript, "Mpd_ns::TScript", nullptr},
    {&CLSID_TScriptLUA, &CreateScriptLUA, "Mpd_ns::TScriptLUA", nullptr},
    {&CLSID_TLUAScriptTrigger, &CreateLUAScriptTrigger, "Mpd_ns::TLUAScriptTrigger", nullptr},
    {&CLSID_TMPLogicMonitorSet, &CreateMPLogicMonitorSet, "Mpd_ns::TMPLogicMonitorSet", nullptr},
    {&CLSID_TMixerTimer, &CreateMixerTimer, "Mpd_ns::TMixerTimer", nullptr},
    // Mute and snapshot logics, output functions, super output functions, output routings.
    {&CLSID_TMuteLogic, &CreateMuteLogic, "Mpd_ns::TMuteLogic", nullptr},
    {&CLSID_TSnapshotLogic, &CreateSnapshotLogic, "Mpd_ns::TSnapshotLogic", nullptr},
    {&CLSID_TOutputFct, &CreateOutputFct, "Mpd_ns::TOutputFct", nullptr},
    {&CLSID_TOFCondition, &CreateOFCondition, "Mpd_ns::TOFCondition", nullptr},
    {&CLSID_TSuperOutputFct, &CreateSuperOutputFct, "Mpd_ns::TSuperOutputFct", nullptr},
    {&CLSID_TSOFInputs, &CreateSOFInputs, "Mpd_ns::TSOFInputs", nullptr},
    {&CLSID_TSOFSources, &CreateSOFSources, "Mpd_ns::TSOFSources", nullptr},
    {&CLSID_TSOFSource, &CreateSOFSource, "Mpd_ns::TSOFSource", nullptr},
    {&CLSID_TOutputRouting, &CreateOutputRouting, "Mpd_ns::TOutputRouting", nullptr},
    // Level detectors, global labels, selector source lists, selectors and selector logics.
    {&CLSID_TLevelDetect, &CreateLevelDetect, "Mpd_ns::TLevelDetect", nullptr},
    {&CLSID_TGlobalLabelBase, &CreateGlobalLabelBase, "Mpd_ns::TGlobalLabelBase", nullptr},
    {&CLSID_TGlobalLabel, &CreateGlobalLabel, "Mpd_ns::TGlobalLabel", nullptr},
    // Global logics, global pots, global resources and their subscribers.
    {&CLSID_TGlobalLogicBase, &CreateGlobalLogicBase, "Mpd_ns::TGlobalLogicBase", nullptr},
    {&CLSID_TGlobalLogic, &CreateGlobalLogic, "Mpd_ns::TGlobalLogic", nullptr},
    {&CLSID_TGlobalPotBase, &CreateGlobalPotBase, "Mpd_ns::TGlobalPotBase", nullptr},
    {&CLSID_TGlobalPot, &CreateGlobalPot, "Mpd_ns::TGlobalPot", nullptr},
    {&CLSID_TGlobalResource, &CreateGlobalResource, "Mpd_ns::TGlobalResource", nullptr},
    {&CLSID_TSubscriber, &CreateSubscriber, "Mpd_ns::TSubscriber", nullptr},
    {&CLSID_TSelSourceList, &CreateSelSourceList, "Mpd_ns::TSelSourceList", nullptr},
    {&CLSID_TSelSource, &CreateSelSource, "Mpd_ns::TSelSource", nullptr},
    {&CLSID_TSelector, &CreateSelector, "Mpd_ns::TSelector", nullptr},
    {&CLSID_TSelectorLogic, &CreateSelectorLogic, "Mpd_ns::TSelectorLogic", nullptr},
    // The DSP fitting's process blocks and DSPs.
    {&CLSID_TDSPProcessBlock, &CreateDSPProcessBlock, "Mpd_ns::TDSPProcessBlock", nullptr},
    {&CLSID_TDSP, &CreateDSP, "Mpd_ns::TDSP", nullptr},
    // Fixed processing, the DSP frame and the DSP fitting processor of a device.
    {&CLSID_TFixedProc, &CreateFixedProc, "Mpd_ns::TFixedProc", nullptr},
    {&CLSID_TFixedProcFct, &CreateFixedProcFct, "Mpd_ns::TFixedProcFct", nullptr},
    {&CLSID_TDSPFrame, &CreateDSPFrame, "Mpd_ns::TDSPFrame", nullptr},
    {&CLSID_TFittingProcessor, &CreateFittingProcessor, "Mpd_ns::TFittingProcessor", nullptr},
    // Devices of other makers, limit overrides and location names.
    {&CLSID_TThirdPartyDevice, &CreateThirdPartyDevice, "Mpd_ns::TThirdPartyDevice", nullptr},
    {&CLSID_TOverrideValue, &CreateOverrideValue, "Mpd_ns::TOverrideValue", nullptr},
    {&CLSID_TLocationName, &CreateLocationName, "Mpd_ns::TLocationName", nullptr},
    // The audio system of a device and its switch inserts, input pools, downmixes and stream
    // configurations.
    {&CLSID_TAudio, &CreateAudio, "Mpd_ns::TAudio", nullptr},
    // The virtual mixers of a device.
    {&CLSID_TVirtualMixer, &CreateVirtualMixer, "Mpd_ns::TVirtualMixer", nullptr},
    // The talkback system and its members.
    {&CLSID_TTalkbackSystem, &CreateTalkbackSystem, "Mpd_ns::TTalkbackSystem", nullptr},
    {&CLSID_TTalkbackMember, &CreateTalkbackMember, "Mpd_ns::TTalkbackMember", nullptr},
    {&CLSID_TSwitchInsert, &CreateSwitchInsert, "Mpd_ns::TSwitchInsert", nullptr},
    {&CLSID_TInputPool, &CreateInputPool, "Mpd_ns::TInputPool", nullptr},
    {&CLSID_TDownmix, &CreateDownmix, "Mpd_ns::TDownmix", nullptr},
    {&CLSID_TAES67StreamConfig, &CreateAES67StreamConfig, "Mpd_ns::TAES67StreamConfig", nullptr},
    {&CLSID_TFaderCh, &CreateFaderCh, "Mpd_ns::TFaderCh", nullptr},
    // Fader strips and their layers.
    {&CLSID_TFader, &CreateFader, "Mpd_ns::TFader", nullptr},
    {&CLSID_TLayer, &CreateLayer, "Mpd_ns::TLayer", nullptr},
    {&CLSID_TCombinedLogic, &CreateCombinedLogic, "Mpd_ns::TCombinedLogic", nullptr},
    {&CLSID_TAutomixGroup, &CreateAutomixGroup, "Mpd_ns::TAutomixGroup", nullptr},
    // Channel setup types and the setup numbers each may occupy on a device.
    {&CLSID_TSnapshotType, &CreateSnapshotType, "Mpd_ns::TSnapshotType", nullptr},
    {&CLSID_TSnapshotPosition, &CreateSnapshotPosition, "Mpd_ns::TSnapshotPosition", nullptr},
    // Sum buses, clean feeds, PGM routing rules, mixer snapshots and snapshot channel maps.
    {&CLSID_TSumBus, &CreateSumBus, "Mpd_ns::TSumBus", nullptr},
    {&CLSID_TCleanFeedBus, &CreateCleanFeedBus, "Mpd_ns::TCleanFeedBus", nullptr},
    {&CLSID_TPGMRoutingRule, &CreatePGMRoutingRule, "Mpd_ns::TPGMRoutingRule", nullptr},
    {&CLSID_TMixerSnapshot, &CreateMixerSnapshot, "Mpd_ns::TMixerSnapshot", nullptr},
    {&CLSID_TMixerSnapshotChannel, &CreateMixerSnapshotChannel, "Mpd_ns::TMixerSnapshotChannel",
     nullptr},
    // The I/O overview of a network device.
    {&CLSID_TIOConfig, &CreateIOConfig, "Mpd_ns::TIOConfig", nullptr},
    // The identifier objects of unit items that editors list.
    {&CLSID_TBUnitItemIdent, &CreateBUnitItemIdent, "Mpd_ns::TBUnitItemIdent", nullptr},
    // The project's hardware-database link.
    {&CLSID_TMPDataHWInfo, &CreateMPDataHWInfo, "Mpd_ns::TMPDataHWInfo", nullptr},
    {&CLSID_TThirdPartyUnit, &CreateThirdPartyUnit, "Mpd_ns::TThirdPartyUnit", nullptr},
    // The TFT scheme of a device, its container types, views, elements and key positions.
    {&CLSID_TTFTScheme, &CreateTFTScheme, "Mpd_ns::TTFTScheme", nullptr},
    {&CLSID_TTFTContainerType, &CreateTFTContainerType, "Mpd_ns::TTFTContainerType", nullptr},
    {&CLSID_TTFTView, &CreateTFTView, "Mpd_ns::TTFTView", nullptr},
    {&CLSID_TTFTControl, &CreateTFTControl, "Mpd_ns::TTFTControl", nullptr},
    {&CLSID_TTFTFlexKeyPosInfo, &CreateTFTFlexKeyPosInfo, "Mpd_ns::TTFTFlexKeyPosInfo", nullptr},
    // The project's side data.
    {&CLSID_TExtraData, &CreateExtraData, "Mpd_ns::TExtraData", nullptr},
    // The colour palettes that a TFT view transfer carries.
    {&CLSID_TColorPalettes, &CreateColorPalettes, "Mpd_ns::TColorPalettes", nullptr},
};

// The framework registers its own item-ID classes; the model's registration replaces them
// while it runs and gives them back afterwards.
bool IsFrameworkClass(const Bo_ns::TQRBClassID* id) {
  // Compares the IDs by value, not by address, so a table row is recognised even if it points to
  // another copy of the same ID. Both item-ID rows of the table answer true here, the others false
  // as long as their IDs differ from these two.
  return *id == Bo_ns::ClassID_TItemID || *id == Bo_ns::ClassID_TItemIDBits;
}

// What one registration has to remember until it is undone. The set holds the IDs that this module
// itself gave to the broker, not all rows of the table: a row that was skipped because its class
// was already known is missing from it. The set stores addresses, which stay valid because they
// come from the constant table. displacedFramework tells whether the framework's item-ID classes
// were pushed out and must be put back.
struct TRegistrationState {
  bool registered = false;
  std::set<const Bo_ns::TQRBClassID*> ours;
  bool displacedFramework = false;
};

// A local static is built on the first call, so the state is ready even if registration is asked
// for while other static objects are still being constructed. The language makes that first
// construction thread-safe, but not the later reads and writes of the members: registering and
// unregistering need to be kept to one thread at a time.
TRegistrationState& State() {
  static TRegistrationState state;
  return state;
}

}  // namespace

// Gives read access to the whole table, whether or not the types are registered. The count is in
// rows, the array's size in bytes divided by that of one row, so it follows the table when rows
// are added. The array has static storage, so the caller must not free it.
const TMPClassRegistration* GetMPClassTable(std::size_t& count) {
  count = sizeof(kClassTable) / sizeof(kClassTable[0]);
  return kClassTable;
}

// Turns true at the start of RegisterMPTypes, before the table has been walked, and false at the
// start of UnregisterMPTypes, before anything is freed. It tells which call came last, not that
// the work is complete.
bool IsMPTypesRegistered() { return State().registered; }

// Repeated calls are harmless and return true without doing anything. They are not counted,
// though: after three calls here a single UnregisterMPTypes removes everything, so callers that
// share the types must agree on who takes them down.
bool RegisterMPTypes() {
  TRegistrationState& state = State();
  if (state.registered) return true;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // Checked before the state is touched: a call without a broker leaves nothing half done, and a
  // later call can try again from the start.
  if (!broker) {
    Platform::DebugOutput(L"Class Broker not initialized!");
    return false;
  }
  // Set ahead of the work, so a nested call made by one of the steps below returns at once instead
  // of walking the table a second time.
  state.registered = true;
  RegisterMPDataTypes();
  for (const TMPClassRegistration& row : kClassTable) {
    // Decides between three cases. An unknown ID is simply registered. An ID that someone else
    // registered is left alone and not recorded, so that UnregisterMPTypes will not remove a class
    // that is not ours. A framework item ID is taken out first and then replaced: for
    // ClassID_TItemID the broker loses the framework's entry, displacedFramework becomes true, and
    // the row's CreateItemID goes in. A second row with an ID already added in this loop would
    // fall under the middle case and be ignored.
    if (broker->IsRegistered(row.classID)) {
      if (!IsFrameworkClass(row.classID)) continue;
      broker->Unregister(row.classID);
      state.displacedFramework = true;
    }
    broker->Register(row.classID, row.create, row.className, row.typeDef);
    // Recorded right after the registration, so the set and the broker agree after each row.
    state.ours.insert(row.classID);
  }
  CreateEmptyLogicIDs();
  RegisterUnitInterfaceRules();
  // A project outside the tests' stand-ins has the real logic monitor.
  SetDefaultProjectChildFactory(TProjectChild::LogicMonitor, &MakeProjectLogicMonitor);
  // The empty audio ID that audio IDs reset to; no register, no project.
  if (!EmptyAudioID) EmptyAudioID = new TAudioID(0u, 2u);
  // The empty IDs are set up after the loop, when the broker already knows the model's classes;
  // UnregisterMPTypes keeps the mirror order and frees them while the classes are still
  // registered.
  CreateEmptyPotID();
  // Installs the address of the object that DSPFunctionsInfo returns. UnregisterMPTypes empties
  // that object but does not uninstall it, so the installed pointer is still in place after the
  // types are gone.
  Dspfunctions_ns::InstallDSPFunctionsInfo(&Dspfunctions_ns::DSPFunctionsInfo());
  return true;
}

// Undoes RegisterMPTypes and does nothing if that has not succeeded or was already undone. Objects
// and caches go first and the classes after them, so whatever is destroyed here still finds its
// class in the broker. Afterwards the state is as it was before the first registration, and
// RegisterMPTypes can run again.
void UnregisterMPTypes() {
  TRegistrationState& state = State();
  if (!state.registered) return;
  state.registered = false;
  // Takes back the logic monitor factory that RegisterMPTypes set, so no project made after this
  // point is given that function.
  SetDefaultProjectChildFactory(TProjectChild::LogicMonitor, nullptr);
  FreeEmptyLogicIDs();
  // The variable has the interface type, so it is cast back to the concrete class that
  // RegisterMPTypes created and deleted as such; deleting null is allowed. The pointer is cleared
  // next, because RegisterMPTypes makes a new empty audio ID only if it finds null.
  delete dynamic_cast<TAudioID*>(EmptyAudioID);
  EmptyAudioID = nullptr;
  FreeEmptyPotID();
  FreeMPObjectCaches();
  // The broker may be gone by now, for instance when the program is ending. The class entries then
  // need no removal, but the state below is still reset.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (broker) {
    // The set is ordered by address, so the classes leave the broker in no meaningful order;
    // nothing may depend on one class being removed before another.
    for (const Bo_ns::TQRBClassID* id : state.ours) broker->Unregister(id);
    // Must come after the loop: the framework's item-ID classes use the same IDs as ours, which
    // have to be free before they can be registered again. Without this step the framework would
    // be left without item IDs once the model is unloaded.
    if (state.displacedFramework) Bo_ns::RegisterItemIDClasses(*broker);
  }
  // Both fields are reset even if there was no broker, so the next registration starts with an
  // empty record and does not remove or restore classes on the strength of the previous one.
  state.ours.clear();
  state.displacedFramework = false;
  ResetWizardFilterLists();
  Dspfunctions_ns::DSPFunctionsInfo().Clear();
}

// Reads device, unit and port from the item and packs them into a value of its own, so the result
// does not depend on the item living on. The order of the three arguments matters.
TUnitItemIdent MakeUnitItemIdent(const TBUnitItemIdent& item) {
  return TUnitItemIdent(item.GetDevice(), item.GetUnit(), item.GetPort());
}

// Uses the same three values as MakeUnitItemIdent, in the same order, but writes them into an
// identifier that the caller already has.
void InitShortIdentFromUnitItem(TShortIdent& ident, const TBUnitItemIdent& item) {
  ident.Init(item.GetDevice(), item.GetUnit(), item.GetPort());
}

// The caller owns the finalizer and sees just its interface, which keeps the concrete class out of
// the calling code. The project is handed over as a plain pointer and is not owned by the returned
// smart pointer.
std::unique_ptr<ICloneDeviceFinalizer> CreateCloneDeviceFinalizer(IMPProject* project) {
  return std::make_unique<TCloneDeviceFinalizer>(project);
}

// Each call makes a new control that belongs to the caller. As with the finalizer above, it is
// deleted through the interface type, so the interface needs a virtual destructor.
std::unique_ptr<ITFTImportExportControl> CreateTFTImportExportControl() {
  return std::make_unique<TTFTImportExportControl>();
}

}  // namespace Mpd_ns
