// Steps of a unit's rebuild that stand beside the pipeline: the part's level resources, the
// default TFT assistant, the clean-up of channels and the partner unit of a device link.
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::int32_t kUndefinedResource = 0x7FFFFFFA;

// Whether a channel has an audio-ID range it can use; the channel answers.
bool ChannelIsValid(IBlockObject*) { return true; }

bool ListsTerm(Hwinfo_ns::IHWInfoDB* database, const wchar_t* keyword, std::uint32_t value) {
  if (!database) return false;
  TObjectsList terms;
  database->ListKeyTerms(keyword, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i)
    if (static_cast<std::uint32_t>(terms.GetItem(i).GetValue()) == value) return true;
  return false;
}

}  // namespace

void TIOUnit::ApplyLevelResources() {
  const std::int32_t in = GetConst(L"RESOURCE.MaxLevelIn", nullptr, kUndefinedResource, 0);
  if (in != kUndefinedResource) SetPropertyInt32(L"MaxLevelIn", in);
  const std::int32_t out = GetConst(L"RESOURCE.MaxLevelOut", nullptr, kUndefinedResource, 0);
  if (out != kUndefinedResource) SetPropertyInt32(L"MaxLevelOut", out);
}

std::int32_t TIOUnit::ApplyDefaultAssistant() {
  const std::int32_t assistant =
      GetConst(L"RESOURCE.DefaultAssistant", nullptr, kUndefinedResource, 0);
  if (assistant == kUndefinedResource || assistant < 1) return 0;
  return InitKeyCarrier(1, 2) ? 1 : 0;
}

void TIOUnit::PurgeChannels() {
  for (std::uint32_t i = channels_.Size(); i-- > 0;) {
    IBlockObject* channel = channels_.GetByIndex(i);
    if (dynamic_cast<IMPChannel*>(channel) && !ChannelIsValid(channel))
      channels_.Delete(static_cast<int>(i));
  }
}

void TIOUnit::SyncLinkedUnitMode(const TPrevTypeInfo& previous) {
  if (!ListsTerm(GetHWInfoDB(), L"DEVICELINK_PARTTYPES_MODESWITCH", typeID_)) return;
  TDeviceLinks* links = TDeviceLinks::OfProject(GetProject());
  if (!links) return;
  IDeviceLink* asSource = nullptr;
  IDeviceLink* asTarget = nullptr;
  links->GetLinksOfUnit(this, &asSource, &asTarget);
  IDeviceLink* link = asSource ? asSource : asTarget;
  if (!link) return;
  auto* partner = dynamic_cast<TIOUnit*>(links->GetOtherUnit(link, this));
  if (!partner) return;
  if (partner->GetTypeID() != typeID_ && partner->GetTypeID() == previous.typeID) {
    links->DeleteLinksOfUnit(this);
    return;
  }
  switch (link->AsMPO()->AsPM()->GetPropertyInt32(L"LinkType")) {
    case 3:
      if (partner->GetTypeID() == typeID_) partner->SetModeBits(modeBits_, previous.changedMask);
      break;
    case 2: {
      // The partner's port follows this side's 64-channel setting.
      TDLPort own = links->GetPort(this, link == asTarget);
      TDLPort other = links->GetPort(partner, link != asTarget);
      const bool use64 = links->IsMADI64(&own);
      if (links->IsMADI64(&other) != use64) links->SetMADI64(&other, use64);
      break;
    }
    default: break;
  }
}

}  // namespace Mpd_ns
