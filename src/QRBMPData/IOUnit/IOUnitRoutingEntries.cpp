// The routing records of a unit while the device rebuilds its routing tables, the unit kind and
// the default unit that a virtual mixer keeps per unit type.
#include <map>
#include <memory>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitRouting.h"
#include "QRBMPData/Mixer/MixerIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// An audio ID with this bit set is counted on the output side in GetRoutedCount.
constexpr std::uint32_t kOutputBit = 0x8000;
constexpr std::int32_t kUndefined = 0x7FFFFFFA;

// Gives 0 when there is no provider or it has no first ID; a record with that value counts as
// input, because the output bit is not set.
std::uint32_t FirstAudioID(IAudioIDProvider* provider) {
  IAudioID* first = provider ? provider->GetAudioID(0) : nullptr;
  return first ? first->GetValue() : 0;
}

// A new element at the end of the list, numbered by the list's new size.
TMPObject* AppendElement(TMPObjectVec& list) {
  auto* element = dynamic_cast<TMPObject*>(list.InsertNewObject(-1));
  if (element) element->SetID(list.Size(), 0);
  return element;
}

}  // namespace

bool TIOUnit::IsMasterUnit() {
  // The constant is read without its "$": the device's master unit ID is "MASTERUNITID".
  const std::int32_t master = GetConst(L"MASTERUNITID");
  // The undefined value is ruled out first, so that a device without the constant has no master
  // unit.
  return master != kUndefined && static_cast<std::uint32_t>(master) == GetID();
}

// Appends one address record and returns the address unchanged, even when no record could be made.
// A missing provider is recorded with count 0 and audio ID 0.
std::uint32_t TIOUnit::AddRoutingAddr(IAudioIDProvider* provider, std::uint32_t address,
                                      std::uint32_t port) {
  TMPObject* element = AppendElement(routingAddrs_);
  if (!element) return address;
  element->SetPropertyUInt16(L"Count",
                             static_cast<std::uint16_t>(provider ? provider->GetCount() : 0));
  element->SetPropertyUInt32(L"AudioID", FirstAudioID(provider));
  element->SetPropertyUInt8(L"Port", static_cast<std::uint8_t>(port));
  element->SetPropertyUInt16(L"Addr", static_cast<std::uint16_t>(address));
  return address;
}

// Returns how many audio channels the records already carry on a port. The sums are kept between
// calls and only new records are read, so a record needs its values before the next call; later
// changes to it are not seen. Two records with PortIn 3 and counts 16 and 8 give 24 for port 3
// with flag false.
std::uint32_t TIOUnit::GetRoutedCount(std::uint32_t port, bool flag) {
  if (!routedCounts_) routedCounts_ = std::make_unique<TRoutedCounts>();
  TRoutedCounts& counts = *routedCounts_;
  // The sums follow what was appended since the last call; a list that shrank is read again.
  if (counts.routings > routings_.Size() || counts.addrs > routingAddrs_.Size())
    counts = TRoutedCounts();
  for (; counts.routings < routings_.Size(); ++counts.routings) {
    auto* element = dynamic_cast<TMPObject*>(routings_.GetByIndex(counts.routings));
    if (!element) continue;
    const std::uint32_t count = element->GetPropertyUInt16(L"Count");
    counts.in[element->GetPropertyUInt8(L"PortIn")] += count;
    counts.out[element->GetPropertyUInt8(L"PortOut")] += count;
  }
  for (; counts.addrs < routingAddrs_.Size(); ++counts.addrs) {
    auto* element = dynamic_cast<TMPObject*>(routingAddrs_.GetByIndex(counts.addrs));
    if (!element) continue;
    const bool output = (element->GetPropertyUInt32(L"AudioID") & kOutputBit) != 0;
    (output ? counts.addrOut : counts.addrIn)[element->GetPropertyUInt8(L"Port")] +=
        element->GetPropertyUInt16(L"Count");
  }
  // The master unit is summed from its address records, other units from their routing records;
  // flag picks the output side.
  const auto& sums = IsMasterUnit() ? (flag ? counts.addrOut : counts.addrIn)
                                    : (flag ? counts.out : counts.in);
  // Uses find rather than the index operator, so asking for an unused port adds no entry.
  const auto found = sums.find(port);
  return found == sums.end() ? 0 : found->second;
}

std::uint32_t TIOUnit::AddRouting(IAudioIDProvider* provider, std::uint32_t address,
                                  std::uint32_t inputPort, std::uint32_t outputPort) {
  // An output range takes its far address from the input port's sum, an input range from the
  // output port's sum. This is read before the new record is appended, so the record does not
  // count itself.
  const bool out = provider && provider->IsOutput();
  // Each new range on a port starts behind what the far side of that port already carries.
  std::uint32_t other = GetRoutedCount(out ? inputPort : outputPort, !out);
  std::uint32_t count = provider ? provider->GetCount() : 0;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  // A routing found in the hardware database replaces both the count and the computed far address.
  // Its key holds the input port in the upper 16 bits and the output port in the lower: ports 2
  // and 3 give 131075.
  if (Hwinfo_ns::IHWRouting* routing =
          database && GetPartInfo()
              ? database->GetRouting(GetPartInfo(), inputPort * 65536u + outputPort, modeBits_)
              : nullptr) {
    TQRBPropertyManager* pm = routing->GetHWInfo()->GetPropertyManager();
    count = pm->GetPropertyUInt32(L"Count");
    other = pm->GetPropertyUInt32(L"Offset");
  }
  TMPObject* element = AppendElement(routings_);
  if (!element) return other;
  element->SetPropertyUInt16(L"Count", static_cast<std::uint16_t>(count));
  element->SetPropertyUInt8(L"PortIn", static_cast<std::uint8_t>(inputPort));
  element->SetPropertyUInt8(L"PortOut", static_cast<std::uint8_t>(outputPort));
  const auto otherAddress = static_cast<std::uint16_t>(other);
  const auto ownAddress = static_cast<std::uint16_t>(address);
  // On the master unit only the far address is written; elsewhere the far address goes to the
  // opposite side and the caller's address to the side of the provider's own direction.
  if (IsMasterUnit()) {
    element->SetPropertyUInt16(out ? L"AddrOut" : L"AddrIn", otherAddress);
  } else if (out) {
    element->SetPropertyUInt16(L"AddrIn", otherAddress);
    element->SetPropertyUInt16(L"AddrOut", ownAddress);
  } else {
    element->SetPropertyUInt16(L"AddrOut", otherAddress);
    element->SetPropertyUInt16(L"AddrIn", ownAddress);
  }
  return other;
}

bool TIOUnit::ClearRouting() {
  routings_.Clear();
  routingAddrs_.Clear();
  // The sums go with the records: if the lists grew back to their old length, the shrink check in
  // GetRoutedCount would not notice the change.
  routedCounts_.reset();
  return true;
}

std::uint32_t TIOUnit::GetUnitKind() {
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  const std::uint32_t partClass = part ? part->GetClass() : 0;
  // Part classes 1 and 2 are told apart by the unit's pFader_ and not by the part, so either class
  // can yield kind 1 or 2. Other classes pass through, and a unit without a part has kind 0.
  if (partClass == 1 || partClass == 2) return pFader_ == PFADER_MASTER ? 2 : 1;
  return partClass;
}

std::uint32_t TIOUnit::GetDefaultUnitType() {
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!part) return typeID_;
  // The part may name another type to stand in as default; without that constant the unit's own
  // type is used.
  const Hwinfo_ns::TConstValue value =
      part->GetConstValue(L"RESOURCE.DEFAULT_UNIT_TYPE", modeBits_);
  return value.HasValue() ? static_cast<std::uint32_t>(value.Value) : typeID_;
}

IIOUnit* TIOUnit::GetDefaultUnit(bool create) {
  const std::uint32_t kind = GetUnitKind();
  // Only kinds 1 and 14 look to the virtual mixer for a default; a unit of another kind is its own
  // default. Null means there is no device, no mixer or no default unit in it.
  if (kind != 1 && kind != 14) return this;
  IBaseDevice* device = GetDevice();
  IVirtualMixer* mixer = device && mixer_ != MIXER_NONE ? device->GetVirtualMixer(mixer_) : nullptr;
  if (!mixer) return nullptr;
  IIOUnit* unit = mixer->GetDefaultUnit(GetDefaultUnitType(), create);
  if (unit) {
    // The ID is stored before the refresh, so the cached values are read with the new default unit
    // in place. When no unit is found, the former ID stays.
    defaultUnitId_ = static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID());
    RefreshCachedValues();
  }
  return unit;
}

}  // namespace Mpd_ns
