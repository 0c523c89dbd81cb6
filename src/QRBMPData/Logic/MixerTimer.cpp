/*
 * Keeps a timer's three trigger signals, label and options word as named properties and streams
 * them in two steps. The constructor binds the properties, several of them to one shared word, and
 * the stream function then looks them up by name and passes each one found to the filter. The
 * values the class definition adds follow in a block of their own, and a read ends by refreshing
 * the cached values.
 */
#include "QRBMPData/Logic/MixerTimer.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/TextBlockFilter.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPXMLClassValues.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The block of the class definition's values, beside the "Values" block (ID 1).
constexpr std::uint32_t kTimerClassValuesBlock = 2;
const wchar_t* const kTimerClassValuesName = L"ClassValues";

}  // namespace

IQRBClass* CreateMixerTimer(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMixerTimer(parent);
}

TMixerTimer::TMixerTimer(IBlockObject* owner) : TMPXMLObject(owner, 0, 0, 0, L"MixerTimer") {
  SetClassInfo(&CLSID_TMixerTimer, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Options, TimerMode and StopAtZero share one word, so writing one changes what the others read:
  // an options word of 10 (binary 1010) gives TimerMode 2 and StopAtZero 1.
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

// The properties hold pointers into this object, such as the one to the options word, so they go
// while its members still exist.
TMixerTimer::~TMixerTimer() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMixerTimer::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // TimerMode and StopAtZero are left out because their bits travel within Options.
  for (const wchar_t* name : {L"Start", L"Stop", L"Reset", L"Label", L"Options"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  DoIOClassValues(filter);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

bool TMixerTimer::HoldsClassValues() { return HoldsXMLClassValues(*this); }

void TMixerTimer::ResetClassValues() { ResetXMLClassValues(*this); }

void TMixerTimer::DoIOClassValues(TBlockFilter* filter) {
  DoIOXMLClassValues(*this, filter, kTimerClassValuesName, kTimerClassValuesBlock);
}

}  // namespace Mpd_ns
