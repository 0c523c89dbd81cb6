#include "QRBMPData/Audio/SwitchInsert.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The insert's own signals: one stereo pair of inputs.
TAudioIDCreationInfo kSwitchInsertRange(18, AUDIOFMT_STEREO, 2, false);

}  // namespace

IQRBClass* CreateSwitchInsert(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSwitchInsert(parent);
}

TSwitchInsert::TSwitchInsert(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TSwitchInsert"),
      TSignalProvidingObject(this, nullptr, 0) {
  SetClassInfo(&CLSID_TSwitchInsert);
  SetUniqueNamePrefix(L"SWINSERT");
  IMPProject* project = GetProject();
  IBlockObject* self = this;
  const ttyp sourceType(&CLSID_TAudioID,
                        TQRBVarParam(TQRBPropertyData(static_cast<void*>(
                                         project ? project->GetValueRegistry(2) : nullptr)),
                                     TQRBPropertyData(std::wstring(L"Source")),
                                     TQRBPropertyData(0)));
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Source", sourceType, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"SelectorID", ttyp(L"MP5_SELECTORS_ALL", self, this), &tstorValue, &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TSwitchInsert::~TSwitchInsert() {
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IItemIDProvider* TSwitchInsert::GetItemIDProvider() {
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSwitchableInserts);
  return provider_.get();
}

IAudioID* TSwitchInsert::GetSource() {
  return dynamic_cast<IAudioID*>(GetPropertyObject(L"Source"));
}

// The three properties, their value objects and the range lie apart from the insert, and in a
// large save each is out of the caches: asked for together before the block starts, their memory
// comes at once rather than one piece after the other as the write reaches it.
void TSwitchInsert::PrefetchWrittenParts() {
  {
    TLock lock(*this, false, QRB_LOCK_SITE("TSwitchInsert::PrefetchWrittenParts"));
    const std::uint32_t count = GetPropertyCount();
    for (std::uint32_t i = 0; i < count; ++i)
      TQRBMProperty::PrefetchWithDescription(GetPropertyAt(i));
    for (std::uint32_t i = 0; i < count; ++i)
      if (IQRBClass* value = GetPropertyAt(i)->GetCachedValue().GetObject())
        PrefetchObjectLines(value, 192);
  }
  PrefetchRanges();
}

void TSwitchInsert::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_WRITE) PrefetchWrittenParts();
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* list = GetProviderList();
  filter->DoIONamedBO(L"&APIDs", &list, AUDIOID_PROVIDERS_CHILD_ID);
}

bool TSwitchInsert::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSwitchInsert*>(source);
  if (!other || other == this) return false;
  SetLabel(other->GetLabel()->GetText());
  IAudioID* own = GetSource();
  if (IAudioID* theirs = other->GetSource(); own && theirs) own->AssignFrom(theirs);
  SetPropertyUInt16(L"SelectorID", other->GetPropertyUInt16(L"SelectorID"));
  return true;
}

void TSwitchInsert::InitAfterInsert() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
  GetProviderList()->Create(&kSwitchInsertRange, 1, GetDevice());
}

void TSwitchInsert::BeforeDelete() {
  GetProviderList()->ClearProviders();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
