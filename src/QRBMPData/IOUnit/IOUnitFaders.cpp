// The unit's fader assignment and its faders in the mixer, its encoder entries, its own fader
// encoders and the fader properties it mirrors from its mixer or its default unit.
#include <algorithm>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/FaderEncoder.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

TIOUnit* FadersSelf(void* self) { return static_cast<TIOUnit*>(self); }

// The mixer's names of the mirrored properties (the mixer spells "ZerodBTop" with a capital B).
const wchar_t* const kMixerFaderNames[] = {L"InvertFader", L"ZerodBTop", L"FaderSpeed"};

std::wstring FaderRange(std::uint32_t p, std::uint32_t strips) {
  if (strips < 2) return Platform::FormatW(L"#F%d", static_cast<int>(p + 1));
  return Platform::FormatW(L"#F%d..%d", static_cast<int>(p + 1), static_cast<int>(p + strips));
}

template <int Which>
bool GetMirrored(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  IVirtualMixer* mixer = FadersSelf(self)->GetVirtualMixerForFaders();
  if (!mixer) {
    out = TQRBPropertyData(std::uint8_t{0});
    return true;
  }
  IQRBProperty* property = mixer->AsPM()->GetProperty(kMixerFaderNames[Which], false);
  if (!property) return false;
  out = TQRBPropertyData(mixer->AsPM()->GetPropertyUInt8(kMixerFaderNames[Which]));
  return true;
}

template <int Which>
bool SetMirrored(void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
  IVirtualMixer* mixer = FadersSelf(self)->GetVirtualMixerForFaders();
  return mixer && mixer->AsPM()->SetPropertyUInt8(kMixerFaderNames[Which], in.ToUInt8()) == 1;
}

template <int Which>
tacc Mirrored(TIOUnit* unit) {
  return tacc(TQRBGetter{&GetMirrored<Which>, unit}, TQRBVarParam(),
              TQRBSetter{&SetMirrored<Which>, unit}, TQRBVarParam());
}

}  // namespace

tacc MirroredFaderAccess(TIOUnit* unit, int which) {
  if (which == 0) return Mirrored<0>(unit);
  if (which == 1) return Mirrored<1>(unit);
  return Mirrored<2>(unit);
}

tacc FaderEncoderBusAccess(TIOUnit* unit) {
  auto get = +[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(FadersSelf(self)->GetFaderEncoderBusValue());
    return true;
  };
  auto set = +[](void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
    return FadersSelf(self)->SetFaderEncoderBusValue(in.ToUInt8());
  };
  return tacc(TQRBGetter{get, unit}, TQRBVarParam(), TQRBSetter{set, unit}, TQRBVarParam());
}

IVirtualMixer* TIOUnit::GetVirtualMixerForFaders() { return CarriedMixer(); }

std::uint8_t TIOUnit::GetFaderEncoderBusValue() {
  std::uint8_t value = 0;
  if (CarriedMixer()) value = GetPropertyUInt8(L"FEBInternal");
  if (!HasReservedID() && SharesStripKeys())
    if (TIOUnit* defaultUnit = CarriedDefaultUnit(true))
      value = defaultUnit->GetPropertyUInt8(L"FaderEncoderBus");
  return value;
}

bool TIOUnit::SetFaderEncoderBusValue(std::uint8_t value) {
  if (childId_ != 0) return false;
  if (HasReservedID()) return SetPropertyUInt8(L"FEBInternal", value) == 1;
  TIOUnit* defaultUnit = CarriedDefaultUnit(true);
  return defaultUnit && defaultUnit->SetPropertyUInt8(L"FaderEncoderBus", value) == 1;
}

// ---- fader assignment

std::wstring TIOUnit::GetFaderAssignmentText() {
  if (HasReservedID()) return std::wstring();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  const std::uint32_t strips = part ? part->GetStripCount() : 0;
  switch (CarriedUnitKind()) {
    case 1: {
      if (mixer_ == MIXER_NONE) return L"(no mixer)";
      std::wstring text = FaderRange(pFader_, strips);
      if (!HasFader()) text += L"OB";
      return text;
    }
    case 2: return L"#C";
    case 14:
      if (mixer_ == MIXER_NONE) return L"(no mixer)";
      return L"#C + " + FaderRange(pFader_, strips);
    default: return std::wstring();
  }
}

std::wstring TIOUnit::GetFaderDescription() {
  if (HasReservedID()) return std::wstring();
  return GetFaderAssignmentText() + L" " + TMPObject::GetLabel()->GetText();
}

void TIOUnit::InsertMixerFaders() {
  IVirtualMixer* mixer = CarriedMixer();
  if (!mixer || !HasFader() || HasReservedID() || pFader_ != PFADER_FROM_MOUNT) return;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  mixer->InsertFaders(part ? part->GetStripCount() : 0);
}

void TIOUnit::ReleaseMixerFaders() {
  IVirtualMixer* mixer = CarriedMixer();
  if (!mixer || !HasFader() || pFader_ > PFADER_NEW) return;
  mixer->DeleteFaders(this);
}

bool TIOUnit::ReleaseDefaultUnit() {
  IVirtualMixer* mixer = CarriedMixer();
  if (!mixer) return false;
  if (HasReservedID()) return true;
  mixer->DeleteDefaultUnit(this);
  return true;
}

// ---- encoder entries

TPotProviderID* TIOUnit::GetEncodersProvider() { return &Carried().encoders; }

bool TIOUnit::EncoderBlockFits(std::uint16_t length) {
  TPotProviderID& block = Carried().encoders;
  IAllocProvider* allocation = block.GetAllocProvider();
  if (!allocation) return false;
  // The block's own addresses are free to it.
  TPotProviderIDs others;
  for (IPotProviderID* provider : allocation->GetPotAllocList())
    if (provider && provider != static_cast<IPotProviderID*>(&block)) others.push_back(provider);
  TPotProviderID::SortAllocList(others);
  std::uint16_t start = 1;
  return TPotProviderID::FindFreeRange(start, length, allocation->GetMaxPotAddress(), others,
                                       nullptr);
}

void TIOUnit::InitEncoders(Hwinfo_ns::IHWPartInfo* part, bool rename) {
  TUnitCarried& carried = Carried();
  const int kind = CarriedUnitKind();
  const std::uint32_t cur = carried.encoders.GetAddrRange();
  std::uint32_t n = 0;
  if (kind == 7) {
    n = cur;
  } else if (kind == 14) {
    n = part ? part->GetMetaEncCount() : 0;
  } else if ((GetConst(L"RESOURCE.ENABLE_ENCODERS") == 1 && !HasReservedID()) ||
             pFader_ == PFADER_MASTER) {
    n = part ? part->GetMetaEncCount() * part->GetStripCount() : 0;
  } else {
    n = pFader_ == PFADER_FROM_MOUNT ? cur : 0;
  }
  n = std::min<std::uint32_t>(n, 0xFFFF);
  if (cur < n) {
    // Entries over a block without base would take the addresses of other blocks: without
    // room the unit keeps its former count. A base read from a file is kept as it is.
    const bool readBase = cur == 0 && *carried.encoders.GetBasePointer() != 0;
    if (!readBase && !EncoderBlockFits(static_cast<std::uint16_t>(n))) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2003, L"IOUnit::InitEncoders - unit-id(%u) unit-type(%u): no %u free pot addresses",
          GetID(), typeID_, n);
      return;
    }
    carried.encoders.SetAddrRange(static_cast<std::uint16_t>(n));
    for (std::uint32_t i = 0; i < n; ++i) UpdateEncoder(part, i, rename);
  } else if (n < cur) {
    for (std::uint32_t i = 0; i < cur; ++i) {
      if (i < n) UpdateEncoder(part, i, rename);
      else RemoveEncoder(i);
    }
    carried.encoders.SetAddrRange(static_cast<std::uint16_t>(n));
  }
}

void TIOUnit::UpdateEncoder(Hwinfo_ns::IHWPartInfo* part, std::uint32_t index, bool rename) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWEncoder* definition =
      database && part ? database->GetEncoderInfo(part, index, modeBits_) : nullptr;
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  if (!info) return;
  TQRBPropertyManager* values = info->GetPropertyManager();
  // A hardware encoder without "Type" is a module encoder.
  const std::uint32_t type =
      values->GetProperty(L"Type", false) ? values->GetPropertyUInt32(L"Type") : 1;
  TUnitCarried& carried = Carried();
  TPotProviderID* entry = GetEncoderEntry(index);
  if (entry && entry->GetType() != type) {
    RemoveEncoder(index);
    entry = nullptr;
  }
  if (!entry) {
    carried.encoderEntries.push_back(std::make_unique<TPotProviderID>(
        this, static_cast<std::uint8_t>(type), carried.encoders.GetBasePointer(),
        static_cast<std::uint16_t>(index)));
    entry = carried.encoderEntries.back().get();
  } else {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2005,
        L"IOUnit::UpdateEncoder  - unit-id(%u) unit-type(%u), encoderproviderid(%u) still in list",
        GetID(), typeID_, static_cast<unsigned>(entry->GetOffset()));
  }
  std::wstring name = values->GetPropertyValueText(L"Label", 0, L"");
  if (name.empty()) name = values->GetPropertyValueText(L"FixLabel", 0, L"");
  // The flag goes on as the keep-name switch: a unit that was read keeps the names its pots
  // carry (a user's among them), a unit made from its part names them from the part.
  entry->CreateEncoder(name, rename);
}

std::uint32_t TIOUnit::RemoveEncoder(std::uint32_t index) {
  if (childId_ != 0) return childId_;
  auto& entries = Carried().encoderEntries;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [index](const auto& e) { return e->GetOffset() == index; });
  if (it == entries.end()) return 0;
  entries.erase(it);
  return 1;
}

TPotProviderID* TIOUnit::GetEncoderEntry(std::uint32_t index) {
  for (auto& entry : Carried().encoderEntries)
    if (entry->GetOffset() == index && entry->GetOwner() == static_cast<IMPObject*>(this))
      return entry.get();
  return nullptr;
}

IPotID* TIOUnit::GetEncoderPot(std::uint32_t index) {
  TPotProviderID* entry = GetEncoderEntry(index);
  return entry ? entry->GetFirstPotID() : nullptr;
}

bool TIOUnit::GetPotFixLabel(std::uint32_t potAddress, std::wstring& label) {
  const std::int32_t index = GetEncoderIndex(potAddress);
  if (index < 0 || !GetEncoderEntry(static_cast<std::uint32_t>(index))) return false;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  Hwinfo_ns::IHWEncoder* definition =
      database && part ? database->GetEncoderInfo(part, static_cast<std::uint32_t>(index), modeBits_)
                       : nullptr;
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  if (!info) return false;
  label = info->GetPropertyManager()->GetPropertyValueText(L"FixLabel", 0, L"");
  return true;
}

std::int32_t TIOUnit::GetEncoderIndex(std::uint32_t potAddress) {
  return static_cast<std::int32_t>(potAddress) -
         static_cast<std::int32_t>(*Carried().encoders.GetBasePointer());
}

std::uint32_t TIOUnit::GetEncoderOrdinal(std::uint32_t number, std::uint32_t type) {
  std::uint32_t position = 0;
  for (auto& entry : Carried().encoderEntries) {
    if (entry->GetType() != type) continue;
    if (entry->GetOffset() == number) return position;
    ++position;
  }
  return 0;
}

TPotProviderID* TIOUnit::GetEncoderOfType(std::uint32_t position, std::uint32_t type) {
  std::uint32_t at = 0;
  for (auto& entry : Carried().encoderEntries) {
    if (entry->GetType() != type) continue;
    if (at++ == position) return entry.get();
  }
  return nullptr;
}

std::uint32_t TIOUnit::CountEncodersOfType(std::uint32_t type) {
  std::uint32_t count = 0;
  for (auto& entry : Carried().encoderEntries)
    if (entry->GetType() == type) ++count;
  return count;
}

void TIOUnit::FixEncoderIDs() {
  TUnitCarried& carried = Carried();
  carried.encoderEntries.clear();
  carried.encoders.SetAddrRange(0);
}

void TIOUnit::FixEncoderNames() { InitEncoders(GetPartInfo(), false); }

// ---- fader encoders

bool TIOUnit::HasIndependentFaderEncoder(std::uint32_t number) {
  return faderEncoders_.GetByID(number) != nullptr;
}

bool TIOUnit::InsertIndependentFaderEncoder(std::uint32_t number) {
  if (HasIndependentFaderEncoder(number) || !SharesStripKeys()) return false;
  IFaderEncoder* source = GetFaderEncoder(GetPropertyUInt8(L"FaderEncoderBus"));
  SaveUndo(L"Insert independ. Faderencoder", L"", L"", &faderEncoders_);
  auto* made = dynamic_cast<TFaderEncoder*>(faderEncoders_.InsertNew(-1));
  if (!made) return false;
  // Without a source the new encoder keeps its defaults.
  if (source) made->AssignFrom(dynamic_cast<TFaderEncoder*>(source->AsFaderEncoderMPO()));
  made->SetID(number, 0);
  return true;
}

bool TIOUnit::DeleteIndependentFaderEncoder(std::uint32_t number) {
  IBlockObject* own = static_cast<IBOBaseVector&>(faderEncoders_).GetByID(number);
  if (!own || !SharesStripKeys()) return false;
  SaveUndo(L"Delete independ. Faderencoder", L"", L"", &faderEncoders_);
  faderEncoders_.DeleteObject(own);
  return true;
}

IFaderEncoder* TIOUnit::GetFaderEncoder(std::uint32_t number) {
  if (HasReservedID()) {
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const std::uint32_t perStrip = part ? part->GetMetaEncCount() : 0;
    // A part without encoders per strip has no fader encoder to map onto.
    if (perStrip == 0) return nullptr;
    const std::uint8_t bus = GetPropertyUInt8(L"FaderEncoderBus");
    number = bus != 0 ? number % perStrip + bus : 0;
    IBaseDevice* device = GetDevice();
    return device ? device->GetFaderEncoder(number) : nullptr;
  }
  if (auto* own = dynamic_cast<IFaderEncoder*>(faderEncoders_.GetByID(number))) return own;
  if (!SharesStripKeys()) return nullptr;
  TIOUnit* defaultUnit = CarriedDefaultUnit(true);
  return defaultUnit ? defaultUnit->GetFaderEncoder(number) : nullptr;
}

}  // namespace Mpd_ns
