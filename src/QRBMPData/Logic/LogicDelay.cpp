/*
 * Implements a logic delay: one input signal, two times and an AndWithSource bit, with the result
 * offered as one logic signal of its own. The constructor binds the properties to the signal block
 * and the flag byte, or to storage held by the property itself. Reading and copying both change
 * values underneath the properties and so end by refreshing the cached values. Before deletion,
 * references to the signal are cleared while its block is still alive.
 */
#include "QRBMPData/Logic/LogicDelay.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kLogicDelayProviderType = 12;
// The order of the fields in the stream. A changed name no longer finds its property, and
// DoIOObject then passes over the field without a message.
const wchar_t* const kLogicDelayFields[] = {L"Label",         L"DelayProviderID", L"TriggerDelay",
                                            L"ImpulseLength", L"Source",          L"AndWithSource"};

}  // namespace

IQRBClass* CreateLogicDelay(IBlockObject* parent, TQRBClassInfo*&) {
  return new TLogicDelay(parent);
}

TLogicDelay::TLogicDelay(IBlockObject* owner) : TMPObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TLogicDelay);
  // One address is enough for the one output. It is created before the property table, which
  // stores its pointer.
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                              kLogicDelayProviderType, std::uint16_t{1},
                                              std::uint8_t{1}, nullptr);
  SetUniqueNamePrefix(L"LD");
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  // The three numbers are default, minimum and maximum. A trigger delay may be 0, but an impulse
  // has a length of at least 1.
  const ttyp trigger(VT_UI2, std::uint16_t{10}, std::uint16_t{0}, std::uint16_t{10000});
  const ttyp impulse(VT_UI2, std::uint16_t{10}, std::uint16_t{1}, std::uint16_t{10000});
  // The type admits 0 to 255, but AndWithSource is stored in a single bit of flags_, bit 0.
  const ttyp bit(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"DelayProviderID", providerType, tstor(static_cast<IQRBClass*>(block_.get())), readOnly,
       &tpresPlain},
      {L"TriggerDelay", trigger, tstorValue, taccReadWrite, PresSeconds01},
      {L"ImpulseLength", impulse, tstorValue, taccReadWrite, PresSeconds01},
      {L"Source", LogicIDPropertyType(this, L"Source", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"AndWithSource", bit, tstor(&flags_, 0, 1), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  flags_ = 0;
  RefreshCachedValues();
}

TLogicDelay::~TLogicDelay() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // The DelayProviderID property pointed at this block, so it is released after the properties are
  // gone.
  block_.reset();
}

// Both arguments are ignored because the one block serves as base block and as signal.
ILogicProviderID* TLogicDelay::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return block_.get();
}

void TLogicDelay::DoIOObject(TBlockFilter* filter) {
  // Unlike the level detector, the fields go straight to the filter with no values section around
  // them, and the flag bit passes through its own property.
  for (const wchar_t* name : kLogicDelayFields)
    if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

// Copies the settings but not DelayProviderID, so the copy keeps its own output signal. Another
// type or the object itself is refused unchanged.
bool TLogicDelay::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TLogicDelay*>(source);
  if (!other || other == this) return false;
  TLogicID* to = GetLogicIDProperty(this, L"Source");
  TLogicID* from = GetLogicIDProperty(other, L"Source");
  // The input is taken over only if both objects have the property; otherwise the present one
  // stays.
  if (to && from) to->AssignFrom(static_cast<ILogicID*>(from));
  GetLabel()->Assign(other->GetLabel());
  // Copied as a whole byte past the AndWithSource property, one reason for the refresh at the end.
  flags_ = other->flags_;
  SetPropertyUInt16(L"TriggerDelay", other->GetPropertyUInt16(L"TriggerDelay"));
  SetPropertyUInt16(L"ImpulseLength", other->GetPropertyUInt16(L"ImpulseLength"));
  RefreshCachedValues();
  return true;
}

bool TLogicDelay::GetSearchProperties(TObjectsList& list) {
  for (const wchar_t* name :
       {L"Label", L"TriggerDelay", L"ImpulseLength", L"Source", L"AndWithSource"})
    list.Add(TListObject(name));
  return true;
}

void TLogicDelay::BeforeDelete() {
  // Must precede the base class call, so that no logic ID still names this signal when the object
  // goes.
  block_->RemoveLogicIDs();
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
