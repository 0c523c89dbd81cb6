/*
 * Builds and maintains a sum bus that is fixed to the clean-feed type and owns logic and pot
 * address providers. The constructor creates the providers and publishes them as read-only
 * properties, of which DoIOObject streams the logic base and the pot address. The bus type is not
 * streamed, so AfterRead sets it for a loaded bus and InitAfterInsert for a new one. BeforeDelete
 * cuts the references to the bus while its providers still exist; the destructor then frees them.
 */
#include "QRBMPData/Mixer/CleanFeedBus.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateCleanFeedBus(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TCleanFeedBus(parent));
}

TCleanFeedBus::TCleanFeedBus(IBlockObject* parent) : TSumBus(parent) {
  SetClassInfo(&CLSID_TCleanFeedBus);
  IMPObject* self = this;
  baseProvider_ = std::make_unique<TLogicProviderID>(self, CFBUS_PREP_PROVIDER_TYPE, 4, 0, nullptr);
  // The four signal providers share this pointer into the base provider and add their own offset.
  // With a base of 100, prepare is 100, talk 101, off 102 and output select 103, so moving the
  // base moves all four together.
  std::uint16_t* base = baseProvider_->GetBaseRef();
  prepProvider_ = std::make_unique<TLogicProviderID>(self, CFBUS_PREP_PROVIDER_TYPE, base, 0);
  talkProvider_ = std::make_unique<TLogicProviderID>(self, CFBUS_TALK_PROVIDER_TYPE, base, 1);
  offProvider_ = std::make_unique<TLogicProviderID>(self, CFBUS_OFF_PROVIDER_TYPE, base, 2);
  outputSelProvider_ =
      std::make_unique<TLogicProviderID>(self, CFBUS_OUTPUTSEL_PROVIDER_TYPE, base, 3);
  potProvider_ = std::make_unique<TPotProviderID>(self, CFBUS_POT_KIND, 1, 1, nullptr);
  const tacc readOnly(1, 0);
  const ttyp logicProviderType(&CLSID_TLogicProviderID, TQRBVarParam());
  const ttyp potProviderType(&CLSID_TPotProviderID, TQRBVarParam());
  auto provider = [](auto& owned) { return tstor(static_cast<IQRBClass*>(owned.get())); };
  TQRBPropertyInfoTypesEx d[] = {
      {L"CFBaseLogicProviderID", logicProviderType, provider(baseProvider_), readOnly, &tpresPlain},
      {L"CFPrepProviderID", logicProviderType, provider(prepProvider_), readOnly, &tpresPlain},
      {L"CFTalkProviderID", logicProviderType, provider(talkProvider_), readOnly, &tpresPlain},
      {L"CFOffProviderID", logicProviderType, provider(offProvider_), readOnly, &tpresPlain},
      {L"CFOutputSelProviderID", logicProviderType, provider(outputSelProvider_), readOnly,
       &tpresPlain},
      {L"CFPotProviderID", potProviderType, provider(potProvider_), readOnly, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TCleanFeedBus::~TCleanFeedBus() {
  // The properties point into the providers, which go before the property manager.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // The base provider goes last because the four signal providers hold a pointer to its base
  // number.
  potProvider_.reset();
  outputSelProvider_.reset();
  offProvider_.reset();
  talkProvider_.reset();
  prepProvider_.reset();
  baseProvider_.reset();
}

ILogicProviderID* TCleanFeedBus::GetLogicProvider(std::uint32_t index, std::uint8_t allocating) {
  // The four addresses are allocated as one block, so the index is ignored here and the caller
  // gets the base provider.
  if (allocating) return baseProvider_.get();
  switch (index) {
    case 0: return prepProvider_.get();
    case 1: return talkProvider_.get();
    case 2: return offProvider_.get();
    case 3: return outputSelProvider_.get();
    default: return nullptr;
  }
}

IPotProviderID* TCleanFeedBus::GetPotProviderID(std::uint8_t, std::uint32_t) {
  return potProvider_.get();
}

void TCleanFeedBus::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // The same calls serve reading and writing, so adding, removing or moving a name changes both
  // directions at once. Of the logic addresses only the base is streamed; the other four follow
  // from it.
  DoIOProperty(values, L"MixerID");
  values->DoIOValue(L"ObjectLabel", GetLabel());
  DoIOProperty(values, L"CFBaseLogicProviderID");
  values->DoIOUInt8(L"Options", &options_);
  for (const wchar_t* name : {L"Threshold", L"Release", L"CFSource", L"SelectorList", L"Talk1",
                              L"Talk2", L"CFPotProviderID", L"BusFormat", L"SignalType",
                              L"Master_Pot", L"Talk3", L"Talk4"})
    DoIOProperty(values, name);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, AUDIOID_PROVIDERS_CHILD_ID);
  }
  // A read fills options_ directly through its address, so whatever is cached from that memory is
  // refreshed afterwards.
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValuesAt(&options_, sizeof(options_));
}

void TCleanFeedBus::AfterRead(TBlockFilter* filter) {
  // A stored signal type would otherwise be reset by the type change on every open.
  restoringType_ = true;
  SetPropertyUInt32(L"BusType", static_cast<std::uint32_t>(SUMBUS_TYPE_CLEANFEED));
  restoringType_ = false;
  TSumBus::AfterRead(filter);
}

void TCleanFeedBus::InitAfterInsert() {
  SetPropertyUInt32(L"BusType", static_cast<std::uint32_t>(SUMBUS_TYPE_CLEANFEED));
  // The encoder takes its name from the bus description as it stands now, after the type has been
  // set.
  potProvider_->CreateEncoder(GetDescription(0), false);
}

void TCleanFeedBus::BeforeDelete() {
  potProvider_->DeleteEncoder();
  prepProvider_->RemoveLogicIDs();
  talkProvider_->RemoveLogicIDs();
  offProvider_->RemoveLogicIDs();
  outputSelProvider_->RemoveLogicIDs();
  potProvider_->RemoveFromPotIDs();
  // Only the first audio range is released, and only if there is one; the type is set to none
  // after that.
  if (IAudioIDProvider* first = GetAudioIDProvider(0)) first->Release();
  SetBusType(SUMBUS_TYPE_NONE);
  // The call names TMPXMLObject and so bypasses TSumBus; the steps above have to do all the bus's
  // own clean-up.
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
