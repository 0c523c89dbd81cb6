// Steps of a unit's rebuild that stand beside the pipeline: the part's level resources, the
// default TFT assistant, the clean-up of channels and the partner unit of a device link.
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Serves as the fallback value for the GetConst calls below, so that a constant the part does not
// define can be told from one defined as 0.
constexpr std::int32_t kUndefinedResource = 0x7FFFFFFA;


// Scans the listed terms one by one for the value; without a database nothing counts as listed.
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
  // Each direction is set on its own: a part without the constant leaves the property at the value
  // it had.
  if (in != kUndefinedResource) SetPropertyInt32(L"MaxLevelIn", in);
  const std::int32_t out = GetConst(L"RESOURCE.MaxLevelOut", nullptr, kUndefinedResource, 0);
  if (out != kUndefinedResource) SetPropertyInt32(L"MaxLevelOut", out);
}

std::int32_t TIOUnit::ApplyDefaultAssistant() {
  const std::int32_t assistant =
      GetConst(L"RESOURCE.DefaultAssistant", nullptr, kUndefinedResource, 0);
  // Zero and negative values count the same as a missing constant. The number itself goes no
  // further: it only decides whether InitKeyCarrier runs, and 1 is returned only if that succeeds.
  if (assistant == kUndefinedResource || assistant < 1) return 0;
  return InitKeyCarrier(1, 2) ? 1 : 0;
}

void TIOUnit::PurgeChannels() {
  // Walks from the end, since deleting an element shifts only those behind it, which have been
  // visited already.
  for (std::uint32_t i = channels_.Size(); i-- > 0;) {
    IBlockObject* channel = channels_.GetByIndex(i);
    auto* mpChannel = dynamic_cast<IMPChannel*>(channel);
    if (mpChannel && !AudioBuilder().IsValidChannel(mpChannel->AsMPO()))
      channels_.Delete(static_cast<int>(i));
  }
}

void TIOUnit::SyncLinkedUnitMode(const TPrevTypeInfo& previous) {
  if (!ListsTerm(GetHWInfoDB(), L"DEVICELINK_PARTTYPES_MODESWITCH", typeID_)) return;
  if (IBaseDevice* device = GetDevice()) device->SwitchDeviceLinkMode(this, previous);
}

}  // namespace Mpd_ns
