/*
 * Two packed words hold the start and stop of the switch, and a property table built in the
 * constructor gives named access to their parts, so streaming, searching and editing by name reach
 * the same members. The logic provider is created before that table, which stores a pointer to it,
 * and the destructor takes the pieces down in reverse order. Loading and copying both change the
 * words, and therefore both end with RefreshCachedValues.
 */
#include "QRBMPData/Logic/ClockLogic.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kClockLogicProviderType = 28;

}  // namespace

IQRBClass* CreateClockLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TClockLogic(parent);
}

TClockLogic::TClockLogic(IBlockObject* owner) : TMPObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TClockLogic);
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                              kClockLogicProviderType, std::uint16_t{1},
                                              std::uint8_t{1}, nullptr);
  SetUniqueNamePrefix(L"CL");
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  // Time and days share a word by bit range: first bit, then width. Seventeen bits reach 131071,
  // enough for the last second of a day, 86399. A start at 08:00 on Monday is 28800 plus bit 17
  // (131072), so start_ is 159872.
  TQRBPropertyInfoTypesEx d[] = {
      {L"ClockProviderID", providerType, tstor(static_cast<IQRBClass*>(block_.get())), readOnly,
       &tpresPlain},
      {L"StartTime", ttypUInt32, tstor(&start_, 0, 17), taccReadWrite, &tpresPlain},
      {L"StartDays", ttypUInt32, tstor(&start_, 17, 7), taccReadWrite, &tpresPlain},
      {L"StopTime", ttypUInt32, tstor(&stop_, 0, 17), taccReadWrite, &tpresPlain},
      {L"StopDays", ttypUInt32, tstor(&stop_, 17, 7), taccReadWrite, &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  start_ = 0;
  stop_ = 0;
  RefreshCachedValues();
}

// The properties hold the addresses of block_, start_ and stop_, so they are removed while these
// members still exist.
TClockLogic::~TClockLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  block_.reset();
}

ILogicProviderID* TClockLogic::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return block_.get();
}

void TClockLogic::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // The days travel inside the words of the times.
  for (const wchar_t* name : {L"ClockProviderID", L"StartTime", L"StartDays", L"StopTime",
                              L"StopDays", L"Label"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  // Writing leaves the words as they were, so a refresh is needed after reading alone.
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

// Returns false, with nothing changed, for a source of another class and for the object itself.
// The words are copied directly, past the properties, hence the refresh.
bool TClockLogic::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TClockLogic*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  start_ = other->start_;
  stop_ = other->stop_;
  RefreshCachedValues();
  return true;
}

bool TClockLogic::GetSearchProperties(TObjectsList& list) {
  for (const wchar_t* name : {L"Label", L"StartTime", L"StartDays", L"StopTime", L"StopDays"})
    list.Add(TListObject(name));
  return true;
}

// The provider gives up its logic IDs before the base class does its own part of the deletion.
void TClockLogic::BeforeDelete() {
  block_->RemoveLogicIDs();
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
