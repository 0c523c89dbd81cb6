// Every class ID of the program in one table, each with the ID its class is known by in stored
// files and class tables: the constants, the class table of the model and the data type that
// names a class all carry it, and no GUID appears in the sources without a row here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "HWDB/XMLParser/Parts/DrawingClassIDs.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBDSPData/DSPClassIDs.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/GeneralData.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Global/WebConfig.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Logic/GlobalLabel.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/IOUnitRouting.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicMonitor.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBUtil/IQRBApp.h"
#include "services/QRBStringParser.h"
#include "Platform/Text.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/TestObjects.h"

namespace {

namespace fs = std::filesystem;

// kOwn: no other program shares the class, so the ID is ours to choose; it only has to be
// unique.
enum Origin { kPart, kOwn };

// One row ties a class name to its ID in two independent forms: the program's own constant and the
// text written here. The tests below read the rows in different ways. Those that need a constant
// pass over rows with a null id, while the uniqueness test and the source scan use the text of
// every row. A row without a constant is therefore still part of the uniqueness check, and it
// still accounts for its GUID in the sources.
struct ClassIDRow {
  // More than a label for failure messages. Two rows may carry the same ID only if their owner
  // strings are equal character for character, and a row that begins with "Mpd_ns::" must match
  // the name the class is registered under. The namespace here is that of the class, not of the
  // constant: the row for Mpd_ns::TDSPPluginID points to a constant in Qrbdspinfo_ns.
  const wchar_t* owner;
  // Points at the program's constant instead of holding a copy, so the comparison with the text
  // tests the value the program uses, and the same pointer can be handed to the class broker. The
  // row does not own it.
  const Platform::Guid* id;  // null: a class used by its ID text alone
  // The braced form with 8-4-4-4-12 hex digits, in upper case. The comparison with ToString() is
  // exact, so a row with a constant must follow the case and punctuation that ToString() produces.
  // The other tests fold the text to upper case first and do not depend on its case.
  const wchar_t* text;
  Origin origin;
};

// clang-format off
const ClassIDRow kClassIDs[] = {
    {L"Hwinfo_ns::THWViewTemplate", &Hwinfo_ns::ClassID_THWViewTemplate, L"{0FDD5F4C-6F95-4BC3-9675-2FC99CA1BF98}", kPart},
    {L"Hwinfo_ns::THWViewElem", &Hwinfo_ns::ClassID_THWViewElem, L"{E8596B9E-E5AC-4C02-83D5-3EA5414A39AB}", kPart},
    {L"Hwinfo_ns::THWAssistedKey", &Hwinfo_ns::ClassID_THWAssistedKey, L"{81025D55-DCA4-4D7F-AC23-8D437044D7A5}", kPart},
    {L"Hwinfo_ns::THWDisplayLine", &Hwinfo_ns::ClassID_THWDisplayLine, L"{2CA42CCC-7D3B-4E0E-8698-7F829286F1AA}", kPart},
    {L"Hwinfo_ns::THWChannel", &Hwinfo_ns::ClassID_THWChannel, L"{58E46625-3A5E-4AC1-8E37-9B0177A01B35}", kPart},
    {L"Hwinfo_ns::THWPaintCmd", &Hwinfo_ns::ClassID_THWPaintCmd, L"{0AB3A465-C585-4B4C-A259-9A2D22822ECF}", kPart},
    {L"Hwinfo_ns::THWPartInfo", &Hwinfo_ns::ClassID_THWPartInfo, L"{246F2689-6AA2-45B8-A351-DCC4A54B02A9}", kPart},
    {L"Hwinfo_ns::THWRelation", &Hwinfo_ns::ClassID_THWRelation, L"{8D41F31D-E5FC-4190-9676-12A6EB1B9914}", kPart},
    {L"Hwinfo_ns::THWStringInfo", &Hwinfo_ns::ClassID_THWStringInfo, L"{657CFC4B-BC35-4408-B409-8E94E09E6039}", kPart},
    {L"Hwinfo_ns::THWStringList", &Hwinfo_ns::ClassID_THWStringList, L"{B64786B8-637B-4429-8511-D0F84541423C}", kPart},
    {L"Hwinfo_ns::THWInfoRoot", &Hwinfo_ns::ClassID_THWInfoRoot, L"{5A66A948-53A8-4A30-B685-FCE9E72F0E85}", kPart},
    {L"Hwinfo_ns::THWFitter", &Hwinfo_ns::ClassID_THWFitter, L"{078C821E-23A2-434A-8632-CA858CF37201}", kPart},
    {L"Hwinfo_ns::THWFitPart", &Hwinfo_ns::ClassID_THWFitPart, L"{4A71644E-0F89-42EB-B03F-D1235CDB6952}", kPart},
    {L"Hwinfo_ns::THWFitConnect", &Hwinfo_ns::ClassID_THWFitConnect, L"{F23D0B62-3F6B-44B8-8FDD-FC36AE3EE11A}", kPart},
    {L"Hwinfo_ns::THWFitCondition", &Hwinfo_ns::ClassID_THWFitCondition, L"{708EB897-03D1-4986-B7E0-068EA4AAB37E}", kPart},
    {L"Hwinfo_ns::THWMetafile", &Hwinfo_ns::ClassID_THWMetafile, L"{357BA3DA-D03B-47E7-9CF1-B502C783C2A5}", kPart},
    {L"Hwinfo_ns::THWDefine", &Hwinfo_ns::ClassID_THWDefine, L"{9E8CB84C-D8FF-4711-9140-1A0012D844F4}", kPart},
    {L"Hwinfo_ns::THWConfigControlAction", &Hwinfo_ns::ClassID_THWConfigControlAction, L"{65B2B560-ECE3-4EC2-B04E-FD48D6C07170}", kPart},
    {L"Hwinfo_ns::THWConfigControlActionBehavior", &Hwinfo_ns::ClassID_THWConfigControlActionBehavior, L"{3832BFA6-448B-4709-9358-550BDBE5BA51}", kPart},
    {L"Hwinfo_ns::TXMLClass", &Hwinfo_ns::ClassID_TXMLClass, L"{A953D19D-2412-417D-A175-423FBAD081CB}", kPart},
    {L"Hwinfo_ns::TXMLPropertyGroup", &Hwinfo_ns::ClassID_TXMLPropertyGroup, L"{89BE98ED-A369-4229-891E-3B1FBB59CD67}", kPart},
    {L"Hwinfo_ns::TXMLProperty", &Hwinfo_ns::ClassID_TXMLProperty, L"{D71DB892-65C1-4C45-9722-5C37AF76117A}", kPart},
    {L"Hwinfo_ns::TXMLGUIFrameDef", &Hwinfo_ns::ClassID_TXMLGUIFrameDef, L"{8FC7D88A-9758-42AA-A28C-16C223D94547}", kPart},
    {L"Hwinfo_ns::TXMLGUIControlDef", &Hwinfo_ns::ClassID_TXMLGUIControlDef, L"{73DD8567-34EC-4451-A9B0-0465C6A90BEB}", kPart},
    {L"Hwinfo_ns::THWChangeMessage", &Hwinfo_ns::ClassID_THWChangeMessage, L"{317308DA-A482-4167-BB85-DE43AB71E280}", kPart},
    {L"Hwinfo_ns::THWViewAssistant", &Hwinfo_ns::ClassID_THWViewAssistant, L"{07E49E4F-A8C4-418D-8FB6-62A726CD5F93}", kPart},
    {L"Hwinfo_ns::THWFctBlock", &Hwinfo_ns::ClassID_THWFctBlock, L"{8A1D3F3E-40B2-431F-80DA-47D9035921C2}", kPart},
    {L"Hwinfo_ns::THWPartView", &Hwinfo_ns::ClassID_THWPartView, L"{E1408ABB-9FDD-4552-9985-CB8ABE98EF7B}", kPart},
    {L"Hwinfo_ns::THWProperty", &Hwinfo_ns::ClassID_THWProperty, L"{8D28B8A0-6183-49F1-BEEF-DAF566964C01}", kPart},
    {L"Hwinfo_ns::THWPartMode", &Hwinfo_ns::ClassID_THWPartMode, L"{EC424E44-1800-4C54-9D52-56B9B9352E03}", kPart},
    {L"Hwinfo_ns::THWPatch", &Hwinfo_ns::ClassID_THWPatch, L"{23E43622-F275-4119-BC58-739263EA1357}", kPart},
    {L"Hwinfo_ns::THWResource", &Hwinfo_ns::ClassID_THWResource, L"{B129C0CE-57D3-4B7A-A053-FBAD1B5F29F7}", kPart},
    {L"Hwinfo_ns::THWInterface", &Hwinfo_ns::ClassID_THWInterface, L"{88D90FA8-E89F-4421-AD22-70199FCEA30E}", kPart},
    {L"Hwinfo_ns::THWPartCombi", &Hwinfo_ns::ClassID_THWPartCombi, L"{9F4480DD-3655-4EDF-8F35-20BAAC948752}", kPart},
    {L"Hwinfo_ns::THWSignal", &Hwinfo_ns::ClassID_THWSignal, L"{6A116EF0-AF55-46AF-844C-4C7F263B6487}", kPart},
    {L"Hwinfo_ns::THWLogic", &Hwinfo_ns::ClassID_THWLogic, L"{359D0B19-2937-498C-B5B4-9FD5C431066A}", kPart},
    {L"Hwinfo_ns::THWEncoder", &Hwinfo_ns::ClassID_THWEncoder, L"{4D5BE901-38F3-4B59-B543-DCB6F71387CA}", kPart},
    {L"Hwinfo_ns::THWDisplay", &Hwinfo_ns::ClassID_THWDisplay, L"{BF3DE040-3727-4DAE-8939-440DF8254322}", kPart},
    {L"Hwinfo_ns::THWKeyInfo", &Hwinfo_ns::ClassID_THWKeyInfo, L"{46305C6F-6858-4976-9DB5-C71397D8E11D}", kPart},
    {L"Hwinfo_ns::THWRouting", &Hwinfo_ns::ClassID_THWRouting, L"{EC70C34D-DE9E-4DF7-96A8-DE3402C3DF85}", kPart},
    {L"Bo_ns::TBBaseContainer", &Bo_ns::ClassID_TBBaseContainer, L"{776A23A8-A2C0-4DD2-CAB0-744A192AF400}", kPart},
    {L"Bo_ns::TItemIDBits", &Bo_ns::ClassID_TItemIDBits, L"{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}", kPart},
    {L"Bo_ns::TItemID", &Bo_ns::ClassID_TItemID, L"{FEA1D340-09B7-44AC-9E39-FCA28534AE28}", kPart},
    {L"Bo_ns::TObjectTag", &Bo_ns::ClassID_TObjectTag, L"{6460D5DC-1094-4C7A-9995-30929CB81510}", kPart},
    {L"Bo_ns::TObjectGroup", &Bo_ns::ClassID_TObjectGroup, L"{35570782-17B5-4531-A944-F64903816322}", kPart},
    {L"Bo_ns::TBVarString2", &Bo_ns::ClassID_TBVarString2, L"{710645F4-780E-40BD-B0AC-A88A982115E2}", kPart},
    {L"Bo_ns::TItemIDProvider", &Bo_ns::ClassID_TItemIDProvider, L"{49EBDD21-83EE-4943-A86A-5E2E6F8562A7}", kPart},
    {L"Bo_ns::TBlockMsg", &Bo_ns::ClassID_TBlockMsg, L"{E44B3784-321E-4405-990B-C29DA2D65C20}", kPart},
    {L"Bo_ns::TUID", &Bo_ns::ClassID_TUID, L"{C7AF67BA-1FBE-4920-ACDC-4F76515647BA}", kPart},
    {L"Bo_ns::TQRBEditObjectDummy", &Bo_ns::ClassID_TQRBEditObjectDummy, L"{05234141-C277-4DD7-AE4C-AC43CCC95EEE}", kPart},
    {L"Bo_ns::TUIDAuto", &Bo_ns::ClassID_TUIDAuto, L"{B92B523D-043B-45B1-9407-BC5A02656FDE}", kPart},
    {L"Bo_ns::TQRBResultInfo", &Bo_ns::ClassID_TQRBResultInfo, L"{885DBAE8-8A24-4FDB-8849-CDAE080C2FEF}", kPart},
    {L"Bo_ns::THexUintIDs", &Bo_ns::ClassID_THexUintIDs, L"{36A96391-D43F-4125-96E4-D11F4776BF88}", kPart},
    {L"Bo_ns::TBlockStream", &Bo_ns::ClassID_TBlockStream, L"{F8C51269-02CF-4A9D-BB87-06A0BDC14B02}", kPart},
    {L"Bo_ns::TPassword", &Bo_ns::ClassID_TPassword, L"{7E8ED85C-ADD7-429A-B7AF-F2B4C82F7A72}", kPart},
    {L"Filedb::TQRBFileDBManager", &Filedb::ClassID_TQRBFileDBManager, L"{99AE2E8A-8172-4EC0-856C-F4697978D1D1}", kPart},
    {L"Mpd_ns::TCloneDeviceConfig", &Mpd_ns::CLSID_TCloneDeviceConfig, L"{C9604198-25CE-41BD-8DCA-DCDC7B1F6260}", kPart},
    {L"Mpd_ns::TConsoleNet", &Mpd_ns::CLSID_TConsoleNet, L"{60C53CE4-C880-47C6-ABC8-795FF5F4CC48}", kPart},
    {L"Mpd_ns::TControlLink", &Mpd_ns::CLSID_TControlLink, L"{81E5F9CF-EA68-4AF1-9130-E961D1B4CA5E}", kPart},
    {L"Mpd_ns::TControlLinkCondition", &Mpd_ns::CLSID_TControlLinkCondition, L"{5C0A3E11-8B42-4D6F-9E21-47C30B5A6102}", kOwn},
    {L"Mpd_ns::TIOUnit", &Mpd_ns::CLSID_TIOUnit, L"{052976A7-92F8-4357-BAF7-873C8DE855AB}", kPart},
    {L"Mpd_ns::TThirdPartyUnit", &Mpd_ns::CLSID_TThirdPartyUnit, L"{8BE7DBA9-2B7D-4887-8722-6E2FB766C487}", kPart},
    {L"Mpd_ns::TVirtualMixer", &Mpd_ns::CLSID_TVirtualMixer, L"{41B7F251-9CE9-4AC7-ACFC-9041E48B66AA}", kPart},
    {L"Mpd_ns::TTalkbackMember", &Mpd_ns::CLSID_TTalkbackMember, L"{0F68B697-54E2-4DA8-AEFD-CDCA122093D5}", kPart},
    {L"Mpd_ns::TTalkbackMatrix", &Mpd_ns::CLSID_TTalkbackMatrix, L"{8E62B967-D0E0-4751-AF8A-B36D35122238}", kPart},
    {L"Mpd_ns::TTalkbackSystem", &Mpd_ns::CLSID_TTalkbackSystem, L"{E0AE1541-31DD-4932-9994-61A2BB4F1B82}", kPart},
    {L"Mpd_ns::TMixerSnapshot", &Mpd_ns::CLSID_TMixerSnapshot, L"{CCBAE196-2C18-4F1B-B4C6-6CB62BE62A10}", kPart},
    {L"Mpd_ns::TMixerSnapshotChannel", &Mpd_ns::CLSID_TMixerSnapshotChannel, L"{E48090E8-0598-4A29-926B-24286EE3D3F0}", kPart},
    {L"Mpd_ns::TSnapshotPosition", &Mpd_ns::CLSID_TSnapshotPosition, L"{C0278112-E356-4181-A0B4-E64EBBA7B82A}", kPart},
    {L"Mpd_ns::TVirtualKeysCarrier", &Mpd_ns::CLSID_TVirtualKeysCarrier, L"{7A3FBBC1-0A07-4763-B8D7-BE67794C66C9}", kPart},
    {L"Mpd_ns::TFaderEncoder", &Mpd_ns::CLSID_TFaderEncoder, L"{F8F7D26C-27CF-47FD-8CCC-58AE0F702DA4}", kPart},
    {L"Mpd_ns::TOverrideValue", &Mpd_ns::CLSID_TOverrideValue, L"{67B0173E-5709-4D0B-A060-3DF8AF752403}", kPart},
    {L"Mpd_ns::TLogic", &Mpd_ns::CLSID_TLogic, L"{FC8069A0-F831-4749-86DE-3065421C8CC4}", kPart},
    {L"Mpd_ns::TAudio", &Mpd_ns::CLSID_TAudio, L"{DA9C93AF-CFA1-43FC-8B52-83F0D03D7C61}", kPart},
    {L"Mpd_ns::TSelSourceList", &Mpd_ns::CLSID_TSelSourceList, L"{83695422-9D38-4CAD-A2F1-060E6615E9C1}", kPart},
    {L"Mpd_ns::TMuteLogic", &Mpd_ns::CLSID_TMuteLogic, L"{C6FAD7C7-E497-47C9-9923-D07D94E6B064}", kPart},
    {L"Mpd_ns::TInputPool", &Mpd_ns::CLSID_TInputPool, L"{04632FA0-5580-4C55-8042-54275756201E}", kPart},
    {L"Mpd_ns::TPot", &Mpd_ns::CLSID_TPot, L"{3CA12E84-CE0B-4498-800B-382961751040}", kPart},
    {L"Mpd_ns::TSoftPot", &Mpd_ns::CLSID_TSoftPot, L"{98CBDD48-D03A-4F21-9AEB-55544AFC77D1}", kPart},
    {L"Mpd_ns::TExtPotInfo", &Mpd_ns::CLSID_TExtPotInfo, L"{A808BC96-A2AA-4CCD-B51B-B3AE5CCB96F0}", kPart},
    {L"Mpd_ns::TFader", &Mpd_ns::CLSID_TFader, L"{6BB58F80-0100-4C36-A4CE-19F54BE751F3}", kPart},
    {L"Mpd_ns::TLayer", &Mpd_ns::CLSID_TLayer, L"{8F207D7A-5A05-4227-B8E4-57BA637A935F}", kPart},
    {L"Mpd_ns::TFaderCh", &Mpd_ns::CLSID_TFaderCh, L"{872AEC88-12D4-4228-9A3A-F6CAABA1C708}", kPart},
    {L"Mpd_ns::TSumBus", &Mpd_ns::CLSID_TSumBus, L"{1BA292F3-5586-41BC-A342-6BDCA50459E1}", kPart},
    {L"Mpd_ns::TCleanFeedBus", &Mpd_ns::CLSID_TCleanFeedBus, L"{9DDABF5D-4197-4E33-8613-2762B6E40B39}", kPart},
    {L"Mpd_ns::TOutputFct", &Mpd_ns::CLSID_TOutputFct, L"{C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}", kPart},
    {L"Mpd_ns::TSuperOutputFct", &Mpd_ns::CLSID_TSuperOutputFct, L"{E4554BEC-7FD8-41C3-815E-13A96ECF451C}", kPart},
    {L"Mpd_ns::TSwitchInsert", &Mpd_ns::CLSID_TSwitchInsert, L"{0B467DBC-74A5-4593-B060-95042F90AD40}", kPart},
    {L"Mpd_ns::TOutputRouting", &Mpd_ns::CLSID_TOutputRouting, L"{25E1711C-710F-4342-8DC5-FF9CCCF31FA3}", kPart},
    {L"Mpd_ns::TFixedProc", &Mpd_ns::CLSID_TFixedProc, L"{6854FC20-E1B7-4C72-9943-70EC1E4603F1}", kPart},
    {L"Mpd_ns::TSelector", &Mpd_ns::CLSID_TSelector, L"{5291E945-1666-4776-928B-D3B127144ADA}", kPart},
    {L"Mpd_ns::TDownmix", &Mpd_ns::CLSID_TDownmix, L"{06574271-6E4D-4CFD-A47C-178F384A7839}", kPart},
    {L"Mpd_ns::TAES67StreamConfig", &Mpd_ns::CLSID_TAES67StreamConfig, L"{02F9F583-FF05-439C-994C-BED191F6E521}", kPart},
    {L"Mpd_ns::TFittingProcessor", &Mpd_ns::CLSID_TFittingProcessor, L"{3B1D6A50-7C21-4E0B-9A41-2F6015C80315}", kOwn},
    {L"Mpd_ns::TTFTScheme", &Mpd_ns::CLSID_TTFTScheme, L"{0D06EB53-E28F-4EEC-BC8D-887086E11B18}", kPart},
    {L"Mpd_ns::TTFTView", &Mpd_ns::CLSID_TTFTView, L"{0530ACD5-558B-4FF1-9883-14E1D74267BD}", kPart},
    {L"Mpd_ns::TTFTControl", &Mpd_ns::CLSID_TTFTControl, L"{1F6CA289-17FE-46B2-A165-DC35E9E58944}", kPart},
    {L"Mpd_ns::TTFTFlexKeyPosInfo", &Mpd_ns::CLSID_TTFTFlexKeyPosInfo, L"{5E4BDFD3-4C3F-4400-97AE-95AB2967D097}", kPart},
    {L"Mpd_ns::TTFTContainerType", &Mpd_ns::CLSID_TTFTContainerType, L"{3B286DE5-2387-4646-8C23-6B1DE7D7BDBC}", kPart},
    {L"Mpd_ns::TTFTContainerTypes", &Mpd_ns::CLSID_TTFTContainerTypes, L"{067412C3-2C98-4DF1-B9F7-A796103A47C8}", kPart},
    {L"TFT assistant page", nullptr, L"{028299CF-9660-4605-8AA2-17748E56913C}", kPart},
    {L"TFT assistant", nullptr, L"{D99CA5C7-D881-4767-A52C-B7C44A4A6402}", kPart},
    {L"Mpd_ns::TIOConfig", &Mpd_ns::CLSID_TIOConfig, L"{A871E7E5-1F30-45D4-89D4-B65113023D8F}", kPart},
    {L"Mpd_ns::TWebConfig", &Mpd_ns::CLSID_TWebConfig, L"{21F1EEA3-D1CC-4C70-8B5C-C7BD1906C2AE}", kPart},
    {L"Mpd_ns::TDSPFrame", &Mpd_ns::CLSID_TDSPFrame, L"{F5754B59-661A-4F9B-ABB7-00DDDEE196D3}", kPart},
    {L"Mpd_ns::TAudioIDProvider", &Mpd_ns::CLSID_TAudioIDProvider, L"{7575A9D9-10C0-450B-9461-EE00055F7662}", kPart},
    {L"Mpd_ns::TKeyCarrierCollector", &Mpd_ns::CLSID_TKeyCarrierCollector, L"{F4F225B3-1434-4421-95C9-E78562624C23}", kPart},
    {L"Mpd_ns::TDeviceLink", &Mpd_ns::CLSID_TDeviceLink, L"{5B1F6C2E-8D3A-4F70-9E21-3C4D5A6B7C81}", kOwn},
    {L"Mpd_ns::TDeviceLinks", &Mpd_ns::CLSID_TDeviceLinks, L"{A43E0F97-1B62-4C58-8D0E-6F7A8B9C0D12}", kOwn},
    {L"Mpd_ns::TGlobalData", &Mpd_ns::CLSID_TGlobalData, L"{82931791-1DB0-48C5-9C9C-7642586EF745}", kPart},
    {L"Mpd_ns::TGeneralData", &Mpd_ns::CLSID_TGeneralData, L"{0C601171-1DB5-4A6E-8DD8-4D4F1DA780E7}", kPart},
    {L"Mpd_ns::TCategory", &Mpd_ns::CLSID_TCategory, L"{72703E41-760D-431F-B32A-C47DAAC4791F}", kPart},
    {L"Mpd_ns::TAdministration", &Mpd_ns::CLSID_TAdministration, L"{EDB3400E-E4C6-4324-94BB-6112ED2A7B1E}", kPart},
    {L"Mpd_ns::TAuthGroup", &Mpd_ns::CLSID_TAuthGroup, L"{5ED2D873-1853-41F5-9B5C-E7779AB6EFD9}", kPart},
    {L"Mpd_ns::TDeviceUser", &Mpd_ns::CLSID_TDeviceUser, L"{4254627A-1401-4158-92F7-226A291B6BD2}", kPart},
    {L"Mpd_ns::TWebUnitConfig", &Mpd_ns::CLSID_TWebUnitConfig, L"{EBA50865-0009-42AA-8438-E64C8B2534A1}", kPart},
    {L"Mpd_ns::TWebConsoleConfig", &Mpd_ns::CLSID_TWebConsoleConfig, L"{CE7586C1-8E34-4DD5-A351-8A0C240E49D6}", kPart},
    {L"Mpd_ns::THistoryItem", &Mpd_ns::CLSID_THistoryItem, L"{BCD74D0B-1CCE-4F7E-8BC6-2EB055460F31}", kPart},
    {L"Mpd_ns::TGlobalLogic", &Mpd_ns::CLSID_TGlobalLogic, L"{D4FCD6D0-0B22-4B1B-B1FF-7FAC6E5F12D3}", kPart},
    {L"Mpd_ns::TGlobalResource", &Mpd_ns::CLSID_TGlobalResource, L"{C47E0F74-110D-4AC3-8BE4-2CD8252D1C72}", kPart},
    {L"Mpd_ns::TSnapshotType", &Mpd_ns::CLSID_TSnapshotType, L"{30836087-8DCB-4DA0-95DB-B2AF38F84C09}", kPart},
    {L"Mpd_ns::TGlobalPot", &Mpd_ns::CLSID_TGlobalPot, L"{DE7A72AA-BF10-4D2E-9EE6-007B2EA4143C}", kPart},
    {L"Mpd_ns::TGlobalLogicBase", &Mpd_ns::CLSID_TGlobalLogicBase, L"{C0D9AD24-0E03-4F00-B84E-0F884E5F529F}", kPart},
    {L"Mpd_ns::TGlobalPotBase", &Mpd_ns::CLSID_TGlobalPotBase, L"{46D8E46D-1F8B-4CCE-84CD-EF75F66DCAA4}", kPart},
    {L"Mpd_ns::TSubscriber", &Mpd_ns::CLSID_TSubscriber, L"{F956B392-E211-4BFA-AA95-A9777FBAF32B}", kPart},
    {L"Mpd_ns::TFontInfo", &Mpd_ns::CLSID_TFontInfo, L"{9C8CE8F0-97F6-4BE5-A260-7BE5BDDA19B9}", kPart},
    {L"Mpd_ns::TColorCode", &Mpd_ns::CLSID_TColorCode, L"{91B66FCB-5448-4EC0-A67A-CDDDC76CC9CD}", kPart},
    {L"Mpd_ns::TColorPalette", &Mpd_ns::CLSID_TColorPalette, L"{09CAE005-24F4-4BF1-914B-BA561AD3537F}", kPart},
    {L"Mpd_ns::TColorPalettes", &Mpd_ns::CLSID_TColorPalettes, L"{1659E6FE-EDB7-489F-B65B-ED68936CFBF1}", kPart},
    {L"Mpd_ns::TGlobalLabel", &Mpd_ns::CLSID_TGlobalLabel, L"{67D892FE-C824-4ECC-83EF-3A5480250EB8}", kPart},
    {L"Mpd_ns::TGlobalLabelBase", &Mpd_ns::CLSID_TGlobalLabelBase, L"{58F1282E-BAE4-4F0A-9DFC-BFDA25E614E2}", kPart},
    {L"Mpd_ns::TMPFileRessourceInfo", &Mpd_ns::ClassID_TMPFileRessourceInfo, L"{A8625A3C-8456-491D-ABEE-AC4E9C486E02}", kPart},
    {L"Mpd_ns::TMPFileSet", &Mpd_ns::ClassID_TMPFileSet, L"{77E1C227-02E2-489D-8E78-CB64AB27CEE1}", kPart},
    {L"Mpd_ns::TMPFileRessourceStream", &Mpd_ns::ClassID_TMPFileRessourceStream, L"{72730525-F46A-4E75-B238-A62B83D065BB}", kPart},
    {L"Mpd_ns::TExtraData", &Mpd_ns::CLSID_TExtraData, L"{E6112BFB-9B6D-4901-921B-958565E68A64}", kPart},
    {L"Mpd_ns::TInputLogic", &Mpd_ns::CLSID_TInputLogic, L"{ADAE070E-E07A-4078-9DE4-DD6F8C9619AB}", kPart},
    {L"Mpd_ns::TOutputLogic", &Mpd_ns::CLSID_TOutputLogic, L"{80621B8A-6013-41D2-B65B-3DDA29EE83BB}", kPart},
    {L"Mpd_ns::TIOUnitPortConnect", &Mpd_ns::CLSID_TIOUnitPortConnect, L"{3B790F67-3914-4693-BBDD-981A7E293783}", kPart},
    {L"Mpd_ns::TIOUnitRouting", &Mpd_ns::CLSID_TIOUnitRouting, L"{194743AA-E080-427D-A42B-07A866F217DE}", kPart},
    {L"Mpd_ns::TIOUnitRoutingAddr", &Mpd_ns::CLSID_TIOUnitRoutingAddr, L"{9AC0ED12-0BBC-47BC-A635-1EB31CD77490}", kPart},
    {L"Mpd_ns::TDisplay", &Mpd_ns::CLSID_TDisplay, L"{337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}", kPart},
    {L"Mpd_ns::TDisplayLine", &Mpd_ns::CLSID_TDisplayLine, L"{D7453C90-3032-447D-A884-EC4475EC2B7B}", kPart},
    {L"QRBInstaller (service)", &Mpd_ns::SID_QRBInstaller, L"{9CDB07C8-EAF1-4A88-A154-3210C76914A0}", kPart},
    {L"QRBMPData (service)", &Mpd_ns::SID_QRBMPData, L"{98898395-0A39-4358-B334-893748DA7A36}", kPart},
    {L"QRBHWDB (service)", &Mpd_ns::SID_QRBHWDB, L"{4A74EEA4-73F9-41B6-B708-94D3F7A41EC6}", kPart},
    {L"QRBMPApp (service)", &Mpd_ns::SID_QRBMPApp, L"{2E34488A-9B18-437B-A1F4-88AC9001C808}", kPart},
    {L"QRBSvcParser (service)", &Mpd_ns::SID_QRBSvcParser, L"{66C46C7F-E160-4A39-933A-6794D46958AA}", kPart},
    {L"Mpd_ns::TAudioID", &Mpd_ns::CLSID_TAudioID, L"{79344FFD-4B82-4E16-BF72-FF0FA00CC3FA}", kPart},
    {L"Mpd_ns::TLogicID", &Mpd_ns::CLSID_TLogicID, L"{78672BFA-9C5B-412D-8A58-59A10153527D}", kPart},
    {L"Mpd_ns::TPotID", &Mpd_ns::CLSID_TPotID, L"{4138F25F-7C80-4321-87EA-F801CCA59C0C}", kPart},
    {L"Mpd_ns::TLogicProviderID", &Mpd_ns::CLSID_TLogicProviderID, L"{4A0B62E4-DCCE-4799-B44F-6D92B62800F6}", kPart},
    {L"Mpd_ns::TPotProviderID", &Mpd_ns::CLSID_TPotProviderID, L"{453C25B1-D049-4AC5-B4BD-DAB3273467F4}", kPart},
    {L"Mpd_ns::TDSPPluginIDs", &Mpd_ns::CLSID_TDSPPluginIDs, L"{8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}", kPart},
    {L"Mpd_ns::TDSPPluginID", &Qrbdspinfo_ns::CLSID_TDSPPluginID, L"{391E3859-69D6-4231-B1DD-393E42F7F1A6}", kPart},
    {L"Mpd_ns::TDSPPlugin", &Mpd_ns::CLSID_TDSPPlugin, L"{05C1BE61-77C8-49D3-8524-950C3182B956}", kPart},
    {L"Mpd_ns::TDSPProcessBlock", &Mpd_ns::CLSID_TDSPProcessBlock, L"{20C29230-BBCE-4198-AADD-33C35133C34D}", kPart},
    {L"Mpd_ns::TDSP", &Mpd_ns::CLSID_TDSP, L"{BE1BAF25-3C19-4C44-B0F3-39EBB95EB6DA}", kPart},
    {L"Mpd_ns::TFixedProcFct", &Mpd_ns::CLSID_TFixedProcFct, L"{EED37D23-5C5A-4F08-BAE7-4767A425F4C9}", kPart},
    {L"Mpd_ns::TColorRef", &Mpd_ns::CLSID_TColorRef, L"{7A560B0D-9471-4AAA-A627-1940B7E4D7FA}", kPart},
    {L"Mpd_ns::TStreamNameID", &Mpd_ns::CLSID_TStreamNameID, L"{1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}", kPart},
    {L"Mpd_ns::TMPFlexKeyPosButtonRefs", &Mpd_ns::CLSID_TMPFlexKeyPosButtonRefs, L"{A36054D5-AD2B-403D-9399-B5B652E8F6EC}", kPart},
    {L"Mpd_ns::TMPFileManager", &Mpd_ns::ClassID_TMPFileManager, L"{669DA156-DA27-4814-8838-AC6DCED163C7}", kPart},
    {L"Mpd_ns::TMPIDProvider", &Mpd_ns::CLSID_TMPIDProvider, L"{87CA0F43-A575-46D1-9044-DD0C146D4E19}", kPart},
    {L"Mpd_ns::TMPObjRedir", &Mpd_ns::CLSID_TMPObjRedir, L"{3A6C33EC-286E-4E87-A280-5A8A2022A7E0}", kPart},
    {L"Mpd_ns::TMPObject", &Mpd_ns::CLSID_TMPObject, L"{D913697E-3971-4466-BE17-83E1B7721107}", kPart},
    {L"Mpd_ns::TMPObjectVec", &Mpd_ns::CLSID_TMPObjectVec, L"{0DF80249-9904-484B-8E3D-9E4E3ED01F2A}", kPart},
    {L"Mpd_ns::TMPProject", &Mpd_ns::CLSID_TMPProject, L"{B2E58762-4108-49E0-BB60-C6EAA69A5F53}", kPart},
    {L"Mpd_ns::TBaseDevice", &Mpd_ns::CLSID_TBaseDevice, L"{BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}", kPart},
    {L"Mpd_ns::TNetDevice", &Mpd_ns::CLSID_TNetDevice, L"{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}", kPart},
    {L"Mpd_ns::TThirdPartyDevice", &Mpd_ns::CLSID_TThirdPartyDevice, L"{A7247358-4B54-42AB-B2BD-013393ECF1A9}", kPart},
    {L"Mpd_ns::TUnsupportedDevice", &Mpd_ns::CLSID_TUnsupportedDevice, L"{02A3B7EE-17CC-4667-9C2A-112B1C4FE293}", kPart},
    {L"Mpd_ns::TCloneDevice", &Mpd_ns::CLSID_TCloneDevice, L"{B7975316-CB69-48EF-9242-7C4DFA6119EC}", kPart},
    {L"Mpd_ns::TLocationName", &Mpd_ns::CLSID_TLocationName, L"{303D4C23-8F5D-44B3-86D6-4FBFE377BF1D}", kPart},
    {L"Mpd_ns::TBUnitItemIdent", &Mpd_ns::CLSID_TBUnitItemIdent, L"{1DE50C52-9587-4775-86D3-FAA728119F32}", kPart},
    {L"Mpd_ns::TMPDataHWInfo", &Mpd_ns::CLSID_TMPDataHWInfo, L"{A00151CC-C6BE-4EE2-BDAD-7BB47A3CDAB5}", kPart},
    {L"Mpd_ns::TKey", &Mpd_ns::CLSID_TKey, L"{87111385-3019-4573-935D-583707606B50}", kPart},
    {L"Mpd_ns::TKeyCarrier", &Mpd_ns::CLSID_TKeyCarrier, L"{78325C0D-FC14-4D13-BDC2-21913838C203}", kPart},
    {L"Mpd_ns::TMPXMLObject", &Mpd_ns::CLSID_TMPXMLObject, L"{9F31D6EC-D784-4F2B-B152-8D1F76158584}", kPart},
    {L"IQRBApp (interface)", &Qrbapp::IID_IQRBApp, L"{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B}", kPart},
    {L"QRBInstaller (service)", &Qrbapp::IID_IQRBInstaller, L"{9CDB07C8-EAF1-4A88-A154-3210C76914A0}", kPart},
    {L"QRBSvcParser (service)", &Qrbsvc_parser::IID_IQRBStringParser,
     L"{66C46C7F-E160-4A39-933A-6794D46958AA}", kPart},
    // The unit's channel vector names its element class without a constant of its own.
    {L"Mixplan::TMP5App (service \"QRBMPGUIApp\")", nullptr, L"{1F640D9C-AC8B-4516-9DDE-16C4395B23C1}", kPart},
    {L"Qrbobjedit::TQRBEdit_Simple (editor ID)", nullptr, L"{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}", kPart},
    {L"Qrbobjedit::IQRBLogicTreeDest (interface)", nullptr, L"{28F98E58-5CD6-433E-90F4-ED40B37A1BC5}", kPart},
    {L"Qrbobjedit::IQRBECTextProvider (interface)", nullptr, L"{0BAA7C3E-CF56-4A11-A30E-B9A751628A0B}", kPart},
    {L"Qrbobjedit::IQRBEC_Text (interface)", nullptr, L"{5E0C4A91-2B7D-4F63-9A18-3C6ED2407B95}", kOwn},
    {L"Qrbobjedit::TFlexKeyPosButtonInfoNode", nullptr, L"{EFCFB00B-0898-416E-B1B4-1C739906CE06}", kPart},
    {L"Mp_ctrls::TCtrlHWPartData", nullptr, L"{401E3105-36B3-4E19-A6E3-9A7CCF8C0B22}", kPart},
    {L"Mp_ctrls::TCtrlIOUnitBrowseData", nullptr, L"{3E3DEC33-62D1-498F-A19D-52AE672C7829}", kPart},
    {L"Mp_ctrls::TCtrlPortNodeData", nullptr, L"{907B2004-AE83-43DD-8F53-939683FD69D6}", kPart},
    {L"Qrbobjedit::TQRBEdit_EDGroup (editor ID)", nullptr, L"{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}", kPart},
    {L"Qrbobjedit::TQRBEdit_ComboBox (editor ID)", nullptr, L"{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}", kPart},
    {L"Qrbobjedit::TQRBEdit_CheckBox (editor ID)", nullptr, L"{D194CDE8-91DE-4B71-A501-AEB68B065247}", kPart},
    {L"Qrbobjedit::TQRBEdit_Label (editor ID)", nullptr, L"{090FC501-0B98-4715-A267-F5757D28A45B}", kPart},
    {L"Qrbobjedit::TQRBEdit_UpDown (editor ID)", nullptr, L"{7F903943-2044-4926-A9F0-79FFD4E6BA58}", kPart},
    {L"Qrbobjedit::TQRBEdit_LabelDrop (editor ID)", nullptr, L"{8470A7E3-EB45-4670-8457-801B770FBC1A}", kPart},
    {L"Qrbobjedit::TQRBEdit_InfoText (editor ID)", nullptr, L"{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}", kPart},
    {L"Qrbobjedit::TQRBEdit_Button (editor ID)", nullptr, L"{61BC5305-238C-40BE-BF19-7FA66A58A09A}", kPart},
    {L"Qrbobjedit::TQRBEdit_InfoIcon (editor ID)", nullptr, L"{FC664391-7FB4-44F1-B347-5C3624582C52}", kPart},
    {L"Qrbobjedit::TQRBEdit_PageControl (editor ID)", nullptr, L"{0DAB36FF-913A-4C0F-BD52-1756E3D36E92}", kPart},
    {L"Qrbobjedit::TQRBEdit_ColorDialog (editor ID)", nullptr, L"{259505E8-5408-42CD-A18C-CCAFB0586FC9}", kPart},
    {L"Qrbobjedit::TQRBEdit_PictureView (editor ID)", nullptr, L"{253F91B5-E8B2-4335-846E-38195EF22478}", kPart},
    {L"Qrbobjedit::TQRBEdit_PictureSelect (editor ID)", nullptr, L"{7396EE6B-B225-43F0-AFC4-49C7CE3A6465}", kPart},
    {L"Qrbobjedit::TQRBEdit_KeyPreview (editor ID)", nullptr, L"{F1657797-4E20-4921-B10B-FD5209C8DEE7}", kPart},
    {L"Qrbobjedit::TQRBEdit_KeyColors (editor ID)", nullptr, L"{4277DC81-9654-494A-84B5-157C059DDC45}", kPart},
    {L"Qrbobjedit::TQRBEdit_KeyLabels (editor ID)", nullptr, L"{4B0197D3-0FF3-4831-9859-4E048C9DB926}", kPart},
    {L"Qrbobjedit::TQRBEdit_Colors (editor ID)", nullptr, L"{032C9C5E-356A-4A4C-88EA-AD43E3AFD74E}", kPart},
    {L"Qrbobjedit::TQRBEdit_Keys (editor ID)", nullptr, L"{BFEE0AE7-6F53-49E8-AACE-CBE1E51A815D}", kPart},
    {L"Bo_ns::TListObjectC", nullptr, L"{B543A71C-54A8-490F-8791-E768C0B0426B}", kPart},
    {L"Qrbobjedit::TQRBEdit_Bitfield (editor ID)", nullptr, L"{247E6EA1-BA99-4573-953E-3650D83C6614}", kPart},
    {L"Qrbobjedit::TQRBEdit_TimeStr (editor ID)", nullptr, L"{31C82DC8-FCA2-46D8-A0A9-A2633A082B07}", kPart},
    {L"Qrbobjedit::TQRBEdit_Pot (editor ID)", nullptr, L"{37F4CC23-DE3F-426F-B4E4-098B87E20F73}", kPart},
    {L"Qrbobjedit::TQRBEdit_RadioButton (editor ID)", nullptr, L"{F800CC1E-020D-422E-990B-DA3CC43D32CD}", kPart},
    {L"Qrbobjedit::TQRBEdit_RadioGroup (editor ID)", nullptr, L"{C954654C-DD80-449E-8AAD-D67848FDAB66}", kPart},
    {L"Qrbobjedit::TQRBEdit_AudioLink (editor ID)", nullptr, L"{18F4FCE4-DEF8-4367-BC81-F84272F05841}", kPart},
    {L"Qrbobjedit::TQRBEdit_AudioLinkMulti (editor ID)", nullptr, L"{4897E187-82B7-43CB-B8D5-E13A554AAD99}", kPart},
    {L"Qrbobjedit::TQRBEdit_LogicLink (editor ID)", nullptr, L"{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}", kPart},
    {L"Qrbobjedit::TQRBEdit_LogicLinkMulti (editor ID)", nullptr, L"{8B1B4793-8FBC-477E-A9B4-F91A65F913A4}", kPart},
    {L"Qrbobjedit::TQRBEdit_PotLink (editor ID)", nullptr, L"{488F2967-B07D-475E-8157-AB628BBC2216}", kPart},
    {L"Qrbsvc_ogl::TQRBServiceOpenGL", nullptr, L"{0A2F7929-789D-4D2E-84C8-88203A995291}", kPart},
    {L"Qrbsvc_dialogs::TQRBServiceDialogs", nullptr, L"{957669F2-CF76-4E1C-B5EB-EE413CD0D65B}", kPart},
    {L"Qrbsvc_web::TQRBServiceWeb", nullptr, L"{2D346ACF-B4B4-41BE-A380-FFCB51BB85E0}", kPart},
    {L"Qrbcslib_ns::TUDPMsgV6", nullptr, L"{F3689A0A-40B1-4A5F-94FC-8CD6B608EA7A}", kPart},
    {L"CoQRBCSIntfV4 (the device server's registration key)", nullptr, L"{C6B7D95B-7002-4A7A-94D1-6478A7CCD204}", kPart},
    {L"Mpd_ns::TIOChannel", nullptr, L"{C3E556BA-06F5-49B8-85BD-89FF20684E65}", kPart},
    {L"Mpd_ns::TPot", nullptr, L"{3CA12E84-CE0B-4498-800B-382961751040}", kPart},
    // The classes whose objects may carry a documentation tag, known by their ID text.
    {L"Mpd_ns::TLogicFct", &Mpd_ns::CLSID_TLogicFct, L"{FB485BBE-8DF3-4A04-9F1F-9F4201BCD54B}", kPart},
    {L"Mpd_ns::TLogicDelay", &Mpd_ns::CLSID_TLogicDelay, L"{B9054D7D-D70A-4488-BF0C-EABDF4160539}", kPart},
    {L"Mpd_ns::TClockLogic", &Mpd_ns::CLSID_TClockLogic, L"{E70FBFC7-6C40-4A63-9CE0-F9AACCBF39D6}", kPart},
    {L"Mpd_ns::TLevelDetect", &Mpd_ns::CLSID_TLevelDetect, L"{FD9B0A7D-4DFB-40B4-8413-FDD19A6DF120}", kPart},
    {L"Mpd_ns::TScript", &Mpd_ns::CLSID_TScript, L"{950543EF-839C-4341-8FEA-C76E6AB0200C}", kPart},
    {L"Mpd_ns::TPotControl", &Mpd_ns::CLSID_TPotControl, L"{0E25402B-AFE2-46CD-BCE3-0BD6E8CDA776}", kPart},
    {L"Mpd_ns::TFaderCh", nullptr, L"{872AEC88-12D4-4228-9A3A-F6CAABA1C708}", kPart},
    {L"Mpd_ns::TOutputFct", nullptr, L"{C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}", kPart},
    {L"Mpd_ns::TSuperOutputFct", nullptr, L"{E4554BEC-7FD8-41C3-815E-13A96ECF451C}", kPart},
    {L"Mpd_ns::TSwitchInsert", nullptr, L"{0B467DBC-74A5-4593-B060-95042F90AD40}", kPart},
    {L"Mpd_ns::TSelSource", &Mpd_ns::CLSID_TSelSource, L"{A5C76804-C91B-438E-8C19-3BD12DCDB0B2}", kPart},
    {L"Mpd_ns::TSelSourceList", nullptr, L"{83695422-9D38-4CAD-A2F1-060E6615E9C1}", kPart},
    {L"Mpd_ns::TSelector", nullptr, L"{5291E945-1666-4776-928B-D3B127144ADA}", kPart},
    {L"Mpd_ns::TSelectorLogic", &Mpd_ns::CLSID_TSelectorLogic, L"{BB8CC117-E8A9-471D-96E0-9D7001862888}", kPart},
    {L"Mpd_ns::TMixerTimer", &Mpd_ns::CLSID_TMixerTimer, L"{E5ACB00C-BDC0-4D81-905C-47345EDB98CD}", kPart},
    {L"Mpd_ns::TCombinedLogic", &Mpd_ns::CLSID_TCombinedLogic, L"{F81437FA-7FB0-480B-9E93-98378418B980}", kPart},
    {L"Mpd_ns::TAutomixGroup", &Mpd_ns::CLSID_TAutomixGroup, L"{E2C3EAA6-BFA9-4A72-9E37-6856C7FE5BD4}", kPart},
    {L"Mpd_ns::TRDConsoleNets", &Mpd_ns::CLSID_TRDConsoleNets, L"{FA7719CC-5060-41EB-8B2C-323D4AADAD80}", kPart},
    {L"Mpd_ns::TScriptLUA", &Mpd_ns::CLSID_TScriptLUA, L"{514A1743-93B4-4AFA-BE23-CB9B8744FE57}", kPart},
    {L"Mpd_ns::TLUAScriptTrigger", &Mpd_ns::CLSID_TLUAScriptTrigger, L"{64DF2F76-D7D2-43C3-8EC1-3D8FC035FC1C}", kPart},
    {L"Mpd_ns::TMPLogicMonitorSet", &Mpd_ns::CLSID_TMPLogicMonitorSet, L"{16FBE0A7-B078-4024-BB6C-C36BD23BD7D6}", kPart},
    {L"Mpd_ns::TDownmix", nullptr, L"{06574271-6E4D-4CFD-A47C-178F384A7839}", kPart},
    {L"Mpd_ns::TSnapshotLogic", &Mpd_ns::CLSID_TSnapshotLogic, L"{73A05223-7A56-48E5-8E64-AE25A112AB4F}", kPart},
    {L"Mpd_ns::TOFCondition", &Mpd_ns::CLSID_TOFCondition, L"{E6DD2E0B-A118-441D-BA92-AD9834E11843}", kPart},
    {L"Mpd_ns::TSOFInputs", &Mpd_ns::CLSID_TSOFInputs, L"{EE31301C-73C9-4164-BB50-54C427B21ABF}", kPart},
    {L"Mpd_ns::TSOFSources", &Mpd_ns::CLSID_TSOFSources, L"{1C2297D3-A7A1-4268-B833-8A5B61065D28}", kPart},
    {L"Mpd_ns::TSOFSource", &Mpd_ns::CLSID_TSOFSource, L"{2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}", kPart},
    {L"Mpd_ns::TFixedProc", nullptr, L"{6854FC20-E1B7-4C72-9943-70EC1E4603F1}", kPart},
    {L"Mpd_ns::TSumBus", nullptr, L"{1BA292F3-5586-41BC-A342-6BDCA50459E1}", kPart},
    {L"Mpd_ns::TCleanFeedBus", nullptr, L"{9DDABF5D-4197-4E33-8613-2762B6E40B39}", kPart},
    {L"Mpd_ns::TPGMRoutingRule", &Mpd_ns::CLSID_TPGMRoutingRule, L"{E2A43855-A0B3-46D7-BDB5-000B03A1863A}", kPart},
    {L"authorisation-group unit", nullptr, L"{E62A527D-7F7D-4E6D-8D7C-45B13FB7BE9E}", kPart},
    // The bound controls' list-object value type.
    {L"Qrb_ctrls::TEcListObject", nullptr, L"{A7019113-D2E8-46C6-8AF0-0F4F57E4D200}", kPart},
    // The device-link controller's reference parameter to a prepared link.
    {L"Qrbobjedit::TDeviceLinkParam", nullptr, L"{6E2B41D9-3C7A-4B58-A1F6-92D04E7B5C13}", kOwn},
    // The editors that hold other editors.
    {L"Qrbobjedit::TQRBEdit_EncoderFunctions (editor ID)", nullptr, L"{336A372E-75AA-4C79-9DD7-BDC9C7AF6140}", kPart},
    {L"Qrbobjedit::TQRBEdit_TFTPreview (editor ID)", nullptr, L"{22A0AE89-98FB-4A40-BBE7-B1B503FF459F}", kPart},
    {L"Qrbobjedit::TQRBEdit_GenericXMLObject (editor ID)", nullptr, L"{16E7EB5C-4EDC-4AB8-9815-45D14DD9D266}", kPart},
};
// clang-format on

std::wstring ClassIDUpper(std::wstring text) {
  // Only the letters change; digits, hyphens and braces pass through, so {0fdd5f4c-...} and
  // {0FDD5F4C-...} become the same key. The cast is needed because std::towupper returns a wint_t.
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  // The parameter was taken by value, so the caller's string, or the table's text from which it
  // was built, stays as it was.
  return text;
}

// Guards against a constant and its stored ID drifting apart. A changed digit in a constant would
// leave objects in existing files under an ID the program no longer uses for that class, so a
// failure here normally calls for restoring the constant, not for editing the row to match.
TEST(ClassIDs, EveryConstantCarriesItsClassID) {
  // Rows without a constant have nothing to compare and are passed over. A null id must not get
  // further than this check, since the next step dereferences it.
  for (const ClassIDRow& row : kClassIDs)
    if (row.id) {
      // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names each
      // constant that differs. The owner is added because the two GUIDs alone would not tell which
      // class is meant.
      EXPECT_EQ(row.id->ToString(), row.text) << row.owner;
    }
}

// Works on the text of the rows, so it also covers classes that have no constant. The table does
// hold repeated IDs: {3CA12E84-CE0B-4498-800B-382961751040} stands once with CLSID_TPot and once
// with a null id. Both rows are owned by "Mpd_ns::TPot", so they pass. The same ID under a
// different owner fails.
TEST(ClassIDs, NoTwoClassesShareAnID) {
  // Maps an ID in upper case to the owner of the first row that carries it. Later rows with that
  // ID are measured against this first owner.
  std::map<std::wstring, std::wstring> owners;
  // The order of the table decides only which row counts as the first owner, and so which name is
  // printed on which side of a failure. Whether a clash is found does not depend on it.
  for (const ClassIDRow& row : kClassIDs) {
    // emplace leaves an existing entry untouched and returns an iterator to it with added set to
    // false. One call thus both records a new ID and finds the earlier owner of a repeated one.
    // Assigning with operator[] would overwrite that owner before it could be compared.
    const auto [at, added] = owners.emplace(ClassIDUpper(row.text), row.owner);
    // A repeat is not an error in itself. The installer service, for example, has one row for
    // SID_QRBInstaller and one for IID_IQRBInstaller, both with the owner "QRBInstaller
    // (service)".
    if (!added) {
      // The comparison covers the whole owner string, including any addition in parentheses. A
      // second row for a known ID must therefore copy the first row's owner exactly, or it is
      // reported as a clash. The failure shows both owners, and the ID is added as the message.
      EXPECT_EQ(at->second, row.owner) << row.text;
    }
  }
}

// The registered classes answer with the constant's ID under their own class name, and the data
// type of keys names the key class.
TEST(ClassIDs, TheModelRegistersItsClassesUnderTheirIDs) {
  // Declared before anything else, so it lives through the whole test and is destroyed at the end
  // of the scope, after the call that unregisters the types. Its destructor also runs when one of
  // the ASSERT lines leaves the test early.
  QrbTest::TFrameworkScope framework;
  // ASSERT, because nothing below has a meaning without the registered types: the loop would skip
  // its rows and the lookup of the key type would have nothing to find.
  ASSERT_TRUE(Mpd_ns::RegisterMPTypes());
  // The pointer is only borrowed; the test does not delete it. The class records and the type
  // definition read below are reached through it.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // Counts the rows that really reach the comparison, because the loop skips rows without
  // complaint.
  int registered = 0;
  for (const ClassIDRow& row : kClassIDs) {
    // Copied into a std::wstring for the prefix search and for the comparison by content further
    // down; comparing the raw pointers would compare addresses.
    const std::wstring owner = row.owner;
    // The null test has to come first, as it keeps a null id from reaching the broker. rfind with
    // position 0 can match only at the very start, so it serves as a "starts with" test:
    // "Mpd_ns::TKey" gives 0, while "Hwinfo_ns::THWChannel" gives npos and is skipped. An Mpd_ns
    // row whose class the broker does not know is skipped too, so a row in the table does not by
    // itself demand a registration.
    if (!row.id || owner.rfind(L"Mpd_ns::", 0) != 0 || !broker->IsRegistered(row.id)) continue;
    // Reads the broker's own class map, because the check needs the name stored with the class,
    // and IsRegistered gives only a yes or no.
    const auto found = broker->GetImpl()->classes.find(row.id);
    // IsRegistered has just said yes for this ID, so the map has to hold it as well. The iterator
    // is dereferenced next, which is undefined for end(), hence ASSERT.
    ASSERT_NE(found, broker->GetImpl()->classes.end()) << row.owner;
    // Points into the broker's record and is not a copy, so it is used only while the classes are
    // still registered.
    const char* name = found->second.className;
    // The name is converted from UTF-8 two lines further on, so a record without a name stops the
    // test here.
    ASSERT_NE(name, nullptr) << row.owner;
    // The stored name must be the full owner including its namespace, for example
    // Mpd_ns::TMPObject and not TMPObject. The check catches two classes whose IDs were swapped at
    // registration: each ID would still be found, but under the other class's name.
    EXPECT_EQ(Platform::FromUtf8(name), owner) << row.text;
    // Reached whether or not the names agreed, since the comparison above does not leave the loop.
    // The count says how many rows were compared, not how many passed.
    ++registered;
  }
  // Keeps the loop from passing without having tested anything. If the prefix, the constants and
  // the registration no longer fitted together, every row would be skipped and no comparison could
  // fail. At least 21 compared rows are required; the bound is a floor and need not follow each
  // class that is added.
  EXPECT_GT(registered, 20);
  // Asked for by name because the loop would simply skip the key class if it were not registered,
  // and the count above could still be high enough to hide that.
  EXPECT_TRUE(broker->IsRegistered(&Mpd_ns::CLSID_TKey));
  // Data types are found by name, unlike classes, which are found by ID. This type is the link
  // between the two: its definition has to lead back to the ID of the key class.
  Bo_ns::TBaseQRBDataTypeDef* key = broker->FindTypeDef(L"MP5_KEY");
  // The two ASSERT lines go in the order of the calls: first the definition must exist, then it
  // must name a class at all. Only after both may the ID be dereferenced.
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->GetClassID(), nullptr);
  // Compared with the written text instead of CLSID_TKey. If the constant and the type definition
  // were changed together they would still agree with each other, but not with this string, which
  // is the same as in the table's row for Mpd_ns::TKey.
  EXPECT_EQ(key->GetClassID()->ToString(), L"{87111385-3019-4573-935D-583707606B50}");
  // Undoes RegisterMPTypes so that the types do not stay registered for tests that run later in
  // the same process. It stands last because the broker's records, the class names and the type
  // definition are read up to this point.
  Mpd_ns::UnregisterMPTypes();
}

// Brings a hex literal from the sources into the form used inside a GUID: no prefix, upper case,
// and filled with zeros on the left up to the width. Hex("0x7", 2) gives "07" and Hex("0x9a8", 4)
// gives "09A8". A literal with more digits than the width is not cut. The padding matters because
// a number may be written without its leading zeros, while the text form always shows them.
std::string Hex(const std::string& digits, std::size_t width) {
  // Drops the "0x". The argument must hold at least these two characters, or substr throws; the
  // patterns in GuidsInSources only capture literals that start with the prefix and have a digit
  // after it.
  std::string text = digits.substr(2);
  while (text.size() < width) text.insert(text.begin(), '0');
  // std::toupper is defined only for EOF and values that fit an unsigned char, so a plain char,
  // which may be negative, is converted first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Every GUID written in the sources, as a MakeClassID call or as "{...}" text.
std::set<std::string> GuidsInSources() {
  // Captures the three leading numbers as groups 1 to 3 and the whole content of the inner braces
  // as group 4. Both \s* and [^}]* also match line breaks, so a call that is wrapped over several
  // lines is still found, provided the text is searched as a whole and not line by line.
  const std::regex call(
      R"(MakeClassID\(\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+),\s*\{([^}]*)\})");
  // The group leaves out the braces, which are put back when the entry is stored. The pattern
  // looks at plain characters, so it finds a GUID in a narrow or a wide string literal and equally
  // in a comment. A GUID mentioned only in a comment therefore needs a row as well.
  const std::regex text(
      R"(\{([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\})");
  // Picks the single literals out of group 4 of the call pattern, whatever spacing or line breaks
  // stand between them.
  const std::regex byte(R"(0x[0-9A-Fa-f]+)");
  // Each entry is the braced GUID, a space and the file name. A GUID that occurs several times in
  // one file, in either notation, gives one entry; in two files of different names it gives two,
  // so a failure can point to both.
  std::set<std::string> found;
  // Walks the whole tree below the directory that the build passes in as QRB_SOURCE_DIR. If that
  // path does not exist the iterator throws, so a wrong setting does not look like a tree without
  // GUIDs.
  for (const auto& entry : fs::recursive_directory_iterator(QRB_SOURCE_DIR)) {
    // extension() includes the dot and keeps the case of the name, so the comparisons below need
    // ".h" and ".cpp" exactly. A kind of source file with another ending has to be added there to
    // be searched.
    const std::string extension = entry.path().extension().string();
    // The extension alone is not enough, because a directory may have a name that ends in .h; only
    // regular files are read.
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    // Made anew for each file, so neither text nor stream state carries over. This matters for an
    // empty file: inserting no characters sets the buffer's failbit, which would block further
    // insertions into a shared buffer.
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Has to be a named string that outlives both searches. The regex iterators and their matches
    // refer to positions in it and do not copy the text, so searching the result of buffer.str()
    // directly would leave them pointing into a destroyed temporary.
    const std::string source = buffer.str();
    // The default-constructed iterator is the end mark for any regex search. It is declared with
    // the outer loop, and the inner loop over the bytes uses it too.
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
      // Builds the first three groups. A call written as MakeClassID(0xD913697E, 0x3971, 0x4466,
      // {0xBE, 0x17, 0x83, 0xE1, 0xB7, 0x72, 0x11, 0x07}) gives "D913697E-3971-4466-" here, and
      // the loop below appends "BE17-83E1B7721107".
      std::string guid = Hex((*it)[1], 8) + "-" + Hex((*it)[2], 4) + "-" + Hex((*it)[3], 4) + "-";
      // Copied into a string of its own, because the inner iterator needs a range that stays valid
      // while it runs.
      const std::string bytes = (*it)[4];
      // Position of the byte within the braces, needed only to place the last hyphen.
      int n = 0;
      for (std::sregex_iterator b(bytes.begin(), bytes.end(), byte); b != end; ++b, ++n) {
        // The first two bytes form the fourth group and the other six form the fifth, so the
        // hyphen goes in just before the third byte, at n == 2.
        if (n == 2) guid += "-";
        // Padding to two digits keeps every byte at its place: 0x7 must add "07", or the digits
        // after it would move and the GUID would match no row.
        guid += Hex(b->str(), 2);
      }
      // The braces make the GUID look like the table's text. The file name serves only the failure
      // message; the test cuts it off at the space before it looks the GUID up.
      found.insert("{" + guid + "} " + entry.path().filename().string());
    }
    // A second pass over the same text for the other notation. It runs apart from the first
    // because a file may use both, and the set merges a GUID that both passes find in one file.
    for (std::sregex_iterator it(source.begin(), source.end(), text), end; it != end; ++it) {
      // A copy, since the match refers to the constant source text and the letters are changed
      // next.
      std::string guid = (*it)[1];
      // The pattern accepts both cases, while the known IDs are in upper case. Without this step a
      // GUID typed in lower case would be reported although it has a row.
      for (char& c : guid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Must have the same layout as the entry from the first pass, because the test takes both
      // apart in the same way and the set can only merge entries that are equal.
      found.insert("{" + guid + "} " + entry.path().filename().string());
    }
  }
  return found;
}

// Works from the sources to the table: a new GUID in a .h or .cpp file fails until it gets a row,
// and that row then falls under the uniqueness test too. The opposite direction is not checked, so
// a row whose GUID no longer occurs in the sources does not fail here.
TEST(ClassIDs, EveryGUIDInTheSourcesHasARow) {
  std::set<std::string> known;
  // Every row counts, including those with a null id, which is how an ID that exists only as text
  // in some source file is accounted for. The text is converted to UTF-8 because the files are
  // read as narrow characters.
  for (const ClassIDRow& row : kClassIDs) known.insert(Platform::ToUtf8(ClassIDUpper(row.text)));
  const std::set<std::string> found = GuidsInSources();
  // Without a lower bound, a scan that found nothing, for instance in the wrong directory or after
  // a change to the way IDs are written, would leave the loop empty and the test green. The number
  // counts pairs of GUID and file name, so one GUID used in three files of different names counts
  // three times.
  EXPECT_GT(found.size(), 100u);
  // The part before the first space is the braced GUID of 38 characters for a complete ID; a space
  // in the file name does no harm, as it comes later. The loop continues after a failure, and the
  // message is the full entry, so one run lists each GUID without a row together with the file to
  // look in.
  for (const std::string& entry : found)
    EXPECT_TRUE(known.count(entry.substr(0, entry.find(' ')))) << entry;
}

}  // namespace
