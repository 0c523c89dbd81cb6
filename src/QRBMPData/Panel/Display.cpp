#include "QRBMPData/Panel/Display.h"

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateDisplay(IBlockObject* parent, TQRBClassInfo*&) { return new TDisplay(parent); }

TDisplay::TDisplay(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TDisplay);
  SetUniqueNamePrefix(L"DISPLAY");
  TQRBPropertyInfoTypesEx d[] = {
      {L"DisplayMode", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"Options", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"LineMode", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"LineParm", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"DisplayType", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TDisplay::~TDisplay() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TDisplay::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

bool TDisplay::CopyDisplay(IDisplay* other) {
  IMPObject* source = other ? other->AsDisplayMPO() : nullptr;
  if (!source || source == static_cast<IMPObject*>(this)) return false;
  for (const wchar_t* name : {L"DisplayMode", L"Options", L"LineMode", L"LineParm", L"DisplayType"})
    SetPropertyUInt32(name, source->AsPM()->GetPropertyUInt32(name, false));
  return true;
}

void TDisplay::SetLinesFromDefault(Hwinfo_ns::IHWDisplay* definition) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!definition || !database) return;
  TObjectsList lines(nullptr, L"DisplayLines");
  database->ListDisplayLines(definition, lines);
  for (std::uint32_t i = 0; i < lines.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = lines.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!info) continue;
    SetPropertyUInt32(L"LineMode", info->GetPropertyManager()->GetPropertyUInt32(L"DefaultMode"));
    SetPropertyUInt32(L"LineParm", info->GetPropertyManager()->GetPropertyUInt32(L"DefaultParams"));
    return;
  }
}

void TDisplay::SetFromDefault(Hwinfo_ns::IHWDisplay* definition) {
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  if (!info) return;
  SetPropertyUInt32(L"DisplayMode", info->GetPropertyManager()->GetPropertyUInt32(L"DefaultMode"));
  SetPropertyUInt32(L"Options", info->GetPropertyManager()->GetPropertyUInt32(L"DefaultOptions"));
  SetPropertyUInt32(L"DisplayType", info->GetPropertyManager()->GetPropertyUInt32(L"Type"));
}

}  // namespace Mpd_ns
