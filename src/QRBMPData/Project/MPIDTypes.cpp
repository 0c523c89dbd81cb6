#include "QRBMPData/Project/MPIDTypes.h"

#include <algorithm>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDConverters.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;

// ---- text getters

std::wstring TGetViewText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                   IQRBClass* context) {
  if (id == 0) {
    auto* key = context ? dynamic_cast<IKey*>(context) : nullptr;
    if (key) {
      switch (key->GetFunctionCode()) {
        case 0xA003:
        case 0xA001:
        case 0xA005:
        case 0x2801:
        case 0xA007: return L"(Default)";
        default: break;
      }
    }
    if (context && dynamic_cast<IFaderCh*>(context)) return L"(Default)";
  }
  return TGetObjectIDText::GetText(id, provider, context);
}

std::wstring TGetTFTContainerText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                           IQRBClass* context) {
  return id == 0xFFFEFFFE ? L"(Self)" : TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTContainerText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 0xFFFEFFFE;
}

std::wstring TGetTFTIntentionText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                           IQRBClass* context) {
  if (id == 1) return L"Central View";
  if (id == 0) return L"Fader View";
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTIntentionText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id <= 1;
}

std::wstring TGetTFTViewTypeText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                          IQRBClass* context) {
  return id == 255 ? L"Central View" : TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTViewTypeText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 255;
}

std::wstring TGetPFaderText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                     IQRBClass* context) {
  switch (id) {
    case 252: return L"(None)";
    case 253: return L"(Swap Value)";
    case 254: return L"(not yet set)";
    case 255: return L"(Control)";
    default: return TGetObjectIDText::GetText(id, provider, context);
  }
}
bool TGetPFaderText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) { return id > 251; }

std::wstring TGetTFTControlText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                         IQRBClass* context) {
  if (id != 0 && provider) {
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(provider->GetOwner());
    if (edit) return Platform::FormatW(L"%s.%d", edit->GetName().c_str(), static_cast<int>(id));
  }
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTControlText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass* context) {
  // Flexible-key positions name their controls themselves.
  auto* block = context ? dynamic_cast<Bo_ns::TBlockObject*>(context) : nullptr;
  return id != 0 && block && block->GetClassName() == L"TTFTFlexKeyPosInfo";
}

std::wstring TGetMixerText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                    IQRBClass* context) {
  if (id == 255) return L"(None)";
  if (id == 250) return L"(Self)";
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetMixerText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 255 || id == 250;
}

TGetViewText ViewText;
TGetTFTContainerText TFTContainerText;
TGetTFTIntentionText TFTIntentionText;
TGetTFTViewTypeText TFTViewTypeText;
TGetPFaderText PFaderText;
TGetTFTControlText TFTControlText;
TGetMixerText MixerText;

// ---- ID schemas

Bo_ns::TObjectIDSchema IDSchemeBYTE(L"BYTE", 0, 0, 255, 0, L"(None)", 0, 0,
                                    Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeWORD(L"WORD", 0, 0, 65535, 0, L"(None)", 0, 0,
                                    Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeUINT(L"UINT", 0, 0, 0xffffffffu, 0, L"(None)", 0, 0,
                                    Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBF8(L"BF8", 0, 0, 255, 0, L"(None)", 0, 0, Bo_ns::GetByteConverter(),
                                   nullptr);
Bo_ns::TObjectIDSchema IDSchemeNONE(L"NONE", 0, 0, 0, 0, L"(None)", 0, 0, Bo_ns::GetByteConverter(),
                                    nullptr);
Bo_ns::TObjectIDSchema IDSchemeOnoff(L"ONOFF", 1, 0, 1, 0, L"", 255, 0, Bo_ns::GetByteConverter(),
                                     nullptr);
Bo_ns::TObjectIDSchema IDSchemeKeyType(L"Key type", 84, 0, 250, 0, L"(None)", 255, 0,
                                       Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimLevel(L"Dim level", 2, 0, 3, 0, L"", 255, 0,
                                        Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeOFPrio(L"OF Prio", 8, 0, 1, 0, L"", 255, 0,
                                      Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimLevelDefault(L"Dim level (Default)", 3, 1, 3, 2, L"", 255, 0,
                                               &V8_0_0_DefaultDimLevel, nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimLevelLowest(L"Dim level Lowest", 4, 0, 3, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimLevelLowestWizard(L"Dim level Lowest Wizard", 5, 0, 3, 0, L"",
                                                    255, 0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimmingStartDelay(L"Dimming start delay", 6, 0, 250, 0, L"", 255, 0,
                                                 Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDimmingDelay(L"Dimming delay", 7, 0, 250, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeProtocol(L"Protocol", 98, 0, 250, 0, L"", 255, 0,
                                        Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeUser(L"User", 100, 32769, 33024, 0, L"(none)", 65535, 4,
                                    Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAuthGroup(L"Auth group", 101, 0, 7, 255, L"Anyone", 254, 2,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAuthgroupany(L"AUTHGROUPANY", 116, 15, 15, 255, L"Anyone", 254, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAutoLockTime(L"AutoLockTime", 102, 0, 6, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeLocation(L"Location", 115, 1, 65533, 0, L"(unassigned)", 65534, 4,
                                        Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDevice(L"Device", 9, 64, 126, 0, L"(None)", 127, 4,
                                      &V8_0_0_DeviceIDToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeChSnapshotType(L"Ch Snapshot type", 95, 1, 20, 0, L"(none)", 255, 4,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeResource(L"Resource", 87, 1, 200, 0, L"(None)", 255, 4,
                                        &V8_0_0_ResourceToWord, nullptr);
Bo_ns::TObjectIDSchema IDSchemeSubscriber(L"Subscriber", 88, 1, 250, 0, L"(None)", 255, 5,
                                          &V8_0_0_SubscriberToWord,
                                          static_cast<Bo_ns::IItemIDGenerator*>(&SubscriberIDGen));
Bo_ns::TObjectIDSchema IDSchemeAccessGroup(L"Access Group", 21, 0, 3, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAudioFormat(L"Audio Format", 20, 0, 3, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBusSignalType(L"Bus signal type", 22, 0, 10, 0, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBusType(L"Bus type", 23, 0, 10, 0, L"", 255, 0,
                                       Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBusNumber(L"Bus Number", 24, 0, 64, 0, L"", 255, 0,
                                         &V8_0_0_BusNumberToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeMeterPoint(L"Meter point", 52, 0, 255, 0, L"", 255, 0,
                                          &V8_0_0_MeterPointsToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeFixedProc(L"Fixed Processing", 122, 0, 199, 65535, L"(None)", 65534,
                                         4, &V8_0_0_ConvertFixedProc, nullptr);
Bo_ns::TObjectIDSchema IDSchemePool(L"Pool", 91, 1, 15, 0, L"(No Pool)", 255, 2,
                                    Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePGMRouting(L"PGMRouting", 92, 1, 20, 0, L"(None)", 255, 4,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAMXGroup(L"AutomixGrp", 93, 0, 2, 3, L"(None)", 255, 4,
                                        &V8_0_0_InitAutomixGroup, nullptr);
Bo_ns::TObjectIDSchema IDSchemeAutomixGrpDummy(L"AutomixGrpDummy", 94, 0, 2, 3, L"(Auto)", 255, 0,
                                               Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePFader(L"PFader", 97, 0, 252, 255, &PFaderText, 253, 2,
                                      Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePFaderSelect(L"PFader", 97, 0, 251, 252, &PFaderText, 253, 2,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePFaderRange(L"PFaderRange", 118, 0, 63, 255, L"(None)", 254, 0,
                                           &V8_0_0_PFaderRange, nullptr);
Bo_ns::TObjectIDSchema IDSchemeLayer(L"Layer", 99, 0, 3, 6, L"(None)", 7, 0,
                                     Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderChannel(L"Fader Channel", 10, 1, 250, 0, L"(None)", 255, 4,
                                            &V8_0_0_FaderChToWord, nullptr);
Bo_ns::TObjectIDSchema IDSchemeSelector(L"Selector", 11, 1, 300, 0, L"(None)", 65535, 4,
                                        &V8_0_0_SelectorToWord, nullptr);
Bo_ns::TObjectIDSchema IDSchemeSelectorSourceList(L"Selector Source List", 89, 1, 20, 0, L"(None)",
                                                  255, 4, &V8_0_0_SelSrcListOffset, nullptr);
Bo_ns::TObjectIDSchema IDSchemeLevelDetect(L"Level Detect", 12, 1, 250, 0, L"(None)", 255, 3,
                                           &V8_0_0_LevelDetectToWord, nullptr);
Bo_ns::TObjectIDSchema IDSchemeLVMode(L"LV Mode", 13, 0, 3, 0, L"", 3, 0, Bo_ns::GetByteConverter(),
                                      nullptr);
Bo_ns::TObjectIDSchema IDSchemePotentiometerType(L"Potentiometer Type", 14, 1, 255, 0, L"", 65535,
                                                 0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderEncoder(L"Fader encoder", 16, 0, 15, 65535, L"(Touch)", 65534,
                                            0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMainEncoderFct(L"Main Encoder Fct", 17, 1, 254, 0, L"(None)", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderEncoderFct(L"Fader Encoder Fct", 18, 0, 255, 0, L"(None)", 255,
                                               0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBlendMode(L"Blend mode", 19, 0, 16, 0, L"", 254, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeKeyFunction(L"Key Function", 85, 0, 65535, 0, L"(None)", 65535, 0,
                                           &V8_0_0_KeyFunctions, nullptr);
Bo_ns::TObjectIDSchema IDSchemeKeyToggleMode(L"Key Toggle mode", 96, 0, 3, 0, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeKeyFunctionGroup(L"Key Function Group", 86, 0, 65535, 0, L"(None)",
                                                65535, 0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENU(L"DSP_MENU", 51, 0, 255, 0, L"", 255, 0,
                                       Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUBitfield(L"DSP_MENU_BITFIELD", 113, 0, 0xffffffffu, 0, L"", 0,
                                               0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPDeviceNR(L"DSP_DEVICE_NR", 119, 0, 3, 255, L"All", 254, 0,
                                           &V8_0_0_DSPDeviceNr, nullptr);
Bo_ns::TObjectIDSchema IDSchemeMixer(L"Mixer", 90, 0, 3, 255, &MixerText, 254, 2,
                                     Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTimer(L"Timer", 33, 0, 5, 0, L"", 255, 0, &V8_0_0_TimerToByte,
                                     nullptr);
Bo_ns::TObjectIDSchema IDSchemeMuteLogic(L"Mute Logic", 34, 0, 7, 255, L"(none)", 254, 2,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMixerTimerMode(L"Mixer Timer Mode", 140, 0, 5, 7, L"(none)", 6, 0,
                                              Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMixerMENU(L"MIXER_MENU", 143, 0, 255, 0, L"", 255, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMixerMENUAMX(L"MIXER_MENU_AMX", 144, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCombinedLogic(L"Combined Logic", 35, 0, 7, 255, L"(None)", 254, 2,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCombinedLogicNumber(L"Combined Logic Number", 36, 0, 7, 255,
                                                   L"(All)", 254, 0, Bo_ns::GetByteConverter(),
                                                   nullptr);
Bo_ns::TObjectIDSchema IDSchemeColorCode(L"Color Code", 37, 1, 63, 0, L"(Off)", 255, 5,
                                         Bo_ns::GetByteConverter(),
                                         static_cast<Bo_ns::IItemIDGenerator*>(&IDGenColors));
Bo_ns::TObjectIDSchema IDSchemeColorPalette(L"Color Palette", 38, 0, 5, 255, L"(Don't Change)", 254,
                                            4, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFontType(L"Font Type", 39, 1, 250, 0, L"(Default)", 255, 4,
                                        &V8_0_0_FontOptions, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTalkMember(L"Talk Member", 25, 1, 254, 0, L"(None)", 255, 2,
                                          &V8_0_0_TalkMemberToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeClockStyle(L"Clock Style", 145, 0, 0x7fffffu, 0, L"(Default)",
                                          0xffffffu, 0, Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeClockDateStyle(L"Clock Date Style", 146, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeClockFormat(L"Clock Format", 147, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTViewType(L"TFT View Type", 27, 1, 255, 0, &TFTViewTypeText, 511,
                                           3, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTViewGroup(L"TFT View Group", 28, 0, 255, 0, L"", 255, 0,
                                            &ConvertTFTViewGroups, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTViewGroupPreview(L"TFT View Group Preview", 29, 0, 255, 0, L"",
                                                   255, 0, &ConvertTFTViewGroups, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTPreviewType(L"TFT Preview Type", 26, 0, 8, 0, L"", 254, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTView(L"TFT View", 30, 1, 254, 0, &ViewText, 255, 4,
                                       &V8_0_0_ViewToWord, nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMScale(L"PPM Scale", 40, 0, 255, 0, L"", 255, 0,
                                        Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMLUScale(L"PPM LU Scale", 41, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeNeedleMeterScale(L"Needle meter Scale", 42, 0, 255, 0, L"", 255, 0,
                                                Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMSourceSelect(L"PPM Source Select", 43, 0, 1, 0, L"", 255, 0,
                                               Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMChSelect(L"PPM Ch Select", 44, 0, 1, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMLUFctMain(L"PPM LU Fct Main", 45, 0, 10, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePPMLUFctTriangle(L"PPM LU Fct Triangle", 46, 0, 10, 0, L"", 255, 0,
                                                Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDisplayFct(L"Display Fct", 47, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeButtonListMode(L"Button List Mode", 48, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeButtonListControl(L"Button List Control", 49, 0, 255, 0, L"", 254, 0,
                                                 Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTElements(L"TFT Elements", 50, 1, 65534, 0, &TFTControlText, 65535,
                                           3, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTElementType(L"TFT Element Type", 31, 0, 255, 0, L"(None)", 255, 0,
                                              Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTFontSize(L"TFT Font Size", 32, 0, 5, 0, L"(Default)", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTKeyboardMode(L"TFT Keyboard Mode", 105, 0, 255, 0, L"", 255, 0,
                                               &V8_0_0_KbModeToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTKeyboardLayout(L"TFT Keyboard Layout", 106, 0, 255, 0, L"", 255,
                                                 0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTFaderKnobTapMode(L"TFT Fader Knob Tap Mode", 107, 0, 255, 0, L"",
                                                   255, 0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTFaderScaleTapMode(L"TFT Fader Scale Tap Mode", 108, 0, 255, 0,
                                                    L"", 255, 0, Bo_ns::GetByteConverter(),
                                                    nullptr);
Bo_ns::TObjectIDSchema IDSchemeTallyMode(L"TallyMode", 148, 0, 255, 0, L"(None)", 255, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeLayerSelect(L"Layer Select", 114, 0, 4, 0, L"", 255, 0,
                                           &V8_0_0_LayerSelect, nullptr);
Bo_ns::TObjectIDSchema IDSchemePfaderMODE(L"PFADER_MODE", 117, 0, 3, 1, L"(On Access)", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePfaderEXTSubmode(L"PFADER_EXT_SUBMODE", 142, 0, 2, 0, L"", 255, 0,
                                                Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeVCAFaderNumber(L"VCA Fader Number", 120, 0, 7, 0, L"", 255, 0,
                                              &V8_0_0_ConvertVCAFaderNr, nullptr);
Bo_ns::TObjectIDSchema IDSchemeSwitchableInserts(L"Switchable Inserts", 121, 0, 15, 255, L"(None)",
                                                 254, 4, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFlexibleKeyPosition(L"Flexible Key Position", 124, 0, 254, 65535,
                                                   L"None", 65535, 0, Bo_ns::GetWordConverter(),
                                                   nullptr);
Bo_ns::TObjectIDSchema IDSchemeFlexibleKeySubPosition(L"Flexible Key Sub Position", 125, 0, 9,
                                                      65534, L"None", 65533, 0,
                                                      Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePictureVerticalPosition(L"Picture vertical position", 133, 0, 3, 0,
                                                       L"", 255, 0, Bo_ns::GetByteConverter(),
                                                       nullptr);
Bo_ns::TObjectIDSchema IDSchemePictureHorizontalPosition(L"Picture horizontal position", 134, 0, 3,
                                                         0, L"", 255, 0, Bo_ns::GetByteConverter(),
                                                         nullptr);
Bo_ns::TObjectIDSchema IDSchemeTextVerticalPosition(L"Text vertical position", 135, 0, 3, 0, L"",
                                                    255, 0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTextHorizontalPosition(L"Text horizontal position", 136, 0, 3, 0,
                                                      L"", 255, 0, Bo_ns::GetByteConverter(),
                                                      nullptr);
Bo_ns::TObjectIDSchema IDSchemeIntensionTFTContainerType(L"Intension TFT Container Type", 109, 0, 2,
                                                         1, &TFTIntentionText, 255, 0,
                                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDeviceTFTContainer(L"Device TFT Container", 110, 0, 0xfffffffeu, 0,
                                                  &TFTContainerText, 0xffffffffu, 0,
                                                  Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMUTEGroup(L"MUTE_GROUP", 111, 0, 7, 255, L"(None)", 254, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMUTEGroupbits(L"MUTE_GROUPBITS", 112, 0, 7, 255, L"(None)", 254, 0,
                                             Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeGlobalLabelID(L"Global Label ID", 123, 0, 100, 0, L"(None)", 65535,
                                             0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeRemoteRoutingListAddr(L"Remote Routing List Addr", 129, 1, 100, 0,
                                                     L"(None)", 65535, 0, Bo_ns::GetWordConverter(),
                                                     nullptr);
Bo_ns::TObjectIDSchema IDSchemeRessourceFileType(L"RessourceFileType", 128, 1, 100, 0, L"(None)",
                                                 65535, 0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFileItem(L"FileItem", 127, 1, 65520, 0, L"(None)", 65534, 4,
                                        Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderTFTSplit(L"FaderTFTSplit", 138, 1, 10, 4, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeThirdPartyUnit(L"ThirdPartyUnit", 137, 1, 65520, 0, L"(None)", 65534,
                                              4, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCategory(L"RessourceFileType", 139, 1, 16, 0, L"(None)", 65535, 4,
                                        Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCBCopyPaste1(L"CBCopyPaste1", 149, 0, 31, 0, L"", 65535, 0,
                                            Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCBCopyPaste2(L"CBCopyPaste2", 150, 0, 31, 0, L"", 65535, 0,
                                            Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeWizardPartTypes(L"Wizard Part Types", 130, 0, 0xffffffffu, 0,
                                               L"(None)", 0, 0, Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeWizardFaderNumbers(L"Wizard Fader Numbers", 131, 0, 0xffffffffu, 0,
                                                  L"(None)", 0, 0, Bo_ns::GetByteConverter(),
                                                  nullptr);
Bo_ns::TObjectIDSchema IDSchemeWizardTLXCUMode(L"Wizard TLX CUMode", 141, 0, 65534, 0, L"", 65535,
                                               0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUNONE(L"DSP_MENU_NONE", 53, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUEQ(L"DSP_MENU_EQ", 54, 0, 255, 0, L"", 255, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUSUBS(L"DSP_MENU_SUBS", 55, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENULIM(L"DSP_MENU_LIM", 56, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUNgate(L"DSP_MENU_NGATE", 57, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUCOMP(L"DSP_MENU_COMP", 58, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENULcomp(L"DSP_MENU_LCOMP", 59, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUEXP(L"DSP_MENU_EXP", 60, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUDEES(L"DSP_MENU_DEES", 61, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUDees2(L"DSP_MENU_DEES2", 62, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUAGC(L"DSP_MENU_AGC", 63, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUVarlphp(L"DSP_MENU_VARLPHP", 64, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUGAIN(L"DSP_MENU_GAIN", 65, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUPanbal(L"DSP_MENU_PANBAL", 66, 0, 255, 0, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUDelay(L"DSP_MENU_DELAY", 67, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUSWC(L"DSP_MENU_SWC", 68, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUR128agc(L"DSP_MENU_R128AGC", 69, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUAutomix(L"DSP_MENU_AUTOMIX", 70, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUPanbal51(L"DSP_MENU_PANBAL51", 71, 0, 255, 0, L"", 255, 0,
                                               Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUSurround51(L"DSP_MENU_SURROUND51", 72, 2, 255, 2, L"", 255, 0,
                                                 Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUMisc51(L"DSP_MENU_MISC51", 73, 3, 255, 3, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUCfout(L"DSP_MENU_CFOUT", 74, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUCFIN(L"DSP_MENU_CFIN", 75, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUAUX(L"DSP_MENU_AUX", 76, 0, 255, 0, L"", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUSINE(L"DSP_MENU_SINE", 77, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUTLIM(L"DSP_MENU_TLIM", 78, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUEnhancer(L"DSP_MENU_ENHANCER", 79, 0, 255, 0, L"", 255, 0,
                                               Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUDgain(L"DSP_MENU_DGAIN", 80, 0, 255, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUPdelay(L"DSP_MENU_PDELAY", 81, 0, 255, 0, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMENUPdelay2(L"DSP_MENU_PDELAY2", 82, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeDSPMenuDAPB(L"DSP_MENU_PDELAY2", 83, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
// ---- ID generators

TSubscriberIDGen SubscriberIDGen;
TIDGenColors IDGenColors(37, 63);

std::uint32_t TSubscriberIDGen::Generate(Bo_ns::IBlockObject* owner, bool& valid) {
  const Bo_ns::TObjectIDSchema& schema = IDSchemeSubscriber;
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  if (!object) return schema.noneID;
  std::vector<std::uint32_t> used;
  IMPProject* project = object->GetProject();
  if (project && project->AsIR()) {
    Bo_ns::TObjectsList list;
    project->AsIR()->ListProviders(&IDSchemeSubscriber, list);
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      used.push_back(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
  }
  std::sort(used.begin(), used.end());
  std::uint32_t id = schema.lowestID;
  if (!used.empty()) {
    id = used.back() + 1;
    if (id > schema.highestID) {
      id = schema.lowestID;
      while (id <= schema.highestID && std::binary_search(used.begin(), used.end(), id)) ++id;
    }
  }
  valid = id >= schema.lowestID && id <= schema.highestID;
  return id;
}

std::uint32_t TIDGenColors::Generate(Bo_ns::IBlockObject* owner, bool& valid) {
  const Bo_ns::TObjectIDSchema& schema = IDSchemeColorCode;
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  IMPProject* project = object ? object->GetProject() : nullptr;
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  IColorPalette* palette = nullptr;
  if (palettes && palettes->Size() > 0)
    palette = dynamic_cast<IColorPalette*>(palettes->GetByIndex(0));
  if (!palette) return schema.lowestID;
  auto id = static_cast<std::uint32_t>(palette->GetFreeColorCode(lowest_, highest_));
  valid = id >= schema.lowestID && id <= static_cast<std::uint32_t>(highest_);
  return id;
}

// ---- data-type definitions

namespace {

std::size_t& Offered() {
  static std::size_t count = 0;
  return count;
}

void Add(Bo_ns::TQRBClassBroker& broker, const wchar_t* name, Bo_ns::TBaseQRBDataTypeDef* def) {
  ++Offered();
  if (broker.FindTypeDef(name)) {
    // A name that is known keeps its first definition.
    delete def;
    return;
  }
  broker.RegisterTypeDef(name, def);
}

Bo_ns::TQRBNativeTypeDef* Native(std::int32_t type, std::uint32_t lowest, std::uint32_t highest,
                                 Bo_ns::IItemIDConverter* converter) {
  return new Bo_ns::TQRBNativeTypeDef(type, lowest, highest, converter);
}

Bo_ns::TQRBVarStringDef* String(std::int32_t length, std::int32_t options) {
  return new Bo_ns::TQRBVarStringDef(length, options, &Bo_ns::CharsAllValid);
}

constexpr std::uint32_t PotTypes(std::initializer_list<int> types) {
  std::uint32_t bits = 0;
  for (int t : types) bits |= 1u << t;
  return bits;
}

}  // namespace

std::size_t GetMPDataTypeCount() { return Offered(); }

void RegisterMPDataTypes() {
  Bo_ns::TQRBClassBroker* brokerPtr = Bo_ns::GetQRBClassBroker();
  if (!brokerPtr) return;
  Bo_ns::TQRBClassBroker& broker = *brokerPtr;
  TMPObjectFilters& f = MPObjectFilters();
  Offered() = 0;
  using Bo_ns::GetByteConverter;
  using Bo_ns::GetUIntConverter;
  using Bo_ns::GetWordConverter;

  // Plain numbers first.
  Add(broker, L"BYTE_DUMMY_V74X", Native(17, 0, 255, &V8_0_0_REMOVE_BYTE));
  Add(broker, L"WORD_DUMMY_V74X", Native(18, 0, 65535, &V8_0_0_REMOVE_WORD));
  Add(broker, L"BOOL", Native(17, 0, 1, GetByteConverter()));
  Add(broker, L"BYTE", Native(17, 0, 255, GetByteConverter()));
  Add(broker, L"WORD", Native(18, 0, 65535, GetWordConverter()));
  Add(broker, L"UINT", Native(19, 0, 0xFFFFFFFFu, GetUIntConverter()));
  Add(broker, L"CHAR", Native(16, 0x80, 0x7F, GetByteConverter()));
  Add(broker, L"SHORT", Native(2, 0x8000, 0x7FFF, GetWordConverter()));
  Add(broker, L"INT", Native(3, 0x80000000u, 0x7FFFFFFF, GetUIntConverter()));
  Add(broker, L"MP5_ChSnapNr", Native(19, 0, 250, GetUIntConverter()));
  Add(broker, L"MP5_MxSnapNr", Native(19, 0, 50, GetUIntConverter()));
  Add(broker, L"MP5_TFT_RASTER_X", Native(17, 0, 250, &V8_0_0_TFTRasterX));
  Add(broker, L"MP5_TFT_RASTER_Y", Native(17, 0, 250, &V8_0_0_TFTRasterY));
  Add(broker, L"MP5_PPM_SCALE_LIMIT", Native(16, 0xE2, 30, GetByteConverter()));
  Add(broker, L"MP5_CLOCK_HOUROFFSET", Native(16, 0xF4, 12, GetByteConverter()));
  Add(broker, L"MP5_CLOCK_MINUTEOFFSET", Native(16, 0, 59, GetByteConverter()));
  Add(broker, L"MBS_WORD", Native(18, 0, 65535, &V8_0_0_AnyOld2Word));

  // Strings and stream names.
  Add(broker, L"MP5_FILENAME", String(520, 16));
  Add(broker, L"VARSTRING255", String(127, 0));
  Add(broker, L"MP5_VARSTRING16", String(16, 64));
  Add(broker, L"MP5_OBJECT_LABEL", String(16, 100));
  Add(broker, L"MP5_STRING3", String(4, 64));
  Add(broker, L"MP5_XMLSTRING", String(32767, 80));
  Add(broker, L"MP5_KEYLABEL", String(125, 228));
  Add(broker, L"MP5_TFTLABEL", String(30, 100));
  Add(broker, L"MP5_VARSTRING30", String(30, 100));
  Add(broker, L"MP5_POTLABEL", String(16, 100));
  Add(broker, L"MP_GLABEL_TXT", String(125, 228));
  Add(broker, L"MP_GLABEL_NAME", String(16, 100));
  Add(broker, L"MP_STREAM_SUBSCRIPTION", new TQRBStreamNameIDDef(127, 64, &Bo_ns::CharsAllValid));
  Add(broker, L"MP_STRING_UTF8_32", new TQRBStreamNameIDDef(32, 64, &Bo_ns::CharsAllValid));

  // Logic, audio and pot IDs and their providers.
  Add(broker, L"MP5_LOGICID", new TQRBLogicIDDef(0));
  Add(broker, L"MP5_LOGICIDPROVIDER_KEY", new TQRBLogicProviderIDDef(1, 1, 1, 0));
  Add(broker, L"MP5_AUDIOID", new TQRBAudioIDDef());
  Add(broker, L"MP5_POTPROVIDER_UPDOWN", new TQRBPotProviderIDDef(1, 23));
  Add(broker, L"MP5_POTENTIOMETER",
      new TQRBPotIDDef(PotTypes({0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}),
                       &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_POT_CONTROLLABLE",
      new TQRBPotIDDef(PotTypes({0, 1, 2, 3, 6, 16, 17, 25}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_SOFTPOT", new TQRBPotIDDef(PotTypes({0, 6}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_POT_BLENDABLE",
      new TQRBPotIDDef(PotTypes({0, 3, 4, 5, 6, 24, 25}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_ENCODER", new TQRBPotIDDef(PotTypes({0, 20, 23}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_OB_ENCODER", new TQRBPotIDDef(PotTypes({0, 21}), &V8_0_0_ConvertPotID));

  // Object types.
  Add(broker, L"MP5_COLOR",
      new Bo_ns::TBaseQRBDataTypeDef(&CLSID_TColorRef, Bo_ns::TBaseQRBDataTypeDef::TYPE_OBJECT));
  Add(broker, L"MP5_TFTBUTTONREFS_FLEXKEYS",
      new TQRBXMLObjectDef(&CLSID_TMPFlexKeyPosButtonRefs, L"MPFlexKeyPosButtonRefs"));
  Add(broker, L"MP5_KEY", new TQRBXMLObjectDef(&CLSID_TKey, L"KeyFunction.NoFct"));
  Add(broker, L"MP5_ENCFCTNSET",
      new TQRBXMLObjectDef(&CLSID_TMPXMLObject, L"CLASS_MP5_ENCFCTNSET"));
  Add(broker, L"MP5_TFT_ELEM", new Bo_ns::TQRBObjectTypeDef(&CLSID_TMPObject));

  // Item IDs, schema by schema.
  Add(broker, L"MP5_DELAY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBYTE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"BITFIELD8",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBF8, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"INVALID",
      new Bo_ns::TQRBItemIDDef(&IDSchemeNONE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"ONOFF",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FONT_BOLD",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FONT_ITALIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"QRB_HW_KEYTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DIM_LEVEL_ANY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevel, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_OF_PRIO",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOFPrio, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DIM_LEVEL_DEFAULT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelDefault, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_LEVEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelLowest, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DIM_LUMI_LOW_LEVELS_WIZARD",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelLowestWizard, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_TIME_START",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimmingStartDelay, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_TIME_LEVEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimmingDelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_SERIAL_PROTOCOL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeProtocol, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_USER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeUser, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_AUTH",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAuthGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_AUTHBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeAuthGroup, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_AUTHBITS_ANY",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeAuthgroupany, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_AUTOLOCK_TIME",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAutoLockTime, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_LOCATION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLocation, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_TALKBACK_CAPABLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesTalkMatrix, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_GLOBALRES_CAPABLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlobalResMaster, 0, nullptr, nullptr));
  Add(broker, L"MP_DEVICES_GLABEL_EMBERSRC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlabelEmber, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_DRAFT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesCloneDraft, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_GLOBALLABEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlobalLabel, 0, nullptr, nullptr));
  Add(broker, L"MP5_SNAPTYPE_CH",
      new Bo_ns::TQRBItemIDDef(&IDSchemeChSnapshotType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_GLOBALRES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeResource, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_GLOBALRESSUB",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSubscriber, &f.subscriberOwner, 0, nullptr, nullptr));
  Add(broker, L"MP5_ACCESS_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAccessGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_FORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAudioFormat, &f.busFormat, 0, nullptr, nullptr));
  Add(broker, L"MP5_LV_FORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAudioFormat, &f.lvFormat, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_SIGNALTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusSignalType, &f.busSignalTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusType, &f.busType, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_NUMBER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusNumber, &f.busNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_METER_POINTS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMeterPoint, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FIXED_PROCS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFixedProc, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_DELAY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFixedProc, &f.dspDelay, 0, nullptr, nullptr));
  Add(broker, L"MP5_INPUTPOOL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePool, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_PGMROUTING",
      new Bo_ns::TQRBItemIDDef(&IDSchemePGMRouting, &f.mixerObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_AMX_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAMXGroup, &f.amxGroup, 1, nullptr, nullptr));
  Add(broker, L"MP5_AMX_GROUPDUMMY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAutomixGrpDummy, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFader, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFader, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERSELECT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFaderSelect, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_RANGE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFaderRange, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_LAYER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLayer, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCHS_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsOfDevice, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCHS_VM",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsOfMixer, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCHS_CF",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsCF, 0, nullptr, nullptr));
  Add(broker, L"MP5_SELECTORS_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSelector, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_SOURCELIST",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSelectorSourceList, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_PPM_SOURCE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLevelDetect, &f.levelDetect, 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_SOURCE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLevelDetect, &f.loudness, 0, nullptr, nullptr));
  Add(broker, L"MP5_LV_MODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLVMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_POTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePotentiometerType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FADERENCODER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderEncoder, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MAINENCODER_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMainEncoderFct, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERENCODER_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderEncoderFct, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_POT_BLENDMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBlendMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyFunction, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_TOGGLEMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyToggleMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_FUNCTION_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyFunctionGroup, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DSP_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuFader, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_MENU_FP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuFP, 0, nullptr, nullptr));
  Add(broker, L"MP5_AUX_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuAux, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_MENU_BIT",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeDSPMENUBitfield, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_DSP_DEVICE_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspDeviceNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_VAR_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspVarNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_EQ_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspEQNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixer, &f.mixerSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXERBITS", new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMixer, &f.deviceObj, 0));
  Add(broker, L"MP5_GENERIC_TIMER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTimer, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MUTELOGIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMuteLogic, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MUTELOGICBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMuteLogic, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_MIXERTIMERMODES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerTimerMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerMENU, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER_MENU_AMX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerMENUAMX, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_COMBILOGIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCombinedLogic, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_COMBILOGICBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCombinedLogic, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_COMBILOGIC_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCombinedLogicNumber, &f.combinedLogicNr, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_COLORCODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorCode, &f.colorCode, 0, nullptr, nullptr));
  Add(broker, L"MP5_PALETTE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorPalette, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PALETTE2",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorPalette, &f.palette, 0, nullptr, nullptr));
  Add(broker, L"MP5_FONT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFontType, &f.fontTypes, 0, nullptr,
                               L"__fontoptions,Flags"));
  Add(broker, L"MP5_TALKMEMBER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTalkMember, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCK_LAYOUT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockStyle, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCKDATE_STYLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockDateStyle, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCKFORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockFormat, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.containerTFTViewTypes, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.faderTFTViewTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE_CENTRAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.centralTFTViewTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWGROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewGroup, &f.tftViewGroups, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWGROUPBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeTFTViewGroup, &f.tftViewGroupBits, 0));
  Add(broker, L"MP5_TFT_VIEWGROUP_PREVIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewGroupPreview, &f.tftViewGroupsPreview, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_PREVIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTPreviewType, &f.tftPreviews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.faderTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_FADER_CH_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.faderChDfltTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterDfltTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_CENTRAL_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterCentralDflt, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_FADER_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterFaderDflt, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.container, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_WIZ_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.wizFader, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_SHOW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.keyFuncMasterShow, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_ASSISTANT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.assistantTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_PPM_SCALE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMScale, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_SCALE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUScale, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_NEEDLE_SCALE_TYPES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeNeedleMeterScale, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PPM_SOURCE_POINT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMSourceSelect, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PPM_CHANNEL_SELECT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMChSelect, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_FCT_MAIN",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUFctMain, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_FCT_TRIANGLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUFctTriangle, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_AUTO_DISPLAY_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDisplayFct, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_BUTTON_LIST_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeButtonListMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_BUTTON_LIST_CONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeButtonListControl, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_BUTTON_LIST_ADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemButtonList, 0, nullptr, nullptr));
  Add(broker, L"MP5_USERBUTTON_ADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemUserButton, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_CONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_CONTROL_FLEXKEY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemFlexKey, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_CONTROLTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElementType, &f.tftControlTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_ASSISTANT_ENC_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElementType, &f.assistantEncControls, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FONT_SIZE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFontSize, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_KBD_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTKeyboardMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_KBD_LAYOUT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTKeyboardLayout, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_FADERKNOB_TAPMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFaderKnobTapMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_FADERSCALE_TAPMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFaderScaleTapMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TALLYMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTallyMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_SET_LAYER_FCTN",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLayerSelect, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_MODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePfaderMODE, &f.actOn, 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_EXT_SUBMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePfaderEXTSubmode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_VCA_FADER_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeVCAFaderNumber, &f.vcaAll, 0, nullptr, nullptr));
  Add(broker, L"MP5_SW_INSERT_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSwitchableInserts, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FLEXKEY_POS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFlexibleKeyPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FLEXKEY_SUBPOS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFlexibleKeySubPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PIC_POS_VERTICAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePictureVerticalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PIC_POS_HORIZONTAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePictureHorizontalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TEXT_POS_VERTICAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTextVerticalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TEXT_POS_HORIZONTAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTextHorizontalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_CONTAINER_INTENTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeIntensionTFTContainerType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_CONTAINER_IDPROVIDER",
      new Bo_ns::TItemIDProviderDef(2, 110, &InitTFTContainerProviderTypeDef));
  Add(broker, L"MP5_TFT_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDeviceTFTContainer, &f.keyFuncContainerElem, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MUTEGROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMUTEGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MUTEGROUPBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMUTEGroupbits, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP_GLABEL_ID",
      new Bo_ns::TQRBItemIDDef(&IDSchemeGlobalLabelID, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_RMTROUTING_LISTADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeRemoteRoutingListAddr, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_RESFILETYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeRessourceFileType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_RES_PICTURE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFileItem, &f.pngResource, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWS_FADER_SPLIT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderTFTSplit, &f.tftViewStrips, 0, nullptr, nullptr));
  Add(broker, L"MP5_CATEGORY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCategory, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CBCOPYPASTE1",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCBCopyPaste1, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_CBCOPYPASTE2",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCBCopyPaste2, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP_WIZ_ALL_PARTTYPES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP_WIZ_FADER_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizFaderParts, 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_DSP_CONTROLLER_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizDSPCtrlParts, 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_CV_CONSOLE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizCVParts, 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_1_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[0], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_2_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[1], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_3_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[2], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_4_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[3], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_5_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[4], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_6_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[5], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_FADER_COUNT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardFaderNumbers, &f.wizardFaderNumber, 0, nullptr,
                               nullptr));
  Add(broker, L"MP_WIZ_TLX_CUMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardTLXCUMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_NONE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUNONE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_EQ_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEQ, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SUBS_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSUBS, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_LIM_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENULIM, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_NGATE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUNgate, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_COMP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCOMP, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_LCOMP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENULcomp, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_EXP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEXP, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DEES_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDEES, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DEES2_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDees2, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_AGC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAGC, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_VARLPHP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUVarlphp, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_GAIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUGAIN, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PANBAL_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPanbal, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DELAY_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SWC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSWC, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_R128AGC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUR128agc, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_AUTOMIX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAutomix, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PANBAL51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPanbal51, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_SURROUND51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSurround51, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_MISC51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUMisc51, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_CFOUT_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCfout, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_CFIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCFIN, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_AUX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAUX, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SINE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSINE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_TLIM_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUTLIM, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_ENHANCER_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEnhancer, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_DGAIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDgain, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PDELAY_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPdelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PDELAY2_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPdelay2, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DAPB_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMenuDAPB, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
}

}  // namespace Mpd_ns
