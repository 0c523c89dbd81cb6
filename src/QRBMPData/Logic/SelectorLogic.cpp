/*
 * Registers a logic object's five properties on a provider block that the object owns, and keeps
 * both in step through reading, copying and deletion. The constructor makes the block first,
 * because one property stores a pointer to it, and the destructor undoes this in reverse. Once the
 * object is inserted, it points itself at the first selector of its device. Copying goes through
 * the properties too, but the two audio sources move only within one device.
 */
#include "QRBMPData/Logic/SelectorLogic.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kSelectorLogicProviderType = 26;

}  // namespace

IQRBClass* CreateSelectorLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSelectorLogic(parent);
}

TSelectorLogic::TSelectorLogic(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TSelectorLogic);
  // The block has to exist before the property table below is built, since the LogicProviderID
  // entry takes its raw pointer as storage.
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                              kSelectorLogicProviderType, std::uint16_t{1},
                                              std::uint8_t{1}, nullptr);
  SetUniqueNamePrefix(L"SL");
  static const tacc readOnly(1, 0);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"LogicProviderID", providerType, tstor(static_cast<IQRBClass*>(block_.get())), readOnly,
       &tpresPlain},
      {L"Left", AudioIDPropertyType(this, L"Left Source", 0), tstorValue, taccReadWrite,
       PresAudioID},
      {L"Right", AudioIDPropertyType(this, L"Right Source", 1), tstorValue, taccReadWrite,
       PresAudioID},
      {L"SelectorID", ttyp(L"MP5_SELECTORS_ALL", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  RefreshCachedValues();
}

// The properties go before the block: LogicProviderID still refers to it, and freeing the block
// first would leave that property with a dangling pointer.
TSelectorLogic::~TSelectorLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  block_.reset();
}

// Both arguments are ignored, which matches the provider count of 1. The block stays owned by this
// object, so a caller must not keep the pointer beyond its lifetime.
ILogicProviderID* TSelectorLogic::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return block_.get();
}

void TSelectorLogic::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  // A read has just replaced the property values, so what is cached from them is taken again; a
  // write changes nothing here.
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

bool TSelectorLogic::GetSearchProperties(TObjectsList& list) {
  for (const wchar_t* name : {L"Label", L"Left", L"Right", L"SelectorID", L"Label"})
    list.Add(TListObject(name));
  return true;
}

bool TSelectorLogic::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSelectorLogic*>(source);
  // Anything but another selector logic is refused before the first change, so a false result
  // leaves this object as it was.
  if (!other || other == this) return false;
  // A source names a signal of its own device: between devices the own sources stay.
  if (GetDevice() == other->GetDevice()) {
    CopyIDProperty(this, other, L"Left");
    CopyIDProperty(this, other, L"Right");
  }
  GetLabel()->Assign(other->GetLabel());
  CopyIDProperty(this, other, L"SelectorID");
  return true;
}

void TSelectorLogic::InitAfterInsert() {
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  IBOBaseVector* selectors = audio ? audio->GetSelectors() : nullptr;
  // Without a device, an audio system or a selector, SelectorID simply keeps its present value.
  if (!selectors || selectors->Size() == 0) return;
  IBlockObject* first = selectors->GetByIndex(0);
  // A selector's block ID is also its item ID, so it can be stored directly as the reference.
  if (first) SetPropertyUInt32(L"SelectorID", first->GetID());
}

void TSelectorLogic::BeforeDelete() {
  // The logic IDs are withdrawn while the object is still intact, before the base class does its
  // own part of the deletion.
  block_->RemoveLogicIDs();
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
