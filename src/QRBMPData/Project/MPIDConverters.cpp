/*
 * Turns IDs read from older project files into the width and value the model uses now.
 * GetStorageKind gives the width code under which the ID is stored and Convert maps the value that
 * was read, both normally switched by the same version bound. The subclasses supply OldWidth and
 * OldValue, mostly by finding out through dynamic casts what the owner is. The owner is asked at
 * the moment of the call, so its function ID, key type or control type must be known before an ID
 * that depends on it is read. The raster pair also rescales stored values after a hardware info
 * update.
 */
#include "QRBMPData/Project/MPIDConverters.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/DataUpgradeInfo.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using Bo_ns::IQRBClass;
using Bo_ns::TBlockFilter;

// The old rules apply to reading alone. Without a filter, or when writing, the answer is false, so
// data is written in the current form whatever version the filter reports.
bool IsOldData(TBlockFilter* filter, std::uint32_t bound) {
  return filter && filter->GetDirection() == Bo_ns::BF_DIR_READ &&
         filter->IsFileVersionLower(bound);
}

// The width must be settled before the value is read: a wrong code would take too many or too few
// bytes and shift what follows in the block. Convert uses the same bound, so width and value rule
// normally switch together.
std::uint8_t TMPIDConverter::GetStorageKind(TBlockFilter* filter, IQRBClass* owner) {
  return IsOldData(filter, OldBound()) ? OldWidth(owner) : widthCode_;
}

std::uint32_t TMPIDConverter::Convert(TBlockFilter* filter, IQRBClass* owner,
                                      const std::uint32_t* storedValue) {
  // A missing stored value counts as 0 and still passes through the old rule. For old data it can
  // therefore come out as something else, for instance as the none ID in TDefaultDimLevel.
  std::uint32_t value = storedValue ? *storedValue : 0;
  return IsOldData(filter, OldBound()) ? OldValue(filter, owner, value) : value;
}

// The kind is an index into the four texts of a converter. Outside 0 to 3 the result is empty; a
// missing table or a null entry falls back to the base class.
std::wstring TMPIDConverter::GetDescription(int kind) {
  if (kind < 0 || kind > 3) return std::wstring();
  if (texts_ && texts_[kind]) return texts_[kind];
  return TItemIDConverter::GetDescription(kind);
}

namespace {

// Current width code of the two "remove" converters. Old files still hold a byte or a word there,
// which has to be consumed although the ID is no longer stored.
constexpr std::uint8_t W4 = Bo_ns::IDCONV_NOT_STORED;
// The width code old data used for IDs held by keys, whatever narrower width the same ID has
// today.
constexpr std::uint8_t KEY4 = Bo_ns::IDCONV_UINT;

// A cast across to an interface the owner may or may not implement. Null comes back for a null
// owner as well as for one of another kind, so callers test the result only.
template <typename T>
T* OwnerAs(IQRBClass* owner) {
  return owner ? dynamic_cast<T*>(owner) : nullptr;
}

// An owner that is no TFT control gives false, so the callers can go on to test for encoders or
// keys without a check of their own.
bool IsTFTControlOfType(IQRBClass* owner, std::initializer_list<std::uint32_t> types) {
  auto* control = OwnerAs<ITFTControl>(owner);
  if (!control) return false;
  for (std::uint32_t t : types)
    if (control->GetControlType() == t) return true;
  return false;
}

// For rules that concern one key function and not keys in general; the function ID must already be
// loaded, or the owner is taken for an ordinary one.
bool IsKeyWithFunction(IQRBClass* owner, std::uint16_t code) {
  auto* key = OwnerAs<IKey>(owner);
  return key && key->GetFunctionID() == code;
}

// Texts: null entries fall back to the base texts; "-" is given where the converter says so.
const wchar_t* const T_REMOVE_BYTE[4] = {L"DataVer < 8.0.0.0 ? 1 Byte : 0 Byte", L"0 Byte", L"-",
                                         L"-"};
const wchar_t* const T_REMOVE_WORD[4] = {L"DataVer < 8.0.0.0 ? 2 Byte : 0 Byte", L"0 Byte", L"-",
                                         L"-"};
const wchar_t* const T_DEVICE[4] = {
    L"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTalkbackSystem: 2 Byte<br>", L"1 Byte", L"-",
    L"-"};
const wchar_t* const T_FADERCH[4] = {
    L"(TFTControl == DisplayAuto && DataVer < 8.0.0.0) ? 1 Byte : 2 Byte", L"2 Byte", L"-", L"-"};
const wchar_t* const T_SELECTOR[4] = {
    L"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl DisplayAuto: 1 Byte<br> * "
    L"IsTFTControl ButtonList:  2 Byte<br> * IsTFTControl UpDown:      1 Byte<br> * "
    L"IsEncoder:\t\t\t\t   2 Byte<br> * IsKey\t:\t\t\t\t   4 Byte",
    L"2 Byte", L"-", L"-"};
const wchar_t* const T_SUBSCRIBER[4] = {
    (L"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte<br> * "
    L"IsGlobalResource : 1 Byte"),
    L"2 Byte",
    L"Default: Value<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: Value + 1<br>", L"-"};
const wchar_t* const T_RESOURCE[4] = {
    L"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte", L"2 Byte",
    L"-", L"-"};
const wchar_t* const T_TALKMEMBER[4] = {
    (L"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTftControl UpDown: 2 Byte<br> * IsEncoder "
    L"\t\t\t  2 Byte<br> * IsKey \t\t\t  \t  4 Byte<br>"),
    L"1 Byte", L"-", L"-"};
const wchar_t* const T_SELSRC[4] = {
    L"1 Byte<br>", L"1 Byte",
    L"Default: Value<br>DataVer < 8.0.0.0:<br> * IsSelector : 0xFF -> 0; Value + 1<br>", L"-"};
const wchar_t* const T_VIEW[4] = {
    (L"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsIOUnit : \t\t1 Byte<br> * IsFaderCh : "
    L"\t\t1 Byte<br> * IsKey : \t\t\t4 Byte"),
    L"2 Byte", L"-", L"-"};
const wchar_t* const T_LEVELDETECT[4] = {
    L"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl PPM, PPMLU, PPM51: 1 Byte<br> * "
    L"IsTFTControl DisplayAuto\t\t 1 Byte<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>DataVer < "
    L"8.0.1.0:<br> * IsKey : \t\t\t\t\t\t 1 Byte",
    L"2 Byte", L"-", L"-"};
const wchar_t* const T_TIMER[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>",
    L"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey :  Value - 1", L"-", L"-"};
const wchar_t* const T_METERTYPE[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", L"1 Byte<br>",
    L"-", L"-"};
const wchar_t* const T_POTID[4] = {
    L"Default : 4 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl : \t\t\t\t\t\t 2 Byte<br> * "
    L"IsEncoder\t\t: \t\t\t\t\t\t 2 Byte",
    L"4 Byte<br>",
    L"Value == 0 ? Value<br>DataVer < 8.0.0.0:<br> * DevID == 0xFF ? DevID -> 0x00<br> * DevID == "
    L"0x00 ? DevID -> n (ID of providing device)<br> * DevID == n    ? Value<br>",
    L"-"};
const wchar_t* const T_DIMLEVEL[4] = {L"1 Byte<br>", L"1 Byte<br>",
                                      (L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 ? "
                                      L"Value -> IDSchemeDimLevelDefault.Default<br>"),
                                      L"-"};
const wchar_t* const T_FONT[4] = {
    L"1 Byte", L"1 Byte",
    L"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey && KeyType == pkt88Small : Value = 9<br> "
    L"* IsKey && KeyType == pktQ7Small : Value = 9<br> * IsKey && KeyType == pktQ7Fader : Value = "
    L"11<br> * IsKey && KeyType == pktTFTButton : Value += 1<br> * IsKey (all others): Value = "
    L"10<br> * IsTFTControl: Value += 1",
    L"-"};
const wchar_t* const T_KEYFUNCTIONS[4] = {
    L"2 Byte", L"2 Byte",
    L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value 0x9700 -> 0x9808<br> * Value 0x8F00 -> "
    L"0x9806<br> * Value 0x9000 -> 0x9817<br> * Value 0x8E00 -> 0x9807<br> * IsKeyOnFader: Value "
    L"0xA001 -> 0xA007<br> * IsKeyOnFader: Value 0xA200 -> 0xA201",
    L"-"};
const wchar_t* const T_VIEWGROUPS[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", L"1 Byte<br>",
    L"Default : Value<br>DataVer < mpv900_pre:<br> * Value == 0xFF : Value = 0", L"-"};
const wchar_t* const T_PFADERRANGE[4] = {
    L"1 Byte", L"1 Byte", L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value -= 1", L"-"};
const wchar_t* const T_LAYERSELECT[4] = {
    L"1 Byte", L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : 4 Byte", L"-", L"-"};
const wchar_t* const T_RASTER[4] = {
    L"1 Byte", L"1 Byte", L"-",
    L"Default: Value<br>Data HWInfoVersion < hwv_8_0_0_0:<br> * X-Axis: Value *= "
    L"TFTGRID_FACTOR<br> * Y-Axis: Value *= TFTGRID_FACTOR<br> * Y-Axis with WideScreenPresent: "
    L"Value *= TFTGRID_FACTOR_WIDE<br>"};
const wchar_t* const T_KBMODE[4] = {L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * 4 Byte",
                                    L"1 Byte", L"-", L"-"};
const wchar_t* const T_BUSNUMBER[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", L"1 Byte",
    L"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey: Value -= 1", L"-"};
const wchar_t* const T_DSPDEVICE[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", L"1 Byte",
    (L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 : "
    L"Value = 0xFF<br> * Value > 0  : Value -= 1"),
    L"-"};
const wchar_t* const T_METERPOINTS[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", L"1 Byte", L"-", L"-"};
const wchar_t* const T_FIXEDPROC[4] = {
    L"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: \t   4 Byte<br> * IsTFTControl: 1 Byte",
    L"2 Byte",
    L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * IsKey:\t\t\tValue == 0: "
    L"Value -> IDSchemeFixedProc.Default<br> * IsTFTControl:\tValue == 0: Value -> "
    L"IDSchemeFixedProc.Default<br> * IsEncoder:\t\tValue == 0: Value -> IDSchemeFixedProc.Default",
    L"-"};
const wchar_t* const T_VCAFADER[4] = {
    L"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", L"1 Byte",
    (L"Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * Value == 0: Value -> "
    L"0xFF"),
    L"-"};
const wchar_t* const T_AUTOMIX[4] = {
    L"1 Byte<br>", L"1 Byte",
    L"Default : Value<br>DataVer < mpv800R19:<br> * Value = IDSchemeAMXGroup.Default", L"-"};
const wchar_t* const T_ANYOLD2WORD[4] = {
    L"Default : 1 Word<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", L"1 Worde<br>",
    L"-", L"-"};
const wchar_t* const T_VIEWTYPE[4] = {
    L"1 Byte<br>", L"1 Byte",
    (L"Default : Value<br>DataVer < mpv900_pre:<br> * Value == tvtMaster : Value = "
    L"IDSchemeTFTViewType.None * Value == tvtFader : Value = Default TFT Container Type"),
    L"-"};

// A converter whose old width is a fixed code for every owner.
class TFixedOldWidth : public TMPIDConverter {
 public:
  // Both codes may be the same. The subclasses that pass equal codes change values only and leave
  // the layout of old files as it is.
  TFixedOldWidth(std::uint8_t code, std::uint8_t oldCode, const wchar_t* const texts[4])
      : TMPIDConverter(code, texts), oldCode_(oldCode) {}

 protected:
  std::uint8_t OldWidth(IQRBClass*) override { return oldCode_; }

 private:
  std::uint8_t oldCode_;
};

// A converter whose old width is 4 bytes for keys only.
class TKeyOldWidth : public TMPIDConverter {
 public:
  using TMPIDConverter::TMPIDConverter;

 protected:
  std::uint8_t OldWidth(IQRBClass* owner) override {
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

// Old talkback systems stored the device ID as a word; other owners already used one byte.
class TDeviceIDToByte : public TMPIDConverter {
 public:
  TDeviceIDToByte() : TMPIDConverter(Bo_ns::IDCONV_BYTE, T_DEVICE) {}

 protected:
  std::uint8_t OldWidth(IQRBClass* owner) override {
    return OwnerAs<ITalkbackSystem>(owner) ? Bo_ns::IDCONV_WORD : widthCode_;
  }
};

class TFaderChToWord : public TMPIDConverter {
 public:
  TFaderChToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_FADERCH) {}

 protected:
  // The control test comes before the key test, and owners that are neither keep the word. An old
  // control of type 7 is thus read with 1 byte and an old key with 4.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (IsTFTControlOfType(owner, {7})) return Bo_ns::IDCONV_BYTE;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

class TResourceToWord : public TMPIDConverter {
 public:
  TResourceToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_RESOURCE) {}

 protected:
  // Having a key as owner is not enough here: a key with another function than 0x0E00 keeps the
  // current word.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    return IsKeyWithFunction(owner, 0x0E00) ? KEY4 : widthCode_;
  }
};

class TSubscriberToWord : public TMPIDConverter {
 public:
  TSubscriberToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_SUBSCRIBER) {}

 protected:
  // The key function is tested first, so it decides even if the owner were a global resource too.
  // Keys with other functions are not widened to 4 bytes.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (IsKeyWithFunction(owner, 0x0E00)) return KEY4;
    return OwnerAs<IGlobalResource>(owner) ? Bo_ns::IDCONV_BYTE : widthCode_;
  }
};

class TSelectorToWord : public TMPIDConverter {
 public:
  TSelectorToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_SELECTOR) {}

 protected:
  // The tests run from the special to the general. Control type 19 and encoders answer with the
  // current width, but they must stay above the key test, since an owner that is also a key would
  // otherwise be read with 4 bytes.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (IsTFTControlOfType(owner, {7, 14})) return Bo_ns::IDCONV_BYTE;
    if (IsTFTControlOfType(owner, {19})) return Bo_ns::IDCONV_WORD;
    if (OwnerAs<IEncoder>(owner)) return Bo_ns::IDCONV_WORD;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

class TTalkMemberToByte : public TMPIDConverter {
 public:
  TTalkMemberToByte() : TMPIDConverter(Bo_ns::IDCONV_BYTE, T_TALKMEMBER) {}

 protected:
  // Here the old form could be wider than the present byte: a word for control type 14 and for
  // encoders, 4 bytes for keys. Reading just one byte would leave the rest to be taken for the
  // next value.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (IsTFTControlOfType(owner, {14}) || OwnerAs<IEncoder>(owner)) return Bo_ns::IDCONV_WORD;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

class TSelSrcListOffset : public TMPIDConverter {
 public:
  TSelSrcListOffset() : TMPIDConverter(Bo_ns::IDCONV_BYTE, T_SELSRC) {}

 protected:
  // Only selectors counted differently, with 255 as the entry before the first. The list moves up
  // by one to make room for it: 255 becomes 0, 0 becomes 1 and 5 becomes 6. The test for 255 has
  // to come first, because adding 1 would give 256.
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    if (!OwnerAs<ISelector>(owner)) return v;
    return v == 255 ? 0 : v + 1;
  }
};

class TViewToWord : public TMPIDConverter {
 public:
  TViewToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_VIEW) {}

 protected:
  // I/O units and fader channels are tested before keys and stored one byte. An owner of none of
  // these kinds keeps the word.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (OwnerAs<IIOUnit>(owner) || OwnerAs<IFaderCh>(owner)) return Bo_ns::IDCONV_BYTE;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

class TLevelDetectToWord : public TMPIDConverter {
 public:
  TLevelDetectToWord() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_LEVELDETECT) {}

 protected:
  // Four control types stored a single byte, keys stored 4. Other control types are not listed and
  // fall through to the current word.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (IsTFTControlOfType(owner, {4, 22, 23, 7})) return Bo_ns::IDCONV_BYTE;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
};

class TTimerToByte : public TKeyOldWidth {
 public:
  TTimerToByte() : TKeyOldWidth(Bo_ns::IDCONV_BYTE, T_TIMER) {}

 protected:
  // Keys counted timers from 1, so a stored 3 becomes 2. Other owners already used today's numbers
  // and must not be shifted.
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    return OwnerAs<IKey>(owner) ? v - 1 : v;
  }
};

// Converts pot IDs whose top byte carries a device number and whose lower three bytes say which
// pot is meant. The meaning of the device numbers 0 and 255 changed, and the rule translates them
// by way of the owner's device.
class TConvertPotID : public TMPIDConverter {
 public:
  TConvertPotID() : TMPIDConverter(Bo_ns::IDCONV_UINT, T_POTID) {}

 protected:
  std::uint8_t OldWidth(IQRBClass* owner) override {
    // Old controls and pots stored two bytes, which leave no room for the device number in the top
    // byte; OldValue fills it in from the owner.
    if (OwnerAs<ITFTControl>(owner) || IsPot(owner)) return Bo_ns::IDCONV_WORD;
    return widthCode_;
  }
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    // Zero must leave before the device test. Its top byte is 0 too, and it would otherwise be
    // given the number of the owning device and no longer be 0.
    if (v == 0) return 0;
    std::uint32_t device = v >> 24;
    // 255 becomes device 0 and returns at once, so that it does not run into the old meaning of 0
    // below: 0xFF000012 becomes 0x00000012. Any other number except 0 is kept, as in 0x02000012.
    if (device == 0xFF) return v & 0x00FFFFFF;
    if (device != 0) return v;
    auto* object = OwnerAs<IMPObject>(owner);
    IBaseDevice* owningDevice = object ? object->GetDevice() : nullptr;
    // With no device to be found the value stays as stored, with device number 0. The owner must
    // therefore already hang in its device when the ID is read.
    if (!owningDevice || !owningDevice->AsMPO() || !owningDevice->AsMPO()->AsBO()) return v;
    std::uint32_t number = owningDevice->AsMPO()->AsBO()->GetID() & 0xFF;
    // Just the low 8 bits of the device's ID fit into the top byte. On a device with ID 3,
    // 0x00000012 becomes 0x03000012.
    return (v & 0x00FFFFFF) | (number << 24);
  }

 private:
  // Pots have no interface of their own that old data tests; their class name tells.
  static bool IsPot(IQRBClass* owner) {
    auto* block = OwnerAs<Bo_ns::TBlockObject>(owner);
    return block && block->GetClassName() == L"TPot";
  }
};

class TDefaultDimLevel : public TFixedOldWidth {
 public:
  TDefaultDimLevel() : TFixedOldWidth(Bo_ns::IDCONV_BYTE, Bo_ns::IDCONV_BYTE, T_DIMLEVEL) {}

 protected:
  // Old data wrote 0 where the scheme now has an ID of its own for "none"; other levels keep their
  // number.
  std::uint32_t OldValue(TBlockFilter*, IQRBClass*, std::uint32_t v) override {
    return v == 0 ? IDSchemeDimLevelDefault.noneID : v;
  }
};

class TFontOptions : public TFixedOldWidth {
 public:
  TFontOptions() : TFixedOldWidth(Bo_ns::IDCONV_BYTE, Bo_ns::IDCONV_BYTE, T_FONT) {}

 protected:
  // For most keys the stored font is dropped and replaced by a fixed one that depends on the key
  // type. Only key type 8 and TFT controls carry the old choice over, moved up by one, so a stored
  // 2 becomes 3.
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    if (auto* key = OwnerAs<IKey>(owner)) {
      switch (key->GetKeyType()) {
        case 0: return v;  // the key's part has no key type
        case 1:
        case 9: return 9;
        case 7: return 11;
        case 8: return v + 1;
        default: return 10;
      }
    }
    return OwnerAs<ITFTControl>(owner) ? v + 1 : v;
  }
};

class TKeyFunctions : public TFixedOldWidth {
 public:
  TKeyFunctions() : TFixedOldWidth(Bo_ns::IDCONV_WORD, Bo_ns::IDCONV_WORD, T_KEYFUNCTIONS) {}

  std::uint32_t Convert(TBlockFilter* filter, IQRBClass* owner,
                        const std::uint32_t* storedValue) override {
    // The base rule runs first, and the second mapping works on its result. 0x821E and 0x8220 both
    // end as 0x821F, so the two cannot be told apart afterwards.
    std::uint32_t v = TMPIDConverter::Convert(filter, owner, storedValue);
    // Functions renumbered between 8.0 and 8.99 are mapped for data of that range.
    if (filter && filter->GetDirection() == Bo_ns::BF_DIR_READ &&
        filter->IsFileVersionInRange(MPV_8_0_0_0_OLD, MPV_9_0_0_0_OLD) &&
        (v == 0x821E || v == 0x8220))
      v = 0x821F;
    return v;
  }

 protected:
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    // These four codes are renumbered for every owner. Each returns at once, so a new code is not
    // mapped a second time.
    switch (v) {
      case 0x9700: return 0x9808;
      case 0x8F00: return 0x9806;
      case 0x9000: return 0x9817;
      case 0x8E00: return 0x9807;
      default: break;
    }
    auto* key = OwnerAs<IKey>(owner);
    // The last two codes change only for keys carried by a fader. On another carrier, or with an
    // owner that is no key, 0xA001 and 0xA200 are still valid and stay.
    if (key && key->GetCarrierType() == KEYCARRIER_KIND_FADER) {
      if (v == 0xA001) return 0xA007;
      if (v == 0xA200) return 0xA201;
    }
    return v;
  }
};

class TConvertTFTViewGroups : public TKeyOldWidth {
 public:
  TConvertTFTViewGroups() : TKeyOldWidth(Bo_ns::IDCONV_BYTE, T_VIEWGROUPS) {}

  // Its value rule reaches up to 8.99; the width rule stays with 8.0.
  std::uint32_t Convert(TBlockFilter* filter, IQRBClass*,
                        const std::uint32_t* storedValue) override {
    // The base Convert is not called, so neither OldValue nor the owner plays a part. In data
    // below 9.0 a stored 255 becomes 0; in newer data 255 is kept.
    std::uint32_t v = storedValue ? *storedValue : 0;
    return IsOldData(filter, MPV_9_0_0_0_OLD) && v == 255 ? 0 : v;
  }
};

// For a number that counted from 1 and counts from 0 now, stored in 4 bytes by old data for every
// owner.
class TByteMinusOne : public TFixedOldWidth {
 public:
  TByteMinusOne(const wchar_t* const texts[4]) : TFixedOldWidth(1, KEY4, texts) {}

 protected:
  std::uint32_t OldValue(TBlockFilter*, IQRBClass*, std::uint32_t v) override {
    // The mask keeps the result within one byte: 1 becomes 0, and 0 wraps to 255.
    return (v - 1) & 0xFF;
  }
};

class TBusNumberToByte : public TKeyOldWidth {
 public:
  TBusNumberToByte() : TKeyOldWidth(Bo_ns::IDCONV_BYTE, T_BUSNUMBER) {}

 protected:
  // Only keys counted from 1. Their value was read as 4 bytes, and just the low byte counts: 3
  // becomes 2, and 0 becomes 255. Other owners keep the number unmasked.
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    return OwnerAs<IKey>(owner) ? ((v & 0xFF) - 1) & 0xFF : v;
  }
};

// 0 meant "all" before and is 255 now; other numbers counted from 1.
class TZeroToAll : public TMPIDConverter {
 public:
  // The flag restricts the 4-byte width to keys, but not the value rule: OldValue shifts the
  // number for every owner in either case.
  TZeroToAll(bool keyOnly, const wchar_t* const texts[4])
      : TMPIDConverter(Bo_ns::IDCONV_BYTE, texts), keyOnly_(keyOnly) {}

 protected:
  std::uint8_t OldWidth(IQRBClass* owner) override {
    return !keyOnly_ || OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
  std::uint32_t OldValue(TBlockFilter*, IQRBClass*, std::uint32_t v) override {
    // A stored 1 becomes 0 and 8 becomes 7. The 0 is handled on its own to show its meaning,
    // though the mask would also give 255.
    return v == 0 ? 255 : (v - 1) & 0xFF;
  }

 private:
  bool keyOnly_;
};

class TConvertFixedProc : public TMPIDConverter {
 public:
  TConvertFixedProc() : TMPIDConverter(Bo_ns::IDCONV_WORD, T_FIXEDPROC) {}

 protected:
  // TFT controls are tested first and stored one byte, keys 4. Encoders are not named because the
  // current word was already their width.
  std::uint8_t OldWidth(IQRBClass* owner) override {
    if (OwnerAs<ITFTControl>(owner)) return Bo_ns::IDCONV_BYTE;
    return OwnerAs<IKey>(owner) ? KEY4 : widthCode_;
  }
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    // Only these three kinds of owner counted from 1. For them 0 becomes the scheme's none ID and
    // 4 becomes 3; with any other owner the value is already in today's form.
    if (!OwnerAs<ITFTControl>(owner) && !OwnerAs<IEncoder>(owner) && !OwnerAs<IKey>(owner))
      return v;
    return v == 0 ? IDSchemeFixedProc.noneID : v - 1;
  }
};

class TConvertTFTViewType : public TFixedOldWidth {
 public:
  TConvertTFTViewType() : TFixedOldWidth(Bo_ns::IDCONV_BYTE, Bo_ns::IDCONV_BYTE, T_VIEWTYPE) {}

 protected:
  // Raises the bound to 9.0, so files of the 8.x versions count as old as well. The width is not
  // touched by this, since both codes are the byte.
  std::uint32_t OldBound() override { return MPV_9_0_0_0_OLD; }
  std::uint32_t OldValue(TBlockFilter*, IQRBClass* owner, std::uint32_t v) override {
    auto* view = OwnerAs<ITFTView>(owner);
    if (!view) return v;
    // The old types 0 and 1 become container type IDs: 1 turns into 255, and 0 into the ID of the
    // view's first container type. If the view has none yet, 0 stays, so the container types must
    // be known before this ID is read.
    if (v == 1) return 255;
    if (v == 0) {
      Bo_ns::IBlockObject* first = view->GetFirstContainerType();
      if (first) return first->GetID();
    }
    return v;
  }
};

// Built in the order of this list when the program loads.
TFixedOldWidth removeByte(W4, Bo_ns::IDCONV_BYTE, T_REMOVE_BYTE);
// Objects in one source file are built from top to bottom, but their order relative to those of
// other source files is not fixed. Start-up code elsewhere must not call a converter while globals
// are still being built.
TFixedOldWidth removeWord(W4, Bo_ns::IDCONV_WORD, T_REMOVE_WORD);
TDeviceIDToByte deviceIDToByte;
TFaderChToWord faderChToWord;
TSelectorToWord selectorToWord;
TSubscriberToWord subscriberToWord;
TResourceToWord resourceToWord;
TTalkMemberToByte talkMemberToByte;
TSelSrcListOffset selSrcListOffset;
TViewToWord viewToWord;
TLevelDetectToWord levelDetectToWord;
TTimerToByte timerToByte;
TKeyOldWidth meterTypeToByte(Bo_ns::IDCONV_BYTE, T_METERTYPE);
TConvertPotID convertPotID;
TDefaultDimLevel defaultDimLevel;
TFontOptions fontOptions;
TKeyFunctions keyFunctions;
TConvertTFTViewGroups convertTFTViewGroups;
TByteMinusOne pFaderRange(T_PFADERRANGE);
TKeyOldWidth layerSelect(Bo_ns::IDCONV_BYTE, T_LAYERSELECT);
// Both raster converters share one class. The first letter of the axis text decides in Upgrade
// whether the widescreen factor can apply, so "Y" must stay the first character for the vertical
// one.
TMPTFTRasterConverter tftRasterX(L"X", 88);
TMPTFTRasterConverter tftRasterY(L"Y", 89);
TFixedOldWidth kbModeToByte(Bo_ns::IDCONV_BYTE, KEY4, T_KBMODE);
TBusNumberToByte busNumberToByte;
TZeroToAll dspDeviceNr(true, T_DSPDEVICE);
TKeyOldWidth meterPointsToByte(Bo_ns::IDCONV_BYTE, T_METERPOINTS);
TConvertFixedProc convertFixedProc;
TZeroToAll convertVCAFaderNr(false, T_VCAFADER);
TFixedOldWidth initAutomixGroup(Bo_ns::IDCONV_BYTE, Bo_ns::IDCONV_BYTE, T_AUTOMIX);
TKeyOldWidth anyOld2Word(Bo_ns::IDCONV_WORD, T_ANYOLD2WORD);
TConvertTFTViewType convertTFTViewType;

}  // namespace

TMPTFTRasterConverter::TMPTFTRasterConverter(const wchar_t* axis, std::uint32_t number)
    : TMPIDConverter(Bo_ns::IDCONV_BYTE, T_RASTER), axis_(axis), number_(number) {}

// Scales a raster position to the finer grid, once, when a hardware info update crosses the grid
// version. It works on the property's current value and not on the file, so it is independent of
// the rules for old data.
void TMPTFTRasterConverter::Upgrade(Bo_ns::IDataUpgradeInfo* info, Bo_ns::IQRBProperty* property) {
  constexpr std::uint32_t kGridVersion = 0x073F0000;
  if (!info || !property || info->GetMode() != Bo_ns::UPGRADE_AFTER_HWINFO_UPDATE) return;
  // Both halves are needed: an update that starts at or above the grid version finds values
  // already scaled, and one that ends below it must keep the coarse grid.
  if (!(info->GetFirstVersion() < kGridVersion && info->GetSecondVersion() >= kGridVersion)) return;
  Bo_ns::TQRBPropertyData value;
  if (!property->GetValue(value)) return;
  // The factor is 5 on both axes, and 4 on the Y axis of a widescreen device. A position of 10
  // becomes 50, or 40 there. When no device can be found, 5 stays.
  std::uint32_t factor = 5;
  if (axis_[0] == L'Y') {
    auto* object = dynamic_cast<IMPObject*>(property->GetOwner());
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    if (device && device->IsWidescreen()) factor = 4;
  }
  // The product has to fit into a byte. With factor 5 the largest position that does is 51, giving
  // 255; with factor 4 it is 63, giving 252.
  Bo_ns::TQRBPropertyData result(static_cast<std::uint8_t>((value.ToUInt32() & 0xFF) * factor));
  // The flag belongs to the value that is handed over, so it must be set before SetValue is
  // called.
  result.SetFlag(Bo_ns::PD_FLAG_SILENT, true);
  property->SetValue(result);
}

// The converter classes above are local to this source file, so other code reaches the shared
// objects through these references. A property description and its files depend on the pairing:
// binding a name to another object changes how old data is read.
Bo_ns::IItemIDConverter& V8_0_0_REMOVE_BYTE = removeByte;
Bo_ns::IItemIDConverter& V8_0_0_REMOVE_WORD = removeWord;
Bo_ns::IItemIDConverter& V8_0_0_DeviceIDToByte = deviceIDToByte;
Bo_ns::IItemIDConverter& V8_0_0_FaderChToWord = faderChToWord;
Bo_ns::IItemIDConverter& V8_0_0_SelectorToWord = selectorToWord;
Bo_ns::IItemIDConverter& V8_0_0_SubscriberToWord = subscriberToWord;
Bo_ns::IItemIDConverter& V8_0_0_ResourceToWord = resourceToWord;
Bo_ns::IItemIDConverter& V8_0_0_TalkMemberToByte = talkMemberToByte;
Bo_ns::IItemIDConverter& V8_0_0_SelSrcListOffset = selSrcListOffset;
Bo_ns::IItemIDConverter& V8_0_0_ViewToWord = viewToWord;
Bo_ns::IItemIDConverter& V8_0_0_LevelDetectToWord = levelDetectToWord;
Bo_ns::IItemIDConverter& V8_0_0_TimerToByte = timerToByte;
Bo_ns::IItemIDConverter& V8_0_0_MeterTypeToByte = meterTypeToByte;
Bo_ns::IItemIDConverter& V8_0_0_ConvertPotID = convertPotID;
Bo_ns::IItemIDConverter& V8_0_0_DefaultDimLevel = defaultDimLevel;
Bo_ns::IItemIDConverter& V8_0_0_FontOptions = fontOptions;
Bo_ns::IItemIDConverter& V8_0_0_KeyFunctions = keyFunctions;
Bo_ns::IItemIDConverter& ConvertTFTViewGroups = convertTFTViewGroups;
Bo_ns::IItemIDConverter& V8_0_0_PFaderRange = pFaderRange;
Bo_ns::IItemIDConverter& V8_0_0_LayerSelect = layerSelect;
TMPTFTRasterConverter& V8_0_0_TFTRasterX = tftRasterX;
TMPTFTRasterConverter& V8_0_0_TFTRasterY = tftRasterY;
Bo_ns::IItemIDConverter& V8_0_0_KbModeToByte = kbModeToByte;
Bo_ns::IItemIDConverter& V8_0_0_BusNumberToByte = busNumberToByte;
Bo_ns::IItemIDConverter& V8_0_0_DSPDeviceNr = dspDeviceNr;
Bo_ns::IItemIDConverter& V8_0_0_MeterPointsToByte = meterPointsToByte;
Bo_ns::IItemIDConverter& V8_0_0_ConvertFixedProc = convertFixedProc;
Bo_ns::IItemIDConverter& V8_0_0_ConvertVCAFaderNr = convertVCAFaderNr;
Bo_ns::IItemIDConverter& V8_0_0_InitAutomixGroup = initAutomixGroup;
Bo_ns::IItemIDConverter& V8_0_0_AnyOld2Word = anyOld2Word;
Bo_ns::IItemIDConverter& V9_0_0_ConvertTFTViewType = convertTFTViewType;

}  // namespace Mpd_ns
