/*
 * Implements a selector that offers two stereo inputs and two stereo outputs and refers to its
 * sources, source list, mixer, lock logic and label through properties. These properties hold the
 * state that is saved and copied, with two on/off settings packed into one flag byte. Insertion
 * takes an item number and then creates the signals; deletion clears the signals, drops the
 * references to the selector and frees the number.
 */
#include "QRBMPData/Logic/Selector.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kSelectorProviderType = 16;
// Inputs, then outputs: two stereo signals each.
TAudioIDCreationInfo kSelectorRanges[] = {
    {kSelectorProviderType, AUDIOFMT_STEREO, 2, false},
    {kSelectorProviderType, AUDIOFMT_STEREO, 2, true},
};

}  // namespace

IQRBClass* CreateSelector(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSelector(parent));
}

TSelector::TSelector(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TSelector"),
      TSignalProvidingObject(this, nullptr, 0) {
  SetClassInfo(&CLSID_TSelector);
  SetUniqueNamePrefix(L"SELECTOR");
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSelector);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Store and AcceptExternal share flags_: Store has the bit at offset 0, AcceptExternal the one
  // at offset 1.
  const ttyp bit(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  TQRBPropertyInfoTypesEx d[] = {
      {L"LeftSource", AudioIDPropertyType(this, L"Left Source", 255), tstorValue, taccReadWrite,
       PresAudioID},
      {L"RightSource", AudioIDPropertyType(this, L"Right Source", 1), tstorValue, taccReadWrite,
       PresAudioID},
      {L"SelectorList", ttyp(L"MP5_SOURCELIST", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"MixerID", ttyp(L"MP5_MIXER", self, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"LockLogic", LogicIDPropertyType(this, L"Lock Logic", 2), tstorValue, taccReadWrite,
       PresLogicID},
      {L"Store", bit, tstor(&flags_, 0, 1), taccReadWrite, &tpresPlain},
      {L"AcceptExternal", bit, tstor(&flags_, 1, 1), taccReadWrite, &tpresPlain},
      {L"GLabelID", ttyp(L"MP_GLABEL_ID", self, manager), tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  flags_ = 0;
  RefreshCachedValues();
}

// The properties go first, as two of them store into flags_, which must still exist; the provider
// follows.
TSelector::~TSelector() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  provider_.reset();
}

// Tries again when the constructor got no provider, so callers must be ready for null until one
// can be made.
IItemIDProvider* TSelector::GetItemIDProvider() {
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSelector);
  return provider_.get();
}

void TSelector::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  // The signal providers are a named child outside the values block, and are left out when the
  // caller skips such children.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* providers = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &providers, AUDIOID_PROVIDERS_CHILD_ID);
  }
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

std::wstring TSelector::GetDescription(int) {
  return Platform::FormatW(L"%s %d %s", GetTypeName().c_str(), GetIndexInParent() + 1,
                           GetLabel()->GetText().c_str());
}

// The device name goes in front, as in "Amp.text", when it is asked for and a device is found;
// otherwise the plain text comes back.
std::wstring TSelector::GetDescriptionText(bool withDevice) {
  const std::wstring text = TMPXMLObject::GetDescriptionText();
  IBaseDevice* device = withDevice ? GetDevice() : nullptr;
  IMPObject* model = device ? device->AsMPO() : nullptr;
  if (!model) return text;
  return Platform::FormatW(L"%s.%s", model->AsEO()->GetName().c_str(), text.c_str());
}

// Copies settings and references but neither the item number nor the signal providers, which
// InitAfterInsert sets up for each selector.
bool TSelector::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSelector*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  for (const wchar_t* name :
       {L"LeftSource", L"RightSource", L"LockLogic", L"SelectorList", L"MixerID", L"GLabelID"})
    CopyIDProperty(this, other, name);
  SetPropertyUInt8(L"Store", other->flags_ & SELECTOR_STORE);
  // Masking the bit at offset 1 gives 0 or 2, which is turned into 0 or 1 here. Store at offset 0
  // needs no such step.
  SetPropertyUInt8(L"AcceptExternal", (other->flags_ & SELECTOR_ACCEPT_EXTERNAL) ? 1 : 0);
  return true;
}

void TSelector::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
  // Creating the signals takes the device, so it happens after insertion and not in the
  // constructor. Two ranges of two make four stereo signals.
  GetProviderList()->Create(kSelectorRanges, static_cast<std::uint32_t>(std::size(kSelectorRanges)),
                            GetDevice());
}

void TSelector::BeforeDelete() {
  // The signals are cleared while the selector still has its number, the reverse of the order in
  // InitAfterInsert.
  GetProviderList()->ClearProviders();
  // The references that chose this one drop it before its number is free again.
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    provider->UpdateReferences(nullptr);
    provider->ResetID();
  }
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
