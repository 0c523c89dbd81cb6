/*
 * Defines the program-wide schemas of item IDs: for one kind of ID, the numbers allowed, the
 * number and text for "no item", how stored values are converted and, for two kinds, how a fresh
 * number is found. Text getters name special numbers and leave the rest to their base class;
 * schemas take them by address in place of a fixed text. The generators work the other way round
 * and read bounds back from their schemas. Within this file the globals are initialised in the
 * order getters, schemas, generators.
 */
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
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;

// ---- text getters

std::wstring TGetViewText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                   IQRBClass* context) {
  // Zero means "no view" in the TFT view schema, but for some users of the reference it means that
  // a default view applies. The context object decides: a key with one of the listed functions, or
  // a fader channel, gets "(Default)". Anything else, a missing context included, gets the base
  // class's text.
  if (id == 0) {
    auto* key = context ? dynamic_cast<IKey*>(context) : nullptr;
    if (key) {
      switch (key->GetFunctionID()) {
        case 0xA003:
        case 0xA001:
        case 0xA005:
        case 0x2801:
        case 0xA007: return L"(Default)";
        // A key with another function is not finished here; it still goes through the fader
        // channel test and then to the base text.
        default: break;
      }
    }
    if (context && dynamic_cast<IFaderCh*>(context)) return L"(Default)";
  }
  return TGetObjectIDText::GetText(id, provider, context);
}

std::wstring TGetTFTContainerText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                           IQRBClass* context) {
  // The special number lies inside the range of IDSchemeDeviceTFTContainer, which ends at
  // 0xfffffffe, so the range check alone does not set it apart from an ordinary container.
  return id == 0xFFFEFFFE ? L"(Self)" : TGetObjectIDText::GetText(id, provider, context);
}
// Answers whether this getter has a wording of its own for the ID. The condition repeats the one
// in GetText, so a special number added to one has to be added to the other.
bool TGetTFTContainerText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 0xFFFEFFFE;
}

std::wstring TGetTFTIntentionText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                           IQRBClass* context) {
  // Both numbers are ordinary members of the schema's range 0 to 2, and 1 is also its "none"
  // value, so an unset intention reads "Central View". The remaining number, 2, is named by the
  // base class.
  if (id == 1) return L"Central View";
  if (id == 0) return L"Fader View";
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTIntentionText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  // The ID is unsigned, so this covers exactly 0 and 1, the two numbers that GetText names.
  return id <= 1;
}

std::wstring TGetTFTViewTypeText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                          IQRBClass* context) {
  // 255 is the highest ID of IDSchemeTFTViewType and still a legal one; it gets a fixed name here,
  // while 1 to 254 are left to the base class.
  return id == 255 ? L"Central View" : TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTViewTypeText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 255;
}

std::wstring TGetPFaderText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                     IQRBClass* context) {
  // The four top values of a byte are markers, not faders. Which of them counts as "no item"
  // depends on the schema: IDSchemePFader uses 255, "(Control)", and IDSchemePFaderSelect uses
  // 252, "(None)".
  switch (id) {
    case 252: return L"(None)";
    case 253: return L"(Swap Value)";
    case 254: return L"(not yet set)";
    case 255: return L"(Control)";
    default: return TGetObjectIDText::GetText(id, provider, context);
  }
}
// For a value that fits into a byte this means 252 to 255, the same four numbers as in the switch
// of GetText.
bool TGetPFaderText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) { return id > 251; }

std::wstring TGetTFTControlText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                         IQRBClass* context) {
  // The name is built from the object that owns the provider, so it needs a real ID and a resolved
  // provider. With ID 0, no provider, or an owner that is not an edit object, the base class
  // answers.
  if (id != 0 && provider) {
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(provider->GetOwner());
    // An owner named "Main" and ID 3 give "Main.3". The cast matches the int that %d reads; the
    // schema's highest ID, 65534, fits into it without change.
    if (edit) return Platform::FormatW(L"%s.%d", edit->GetName().c_str(), static_cast<int>(id));
  }
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetTFTControlText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass* context) {
  // Flexible-key positions name their controls themselves.
  auto* block = context ? dynamic_cast<Bo_ns::TBlockObject*>(context) : nullptr;
  // The test uses the context, not the provider that GetText works with. ID 0 is left out, because
  // GetText builds no name for it either.
  return id != 0 && block && block->GetClassName() == L"TTFTFlexKeyPosInfo";
}

std::wstring TGetMixerText::GetText(std::uint32_t id, IItemIDProvider* provider,
                                    IQRBClass* context) {
  // Both markers lie outside the range 0 to 3 of IDSchemeMixer, so they cannot clash with a real
  // mixer. Mixer 0 is real, which is why "(None)" cannot be 0 here.
  if (id == 255) return L"(None)";
  if (id == 250) return L"(Self)";
  return TGetObjectIDText::GetText(id, provider, context);
}
bool TGetMixerText::HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) {
  return id == 255 || id == 250;
}

// The getters stand before the schemas because globals in one file are initialised from top to
// bottom: PFaderText, for example, is complete when IDSchemePFader takes its address.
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
// The arguments begin with the name, the schema's number, the lowest and highest ID, the ID for
// "no item" and its text or text getter; the last two are the converter and the generator, null
// where no generator is attached. The general schemas here share number 0 and differ in range and
// converter, while the schemas for one kind of item carry a number of their own.
Bo_ns::TObjectIDSchema IDSchemeWORD(L"WORD", 0, 0, 65535, 0, L"(None)", 0, 0,
                                    Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeUINT(L"UINT", 0, 0, 0xffffffffu, 0, L"(None)", 0, 0,
                                    Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBF8(L"BF8", 0, 0, 255, 0, L"(None)", 0, 0, Bo_ns::GetByteConverter(),
                                   nullptr);
// The range 0 to 0 leaves a single legal ID, which is also the one for "no item".
Bo_ns::TObjectIDSchema IDSchemeNONE(L"NONE", 0, 0, 0, 0, L"(None)", 0, 0, Bo_ns::GetByteConverter(),
                                    nullptr);
Bo_ns::TObjectIDSchema IDSchemeOnoff(L"ONOFF", 1, 0, 1, 0, L"", 255, 0, Bo_ns::GetByteConverter(),
                                     nullptr);
Bo_ns::TObjectIDSchema IDSchemeKeyType(L"Key type", 84, 0, 250, 0, L"(None)", 255, 0,
                                       Bo_ns::GetByteConverter(), nullptr);
// The dim level schemas have similar ranges but separate numbers and objects, so their ranges,
// "none" values and converters can differ.
Bo_ns::TObjectIDSchema IDSchemeDimLevel(L"Dim level", 2, 0, 3, 0, L"", 255, 0,
                                        Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeOFPrio(L"OF Prio", 8, 0, 1, 0, L"", 255, 0,
                                      Bo_ns::GetByteConverter(), nullptr);
// Starts at 1, so level 0 is not allowed here although IDSchemeDimLevel permits it. The "none"
// value 2 lies inside the range 1 to 3: comparing with it does not tell an unset value from a
// chosen level 2.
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
// 32769 to 33024 is 0x8001 to 0x8100, which makes 256 possible users. The numbers need 16 bits,
// hence the word converter.
Bo_ns::TObjectIDSchema IDSchemeUser(L"User", 100, 32769, 33024, 0, L"(none)", 65535, 4,
                                    Bo_ns::GetWordConverter(), nullptr);
// Group 0 is a real group, so "Anyone" takes 255, outside the range 0 to 7. Code that treats 0 as
// "nothing chosen" would mistake the first group for it.
Bo_ns::TObjectIDSchema IDSchemeAuthGroup(L"Auth group", 101, 0, 7, 255, L"Anyone", 254, 2,
                                         Bo_ns::GetByteConverter(), nullptr);
// Has one ordinary ID, 15, next to 255 for "Anyone"; the groups 0 to 7 of IDSchemeAuthGroup are
// outside its range.
Bo_ns::TObjectIDSchema IDSchemeAuthgroupany(L"AUTHGROUPANY", 116, 15, 15, 255, L"Anyone", 254, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeAutoLockTime(L"AutoLockTime", 102, 0, 6, 0, L"", 255, 0,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeLocation(L"Location", 115, 1, 65533, 0, L"(unassigned)", 65534, 4,
                                        Bo_ns::GetWordConverter(), nullptr);
// Device IDs begin at 64, which leaves 63 numbers up to 126. A small index such as 1 is therefore
// not a valid device ID.
Bo_ns::TObjectIDSchema IDSchemeDevice(L"Device", 9, 64, 126, 0, L"(None)", 127, 4,
                                      &V8_0_0_DeviceIDToByte, nullptr);
Bo_ns::TObjectIDSchema IDSchemeChSnapshotType(L"Ch Snapshot type", 95, 1, 20, 0, L"(none)", 255, 4,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeResource(L"Resource", 87, 1, 200, 0, L"(None)", 255, 4,
                                        &V8_0_0_ResourceToWord, nullptr);
// The limits 1 and 250 are also the working range of TSubscriberIDGen::Generate, which reads them
// from this object. Changing them here changes which numbers new subscribers receive.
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
// Entries count from 0, so "(None)" is 65535. That does not fit into a byte although the entries 0
// to 199 would, so the value has to be held in at least 16 bits.
Bo_ns::TObjectIDSchema IDSchemeFixedProc(L"Fixed Processing", 122, 0, 199, 65535, L"(None)", 65534,
                                         4, &V8_0_0_ConvertFixedProc, nullptr);
Bo_ns::TObjectIDSchema IDSchemePool(L"Pool", 91, 1, 15, 0, L"(No Pool)", 255, 2,
                                    Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePGMRouting(L"PGMRouting", 92, 1, 20, 0, L"(None)", 255, 4,
                                          Bo_ns::GetByteConverter(), nullptr);
// Groups are 0 to 2 and "(None)" is the next number, 3. Unlike in many other schemas, 0 means the
// first group.
Bo_ns::TObjectIDSchema IDSchemeAMXGroup(L"AutomixGrp", 93, 0, 2, 3, L"(None)", 255, 4,
                                        &V8_0_0_InitAutomixGroup, nullptr);
// Has the numbers of IDSchemeAMXGroup but shows 3 as "(Auto)"; it also uses the plain byte
// converter.
Bo_ns::TObjectIDSchema IDSchemeAutomixGrpDummy(L"AutomixGrpDummy", 94, 0, 2, 3, L"(Auto)", 255, 0,
                                               Bo_ns::GetByteConverter(), nullptr);
// Shares its name and number 97 with the schema below, so neither tells the two apart. Here 252 is
// a selectable value and 255, "(Control)", is the "none" value.
Bo_ns::TObjectIDSchema IDSchemePFader(L"PFader", 97, 0, 252, 255, &PFaderText, 253, 2,
                                      Bo_ns::GetByteConverter(), nullptr);
// The variant in which 252, "(None)", is the "none" value and the range therefore ends one lower,
// at 251.
Bo_ns::TObjectIDSchema IDSchemePFaderSelect(L"PFader", 97, 0, 251, 252, &PFaderText, 253, 2,
                                            Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePFaderRange(L"PFaderRange", 118, 0, 63, 255, L"(None)", 254, 0,
                                           &V8_0_0_PFaderRange, nullptr);
// Layers are 0 to 3 and "(None)" is 6, so there is a gap: 4 and 5 are neither a layer nor "none".
Bo_ns::TObjectIDSchema IDSchemeLayer(L"Layer", 99, 0, 3, 6, L"(None)", 7, 0,
                                     Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderChannel(L"Fader Channel", 10, 1, 250, 0, L"(None)", 255, 4,
                                            &V8_0_0_FaderChToWord, nullptr);
// The highest ID, 300, exceeds the 255 of a byte, so current selector numbers need a wider value.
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
// The "none" value has a meaning of its own here and reads "(Touch)". As 65535 it needs the word
// converter, although the encoders 0 to 15 would fit into a byte.
Bo_ns::TObjectIDSchema IDSchemeFaderEncoder(L"Fader encoder", 16, 0, 15, 65535, L"(Touch)", 65534,
                                            0, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMainEncoderFct(L"Main Encoder Fct", 17, 1, 254, 0, L"(None)", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFaderEncoderFct(L"Fader Encoder Fct", 18, 0, 255, 0, L"(None)", 255,
                                               0, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeBlendMode(L"Blend mode", 19, 0, 16, 0, L"", 254, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
// Function numbers use the full 16 bits; 0xA003, which TGetViewText compares with, is 40963. Zero
// is inside the range and is also "(None)".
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
// The getter names 255 "(None)" and 250 "(Self)". Only the first is the schema's "none" value; the
// second is a marker outside the range 0 to 3.
Bo_ns::TObjectIDSchema IDSchemeMixer(L"Mixer", 90, 0, 3, 255, &MixerText, 254, 2,
                                     Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTimer(L"Timer", 33, 0, 5, 0, L"", 255, 0, &V8_0_0_TimerToByte,
                                     nullptr);
Bo_ns::TObjectIDSchema IDSchemeMuteLogic(L"Mute Logic", 34, 0, 7, 255, L"(none)", 254, 2,
                                         Bo_ns::GetByteConverter(), nullptr);
// Modes are 0 to 5 and "(none)" is 7, so test against the schema's own "none" value and not
// against the number after the highest.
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
// The range 1 to 63 leaves 0 for "(Off)". The attached generator searches between bounds of its
// own and takes the lowest ID from here when it finds no palette.
Bo_ns::TObjectIDSchema IDSchemeColorCode(L"Color Code", 37, 1, 63, 0, L"(Off)", 255, 5,
                                         Bo_ns::GetByteConverter(),
                                         static_cast<Bo_ns::IItemIDGenerator*>(&IDGenColors));
// Palette 0 is a real choice, so "(Don't Change)" is 255.
Bo_ns::TObjectIDSchema IDSchemeColorPalette(L"Color Palette", 38, 0, 5, 255, L"(Don't Change)", 254,
                                            4, Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeFontType(L"Font Type", 39, 1, 250, 0, L"(Default)", 255, 4,
                                        &V8_0_0_FontOptions, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTalkMember(L"Talk Member", 25, 1, 254, 0, L"(None)", 255, 2,
                                          &V8_0_0_TalkMemberToByte, nullptr);
// 0x7fffff takes 23 bits, more than a word holds, hence the 32-bit converter.
Bo_ns::TObjectIDSchema IDSchemeClockStyle(L"Clock Style", 145, 0, 0x7fffffu, 0, L"(Default)",
                                          0xffffffu, 0, Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeClockDateStyle(L"Clock Date Style", 146, 0, 255, 0, L"", 255, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeClockFormat(L"Clock Format", 147, 0, 255, 0, L"", 255, 0,
                                           Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTViewType(L"TFT View Type", 27, 1, 255, 0, &TFTViewTypeText, 511,
                                           3, Bo_ns::GetByteConverter(), nullptr);
// Uses the same converter as the preview schema below, so stored groups and preview groups are
// converted alike. A change to that converter affects both.
Bo_ns::TObjectIDSchema IDSchemeTFTViewGroup(L"TFT View Group", 28, 0, 255, 0, L"", 255, 0,
                                            &ConvertTFTViewGroups, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTViewGroupPreview(L"TFT View Group Preview", 29, 0, 255, 0, L"",
                                                   255, 0, &ConvertTFTViewGroups, nullptr);
Bo_ns::TObjectIDSchema IDSchemeTFTPreviewType(L"TFT Preview Type", 26, 0, 8, 0, L"", 254, 0,
                                              Bo_ns::GetByteConverter(), nullptr);
// The "none" value 0 has no fixed text: ViewText chooses "(Default)" or the base text by the
// object that holds the reference.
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
// Element IDs count within the object that owns their provider, and TFTControlText shows them as
// the owner's name, a dot and the number.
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
// The "none" value is 1, a number within the range 0 to 3, and reads "(On Access)". It is thus a
// proper mode and no sign that a mode is missing.
Bo_ns::TObjectIDSchema IDSchemePfaderMODE(L"PFADER_MODE", 117, 0, 3, 1, L"(On Access)", 255, 0,
                                          Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemePfaderEXTSubmode(L"PFADER_EXT_SUBMODE", 142, 0, 2, 0, L"", 255, 0,
                                                Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeVCAFaderNumber(L"VCA Fader Number", 120, 0, 7, 0, L"", 255, 0,
                                              &V8_0_0_ConvertVCAFaderNr, nullptr);
Bo_ns::TObjectIDSchema IDSchemeSwitchableInserts(L"Switchable Inserts", 121, 0, 15, 255, L"(None)",
                                                 254, 4, Bo_ns::GetByteConverter(), nullptr);
// Position 0 is real, so "None" is 65535. The positions 0 to 254 would fit into a byte, but this
// value would not.
Bo_ns::TObjectIDSchema IDSchemeFlexibleKeyPosition(L"Flexible Key Position", 124, 0, 254, 65535,
                                                   L"None", 65535, 0, Bo_ns::GetWordConverter(),
                                                   nullptr);
// "None" is 65534 here and 65535 in the position schema above. A constant shared between the two
// would fail for one of them.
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
// The "none" value 1 is one of the two numbers that TFTIntentionText names, so an unset entry
// shows "Central View".
Bo_ns::TObjectIDSchema IDSchemeIntensionTFTContainerType(L"Intension TFT Container Type", 109, 0, 2,
                                                         1, &TFTIntentionText, 255, 0,
                                                         Bo_ns::GetByteConverter(), nullptr);
// The range reaches nearly to the top of 32 bits so that it includes 0xFFFEFFFE, the number which
// TFTContainerText shows as "(Self)". A lower limit would exclude that choice.
Bo_ns::TObjectIDSchema IDSchemeDeviceTFTContainer(L"Device TFT Container", 110, 0, 0xfffffffeu, 0,
                                                  &TFTContainerText, 0xffffffffu, 0,
                                                  Bo_ns::GetUIntConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeMUTEGroup(L"MUTE_GROUP", 111, 0, 7, 255, L"(None)", 254, 0,
                                         Bo_ns::GetByteConverter(), nullptr);
// Has the range and "none" value of IDSchemeMUTEGroup but is stored through the 32-bit converter,
// so the two cannot be exchanged in a stored property.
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
// The value 4 beside the empty text lies within the range 1 to 10, so it cannot serve as a sign
// that nothing was set.
Bo_ns::TObjectIDSchema IDSchemeFaderTFTSplit(L"FaderTFTSplit", 138, 1, 10, 4, L"", 255, 0,
                                             Bo_ns::GetByteConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeThirdPartyUnit(L"ThirdPartyUnit", 137, 1, 65520, 0, L"(None)", 65534,
                                              4, Bo_ns::GetWordConverter(), nullptr);
Bo_ns::TObjectIDSchema IDSchemeCategory(L"RessourceFileType", 139, 1, 16, 0, L"(None)", 65535, 4,
                                        Bo_ns::GetWordConverter(), nullptr);
// Covers 32 numbers, 0 to 31; the second schema below has the same range and converter but its own
// name and number.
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
// From here on, one schema for each DSP menu. They mostly repeat the byte range 0 to 255 and
// differ in name and number; being separate objects, they can be told apart by address, as the
// project's provider listing is asked for IDSchemeSubscriber.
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
// The values below 2 are not allowed here. The "none" value is moved up to 2 as well, so that it
// still lies in the range.
Bo_ns::TObjectIDSchema IDSchemeDSPMENUSurround51(L"DSP_MENU_SURROUND51", 72, 2, 255, 2, L"", 255, 0,
                                                 Bo_ns::GetByteConverter(), nullptr);
// As in the schema before, the "none" value equals the lowest ID, here 3; a 0 would be out of
// range.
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
// The bounds are given here and not taken from IDSchemeColorCode, so a change to that schema's
// range does not reach the generator's search.
TIDGenColors IDGenColors(37, 63);

// Proposes a number for a new subscriber: one above the highest in use, or the lowest gap once the
// top of the range is reached. Going upward first means that a number freed in the middle is not
// handed out again while there is room above. The result is a proposal; nothing is reserved here.
std::uint32_t TSubscriberIDGen::Generate(Bo_ns::IBlockObject* owner, bool& valid) {
  const Bo_ns::TObjectIDSchema& schema = IDSchemeSubscriber;
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  // Without a model object there is no project to search. The caller gets the schema's "none"
  // value, and valid keeps what the caller put into it.
  if (!object) return schema.noneID;
  std::vector<std::uint32_t> used;
  IMPProject* project = object->GetProject();
  // If the project or this interface is missing, the list of used numbers stays empty and the
  // lowest ID, 1, is proposed as valid.
  if (project && project->AsIR()) {
    Bo_ns::TObjectsList list;
    // The schema's address selects the providers, so IDs of other kinds, which may have equal
    // numbers, do not count as used.
    project->AsIR()->ListProviders(&IDSchemeSubscriber, list);
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      used.push_back(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
  }
  // Both uses below depend on the order: the last entry has to be the highest, and the binary
  // search works on sorted data only. Duplicates do no harm to either.
  std::sort(used.begin(), used.end());
  std::uint32_t id = schema.lowestID;
  if (!used.empty()) {
    // With 1, 2 and 7 in use the proposal is 8; the gap at 3 is passed over.
    id = used.back() + 1;
    if (id > schema.highestID) {
      // With 1, 2 and 250 in use the step above gives 251, beyond the limit of 250. The search
      // then restarts at 1, finds 1 and 2 taken and stops at 3. If there is no gap, the loop ends
      // at 251.
      id = schema.lowestID;
      while (id <= schema.highestID && std::binary_search(used.begin(), used.end(), id)) ++id;
    }
  }
  // Catches the full range: after a search without a gap the ID is 251, so valid becomes false
  // although a number is returned. Callers have to look at valid before they use it.
  valid = id >= schema.lowestID && id <= schema.highestID;
  return id;
}

// Proposes a free colour code from one palette. The choice of the palette is the main work here;
// the search for a free code is left to the palette itself.
std::uint32_t TIDGenColors::Generate(Bo_ns::IBlockObject* owner, bool& valid) {
  const Bo_ns::TObjectIDSchema& schema = IDSchemeColorCode;
  // The code's own palette (the parent of its colour vector), else the project's first one.
  Bo_ns::IBlockObject* vector = owner ? owner->GetParent() : nullptr;
  // Climbs two levels, from the code to its vector and from there to the palette. A code that has
  // no parent yet, or whose grandparent is something else, yields null and leads to the fallback
  // below.
  IColorPalette* palette = vector ? dynamic_cast<IColorPalette*>(vector->GetParent()) : nullptr;
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  IMPProject* project = object ? object->GetProject() : nullptr;
  // Each step tolerates a null from the one before, so an owner outside a project ends with no
  // palette list instead of a failed access.
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  // The fallback applies only if the climb found nothing, so a code in a second palette is not
  // numbered after the codes of the first.
  if (!palette && palettes && palettes->Size() > 0)
    palette = dynamic_cast<IColorPalette*>(palettes->GetByIndex(0));
  // With no palette to search, the lowest code of the schema, 1, is returned and valid keeps the
  // caller's value.
  if (!palette) return schema.lowestID;
  auto id = static_cast<std::uint32_t>(palette->GetFreeColorCode(lowest_, highest_));
  // Checks the palette's answer against the bounds that were passed to it, not against the schema.
  // The comparison is unsigned: a negative answer such as -1 would have become 4294967295 and fail
  // the upper test.
  valid = id >= static_cast<std::uint32_t>(lowest_) && id <= static_cast<std::uint32_t>(highest_);
  return id;
}

}  // namespace Mpd_ns
