#include "QRBMPData/DSP/DSPFrame.h"

#include <iterator>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// GetConst's answer for a name that is defined nowhere.
constexpr std::int32_t kDSPFrameUndefined = 0x7FFFFFFA;
constexpr std::int32_t kDSPFrameInvalid = 0x7FFFFFFF;

}  // namespace

IQRBClass* CreateDSPFrame(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TDSPFrame(parent, 0));
}

TDSPFrame::TDSPFrame(IBlockObject* owner, std::uint32_t id) : TMPObject(owner, id, 0, 0) {
  SetClassInfo(&CLSID_TDSPFrame, TQRBVarParam());
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp i32(VT_I4, std::int32_t{0}, std::int32_t{INT32_MIN}, std::int32_t{INT32_MAX});
  auto bit = [&](const wchar_t* name, std::uint16_t shift, const tpres& pres) {
    return TQRBPropertyInfoTypesEx(name, u8, tstor(&syncOptions_, shift, 1), taccReadWrite, pres);
  };
  TQRBPropertyInfoTypesEx d[] = {
      {L"SyncSlot1", u8, tstor(&syncSlot1_, 0, 8), taccReadWrite, &tpresPlain},
      {L"SyncSource1", i32, tstor(reinterpret_cast<std::uint32_t*>(&syncSource1_), 0, 32), taccReadWrite, PresSyncSource0},
      {L"SyncSlot2", u8, tstor(&syncSlot2_, 0, 8), taccReadWrite, &tpresPlain},
      {L"SyncSource2", i32, tstor(reinterpret_cast<std::uint32_t*>(&syncSource2_), 0, 32), taccReadWrite, PresSyncSource1},
      bit(L"BNC1_WC_Phase0", 0, tpresPlain),
      bit(L"BNC2_WC_Phase0", 1, tpresPlain),
      bit(L"BNC1_WC_Termination", 2, tpresPlain),
      bit(L"BNC2_WC_Termination", 3, tpresPlain),
      bit(L"VariSpeed", 4, tpresPlain),
      bit(L"DisableVCXO", 5, tpresPlain),
      bit(L"Slot10Out", 6, tpresPlain),
      bit(L"Sync44kHz", 7, PresSyncFreq),
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  frameType_ = 0;
  syncOptions_ = 0;
  syncSlot1_ = 0;
  syncSource1_ = 0;
  syncSlot2_ = 0;
  syncSource2_ = 0;
  powerSupplyExtra_ = 0;
  syncOptions2_ = 0;
  powerSupply_ = DSPFRAME_DEFAULT_POWER_SUPPLY;
}

TDSPFrame::~TDSPFrame() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

bool TDSPFrame::GetSyncSourceList(const std::wstring& key, TObjectsList* list) {
  IBaseDevice* device = GetDevice();
  TObjectsList units;
  if (!device || !device->ListUnitsByResource(1, &units, L"RESOURCE.CONTROLLER_DOMAIN"))
    return false;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  TObjectsList entries;
  for (std::uint32_t i = 0; database && i < units.Count(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units.GetItem(i).GetObject<IBlockObject>());
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    if (!part) continue;
    TObjectsList options;
    database->ListPartOptions(part, unit->GetModeBits(), key, options);
    for (std::uint32_t j = 0; j < options.Count(); ++j) entries.Add(options.GetItem(j));
  }
  for (std::uint32_t i = 0; list && i < entries.Count(); ++i) {
    const std::wstring name = entries.GetItem(i).GetCaption();
    const std::wstring text = database ? database->GetText(name) : name;
    const std::int32_t value = GetConst(name.c_str(), nullptr, kDSPFrameUndefined);
    if (value != kDSPFrameUndefined && value != kDSPFrameInvalid)
      list->Add(TListObject(value, text));
  }
  return true;
}

bool TDSPFrame::GetSearchProperties(TObjectsList& list) {
  for (const wchar_t* name : {L"SyncSource1", L"SyncSource2", L"Sync44kHz"})
    list.Add(TListObject(name));
  return true;
}

void TDSPFrame::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOInt32(L"DSPFrameType", &frameType_);
  values->DoIOUInt8(L"SyncOptions.Value", &syncOptions_);
  values->DoIOUInt8(L"SyncSlot1", &syncSlot1_);
  values->DoIOInt32(L"SyncSource1", &syncSource1_);
  values->DoIOUInt8(L"SyncSlot2", &syncSlot2_);
  values->DoIOInt32(L"SyncSource2", &syncSource2_);
  values->DoIOUInt8(L"PowerSupply.Value", &powerSupply_);
  values->DoIOUInt8(L"PowerSupplyExtra.Value", &powerSupplyExtra_);
  values->DoIOUInt8(L"SyncOptions2.Value", &syncOptions2_);
  EndIO(values);
}

}  // namespace Mpd_ns
