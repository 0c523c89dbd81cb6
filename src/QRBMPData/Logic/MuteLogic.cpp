/*
 * Implements two kinds of logic item. A mute logic is known by an item ID: its ID provider is made
 * on first request, a new ID is assigned after insertion, and references to it are cleared before
 * deletion. A snapshot logic holds one source signal, which it accepts only if both its own type
 * check and the base class agree. Copying one snapshot logic to another takes the source, the
 * label and then the remaining properties both have.
 */
#include "QRBMPData/Logic/MuteLogic.h"

#include <iterator>

#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Provider types that can trigger a snapshot: unassigned, "FF (Ch)", "FF (Fader)", "FF2 (Ch)".
bool IsSnapshotTriggerType(std::uint8_t type) {
  return type == 0 || type == 4 || type == 8 || type == 23;
}
// This type does not qualify by itself: the key behind the signal must also have the right
// function class.
constexpr std::uint8_t kSnapshotKeyProviderType = 1;

}  // namespace

IQRBClass* CreateMuteLogic(IBlockObject* parent, TQRBClassInfo*&) { return new TMuteLogic(parent); }

IQRBClass* CreateSnapshotLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSnapshotLogic(parent);
}

// ---- mute logic

TMuteLogic::TMuteLogic(IBlockObject* parent) : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TMuteLogic);
  SetUniqueNamePrefix(L"MUTELOGIC");
}

// The ID provider was made with a pointer to this object, so it ends before the base class parts
// are destroyed.
TMuteLogic::~TMuteLogic() { provider_.reset(); }

// A null result is not remembered, so a call made before the object belongs to a project does no
// harm to later ones: the next call tries again.
IItemIDProvider* TMuteLogic::GetItemIDProvider() {
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeMuteLogic);
  return provider_.get();
}

void TMuteLogic::DoIOObject(TBlockFilter* filter) { filter->DoIOValue(L"ObjectLabel", GetLabel()); }

void TMuteLogic::InitAfterInsert() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TMuteLogic::BeforeDelete() {
  // The routings that chose this mute logic drop it before its number is free again.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPObject::BeforeDelete();
}

// ---- snapshot logic

TSnapshotLogic::TSnapshotLogic(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TSnapshotLogic") {
  SetClassInfo(&CLSID_TSnapshotLogic);
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"SourceID", LogicIDPropertyType(this, L"Source", 2), tstorValue, taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TSnapshotLogic::~TSnapshotLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TSnapshotLogic::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // The source is streamed as a property, but the label goes directly under the name
  // "ObjectLabel", not under its property name "Label".
  if (IQRBProperty* property = GetProperty(L"SourceID", false)) values->DoIOProperty(property);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
}

// A null source is refused. Type 4, for example, qualifies at once, type 1 only through its key,
// and type 2 not at all; a source that qualifies can still be turned down by the base class.
bool TSnapshotLogic::AcceptsLogicSource(ILogicID* reference, ILogicID* source) {
  if (!source) return false;
  const std::uint8_t type = source->GetProviderType();
  bool qualifies = IsSnapshotTriggerType(type);
  if (type == kSnapshotKeyProviderType) {
    IMPObject* provider = source->GetProviderObject();
    // A missing provider object, or one that is not a key, gives null here and so leaves the
    // source unqualified.
    auto* key = provider ? dynamic_cast<IKey*>(provider->AsCO()) : nullptr;
    qualifies = key && key->HasFunctionClass(L"UserDefined");
  }
  return qualifies && TMPXMLObject::AcceptsLogicSource(reference, source);
}

// Returns false and changes nothing when the source is null, of another class or this object
// itself.
bool TSnapshotLogic::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSnapshotLogic*>(source);
  if (!other || other == this) return false;
  TLogicID* to = GetLogicIDProperty(this, L"SourceID");
  TLogicID* from = GetLogicIDProperty(other, L"SourceID");
  if (to && from) to->AssignFromEditObject(from);
  GetLabel()->Assign(other->GetLabel());
  // The values the class definition adds follow: every property outside the fixed group that
  // this one has too, except the source and the label taken above.
  for (std::uint32_t i = 0; i < other->GetPropertyCount(); ++i) {
    IQRBProperty* property = other->GetPropertyAt(i);
    if (!property || property->GetGroup() == PROP_GROUP_FIXED) continue;
    // Upper case lets the comparison below match whatever the spelling: "SourceID" becomes
    // "SOURCEID".
    const std::wstring name = Platform::ToUpper(property->GetName());
    if (name == L"SOURCEID" || name == L"LABEL" || !HasProperty(name.c_str(), false)) continue;
    TQRBPropertyData value;
    // A value that cannot be read from the other object leaves this one's value as it was, and the
    // copy goes on with the next property.
    if (other->GetPropertyValue(property, value)) SetPropertyValue(name.c_str(), value);
  }
  return true;
}

}  // namespace Mpd_ns
