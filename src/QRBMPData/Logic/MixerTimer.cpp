#include "QRBMPData/Logic/MixerTimer.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateMixerTimer(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMixerTimer(parent);
}

TMixerTimer::TMixerTimer(IBlockObject* owner) : TMPXMLObject(owner, 0, 0, 0, L"MixerTimer") {
  SetClassInfo(&CLSID_TMixerTimer, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Start", LogicIDPropertyType(this, L"Start", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Stop", LogicIDPropertyType(this, L"Stop", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Reset", LogicIDPropertyType(this, L"Reset", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Options", ttypUInt32, tstor(&options_, 0, 32), taccReadWrite, &tpresPlain},
      {L"TimerMode", ttyp(L"MP5_MIXERTIMERMODES", self, manager), tstor(&options_, 0, 3),
       taccReadWrite, &tpresPlain},
      {L"StopAtZero", ttypUInt32, tstor(&options_, 3, 1), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  options_ = 0;
  RefreshCachedValues();
}

TMixerTimer::~TMixerTimer() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMixerTimer::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : {L"Start", L"Stop", L"Reset", L"Label", L"Options"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

}  // namespace Mpd_ns
